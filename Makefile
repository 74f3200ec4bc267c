# A thin layer over CMake: `make` builds, `make test` tests, `make run` starts
# Zorvane on a folder of sample pictures, `make bench` the batch conversion benchmark (never
# part of `make test`).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build test bench run demo clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The batch conversion of 800 BMP files to TGA through the real program, side by side
# with cp and ImageMagick's mogrify in the same run.
bench: build
	@/usr/bin/python3 bench/batch_convert.py --build $(BUILD) --runs 5

demo: build
	@scripts/make-demo.sh $(BUILD) demo

run: demo
	@cd demo && exec ../$(BUILD)/src/zorvane

clean:
	rm -rf $(BUILD) demo
