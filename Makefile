# Wraps CMake. `make run` stages and starts Pendra4, `make test` builds and runs every test.
JOBS     ?= $(shell nproc)
RELEASE  := build/release
DEBUG    := build/debug
BENCHDIR := build/bench
STAGE    := build/stage

.PHONY: deps stage run test bench clean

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

clean:
	rm -rf build
