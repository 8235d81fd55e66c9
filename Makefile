# The two set-up commands: `make run` builds and starts the game,
# `make test` builds and passes every test. Both install what they need.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# What a developer's and CI's builds add to a packager's: warnings as errors, the painter
# (its round-trip test), the benchmarks.
DEV_FLAGS ?= -DPORTENO_WERROR=ON -DPORTENO_PAINTER=ON -DPORTENO_BENCH=ON

.PHONY: all deps build run test test-asan bench pictures package clean

all: build

deps:
	tools/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(DEV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/porteno

# The sanitizer build runs first so that ctest's summary of the main build ends the output.
test: deps test-asan
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(DEV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPORTENO_SANITIZE=ON $(DEV_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/bench_game

pictures: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(DEV_FLAGS)
	cmake --build $(BUILD) --target pictures

# build/porteno_<version>_<arch>.deb, from the same build tree the tests use.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
