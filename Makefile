# A thin layer over CMake: `make` builds, `make test` tests, `make run` starts
# Zorvane on a folder of sample pictures, `make bench` the benchmarks (never part of
# `make test`), `make install PREFIX=P` installs under P, `make deb` packs a .deb.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build test sanitize fuzz bench run demo install deb screenshots format clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the programs, in $(BUILD)/packages/.
deb: build
	@cd $(BUILD) && cpack -G DEB

# The README's pictures (docs/screenshots/), drawn from the screen model on the sample
# pictures by a scripted user.
screenshots: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zorvane-samples zorvane-screenshots
	@rm -rf $(BUILD)/screenshot-samples
	@$(BUILD)/tools/zorvane-samples $(BUILD)/screenshot-samples >/dev/null
	@$(BUILD)/tools/zorvane-screenshots $(BUILD)/screenshot-samples docs/screenshots

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: setup
	@cmake -S . -B $(BUILD)-sanitize -DZV_SANITIZE=ON -DZV_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS)

# Each decoder's fuzz target for FUZZ_SECONDS on JOBS cores, from its kept corpus in
# fuzz/corpus/, which it then grows and minimises (needs clang).
FUZZ_SECONDS ?= 120
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_bmp fuzz_tga fuzz_grab fuzz_png fuzz_gif
	@scripts/run-fuzz.sh $(BUILD)-fuzz $(FUZZ_SECONDS) $(JOBS)

# Zorvane's speed beside its peers in one run, as one table: batches through the real
# program beside cp, GraphicsMagick, ImageMagick, Pillow and a minimal C loop; start-up
# at up to 100,000 names; key to picture; idle. The table is kept in docs/PERFORMANCE.md.
bench: build
	@scripts/bench-setup.sh
	@/usr/bin/python3 bench/bench.py --build $(BUILD) --runs 5 --record docs/PERFORMANCE.md
	@/usr/bin/python3 bench/cli_convert.py --build $(BUILD) --runs 5

# Only the program and the sample writer, quietly: the build's own lines go to a log
# that is shown when the build fails. Once built, a second run starts at once.
# Every C++ file in the repository's format (CI checks it with scripts/check-format.sh).
format:
	@scripts/check-format.sh --fix

demo: configure
	@echo "Building zorvane (log: $(BUILD)/run-build.log)"
	@cmake --build $(BUILD) -j $(JOBS) --target zorvane zorvane-samples >$(BUILD)/run-build.log 2>&1 \
	  || { tail -n 40 $(BUILD)/run-build.log; exit 1; }
	@scripts/make-demo.sh $(BUILD) demo

run: demo
	@cd demo && exec ../$(BUILD)/src/zorvane

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz demo
