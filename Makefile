# Two commands do all the set-up on a fresh Debian 12 machine: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps configure build run test bench install package sanitize fuzz clean

deps:
	@./tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/quillbar

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The benchmarks (Google Benchmark): the usage count among a crowd of processes, the profile and
# settings layers, and start-up against a bare window on an X server of its own.
bench: build
	$(BUILD_DIR)/bench/bench_module_usage
	$(BUILD_DIR)/bench/bench_profile
	$(BUILD_DIR)/bench/bench_settings
	xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" $(BUILD_DIR)/bench/bench_startup \
		--benchmark_filter=Ratio --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# DESTDIR, when given, is put in front of every installed path (for staging and packaging).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# A Debian package, $(BUILD_DIR)/quillbar_<version>_<arch>.deb, installing under /usr.
package: build
	cmake --build $(BUILD_DIR) --target package

# Every test again, with every program built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer. With gcc, so that the code checked is the code the normal build makes
# (make fuzz brings clang in). Halting settings: tests/CMakeLists.txt; suppressions: tests/sanitizers/.
sanitize: deps
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DQUILLBAR_SANITIZE=address;undefined" >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The profile layer's fuzzer (clang's libFuzzer, with ASan and UBSan) for FUZZ_SECONDS on a copy of
# tests/fuzz/corpus and regressions; what it finds goes to build-fuzz/findings and fails the target.
FUZZ_SECONDS ?= 60
fuzz:
	@./tools/install-deps fuzz
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUILLBAR_FUZZER=ON >/dev/null
	@cmake --build build-fuzz --target profile_fuzzer -j $(JOBS)
	@rm -rf build-fuzz/findings
	tests/fuzz/run_fuzzer.sh build-fuzz/tests/fuzz/profile_fuzzer build-fuzz/findings $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz
