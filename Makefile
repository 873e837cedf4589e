# make play — build and open the game; make test — build and run every test.
# Both install missing Debian packages first, so a fresh Debian 12 machine needs nothing else.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 1800
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Warnings are errors in every build made here; WERROR=OFF for a compiler we have not tried.
WERROR ?= ON

WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_BIND ?= 127.0.0.1
# emscripten from Debian needs these in its environment.
WEB_ENV = EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs

PREFIX ?= $(HOME)/.local

.PHONY: format-check all deps configure build test play sanitize bench clean install package web web-deps play-web web-test freecell-anchor solver-check deal-report fuzz fuzz-build soak

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORRA_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Only the program and its assets: the tests, benchmarks and tools wait for `make test`.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lumorra
	@$(BUILD)/hosts/desktop/lumorra

# For this user: ~/.local/bin/lumorra (stripped), the menu entry and icon (PREFIX=... elsewhere).
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip
	@-update-desktop-database -q $(PREFIX)/share/applications 2>/dev/null || true

# A Debian package in $(BUILD)/package/ (dependencies read from the linked libraries).
package: build
	@cpack -G DEB --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

# The tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLUMORRA_SANITIZE=ON -DLUMORRA_BENCH=OFF -DLUMORRA_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x $$b ] && $$b; done

# Every fuzz target for FUZZ_SECONDS each (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer); the corpus grows in $(FUZZ_BUILD)/corpus. See fuzz/README.md.
fuzz-build:
	@./tools/install-deps.sh --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORRA_FUZZ=ON -DLUMORRA_BENCH=OFF -DLUMORRA_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	@./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Random play across the five modes for SOAK_SECONDS (default 1800), every step checked;
# prints actions, wins, violations and the resident-memory curve. See tools/soak/README.md.
soak: build
	@$(BUILD)/tools/soak/lumorra-soak --seconds $(SOAK_SECONDS)

# The game for phone browsers: build-web/ holds index.html, lumorra.js/.wasm/.data, the web
# app manifest, the service worker and the icons. Needs the native build's generated assets.
web-deps:
	@./tools/install-deps.sh --web
	@./tools/web/fetch-sources.sh $(WEB_BUILD)/_sources

web: deps web-deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target lumorra_web_assets lumorra_web_icons
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/cmake -DCMAKE_BUILD_TYPE=Release -DLUMORRA_WERROR=$(WERROR) \
	    -DLUMORRA_WEB_SOURCES=$(abspath $(WEB_BUILD))/_sources \
	    -DLUMORRA_ASSET_DIR=$(abspath $(BUILD))/web-assets \
	    -DLUMORRA_WEB_ICONS=$(abspath $(BUILD))/web-icons \
	    -DLUMORRA_WEB_OUTPUT=$(abspath $(WEB_BUILD)) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS)

# Serves the page of build-web/ on port 8080 (its own files only: no listings, none of the
# build's objects or sources, no links); WEB_BIND=0.0.0.0 lets a phone on the network open it.
play-web: web
	@python3 tools/web/serve.py $(WEB_BUILD) --bind $(WEB_BIND) --port $(WEB_PORT)

# The page in a real headless Chromium with a phone's screen and touch.
# The deals are compared with the native program's, so that is built too.
web-test: web
	@cmake --build $(BUILD) -j $(JOBS) --target lumorra lumorra-games
	@cd tests/web && npm ci --no-audit --no-fund --silent
	@node tests/web/run.mjs $(abspath $(WEB_BUILD)) $(abspath $(BUILD))
# Textbook FreeCell over the classic deals 1-32000 on every core: exactly #11982 is lost.
freecell-anchor: build
	@time $(BUILD)/tools/solver/lumorra-solve-anchor 1 32000 --jobs $(JOBS)

# The classic FreeCell deals 1-32000 by our solver and by Debian's fc-solve, side by side
# with JOBS workers: fails on any disagreement (by hand; not part of make test).
solver-check: build
	@./tools/install-deps.sh --solver-check
	@./tools/solver/solver-check.sh $(BUILD) $(JOBS)

# How often each game's "Random Deal" and "Winning Deal" can be won: docs/deal-quality.md.
deal-report: build
	@$(BUILD)/tools/solver/lumorra-deal-report --out docs/deal-quality.md --deals 1000 --jobs $(JOBS) \
	    --curve 200 --append docs/cross-checks.md

# Every C++ file as .clang-format writes it (CI fails otherwise; clang-format -i mends).
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)
