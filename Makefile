# The README's commands. Everything builds with CMake; build/ carries the
# sanitizers (tests and demo), build-release/ is optimised for benchmarks.
JOBS ?= $(shell nproc)
BUILD := build
RELEASE := build-release
PREFIX ?= /usr/local
DESTDIR ?=
# Progress lines only, without make's "Entering/Leaving directory".
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build programs test demo bench bench-growth release install clean crashtest fuzz

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DQVX_SANITIZE=ON -DQVX_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target programs

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: programs
	@./scripts/demo.sh $(BUILD)

release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

# The optimised programs and the help file, into $(DESTDIR)$(PREFIX)/bin.
install: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS) --target programs
	@./scripts/install.sh $(RELEASE)/bin "$(PREFIX)" "$(DESTDIR)"

# Fault injection: kills, hangups, a full disk, a second run and a node
# holding files, TRIALS of each kind (SEED repeats a run).
TRIALS ?= 100
crashtest: build
	@python3 tests/crash/crashtest.py $(BUILD)/bin --trials $(TRIALS) $(if $(SEED),--seed $(SEED))

# libFuzzer over every reader of a board file, FUZZTIME seconds per target
# (clang; build-fuzz/ carries the fuzzer build). Failing inputs land in
# fuzz/crashes/, which the tests replay.
FUZZ := build-fuzz
FUZZTIME ?= 60
fuzz:
	@./scripts/install-deps.sh --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	@./fuzz/run.sh $(FUZZ)/fuzz $(FUZZTIME)

bench: release
	@./scripts/install-deps.sh --bench
	@./bench/run.sh $(RELEASE)

# How the batch pass grows with lines and DIR files (longer than make bench).
bench-growth: release
	@./scripts/install-deps.sh --bench
	@QVX_BENCH_GROWTH=1 QVX_BENCH_ONLY=filer_growth ./bench/run.sh $(RELEASE)

clean:
	rm -rf $(BUILD) $(RELEASE) $(FUZZ)
