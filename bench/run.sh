#!/usr/bin/env bash
# Runs every benchmark and writes the figures into BENCHMARKS.md, between
# its <!-- BEGIN name --> and <!-- END name --> markers.
# Usage: bench/run.sh BUILD_DIR [section...]
# Sections: machine counts-x86 counts-arm timed vm chip-accesses (default:
# all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [section...]}" && pwd)
shift
sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(machine counts-x86 counts-arm timed vm chip-accesses)
doc="$root/BENCHMARKS.md"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
FRAMES=${FRAMES:-10000}
ARM_FRAMES=${ARM_FRAMES:-1000}

# Replaces the body of one marked section of BENCHMARKS.md by a file.
put() {
	local name=$1 file=$2
	grep -q "^<!-- BEGIN $name -->\$" "$doc" || { echo "run.sh: no section $name in $doc" >&2; return 1; }
	awk -v name="$name" -v file="$file" '
		$0 == "<!-- BEGIN " name " -->" { print; while ((getline l < file) > 0) print l; skip = 1; next }
		$0 == "<!-- END " name " -->" { skip = 0 }
		!skip { print }' "$doc" >"$work/doc" && cp "$work/doc" "$doc"
	echo "bench: $name updated"
}

# "name calls per_call own" lines into the hook/lower-bound table.
ratio_table() {
	awk '
		{ calls[$1] = $2; per[$1] = $3; own[$1] = $4 }
		END {
			print "| Path | Hook (own + socket buffer calls) | Byte work alone | Ratio | Byte work + skb_pull/skb_push | Ratio |"
			print "|---|---|---|---|---|---|"
			split("rx rtl8363nb_rx_hook lb_rx lb_rx_skb tx rtl8363nb_tx_hook lb_tx lb_tx_skb", f, " ")
			for (i = 1; i <= 8; i += 4) {
				h = f[i + 1]; b = f[i + 2]; s = f[i + 3]
				printf "| %s | %.1f (%.1f + %.1f) | %.1f | %.2f | %.1f | %.2f |\n", \
					(f[i] == "rx" ? "receive, tagged 64-byte frame" : "transmit, enough headroom"), \
					per[h], own[h], per[h] - own[h], per[b], per[h] / per[b], per[s], per[h] / per[s]
			}
		}'
}

machine() {
	{
		echo '```'
		echo "date:      $(date -u '+%Y-%m-%d %H:%M UTC')"
		echo "cpu:       $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//') ($(nproc) threads)"
		echo "kernel:    $(uname -srm)"
		echo "os:        $(. /etc/os-release && echo "$PRETTY_NAME")"
		echo "compiler:  $(g++ --version | head -1)"
		command -v arm-linux-gnueabi-g++ >/dev/null && echo "cross:     $(arm-linux-gnueabi-g++ --version | head -1)"
		command -v valgrind >/dev/null && echo "valgrind:  $(valgrind --version)"
		command -v qemu-arm >/dev/null && echo "qemu-user: $(qemu-arm --version | head -1)"
		echo "build:     $(grep -m1 CMAKE_BUILD_TYPE: "$build/CMakeCache.txt" | cut -d= -f2)"
		echo '```'
	} >"$work/machine"
	put machine "$work/machine"
}

counts_x86() {
	command -v valgrind >/dev/null || { echo "bench: valgrind missing, counts-x86 skipped" >&2; return 0; }
	"$build/bench/hook_count" check
	valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$build/bench/hook_count" "$FRAMES" \
		>"$work/cg.log" 2>&1 || { cat "$work/cg.log" >&2; return 1; }
	callgrind_annotate --inclusive=yes "$work/cg.out" >"$work/incl"
	callgrind_annotate "$work/cg.out" >"$work/excl"
	for fn in rtl8363nb_rx_hook rtl8363nb_tx_hook lb_rx lb_tx lb_rx_skb lb_tx_skb; do
		incl=$(grep -v '=>' "$work/incl" | grep -E "[^_]:$fn( |\$)" | head -1 | awk '{gsub(",", "", $1); print $1}')
		excl=$(grep -v '=>' "$work/excl" | grep -E ":$fn( |\$)" | awk '{gsub(",", "", $1); s += $1} END {print s}')
		echo "$fn $FRAMES $(awk -v a="$incl" -v n="$FRAMES" 'BEGIN {printf "%.1f", a / n}') $(awk -v a="$excl" -v n="$FRAMES" 'BEGIN {printf "%.1f", a / n}')"
	done >"$work/x86.counts"
	ratio_table <"$work/x86.counts" >"$work/counts-x86"
	printf '\n%s frames each way; %s\n' "$FRAMES" "$(grep -h 'allocations on the common path' "$work/cg.log" | sed 's/^frames [0-9]* each way, //')" >>"$work/counts-x86"
	put counts-x86 "$work/counts-x86"
}

