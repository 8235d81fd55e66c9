# The two set-up commands: `make run` builds and starts the game,
# `make test` builds and passes every test. Both install what they need:
# `make run` only what building and playing need, `make test` everything.
BUILD ?= build
# The player's build: the game alone, as a packager builds it (no test, no
# benchmark, no painter, warnings not errors), in a folder of its own.
PLAY_BUILD ?= build-play
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# What a developer's and CI's builds add to a packager's: warnings as errors, the painter
# (its round-trip test), the benchmarks.
DEV_FLAGS ?= -DPORTENO_WERROR=ON -DPORTENO_PAINTER=ON -DPORTENO_BENCH=ON

.PHONY: all deps deps-play play-build configure build build-all run test test-asan bench bench-process pictures package clean fuzz fuzz-build fuzz-check soak
.PHONY: web web-run web-bench test-web test-orca

# The core's fuzz target (clang only). `make fuzz` runs until stopped or for
# FUZZ_SECONDS, keeping what it learns in FUZZ_CORPUS outside the tree;
# `make test` runs it for exactly FUZZ_RUNS inputs from the committed seeds, however
# long that takes (two to three minutes on one loaded core).
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX ?= clang++-14
FUZZ_CORPUS ?= $(HOME)/.cache/porteno/fuzz-corpus
FUZZ_SECONDS ?= 0
FUZZ_RUNS ?= 20000
FUZZ_OPTIONS = -max_len=4096 -timeout=60 -print_final_stats=1 -artifact_prefix=$(abspath $(FUZZ_BUILD))/
# The soak: minutes of random play on the real program, sampling memory.
# SOAK_ASAN=1 plays the sanitizer build, SOAK_WM=openbox under a window manager.
MINUTES ?= 10
SOAK_ASAN ?= 0
SOAK_WM ?= none
SOAK_SAMPLE ?= 30
SOAK_DIR = $(if $(filter 1,$(SOAK_ASAN)),$(ASAN_BUILD),$(BUILD))
SOAK_CMAKE = $(if $(filter 1,$(SOAK_ASAN)),-DCMAKE_BUILD_TYPE=Debug -DPORTENO_SANITIZE=ON,$(CMAKE_FLAGS))

all: build

# Every package: the tests', the benchmarks', the painter's, the page's. Each target
# below that builds more than the player's game depends on this.
deps:
	tools/install-deps

# Only what building and running the game need.
deps-play:
	@mkdir -p $(PLAY_BUILD)
	@tools/install-deps --play --log $(PLAY_BUILD)/install-deps.log

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(DEV_FLAGS)

# The developer's game alone, with the developer's switches.
build: configure
	cmake --build $(BUILD) -j $(JOBS) --target porteno

# Everything: the game, its tests, the benchmarks and the painter.
build-all: configure
	cmake --build $(BUILD) -j $(JOBS)

# The player's game: CMake's and the compiler's output go to logs, and only a failure shows them.
play-build: deps-play
	@echo "run: building the game in $(PLAY_BUILD)/ (logs there)"
	@cmake -S . -B $(PLAY_BUILD) $(CMAKE_FLAGS) -DBUILD_TESTING=OFF >$(PLAY_BUILD)/configure.log 2>&1 || \
	  { tail -n 30 $(PLAY_BUILD)/configure.log; echo "run: CMake failed; see $(PLAY_BUILD)/configure.log"; exit 1; }
	@cmake --build $(PLAY_BUILD) -j $(JOBS) --target porteno >$(PLAY_BUILD)/build.log 2>&1 || \
	  { grep -E -A5 'error|Error' $(PLAY_BUILD)/build.log | head -n 40; echo "run: the build failed; see $(PLAY_BUILD)/build.log"; exit 1; }

run: play-build
	@./$(PLAY_BUILD)/porteno

