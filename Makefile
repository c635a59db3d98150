# The two commands a user needs: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# The checking build: clang with the address and undefined-behaviour
# sanitizers, for `make check-sanitize` and `make fuzz`.
SANITIZE_DIR ?= build-sanitize
CLANG_VERSION ?= 19
export ASAN_SYMBOLIZER_PATH ?= /usr/lib/llvm-$(CLANG_VERSION)/bin/llvm-symbolizer
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 1
# Code that asks for memory it may not get (nothrow new) gets null, as it
# would without the sanitizer, instead of a report; the caches system
# libraries keep to the end are not reported as leaks.
SANITIZE_ENV = QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitizer-leaks.supp

.PHONY: run test build deps bench configure clean configure-sanitize check-sanitize fuzz

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds only the program (and the image kit it loads), then starts it.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target zanthorp
	@bash scripts/run-app $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@for b in $(BUILD_DIR)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# Every effect command and region edit on a 6000 x 4000 picture, on one
# thread and on every core, as one table (EFFECTS_FILTER, EFFECTS_REPEATS).
.PHONY: bench-effects
bench-effects: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target bench_effects
	@$(BUILD_DIR)/bench/bench_effects

# Our engine beside libjpeg-turbo, ImageMagick and libvips on one photo.
.PHONY: bench-compare
bench-compare: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target bench_compare
	@bash scripts/bench-compare $(BUILD_DIR)

configure-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang-$(CLANG_VERSION) \
	  -DCMAKE_CXX_COMPILER=clang++-$(CLANG_VERSION) -DZANTHORP_SANITIZE=ON > /dev/null

# Every test program built with the sanitizers; any report fails the test.
# A failing program runs once more before it counts: the leak checker's
# thread-stopping tracer can crash by itself at a program's exit.
check-sanitize: configure-sanitize
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# Each fuzz target (fuzz/README.md) for FUZZ_SECONDS over its seed corpus,
# FUZZ_PARALLEL of them at a time.
fuzz: configure-sanitize
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target fuzz_targets
	@bash scripts/run-fuzz $(SANITIZE_DIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
