# Top-level entry points. Everything goes through CMake; two build trees,
# one per architecture, both writing a program folder under out/.
#
#   make run      set up, build x64 and start Tacmon on the virtual board
#   make test     set up, build x86 and x64, run every test on both
#   make build    both architectures, no tests
#   make release  the Windows installer of the x86 suite
#   make bench    run every benchmark as its test does and print the figures
#   make clean    remove build/ and out/

JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_JOBS ?= 4
ARCHES := x64 x86
BUILD_TYPE ?= Release

.PHONY: all setup build run test bench clean $(addprefix build-,$(ARCHES)) $(addprefix test-,$(ARCHES)) release

all: build

setup:
	@bash tools/setup-deps.sh

define ARCH_RULES
build-$(1):
	@test -f build/$(1)/CMakeCache.txt || cmake -S . -B build/$(1) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$(1).cmake -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	cmake --build build/$(1) -j $(JOBS)

test-$(1):
	ctest --test-dir build/$(1) -j $(CTEST_JOBS) -LE '^manual$$$$' --output-on-failure --timeout 900
endef
$(foreach a,$(ARCHES),$(eval $(call ARCH_RULES,$(a))))

build: setup
	@$(MAKE) --no-print-directory build-x64 build-x86

# Both architectures are tested even when the first fails; the exit code
# tells whether either failed.
test: build
	@rc=0; for a in $(ARCHES); do echo "== tests on $$a =="; $(MAKE) --no-print-directory test-$$a || rc=1; done; exit $$rc

run: setup
	@$(MAKE) --no-print-directory build-x64
	@bash tools/run-tacmon.sh x64

# Benchmarks print their figures (x64, then the emulated x86).
bench: build
	@for a in $(ARCHES); do bash tools/bench.sh $$a; done

release: setup
	@$(MAKE) --no-print-directory build-x86
	@bash tools/make-release.sh

clean:
	rm -rf build out
