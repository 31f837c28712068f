# SPDX-License-Identifier: LicenseRef-Proprietary
# Hardening: the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# the concurrency test under ThreadSanitizer, the libFuzzer targets, and
# static analysis. Each sanitizer has its own build directory.
#   make lint        clang-tidy and cppcheck, clean or failing
#   make asan        the unit test suite built with ASan+UBSan (gcc)
#   make tsan        the concurrency test built with TSan
#   make fuzz-smoke  each fuzz target for FUZZ_SECONDS from the seed corpus
#   make fuzz        each fuzz target for FUZZ_LONG_SECONDS, keeping its corpus
#   make stack-usage the deepest stack use of the command path
ASAN_BUILD ?= $(BUILD)-asan
TSAN_BUILD ?= $(BUILD)-tsan
FUZZ_BUILD ?= $(BUILD)-fuzz
STACK_BUILD ?= $(BUILD)-stack
FUZZ_SECONDS ?= 5
FUZZ_LONG_SECONDS ?= 300
FUZZ_TARGETS := dispatch hooks $(if $(wildcard tools/swctl/grammar/script.h),swctl_script sim_state)
FUZZ_FLAGS := -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
LINT_DIRS := core commands port rules l2vlan traffic model host fuzz kernel/vmtest/programs
# Symbols the module may take from outside: kernel services, the chip API,
# the host Ethernet driver and its globals, the compiler's memory builtins.
MODULE_EXTERNALS := ^(sw_|rtk_|rtl8367c_|agn_|_GLOBAL_OFFSET_TABLE_$$|skb_(pull|push)$$|swap_port$$|link_speed$$|rgmii_mode$$|mem(set|cpy|move|cmp)$$)

export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1

.PHONY: harden-deps lint asan tsan fuzz-build fuzz-smoke fuzz stack-usage

TEST_TARGETS += lint asan tsan fuzz-smoke

harden-deps:
	@scripts/install-deps.sh build hardening

lint: build harden-deps
	@echo "== clang-tidy"
	@run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) '/($(subst $() ,|,$(LINT_DIRS)))/[^/]*\.cpp$$' > $(BUILD)/clang-tidy.log 2>&1 \
		|| { grep -E 'error:|warning:' $(BUILD)/clang-tidy.log; echo "clang-tidy found the above"; exit 1; }
	@echo "== cppcheck"
	@cppcheck --std=c++20 --language=c++ --enable=warning,portability,performance --inline-suppr \
		--error-exitcode=1 -q -j $(JOBS) -DSW_FREESTANDING --suppress=missingIncludeSystem -I. $(LINT_DIRS)
	@echo "== freestanding: what the module needs from outside"
	@ld -r --whole-archive $(BUILD)/librtl8363nb_module.a -o $(BUILD)/module-all.o
	@bad=$$(nm -u $(BUILD)/module-all.o | awk '{print $$2}' | grep -vE '$(MODULE_EXTERNALS)' || true); \
		[ -z "$$bad" ] || { echo "the module needs what the kernel build does not give it:"; echo "$$bad"; exit 1; }
	@! objdump -h $(BUILD)/module-all.o | grep -qE '\.init_array|\.ctors' \
		|| { echo "the module has global constructors, which the kernel never runs"; exit 1; }
	@echo "lint: clean"

# Unoptimised: it builds in half the time of an optimised sanitizer build.
asan: harden-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON -DSW_BUILD_TOOLS=OFF > /dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target unit_tests
	$(ASAN_BUILD)/tests/unit_tests --gtest_brief=1

tsan: harden-deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_BUILD_TOOLS=OFF \
		"-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer" \
		"-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" > /dev/null
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target concurrency_tests
	$(TSAN_BUILD)/fuzz/concurrency_tests

fuzz-build: harden-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None \
		-DSW_FUZZ=ON -DSW_BUILD_TOOLS=ON "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" > /dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_seeds $(addprefix fuzz_,$(FUZZ_TARGETS))
	@rm -rf $(FUZZ_BUILD)/seeds && $(FUZZ_BUILD)/fuzz/fuzz_seeds $(FUZZ_BUILD)/seeds
	@cp examples/*.swctl $(FUZZ_BUILD)/seeds/swctl_script/ 2>/dev/null || true
	@mkdir -p $(FUZZ_BUILD)/seeds/sim_state

# $(1): seconds per target; $(2): corpus directory root.
define run_fuzzers
	@set -e; for t in $(FUZZ_TARGETS); do \
		mkdir -p $(2)/$$t fuzz/regressions/$$t; \
		echo "== fuzz_$$t: regressions"; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$t -runs=0 fuzz/regressions/$$t > $(FUZZ_BUILD)/fuzz_$$t.log 2>&1 \
			|| { tail -40 $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; }; \
		echo "== fuzz_$$t: $(1) s"; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(1) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_BUILD)/fuzz_$$t- $(2)/$$t $(FUZZ_BUILD)/seeds/$$t \
			> $(FUZZ_BUILD)/fuzz_$$t.log 2>&1 || { tail -60 $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; }; \
		grep -E 'number_of_executed_units|average_exec_per_sec' $(FUZZ_BUILD)/fuzz_$$t.log | sed "s/^/fuzz_$$t /"; \
	done
endef

fuzz-smoke: fuzz-build
	$(call run_fuzzers,$(FUZZ_SECONDS),$(FUZZ_BUILD)/corpus-smoke)

fuzz: fuzz-build
	$(call run_fuzzers,$(FUZZ_LONG_SECONDS),$(FUZZ_BUILD)/corpus)

stack-usage: harden-deps
	cmake -S . -B $(STACK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_BUILD_TOOLS=OFF \
		"-DCMAKE_CXX_FLAGS=-fstack-usage -fcallgraph-info=su" > /dev/null
	cmake --build $(STACK_BUILD) -j$(JOBS) --target rtl8363nb_module
	python3 fuzz/stack_usage.py $(STACK_BUILD) rtl8363nb_ioctl_hook
