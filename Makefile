# The project's entry points. The build itself is CMake's.
BUILD      ?= build
TEST_BUILD ?= build-test
SAN_BUILD  ?= build-sanitize
SAN_LOGS    = $(CURDIR)/$(SAN_BUILD)/sanitizer-reports
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX     ?= /usr/local

.PHONY: all test test-sanitize run deps bench docs install package clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORAL_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/install-deps.sh

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON -DQUORAL_TESTS=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize

# The whole suite again under the address and undefined-behaviour sanitizers,
# with a short run of each fuzz target. A report from any process, the
# programs run by the end-to-end tests included, fails the run.
test-sanitize: deps
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON \
	  -DQUORAL_TESTS=ON -DQUORAL_SANITIZE=ON -DQUORAL_FUZZ=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	rm -rf $(SAN_LOGS) && mkdir -p $(SAN_LOGS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=log_path=$(SAN_LOGS)/asan UBSAN_OPTIONS=log_path=$(SAN_LOGS)/ubsan \
	  ctest --output-on-failure -j $(JOBS) -E '^install_and_package$$'
	@if [ -n "$$(ls -A $(SAN_LOGS))" ]; then cat $(SAN_LOGS)/*; exit 1; fi

run: all
	PATH="$(CURDIR)/$(BUILD)/bin:$$PATH" COMSPEC="$${COMSPEC:-/bin/sh}" \
	  $(BUILD)/bin/QUORAL examples/QUORAL.INI

bench: deps
	@sh bench/setup.sh
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DQUORAL_TESTS=OFF -DQUORAL_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/console_bench --benchmark_min_time=0.2
	$(BUILD)-bench/bench/program_bench

# The README's picture: the demo's first screen, as QUORAL-SNAP draws it.
docs: all
	cd examples && ../$(BUILD)/bin/QUORAL-SNAP --format svg QUORAL.INI > ../docs/quoral-demo.svg

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

package: all
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(SAN_BUILD) $(BUILD)-bench
