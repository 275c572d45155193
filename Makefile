# The project's entry points. The build itself is CMake's.
BUILD      ?= build
TEST_BUILD ?= build-test
SAN_BUILD  ?= build-sanitize
SAN_LOGS    = $(CURDIR)/$(SAN_BUILD)/sanitizer-reports
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX     ?= /usr/local
VERSION     = $(shell awk '/^project.quoral VERSION/ { print $$3 }' CMakeLists.txt)
ARCH        = $(shell dpkg --print-architecture 2>/dev/null || echo amd64)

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

# The demo's exit code is its own (a menu may end with the key's position),
# not a failure of the target.
run: all
	PATH="$(CURDIR)/$(BUILD)/bin:$$PATH" \
	  $(BUILD)/bin/QUORAL examples/QUORAL.INI || true

# The table comes out in full; a goal missed then fails the target.
bench: deps
	@sh bench/setup.sh
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DQUORAL_TESTS=OFF -DQUORAL_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	cmake -S . -B $(BUILD)-bench-static -DCMAKE_BUILD_TYPE=Release -DQUORAL_TESTS=OFF -DQUORAL_STATIC=ON
	cmake --build $(BUILD)-bench-static -j $(JOBS) --target QUORAL VELTIS
	$(BUILD)-bench/bench/console_bench --benchmark_min_time=0.2
	$(BUILD)-bench/bench/program_bench --strict --static-bin $(CURDIR)/$(BUILD)-bench-static/bin

# The README's picture: the demo's first screen, as QUORAL-SNAP draws it.
docs: all
	cd examples && ../$(BUILD)/bin/QUORAL-SNAP --format svg QUORAL.INI > ../docs/quoral-demo.svg

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, checked by lintian where it is installed: an error
# fails the target. MAINTAINER="Name <address>" sets the package's maintainer.
package: all
	$(if $(MAINTAINER),cmake -S . -B $(BUILD) -DQUORAL_MAINTAINER="$(MAINTAINER)" && cmake --build $(BUILD) -j $(JOBS))
	cd $(BUILD) && cpack -G DEB
	@if command -v lintian >/dev/null 2>&1; then \
	  echo "lintian $(BUILD)/quoral_$(VERSION)_$(ARCH).deb"; \
	  lintian --fail-on error --display-info --pedantic $(BUILD)/quoral_$(VERSION)_$(ARCH).deb; \
	else echo "lintian is not installed: the package is not checked"; fi

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(SAN_BUILD) $(BUILD)-bench $(BUILD)-bench-static
