# A thin layer over CMake: `make` builds, `make test` tests, `make run` starts
# Zorvane on a folder of sample pictures.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build test run demo clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	@scripts/make-demo.sh $(BUILD) demo

run: demo
	@cd demo && exec ../$(BUILD)/src/zorvane

clean:
	rm -rf $(BUILD) demo
