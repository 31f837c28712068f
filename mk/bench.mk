# SPDX-License-Identifier: LicenseRef-Proprietary
# make bench: every benchmark, figures written into BENCHMARKS.md (timed
# runs, instruction counts on x86 and the ARMv5 build, chip accesses per
# command). make bench-smoke: a quick run of each benchmark program, part of
# make test; it times nothing that is checked.
.PHONY: bench bench-deps bench-smoke

bench-deps:
	@scripts/install-deps.sh build bench kernel

bench: bench-deps build
	bench/run.sh $(BUILD)

bench-smoke: build
	@$(BUILD)/bench/hook_count check
	@$(BUILD)/bench/sw_bench --benchmark_min_time=0.001 --benchmark_color=false >/dev/null 2>&1 || \
		{ $(BUILD)/bench/sw_bench --benchmark_min_time=0.001 --benchmark_color=false; exit 1; }
	@$(BUILD)/bench/chip_costs >/dev/null
	@echo "bench-smoke: ok"

TEST_TARGETS += bench-smoke