# The sanitizer build and the fuzzer run first so that ctest's summary of the main build ends the output.
test: deps test-asan fuzz-check test-web build-all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole game with Orca listening alone (`make test` runs it too).
test-orca: build-all
	ctest --test-dir $(BUILD) --output-on-failure -L orca

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPORTENO_SANITIZE=ON $(DEV_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target bench_game bench_par
	./$(BUILD)/bench/bench_game
	./$(BUILD)/bench/bench_par

# Time to window, RSS and CPU per click of the whole program under its own Xvfb.
bench-process: configure
	cmake --build $(BUILD) -j $(JOBS) --target porteno process_probe
	BUILD=$(BUILD) bench/whole_process.sh $(BUILD)/porteno

pictures: configure
	cmake --build $(BUILD) --target pictures

# build/porteno_<version>_<arch>.deb, from the same build tree the tests use.
package: build-all
	cd $(BUILD) && cpack -G DEB

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPORTENO_FUZZ=ON -DPORTENO_WERROR=ON -DPORTENO_GUI=OFF -DPORTENO_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	mkdir -p $(FUZZ_CORPUS)
	$(FUZZ_BUILD)/tests/fuzz/fuzz_events $(FUZZ_OPTIONS) -max_total_time=$(FUZZ_SECONDS) \
	  $(FUZZ_CORPUS) tests/fuzz/corpus

# New inputs go to a scratch folder: the committed seeds stay as they are.
# No time limit: a loaded machine takes longer, but never checks fewer inputs.
fuzz-check: fuzz-build
	rm -rf $(FUZZ_BUILD)/check-corpus && mkdir -p $(FUZZ_BUILD)/check-corpus
	@# Its progress goes to a log; the summary, or the failure's tail, to the terminal.
	@if $(FUZZ_BUILD)/tests/fuzz/fuzz_events $(FUZZ_OPTIONS) -runs=$(FUZZ_RUNS) \
	    $(FUZZ_BUILD)/check-corpus tests/fuzz/corpus >$(FUZZ_BUILD)/fuzz-check.log 2>&1; then \
	  grep -E '^(fuzz_events|stat::|Done)' $(FUZZ_BUILD)/fuzz-check.log || tail -n 5 $(FUZZ_BUILD)/fuzz-check.log; \
	else \
	  tail -n 60 $(FUZZ_BUILD)/fuzz-check.log; echo "fuzz-check: the fuzzer failed; log in $(FUZZ_BUILD)/fuzz-check.log"; exit 1; \
	fi
	@ran=$$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' $(FUZZ_BUILD)/fuzz-check.log); \
	if [ "$${ran:-0}" -lt $(FUZZ_RUNS) ]; then echo "fuzz-check: ran $${ran:-no} inputs of $(FUZZ_RUNS)"; exit 1; fi; \
	echo "fuzz-check: $$ran inputs run, no invariant broken"

soak: deps
	cmake -S . -B $(SOAK_DIR) $(SOAK_CMAKE) $(DEV_FLAGS)
	cmake --build $(SOAK_DIR) -j $(JOBS) --target porteno plan_game
	tools/soak/soak.sh --minutes $(MINUTES) --sample $(SOAK_SAMPLE) --wm $(SOAK_WM) \
	  --program $(SOAK_DIR)/porteno --plan $(SOAK_DIR)/tests/e2e_game/plan_game --out $(SOAK_DIR)/soak-$(SOAK_WM)

# The page: the game core as WebAssembly, built with Debian's emscripten, and
# the static site around it in $(WEB_BUILD)/site. The texts' UTF-8 table is
# made by a tool built for this machine, since emscripten's C library has no
# CP932 codec; emscripten's link step finds acorn among Debian's node modules.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
EMSCRIPTEN_TOOLCHAIN ?= /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
WEB_ENV = NODE_PATH=/usr/share/nodejs

web: deps
	@start=$$(date +%s%N); \
	cmake -S src/web/texts_tool -B $(WEB_BUILD)/host -DCMAKE_BUILD_TYPE=Release >/dev/null && \
	cmake --build $(WEB_BUILD)/host -j $(JOBS) && \
	$(WEB_ENV) cmake -S src/web -B $(WEB_BUILD)/wasm -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=node -DCMAKE_BUILD_TYPE=Release \
	  -DPORTENO_TEXTS_TOOL=$(abspath $(WEB_BUILD))/host/texts_utf8_tool >/dev/null && \
	$(WEB_ENV) cmake --build $(WEB_BUILD)/wasm -j $(JOBS) && \
	src/web/make_site.sh $(CURDIR) $(WEB_BUILD)/wasm $(WEB_BUILD)/site && \
	echo "web: built in $$(( ($$(date +%s%N) - start) / 1000000 )) ms"

web-run: web
	node src/web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The page's figures: size, time to first frame, time per cut (not a test).
web-bench: web
	npm ci --no-audit --no-fund
	PORTENO_SITE=$(abspath $(WEB_BUILD))/site node tests/web/measure.mjs

# The browser tests: headless Chromium against the site served by the tests
# themselves, the surface checked against what the native core draws. They
# get a temporary folder of their own, which must hold no plan left behind;
# a test that outlives its bound fails by name.
test-web: web configure
	cmake --build $(BUILD) -j $(JOBS) --target porteno surface_dump plan_game
	npm ci --no-audit --no-fund
	@scratch=$$(mktemp -d -t porteno-test-web-XXXXXX); \
	PORTENO_SITE=$(abspath $(WEB_BUILD))/site PORTENO_TOOLS=$(abspath $(BUILD)) TMPDIR=$$scratch \
	  node --test --test-concurrency=1 --test-timeout=300000 --test-force-exit --test-reporter=spec tests/web/; status=$$?; \
	litter=$$(find $$scratch -mindepth 1 -maxdepth 1 -name 'porteno-plan-*'); rm -rf $$scratch; \
	if [ -n "$$litter" ]; then echo "test-web: the tests left temporary folders behind:" $$litter; exit 1; fi; \
	if [ $$status -ne 0 ]; then echo "test-web: browser tests FAILED (screenshots in $(WEB_BUILD)/shots)"; exit 1; fi; \
	echo "test-web: all browser tests passed"

clean:
	rm -rf $(BUILD) $(PLAY_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
