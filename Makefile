# SPDX-License-Identifier: LicenseRef-Proprietary
# make demo: swctl alone, then the bring-up on the simulated switch. make test: every test.
BUILD ?= build
JOBS ?= $(shell nproc)

# Each mk/*.mk adds its own targets and appends to TEST_TARGETS the
# targets that `make test` runs after the unit tests.
TEST_TARGETS :=

.PHONY: all deps build swctl test unit demo clean format

all: build

deps:
	@scripts/install-deps.sh build

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) -- --no-print-directory

# A failure ends with the checklist's messages together (HACKING.md).
unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) || \
		{ /usr/bin/python3 scripts/checklist-summary.py $(BUILD); exit 1; }

# swctl alone (the module and the switch model it runs on): no tests,
# benchmarks or fuzzers.
swctl: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target swctl -j$(JOBS) -- --no-print-directory

demo: swctl
	SWCTL_SIM_STATE= $(BUILD)/tools/swctl/swctl --sim -f examples/demo-sim.swctl
	@echo
	@echo "swctl is $(abspath $(BUILD))/tools/swctl/swctl. To run it as swctl:"
	@echo "  export PATH=\"$(abspath $(BUILD))/tools/swctl:\$$PATH\"   (or: sudo make install, into /usr/local)"
	@echo "then: swctl --sim -f examples/bring-up.swctl; swctl help; man -l $(abspath $(BUILD))/tools/swctl/swctl.1"

format:
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-*

-include $(sort $(wildcard mk/*.mk))

# Every test: the unit tests first, then what the mk/ files add.
test: unit
	@set -e; for t in $(TEST_TARGETS); do $(MAKE) --no-print-directory $$t; done