counts_arm() {
	if ! command -v arm-linux-gnueabi-g++ >/dev/null || ! command -v qemu-arm >/dev/null; then
		echo "bench: arm-linux-gnueabi-g++ or qemu-arm missing (scripts/install-deps.sh bench), counts-arm skipped" >&2
		return 0
	fi
	local out="$build-armv5-bench"
	mkdir -p "$out"
	# Code generation as for an ARMv5 kernel (kernel/arm/run.sh uses the same).
	local cxx="arm-linux-gnueabi-g++ -std=gnu++20 -O2 -march=armv5te -marm -mno-unaligned-access -mabi=aapcs-linux
		-mfloat-abi=soft -fno-PIE -fno-pic -fno-common -fno-strict-aliasing -Wall -Wextra -Werror -I$root"
	local ff="-ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit -nostdinc
		-isystem $(arm-linux-gnueabi-g++ -print-file-name=include) -fno-asynchronous-unwind-tables -D__KERNEL__
		-DSW_FREESTANDING"
	$cxx $ff -c "$root/core/rx_hook.cpp" -o "$out/rx_hook.o"
	$cxx $ff -c "$root/core/tx_hook.cpp" -o "$out/tx_hook.o"
	$cxx -c "$root/host/skb.cpp" -o "$out/skb.o"
	$cxx -c "$root/host/host_eth.cpp" -o "$out/host_eth.o"
	$cxx -c "$root/bench/lower_bound.cpp" -o "$out/lower_bound.o"
	$cxx -c "$root/bench/hook_count.cpp" -o "$out/hook_count.o"
	arm-linux-gnueabi-g++ -static -no-pie -pthread -o "$out/hook_count" "$out"/*.o
	qemu-arm "$out/hook_count" check
	qemu-arm -singlestep -d exec,nochain -D "$work/arm.trace" "$out/hook_count" "$ARM_FRAMES" >"$work/arm.log"
	arm-linux-gnueabi-nm -n "$out/hook_count" >"$work/arm.nm"
	"$build/bench/qemu_trace_count" "$work/arm.nm" "$work/arm.trace" main \
		rtl8363nb_rx_hook rtl8363nb_tx_hook lb_rx lb_tx lb_rx_skb lb_tx_skb >"$work/arm.counts"
	ratio_table <"$work/arm.counts" >"$work/counts-arm"
	printf '\n%s frames each way; %s\n' "$ARM_FRAMES" "$(sed 's/^frames [0-9]* each way, //' "$work/arm.log")" >>"$work/counts-arm"
	put counts-arm "$work/counts-arm"
}

timed() {
	{
		echo '```'
		"$build/bench/sw_bench" --benchmark_min_time="${MIN_TIME:-0.2}" --benchmark_color=false 2>&1 |
			grep -v -E '^\*\*\*WARNING|^Running |^Run on|^CPU Caches|^  L[0-9]'
		echo '```'
	} >"$work/timed"
	put timed "$work/timed"
}

# The virtual-machine test (kernel/vmtest/run.sh) runs the frame injector's
# timed loop; its figures are taken from the console, whatever the test's
# other checks say (they are the test's business).
vm() {
	"$root/kernel/vmtest/run.sh" >"$work/vm.log" 2>&1 || true
	local results="$root/build-kernel/vm/results.txt"
	if ! grep -q '^vmtest: bench ' "$results" 2>/dev/null; then
		echo "bench: the virtual machine gave no figures; its output:" >&2
		tail -20 "$work/vm.log" >&2
		return 1
	fi
	{
		echo '```'
		grep -E '^vmtest: kernel ' "$work/vm.log" | sed 's/^vmtest: //'
		grep -E '^vmtest: bench ' "$results" | sed 's/^vmtest: //'
		grep -E '^(ok|not ok) - bench' "$results"
		echo '```'
	} >"$work/vm"
	put vm "$work/vm"
}

chip_accesses() {
	"$build/bench/chip_costs" >"$work/chip"
	put chip-accesses "$work/chip"
}

for s in "${sections[@]}"; do
	case $s in
	machine) machine ;;
	counts-x86) counts_x86 ;;
	counts-arm) counts_arm ;;
	timed) timed ;;
	vm) vm ;;
	chip-accesses) chip_accesses ;;
	*) echo "run.sh: unknown section $s" >&2; exit 2 ;;
	esac
done
