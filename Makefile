# The project's entry points. The build itself is CMake's.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX     ?= /usr/local

.PHONY: all test run deps bench install package clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORAL_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/install-deps.sh

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON -DQUORAL_TESTS=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

run: all
	PATH="$(CURDIR)/$(BUILD)/bin:$$PATH" COMSPEC="$${COMSPEC:-/bin/sh}" \
	  $(BUILD)/bin/QUORAL examples/QUORAL.INI

bench: deps
	@sh bench/setup.sh
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DQUORAL_TESTS=OFF -DQUORAL_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	$(BUILD)-bench/bench/console_bench --benchmark_min_time=0.2
	$(BUILD)-bench/bench/program_bench

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

package: all
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BUILD)-bench
