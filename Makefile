# The project's entry points. The build itself is CMake's.
BUILD      ?= build
TEST_BUILD ?= build-test
SAN_BUILD  ?= build-sanitize
SAN_LOGS    = $(CURDIR)/$(SAN_BUILD)/sanitizer-reports
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX     ?= /usr/local
VERSION     = $(shell awk '/^project.quoral VERSION/ { print $$3 }' CMakeLists.txt)
ARCH        = $(shell dpkg --print-architecture 2>/dev/null || echo amd64)

.PHONY: all build-deps test test-sanitize run deps bench docs install uninstall package clean

all: build-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORAL_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

# What the programs' build needs (cmake, make, g++): installed as root,
# else the apt-get line to run is printed and make stops.
build-deps:
	@sh scripts/install-deps.sh build

# Everything the tests need as well.
deps:
	@sh scripts/install-deps.sh test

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

# The benchmarks; a goal that a run misses fails the target.
bench: build-deps
	@sh scripts/install-deps.sh bench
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

# Removes what `make install` installed, as the build's record lists it
# (DESTDIR as given to the install); of the directories only the
# project's own (share/quoral, share/doc/quoral), once empty.
uninstall:
	@if [ ! -f $(BUILD)/install_manifest.txt ]; then \
	  echo "nothing to uninstall: $(BUILD)/install_manifest.txt lists no installed files" >&2; exit 1; fi
	@while IFS= read -r f || [ -n "$$f" ]; do \
	  if [ -e "$(DESTDIR)$$f" ] || [ -L "$(DESTDIR)$$f" ]; then rm -f "$(DESTDIR)$$f" && echo "removed $(DESTDIR)$$f"; fi; \
	done < $(BUILD)/install_manifest.txt
	@sed 's|/[^/]*$$||' $(BUILD)/install_manifest.txt | grep '/quoral' | sort -ru | while IFS= read -r d; do \
	  rmdir "$(DESTDIR)$$d" 2>/dev/null || true; done

# The Debian package, checked by lintian where it is installed: an error
# fails the target. MAINTAINER="Name <address>" sets the package's maintainer.
package: all
	@sh scripts/install-deps.sh package
	$(if $(MAINTAINER),cmake -S . -B $(BUILD) -DQUORAL_MAINTAINER="$(MAINTAINER)" && cmake --build $(BUILD) -j $(JOBS))
	cd $(BUILD) && cpack -G DEB
	@if command -v lintian >/dev/null 2>&1; then \
	  echo "lintian $(BUILD)/quoral_$(VERSION)_$(ARCH).deb"; \
	  lintian --fail-on error --display-info --pedantic $(BUILD)/quoral_$(VERSION)_$(ARCH).deb; \
	else echo "lintian is not installed: the package is not checked"; fi

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(SAN_BUILD) $(BUILD)-bench $(BUILD)-bench-static
