# The two set-up commands: `make run` builds and starts the game,
# `make test` builds and passes every test. Both install what they need.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test test-asan bench bench-process pictures clean

all: build

deps:
	tools/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/porteno

# The sanitizer build runs first so that ctest's summary of the main build ends the output.
test: deps test-asan
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPORTENO_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/bench_game

# Time to window, RSS and CPU per click of the whole program under its own Xvfb.
bench-process: build
	BUILD=$(BUILD) bench/whole_process.sh $(BUILD)/porteno

pictures: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target pictures

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
