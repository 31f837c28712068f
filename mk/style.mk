# SPDX-License-Identifier: LicenseRef-Proprietary
# Style and portability of the build.
#   make compile-matrix  the whole tree compiled (not run) as Debug and Release
#                        with gcc and as Release with clang; make build is gcc
#                        RelWithDebInfo. Warnings are errors, so a warning fails
#                        the step. STYLE_CONFIGS="clang-Debug ..." adds others.
#   make format-check    every C and C++ file git tracks is as clang-format
#                        writes it (part of make lint)
#   make spdx-check      every source file git tracks carries its licence
#                        line (part of make lint)
#   make record-check    no source reads or writes a command record at an
#                        offset written by hand (part of make lint)
#   make layers-check    no include in swctl runs back up: each of its folders
#                        includes only those HACKING.md allows it (part of
#                        make lint)
#   make figures-check   the figures BENCHMARKS.md's prose quotes are its
#                        blocks', those README.md states (commands, the
#                        fault sweep's cases and points) the tree's (part
#                        of make lint)
STYLE_BUILD ?= $(BUILD)-style
STYLE_CONFIGS ?= gcc-Debug gcc-Release clang-Release

.PHONY: compile-matrix format-check spdx-check record-check figures-check layers-check

TEST_TARGETS += compile-matrix

# clang comes with the hardening package set.
compile-matrix: harden-deps
	@set -e; for c in $(STYLE_CONFIGS); do \
		cc=$${c%%-*}; type=$${c#*-}; dir=$(STYLE_BUILD)/$$c; \
		if [ $$cc = clang ]; then cxx=clang++; else cxx=g++; fi; \
		echo "== $$cc $$type"; \
		[ -f $$dir/CMakeCache.txt ] || CC=$$cc CXX=$$cxx cmake -S . -B $$dir -DCMAKE_BUILD_TYPE=$$type > /dev/null; \
		cmake --build $$dir -j$(JOBS) -- --no-print-directory > $$dir/build.log 2>&1 \
			|| { grep -E 'error|warning' $$dir/build.log | head -40; echo "$$cc $$type: the build failed"; exit 1; }; \
	done; echo "compile-matrix: clean"

format-check: deps
	@bad=$$(git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u); \
		[ -z "$$bad" ] || { echo "not formatted (make format):"; echo "$$bad"; exit 1; }
	@echo "format-check: clean"

spdx-check:
	@bad=$$(git ls-files '*.cpp' '*.h' '*.c' '*.sh' '*.py' '*.mk' '*.cmake' '*Makefile' '*Kbuild' '*CMakeLists.txt' \
		'debian/rules' 'kernel/dkms/*.conf' | xargs grep -L 'SPDX-License-Identifier:' || true); \
		[ -z "$$bad" ] || { echo "no SPDX-License-Identifier line:"; echo "$$bad"; exit 1; }
	@echo "spdx-check: clean"

# Records are read by member through include/record.h everywhere: the module,
# the model, the tools, the tests, the benchmarks and the fuzzers.
record-check:
	@bad=$$(git ls-files '*.cpp' '*.h' '*.c' | grep -vE '^kernel/glue/' | xargs grep -nE '\brec *\+ *[0-9]|\b(get|put)_le(16|32)\b' || true); \
		[ -z "$$bad" ] || { echo "a record read or written at an offset by hand (use REC_GET/REC_PUT):"; echo "$$bad"; exit 1; }
	@echo "record-check: clean"

# The figures BENCHMARKS.md's prose quotes are those of its blocks; those
# README states are the tree's (the ABI header, swctl's index, the fault
# sweep).
figures-check: build
	@python3 bench/figures.py --check BENCHMARKS.md
	@/usr/bin/python3 scripts/readme-figures.py $(BUILD)

layers-check:
	@/usr/bin/python3 scripts/swctl-layers.py

lint: format-check spdx-check record-check figures-check layers-check
