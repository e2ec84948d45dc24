# Wraps CMake. `make run` stages and starts Pendra4, `make test` builds and runs every test,
# `make fuzz` runs each fuzz harness for FUZZ_SECONDS (clang and libFuzzer; a Debug build, so that
# Qt's own index checks stay on).
JOBS     ?= $(shell nproc)
RELEASE  := build/release
DEBUG    := build/debug
BENCHDIR := build/bench
STAGE    := build/stage
FUZZDIR  := build/fuzz
FUZZ_SECONDS ?= 60

# Paths relative to the checkout, so that every clone and work tree shares one compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: deps stage run test bench fuzz clean

deps:
	bash scripts/install-deps.sh

stage: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENDRA_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --install $(RELEASE) --prefix $(STAGE)

run: stage
	cd $(STAGE) && ./Pendra4

test: deps
	cmake -S . -B $(DEBUG) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPENDRA_TESTS=ON
	cmake --build $(DEBUG) -j $(JOBS)
	cd $(DEBUG) && ctest -j $(JOBS) --output-on-failure

bench: deps
	cmake -S . -B $(BENCHDIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENDRA_TESTS=OFF -DPENDRA_BENCH=ON
	cmake --build $(BENCHDIR) -j $(JOBS)
	@for b in $(BENCHDIR)/bench/bench_*; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; \
		echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; \
	done

fuzz: deps
	bash scripts/install-deps.sh --fuzz
	cmake -S . -B $(FUZZDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
		-DCMAKE_CXX_COMPILER=clang++ -DPENDRA_TESTS=OFF -DPENDRA_FUZZ=ON
	cmake --build $(FUZZDIR) -j $(JOBS) --target pendra_fuzz
	bash fuzz/run.sh $(FUZZDIR)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
