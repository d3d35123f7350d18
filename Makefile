# make run            installs what is missing, builds, and starts QORHUB on the demo installation
# make test           installs what is missing, builds, and runs every test (offscreen)
# make test-sanitized the same build and tests once more with the address and undefined-behaviour
#                     sanitizers, in build-asan; any sanitizer report fails it
# make fuzz           runs every fuzz target for SECONDS seconds in all (default 600)
# make bench          builds and runs the benchmarks
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS  ?= $(shell nproc)
SECONDS ?= 600
# Both builds of CI treat every compiler warning as an error, and keep of the debug information
# the line tables and function names that a backtrace or a sanitizer's report shows (-g1); a
# developer's own configure (cmake -S . -B dir) does neither, unless it passes the same flags.
CI_FLAGS := -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQOR_DEBUG_INFO=-g1

.PHONY: deps bench-deps configure build run test test-sanitized fuzz bench clean

deps:
	bash scripts/install-deps.sh

bench-deps:
	bash scripts/install-deps.sh --bench

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CI_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/qorsim && ./QORHUB

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The fuzz targets are sanitized builds of their own (and run by make test), so the sanitized
# build leaves them out.
test-sanitized: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_SANITIZE=ON -DQOR_FUZZ=OFF \
	  $(CI_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	bash scripts/test-sanitized.sh $(ASAN_BUILD) $(JOBS)

fuzz: build
	bash tests/fuzz/run.sh $(BUILD)/fuzz $(SECONDS)

# Every benchmark runs, and the command fails when one of them missed its target.
bench: bench-deps build
	@status=0; for b in $(BUILD)/bench/*/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; "$$b" || status=1; done; exit $$status

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
