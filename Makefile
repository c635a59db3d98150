# The two commands a user needs: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench configure clean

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

# Our engine beside libjpeg-turbo, ImageMagick and libvips on one photo.
.PHONY: bench-compare
bench-compare: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target bench_compare
	@bash scripts/bench-compare $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
