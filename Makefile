# Harlequinox: `make` builds everything into dist/, `make test` runs every
# test, `make clean` removes build/ and dist/.
#
# Trees (CMake, Unix Makefiles):
#   build/host32   the substitute host: the plug-in for 32-bit Linux, its tests
#   build/asan     the same with AddressSanitizer and UBSan (make test only)
#   build/tool     the companion tool for Linux
#   build/windows  the product, the tool for Windows, the Wine check's stand-in
#   build/page     the settings page: the tool's rules in WebAssembly (Emscripten)
#   build/fuzz-handlers  the substitute host built with clang for libFuzzer: the
#                  handlers' fuzz targets (`make fuzz-handlers`, `make fuzz-NAME`;
#                  not part of `make` or `make test`)
#   build/fuzz-coverage  the same with clang's source-based coverage and no
#                  sanitizer: the handler targets' replays for `make fuzz-coverage`

.DEFAULT_GOAL := all
SHELL := /bin/sh

NPROC := $(shell nproc)
# Optimised with symbols; dist/ gets stripped copies.
BUILD_TYPE := RelWithDebInfo
CMAKE_CONFIGURE := cmake -G "Unix Makefiles" -S .

# Debian packages the build and the tests need.
PACKAGES := cmake g++ g++-multilib g++-mingw-w64-i686 googletest libbenchmark-dev:i386 \
  wine wine32:i386 zip unzip perl clang-format valgrind libc6-dbg:i386 \
  emscripten python3 chromium chromium-driver python3-selenium firefox-esr nodejs \
  clang libclang-rt-14-dev llvm bsdutils e2fsprogs

# Our sources, in the project's clang-format style.
FORMAT_DIRS := src substitute_host tests tools bench wine_check fuzz page

.PHONY: all dist test clean packages host32 asan tool windows page page-screenshot page-soak \
  test-host32 test-asan test-tool test-windows test-wine test-page test-format test-includes \
  test-facts \
  fuzz-handlers fuzz-coverage

all: host32 dist

# Installs what is missing when run as root; otherwise says how and stops.
packages:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${db:Status-Status}\n' "$$p" 2>/dev/null | grep -qx installed \
	    || missing="$$missing $$p"; \
	done; \
	[ -z "$$missing" ] && exit 0; \
	add_i386=""; \
	if ! dpkg --print-foreign-architectures | grep -qx i386; then add_i386=yes; fi; \
	if [ "$$(id -u)" -ne 0 ]; then \
	  echo "Missing Debian packages:$$missing" >&2; \
	  echo "Install them as root with:" >&2; \
	  if [ -n "$$add_i386" ]; then \
	    echo "  dpkg --add-architecture i386 && apt-get update && apt-get install -y$$missing" >&2; \
	  else \
	    echo "  apt-get update && apt-get install -y$$missing" >&2; \
	  fi; \
	  exit 1; \
	fi; \
	echo "Installing Debian packages:$$missing"; \
	set -e; \
	if [ -n "$$add_i386" ]; then dpkg --add-architecture i386; fi; \
	apt-get update; \
	DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing

# Each tree's configuration; a tree is configured again when this file changes.
FLAGS_host32 := -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake -DHQX_BUILD=host32 \
  -DHQX_SANITIZE=OFF -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
FLAGS_asan := -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake -DHQX_BUILD=host32 \
  -DHQX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
FLAGS_tool := -DHQX_BUILD=tool -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
FLAGS_windows := -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DHQX_BUILD=windows \
  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
FLAGS_fuzz-handlers := -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686-clang.cmake -DHQX_BUILD=host32 \
  -DHQX_SANITIZE=ON -DHQX_FUZZ=ON -DHQX_WERROR=OFF -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
FLAGS_fuzz-coverage := -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686-clang.cmake -DHQX_BUILD=host32 \
  -DHQX_SANITIZE=OFF -DHQX_COVERAGE=ON -DHQX_WERROR=OFF -DCMAKE_BUILD_TYPE=Debug
FLAGS_page := -DHQX_BUILD=page -DCMAKE_BUILD_TYPE=MinSizeRel

# Debian's Emscripten runs its helpers with node and needs Debian's node
# modules, which a node of another origin does not search; Debian's Python
# runs it. It keeps its libraries in a read-only cache of its own, so the
# build writes nothing outside build/.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
CONFIGURE_PREFIX_page := $(EMSCRIPTEN_ENV) emcmake

.PRECIOUS: build/%/.configured
build/%/.configured: Makefile | packages
	$(CONFIGURE_PREFIX_$*) $(CMAKE_CONFIGURE) -B build/$* $(FLAGS_$*)
	touch $@

host32 asan tool windows: %: build/%/.configured packages
	MAKEFLAGS= MAKELEVEL= cmake --build build/$* -j$(NPROC)

