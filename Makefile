# Two commands do all the set-up on a fresh Debian 12 machine: `make run` and `make test`.
BUILD_DIR ?= build
# cmake --build runs make again below this one; its "Entering directory" lines say nothing here.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# ON makes every compiler warning an error (CI sets it); left empty, each build folder keeps what it
# was configured with, which is off unless asked for.
WARNINGS_AS_ERRORS ?=
# CMake's own warnings are shown; its progress lines are not.
CMAKE_OPTIONS = --log-level=WARNING -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	$(if $(WARNINGS_AS_ERRORS),-DQUILLBAR_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS))

.PHONY: deps configure program build run test bench bench-startup bench-build install package sanitize fuzz clean

# Installs only what is missing, and is silent when nothing is.
deps:
	@./tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_OPTIONS)

# The program alone, for `make run`: no test, tool or benchmark is built before the window shows.
program: configure
	@cmake --build $(BUILD_DIR) --target quillbar -j $(JOBS)

# Everything of the default build: the program, the tests and what they start, the desktop files.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: program
	$(BUILD_DIR)/quillbar

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The benchmarks (Google Benchmark): the usage count among a crowd of processes, the profile and
# settings layers, and start-up against a bare window on an X server of its own. They are built
# from here on in this build folder.
bench: bench-build
	$(BUILD_DIR)/bench/bench_module_usage
	$(BUILD_DIR)/bench/bench_profile
	$(BUILD_DIR)/bench/bench_settings
	$(BUILD_DIR)/bench/bench_compile_wait
	$(startup_benchmarks)

# Start-up alone, against the bare window, on an X server of its own: the instructions to the first
# frame (callgrind, the median of STARTUP_RUNS runs) and the time and memory to it (the medians of
# four times as many runs, the two programs in turn).
bench-startup: bench-build
	$(startup_benchmarks)

STARTUP_RUNS ?= 5
define startup_benchmarks
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" $(BUILD_DIR)/bench/bench_first_frame \
	--benchmark_repetitions=$(STARTUP_RUNS) --benchmark_report_aggregates_only=true
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" $(BUILD_DIR)/bench/bench_startup --benchmark_filter=Ratio \
	--benchmark_repetitions=$$(( 4 * $(STARTUP_RUNS) )) --benchmark_report_aggregates_only=true
endef

bench-build:
	@./tools/install-deps bench
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_OPTIONS) -DQUILLBAR_BENCHMARKS=ON
	@cmake --build $(BUILD_DIR) -j $(JOBS)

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
	@cmake -S . -B build-sanitize $(CMAKE_OPTIONS) "-DQUILLBAR_SANITIZE=address;undefined"
	@cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The profile layer's fuzzer (clang's libFuzzer, with ASan and UBSan) for FUZZ_SECONDS on a copy of
# tests/fuzz/corpus and regressions; what it finds goes to build-fuzz/findings and fails the target.
FUZZ_SECONDS ?= 60
fuzz:
	@./tools/install-deps fuzz
	@cmake -S . -B build-fuzz $(CMAKE_OPTIONS) -DCMAKE_CXX_COMPILER=clang++ -DQUILLBAR_FUZZER=ON
	@cmake --build build-fuzz --target profile_fuzzer -j $(JOBS)
	@rm -rf build-fuzz/findings
	tests/fuzz/run_fuzzer.sh build-fuzz/tests/fuzz/profile_fuzzer build-fuzz/findings $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz
