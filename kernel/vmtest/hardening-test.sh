#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# The hardening a test machine boots with, for kernels of every kind the
# VM test may meet (kernel/vmtest/hardening.sh): each row a configuration
# and release, the boot line's words and what must be skipped. Run by
# make unit (ctest).
set -uo pipefail
. "$(dirname "$0")/hardening.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
passed=0 failed=0
# case NAME RELEASE "CONFIG OPTIONS" "WORDS" "SKIPPED (what, comma-separated)" PROC
case_() {
	local name=$1 release=$2 options=$3 words=$4 skipped=$5 proc=$6 got_skips
	# shellcheck disable=SC2086
	printf 'CONFIG_%s=y\n' $options >"$dir/config"
	hardening "$dir/config" "$release"
	got_skips=$(printf '%s\n' "$HARDEN_SKIPS" | cut -d'|' -f1 | paste -sd, -)
	if [ "$HARDEN_APPEND" = "$words" ] && [ "$got_skips" = "$skipped" ] && [ "$HARDEN_PROC" = "$proc" ]; then
		echo "ok - $name"
		passed=$((passed + 1))
	else
		echo "not ok - $name: boot line '$HARDEN_APPEND' (want '$words'), skipped '$got_skips' (want '$skipped'), /proc '$HARDEN_PROC' (want '$proc')"
		failed=$((failed + 1))
	fi
}
case_ "Debian 6.1: SLUB debugging, poisoning, zeroing, the sysctl" 6.1.0-61-amd64 \
	"DETECT_HUNG_TASK SLUB SLUB_DEBUG PAGE_POISONING" \
	"printk.devkmsg=on sysctl.kernel.hung_task_timeout_secs=10 slub_debug=FZPU page_poison=1 init_on_free=1" "" ""
case_ "4.4 plain: SLUB debugging; no poisoning, no zeroing; the timeout through /proc" 4.4.178 \
	"DETECT_HUNG_TASK SLUB SLUB_DEBUG" "slub_debug=FZPU" "freed pages poisoned,freed memory zeroed" 10
case_ "4.4 debug: page debugging poisons freed pages" 4.4.178 \
	"DETECT_HUNG_TASK SLUB SLUB_DEBUG DEBUG_PAGEALLOC PAGE_POISONING" "slub_debug=FZPU debug_pagealloc=on" \
	"freed memory zeroed" 10
case_ "a board kernel with SLAB: no slub_debug, slab debugging skipped" 4.4.178 \
	"DETECT_HUNG_TASK SLAB" "" "slab debugging,freed pages poisoned,freed memory zeroed" 10
case_ "SLAB with CONFIG_DEBUG_SLAB: built in, nothing on the boot line" 4.4.178 \
	"DETECT_HUNG_TASK SLAB DEBUG_SLAB DEBUG_PAGEALLOC" "debug_pagealloc=on" "freed memory zeroed" 10
case_ "SLUB without its debugging: skipped" 5.10.0 \
	"DETECT_HUNG_TASK SLUB PAGE_POISONING" \
	"printk.devkmsg=on sysctl.kernel.hung_task_timeout_secs=10 page_poison=1 init_on_free=1" "slab debugging" ""
case_ "no hung-task detector: skipped" 6.1.0 "SLUB SLUB_DEBUG" \
	"printk.devkmsg=on slub_debug=FZPU init_on_free=1" "hung-task timeout 10 s,freed pages poisoned" ""
echo "hardening: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