page: build/page/.configured packages
	MAKEFLAGS= MAKELEVEL= $(EMSCRIPTEN_ENV) cmake --build build/page -j$(NPROC)

# The handlers' fuzz targets, one per file fuzz/handlers/NAME_fuzz.cpp.
# `make fuzz-NAME` runs one for FUZZ_RUNS inputs, with the further libFuzzer
# options FUZZ_FLAGS (say FUZZ_FLAGS=-workers=2 -jobs=2), from its seed folder
# fuzz/handlers/NAME_corpus; its corpus grows in build/fuzz-handlers/fuzz-NAME-corpus
# and an input that fails lands beside it as fuzz-NAME-crash-*.
HANDLER_FUZZ_TARGETS := $(patsubst fuzz/handlers/%_fuzz.cpp,%,$(wildcard fuzz/handlers/*_fuzz.cpp))
FUZZ_RUNS := 1000000
FUZZ_FLAGS :=

fuzz-handlers: build/fuzz-handlers/.configured packages
	MAKEFLAGS= MAKELEVEL= cmake --build build/fuzz-handlers -j$(NPROC) \
	  --target $(HANDLER_FUZZ_TARGETS:%=%_handlers_fuzz)

.PHONY: $(HANDLER_FUZZ_TARGETS:%=fuzz-%)
$(HANDLER_FUZZ_TARGETS:%=fuzz-%): fuzz-%: fuzz-handlers
	mkdir -p build/fuzz-handlers/fuzz-$*-corpus
	build/fuzz-handlers/$*_handlers_fuzz -runs=$(FUZZ_RUNS) -max_len=4096 $(FUZZ_FLAGS) \
	  -artifact_prefix=build/fuzz-handlers/fuzz-$*- build/fuzz-handlers/fuzz-$*-corpus \
	  fuzz/handlers/$*_corpus

# What each handler target's inputs reach: its seeds, and the corpus that
# `make fuzz-NAME` grew when there is one, replayed by a build with clang's
# source-based coverage; `llvm-cov report` gives the line and branch
# coverage of the feature's folder (src/NAME, or COVERAGE_FOLDERS_NAME),
# file by file, and a last table sums up every target.
COVERAGE_FOLDERS_autosave_credits := src/autosave src/credits
coverage_folders = $(or $(COVERAGE_FOLDERS_$(1)),src/$(1))

fuzz-coverage: build/fuzz-coverage/.configured packages
	MAKEFLAGS= MAKELEVEL= cmake --build build/fuzz-coverage -j$(NPROC) \
	  --target $(HANDLER_FUZZ_TARGETS:%=%_handlers_replay)
	@rm -f build/fuzz-coverage/summary.txt
	@$(foreach t,$(HANDLER_FUZZ_TARGETS),sh fuzz/handler_coverage.sh build/fuzz-coverage $(t) \
	  $(call coverage_folders,$(t)) || exit 1;)
	@echo "== coverage of each handler target's corpus over its feature's folder"
	@cat build/fuzz-coverage/summary.txt

# The shipped files: stripped binaries, the default configuration as the
# tool prints it (the plug-in's bytes: CR LF line ends, no final line end),
# the players' README.txt made from the
# README's players' sections, the settings page, and the archive for
# players, which holds exactly the plug-in and the data folder with the
# tool and the page inside.
PACKAGE_FILES := harlequinox.asi harlequinox/config.cfg harlequinox/harlequinox.exe \
  harlequinox/README.txt harlequinox/settings.html
dist: windows tool page
	mkdir -p dist/windows/harlequinox dist/linux
	rm -f dist/windows/harlequinox.exe
	i686-w64-mingw32-strip --strip-all -o dist/windows/harlequinox.asi build/windows/harlequinox.asi
	i686-w64-mingw32-strip --strip-all -o dist/windows/harlequinox/harlequinox.exe build/windows/harlequinox.exe
	strip --strip-all -o dist/linux/harlequinox build/tool/harlequinox
	build/tool/harlequinox default-config >dist/windows/harlequinox/config.cfg
	rm -f dist/harlequinox-windows.zip
	perl tools/players_readme.pl README.md >dist/windows/harlequinox/README.txt
	cp build/page/settings.html dist/windows/harlequinox/settings.html
	cd dist/windows && zip -q -X -D ../harlequinox-windows.zip $(PACKAGE_FILES)
	@listed=$$(unzip -Z1 dist/harlequinox-windows.zip | sort | tr '\n' ' '); \
	expected=$$(printf '%s\n' $(PACKAGE_FILES) | sort | tr '\n' ' '); \
	if [ "$$listed" != "$$expected" ]; then \
	  echo "dist: the archive holds $$listed, not $$expected" >&2; exit 1; \
	fi
	@echo "dist: $$(cd dist && find . -type f | sort | tr '\n' ' ')"

# Every suite runs, even after one has failed; the exit code tells.
test: all asan
	@failed=""; \
	for suite in host32 asan tool windows wine page format includes facts; do \
	  echo "== $$suite"; \
	  $(MAKE) --no-print-directory test-$$suite || failed="$$failed $$suite"; \
	done; \
	if [ -n "$$failed" ]; then echo "make test: failed:$$failed"; exit 1; fi; \
	echo "make test: every suite passed"

test-host32 test-asan: test-%:
	ctest --test-dir build/$* --output-on-failure -j$(NPROC)

test-tool:
	@if [ -f build/tool/CTestTestfile.cmake ]; then \
	  ctest --test-dir build/tool --output-on-failure -j$(NPROC); \
	else \
	  echo "the tool tree defines no tests"; \
	fi

# The product's own build checks (no dynamic initialisation).
test-windows:
	ctest --test-dir build/windows --output-on-failure -j$(NPROC)

# The real product loaded by Wine into a stand-in host process.
test-wine:
	sh wine_check/run.sh build/windows dist/windows/harlequinox.asi \
	  dist/windows/harlequinox/config.cfg

# The page suite drives Debian's firefox-esr through puppeteer-core, installed
# at the version tests/page/package-lock.json pins into build/npm; no browser
# is downloaded (puppeteer-core has no install step, and the variables below
# stop any that a later version may add).
NPM_NO_DOWNLOAD := PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_DOWNLOAD=1 \
  PUPPETEER_SKIP_CHROME_HEADLESS_SHELL_DOWNLOAD=1 PUPPETEER_SKIP_FIREFOX_DOWNLOAD=1
build/npm/.installed: tests/page/package.json tests/page/package-lock.json | packages
	@command -v npm >/dev/null || { echo "npm is missing: install Debian's npm (apt-get install npm)" >&2; exit 1; }
	mkdir -p build/npm
	cp tests/page/package.json tests/page/package-lock.json build/npm/
	cd build/npm && $(NPM_NO_DOWNLOAD) npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
	touch $@

# The built settings page in headless Chromium and Firefox ESR, against the
# Linux tool; PAGE_FLAGS passes unittest options or --browser NAME. Its
# screenshots land in build/page as settings-page-BROWSER.png (make
# page-screenshot copies them to docs/).
PAGE_FLAGS :=
test-page: build/npm/.installed
	HQX_NODE_MODULES=build/npm/node_modules $(NPM_NO_DOWNLOAD) /usr/bin/python3 \
	  tests/page/settings_page_test.py dist/windows/harlequinox/settings.html \
	  build/tool/harlequinox build/page/settings-page.png $(PAGE_FLAGS)

# The page against the tool on drawn files and edits, at length: STEPS steps
# in each browser from SEED (a new one each run unless given; the run
# prints it). A failing case lands, shrunk, in build/page/comparison-failures
# (of a known fault, its first case).
STEPS := 10000
SEED := $(shell date +%s)
page-soak: build/npm/.installed
	HQX_PAGE_STEPS=$(STEPS) HQX_PAGE_SEED=$(SEED) HQX_PAGE_SHRINK_KNOWN=1 \
	  HQX_NODE_MODULES=build/npm/node_modules \
	  $(NPM_NO_DOWNLOAD) /usr/bin/python3 tests/page/settings_page_test.py \
	  dist/windows/harlequinox/settings.html build/tool/harlequinox build/page/settings-page.png \
	  -k test_drawn $(PAGE_FLAGS)

page-screenshot: dist
	$(MAKE) --no-print-directory test-page
	mkdir -p docs
	cp build/page/settings-page-chromium.png docs/settings-page.png
	cp build/page/settings-page-firefox.png docs/settings-page-firefox.png

test-format:
	@files=$$(find $(wildcard $(FORMAT_DIRS)) -type f \( -name '*.h' -o -name '*.cpp' \) | sort); \
	bad=""; \
	for f in $$files; do \
	  clang-format --dry-run -Werror "$$f" >/dev/null 2>&1 || bad="$$bad $$f"; \
	done; \
	if [ -n "$$bad" ]; then \
	  echo "clang-format: not in style (run clang-format -i on them):"; \
	  for f in $$bad; do echo "  $$f"; done; \
	  exit 1; \
	fi; \
	echo "clang-format: $$(echo $$files | wc -w) files in style"

# The shape of the sources: no include runs from the foundation up to a
# feature, or from a feature up to the composition.
test-includes:
	@sh tools/check_includes.sh .

# Every host fact typed once: no file under src/, substitute_host/ or
# wine_check/ types an address or field that a host header already names.
test-facts:
	@sh tests/facts/run.sh .

clean:
	rm -rf build dist
