# SPDX-License-Identifier: MIT
# A thin layer over CMake: `make` builds, `make test` tests, `make run` starts
# Zorvane on a folder of sample pictures, `make bench` the benchmarks (never part of
# `make test`), `make install PREFIX=P` installs under P and `make uninstall PREFIX=P`
# takes that away again, `make deb` packs the .debs.
#
# Each target first installs the Debian packages it needs (scripts/setup.sh, through
# sudo when not root), once: a stamp in the build folder remembers each set, so a
# second run asks no package database. CMake configures only when it must
# (scripts/configure.sh) and Ninja builds only what changed.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all build test sanitize fuzz bench run demo install uninstall deb screenshots format clean

all: build

# The package sets, each installed once (scripts/setup.sh names what each holds).
$(BUILD)/.setup-%: scripts/setup.sh
	@scripts/setup.sh $*
	@mkdir -p $(BUILD) && touch $@

build: $(BUILD)/.setup-run
	@scripts/configure.sh $(BUILD) $(CMAKE_FLAGS)
	@cmake --build $(BUILD) -j $(JOBS)

# The build's progress on one line, then the tests' summary with every failure's
# output in full.
test: $(BUILD)/.setup-run $(BUILD)/.setup-test
	@scripts/configure.sh $(BUILD) -DZV_TESTS=ON $(CMAKE_FLAGS)
	@cmake --build $(BUILD) -j $(JOBS)
	@scripts/run-tests.sh $(BUILD) $(JOBS)

# Installs the stripped programs and their files under PREFIX, and keeps the list of
# what it put there for `make uninstall` (scripts/install.sh).
install: $(BUILD)/.setup-run
	@scripts/configure.sh $(BUILD) $(CMAKE_FLAGS)
	@cmake --build $(BUILD) -j $(JOBS) --target zorvane zorvane-window zorvane-docs
	@scripts/install.sh $(BUILD) $(PREFIX)

uninstall:
	@scripts/install.sh --uninstall $(PREFIX)

# The Debian packages zorvane and zorvane-window, in $(BUILD)/packages/, dated by the
# last commit (SOURCE_DATE_EPOCH), so two builds of one commit give the same bytes.
deb: $(BUILD)/.setup-run $(BUILD)/.setup-deb
	@scripts/configure.sh $(BUILD) $(CMAKE_FLAGS)
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null || date +%s)} \
	  cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD)/packages/*.deb

# The README's pictures (docs/screenshots/), drawn from the screen model on the sample
# pictures by a scripted user.
screenshots: $(BUILD)/.setup-run
	@scripts/configure.sh $(BUILD) $(CMAKE_FLAGS)
	@cmake --build $(BUILD) -j $(JOBS) --target zorvane-samples zorvane-screenshots
	@rm -rf $(BUILD)/screenshot-samples
	@$(BUILD)/tools/zorvane-samples $(BUILD)/screenshot-samples >/dev/null
	@$(BUILD)/tools/zorvane-screenshots $(BUILD)/screenshot-samples docs/screenshots

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: $(BUILD)/.setup-run $(BUILD)/.setup-test
	@scripts/configure.sh $(BUILD)-sanitize -DZV_SANITIZE=ON -DZV_TESTS=ON -DZV_BENCH=OFF $(CMAKE_FLAGS)
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@scripts/run-tests.sh $(BUILD)-sanitize $(JOBS)

# Each decoder's fuzz target for FUZZ_SECONDS on JOBS cores, from its kept corpus in
# fuzz/corpus/, which it then grows and minimises (needs clang).
FUZZ_SECONDS ?= 120
fuzz: $(BUILD)/.setup-run $(BUILD)/.setup-fuzz
	@CC=clang CXX=clang++ scripts/configure.sh $(BUILD)-fuzz -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_BENCH=OFF -DZV_HARDENING=OFF
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_bmp fuzz_tga fuzz_pcx fuzz_grab fuzz_png fuzz_gif
	@scripts/run-fuzz.sh $(BUILD)-fuzz $(FUZZ_SECONDS) $(JOBS)

# Zorvane's speed beside its peers in one run, as one table: batches through the real
# program (on a bare pseudo-terminal and inside tmux) beside cp, GraphicsMagick,
# ImageMagick, Pillow and a minimal C loop; start-up at up to 1,000,000 names; key to
# picture, alone and on an X screen through xterm and in the window; idle. The table is
# kept in docs/PERFORMANCE.md. About 20 minutes; `bench/bench.py --quick` checks it runs.
bench: $(BUILD)/.setup-run $(BUILD)/.setup-bench build
	@/usr/bin/python3 bench/bench.py --build $(BUILD) --runs 5 --record docs/PERFORMANCE.md
	@/usr/bin/python3 bench/cli_convert.py --build $(BUILD) --runs 5

# Every C++ file in the repository's format (CI checks it with scripts/check-format.sh).
format: $(BUILD)/.setup-format
	@scripts/check-format.sh --fix

# Only the program and the sample writer, quietly: the build's own lines go to a log
# that is shown when the build fails. Once built, a second run starts at once.
demo: $(BUILD)/.setup-run
	@scripts/configure.sh $(BUILD) $(CMAKE_FLAGS)
	@echo "Building zorvane (log: $(BUILD)/run-build.log)"
	@cmake --build $(BUILD) -j $(JOBS) --target zorvane zorvane-samples >$(BUILD)/run-build.log 2>&1 \
	  || { tail -n 40 $(BUILD)/run-build.log; exit 1; }
	@scripts/make-demo.sh $(BUILD) demo

run: demo
	@cd demo && exec ../$(BUILD)/src/zorvane

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz demo
