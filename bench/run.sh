#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# Runs every benchmark and writes the figures into BENCHMARKS.md, between
# its <!-- BEGIN name --> and <!-- END name --> markers.
# Usage: bench/run.sh BUILD_DIR [section...]
# Sections: machine counts-x86 counts-arm counts-arm-rpi timed vm vm-arm vm-arm44 chip-accesses
# sim-state batch-memory traffic (default: all). Each vm section also writes its machine's log-* section.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [section...]}" && pwd)
shift
sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(machine counts-x86 counts-arm counts-arm-rpi timed vm vm-arm vm-arm44 chip-accesses
	sim-state batch-memory traffic)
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

# "name calls per_call own" lines into the table of the shipped hooks
# against the reference and the byte work.
ratio_table() {
	awk '
		{ per[$1] = $3; own[$1] = $4 }
		END {
			print "| Path | Shipped hook (own + called) | Reference (own + called) | Ratio | Byte work alone | Ratio |"
			print "|---|---|---|---|---|---|"
			split("rx rtl8363nb_rx_hook ref_rx_hook lb_rx tx rtl8363nb_tx_hook ref_tx_hook lb_tx", f, " ")
			for (i = 1; i <= 8; i += 4) {
				h = f[i + 1]; r = f[i + 2]; b = f[i + 3]
				printf "| %s | %.1f (%.1f + %.1f) | %.1f (%.1f + %.1f) | %.2f | %.1f | %.2f |\n", \
					(f[i] == "rx" ? "receive, tagged 64-byte frame" : "transmit, enough headroom"), \
					per[h], own[h], per[h] - own[h], per[r], own[r], per[r] - own[r], per[h] / per[r], \
					per[b], per[h] / per[b]
			}
		}'
}

# kobjs NAME KDIR OUT [make variables...]: the modules built for one kernel
# (Kbuild, the kernel's own flags), then the bench's freestanding sources
# compiled with the very command Kbuild used for core/rx_hook.o, into
# $OUT/bench. Prints the compile command's optimisation flags.
kobjs() {
	local name=$1 kdir=$2 out=$3
	shift 3
	make --no-print-directory -C "$root/kernel" KDIR="$kdir" OUT="$out" "$@" modules >"$work/$name.kbuild" 2>&1 ||
		{ tail -30 "$work/$name.kbuild" >&2; return 1; }
	local cmd
	cmd=$(sed -n '1s/^cmd_[^ ]* := //p' "$out/src/core/.rx_hook.o.cmd" |
		sed 's/ ; .*//; s/-Wp,-MMD,[^ ]* //; s/ -c -o [^ ]* [^ ]*$//')
	[ -n "$cmd" ] || { echo "bench: no compile command in $out/src/core/.rx_hook.o.cmd" >&2; return 1; }
	mkdir -p "$out/bench"
	local s
	for s in hook_ref lower_bound kernel_skb; do
		(cd "$kdir" && eval "$cmd -I$root -c -o $out/bench/$s.o $root/bench/$s.cpp") || return 1
	done
	cp "$out/src/core/rx_hook.o" "$out/src/core/tx_hook.o" "$out/bench/"
	echo "$cmd" | grep -oE ' -O[0-9s]| -march=[^ ]*| -mtune=[^ ]*| -mcmodel=[^ ]*| -mfunction-return=[^ ]*| -pg| -mfentry| -fstack-protector[^ ]*' | tr -d '\n'
}

# The kernel objects with the harness, debug information dropped so that
# every instruction counts to the function it lies in.
kobj_link() {
	local cxx=$1 out=$2
	shift 2
	$cxx -std=gnu++20 -O2 -Wall -Wextra -Werror -DSW_KERNEL_SKB_OFFSETS -I"$root" -I"$out" "$@" \
		-c -o "$out/bench/kobj_count.o" "$root/bench/kobj_count.cpp"
	$cxx -no-pie "$@" -o "$out/bench/kobj_count" "$out/bench/kobj_count.o" "$out"/bench/{rx_hook,tx_hook,hook_ref,lower_bound,kernel_skb}.o \
		2> >(grep -v 'wchar_t' >&2)
	${cxx%g++}objcopy --strip-debug "$out/bench/kobj_count"
}

counted="rtl8363nb_rx_hook rtl8363nb_tx_hook ref_rx_hook ref_tx_hook lb_rx lb_tx"

counts_x86() {
	command -v valgrind >/dev/null || { echo "bench: valgrind missing, counts-x86 skipped" >&2; return 0; }
	local kver out flags
	kver=$(ls -d /usr/src/linux-headers-*-amd64 2>/dev/null | sed 's|.*/linux-headers-||' | sort -V | tail -1)
	[ -n "$kver" ] || { echo "bench: no amd64 kernel headers (scripts/install-deps.sh kernel), counts-x86 skipped" >&2; return 0; }
	out="$build-kbench/$kver"
	flags=$(kobjs x86 "/usr/src/linux-headers-$kver" "$out" KVER="$kver")
	kobj_link g++ "$out"
	"$build/bench/hook_count" check >/dev/null
	"$out/bench/kobj_count" check
	valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$out/bench/kobj_count" "$FRAMES" \
		>"$work/cg.log" 2>&1 || { cat "$work/cg.log" >&2; return 1; }
	callgrind_annotate --inclusive=yes "$work/cg.out" >"$work/incl"
	callgrind_annotate "$work/cg.out" >"$work/excl"
	for fn in $counted; do
		incl=$(grep -v '=>' "$work/incl" | grep -E ":$fn( |\$)" | head -1 | awk '{gsub(",", "", $1); print $1}')
		excl=$(grep -v '=>' "$work/excl" | grep -E ":$fn( |\$)" | awk '{gsub(",", "", $1); s += $1} END {print s}')
		echo "$fn $FRAMES $(awk -v a="$incl" -v n="$FRAMES" 'BEGIN {printf "%.1f", a / n}') $(awk -v a="$excl" -v n="$FRAMES" 'BEGIN {printf "%.1f", a / n}')"
	done >"$work/x86.counts"
	ratio_table <"$work/x86.counts" >"$work/counts-x86"
	printf '\nKernel %s, objects as Kbuild built them (%s); %s frames each way; %s\n' "$kver" "${flags# }" "$FRAMES" \
		"$(grep -h 'allocations on the common path' "$work/cg.log" | sed 's/^frames [0-9]* each way, //')" >>"$work/counts-x86"
	put counts-x86 "$work/counts-x86"
}

# arm_count SECTION KDIR: the table of one ARM kernel's objects.
arm_count() {
	local section=$1 kdir=$2
	local krel=${kdir##*/linux-headers-} out flags
	out="$build-kbench/$krel"
	flags=$(kobjs "$section" "$kdir" "$out" KVER="$krel" ARCH=arm CROSS_COMPILE=arm-linux-gnueabi-)
	kobj_link arm-linux-gnueabi-g++ "$out" -static -marm
	qemu-arm "$out/bench/kobj_count" check
	qemu-arm -singlestep -d exec,nochain -D "$work/arm.trace" "$out/bench/kobj_count" "$ARM_FRAMES" >"$work/arm.log"
	arm-linux-gnueabi-nm -n "$out/bench/kobj_count" >"$work/arm.nm"
	"$build/bench/qemu_trace_count" "$work/arm.nm" "$work/arm.trace" main $counted >"$work/arm.counts"
	rm -f "$work/arm.trace"
	ratio_table <"$work/arm.counts" >"$work/$section"
	printf '\nKernel %s, objects as Kbuild built them (%s); %s frames each way; %s\n' "$krel" "${flags# }" "$ARM_FRAMES" \
		"$(sed 's/^frames [0-9]* each way, //' "$work/arm.log")" >>"$work/$section"
	# What line rate of minimum-size frames in both directions at once asks.
	awk '{ per[$1] = $3 } END { printf "\nAt 1.49 million 64-byte frames a second each way: %.0f million instructions a second for the receive hook, %.0f million for the transmit hook.\n", per["rtl8363nb_rx_hook"] * 1.488, per["rtl8363nb_tx_hook"] * 1.488 }' \
		"$work/arm.counts" >>"$work/$section"
	put "$section" "$work/$section"
}

arm_tools() {
	command -v arm-linux-gnueabi-g++ >/dev/null && command -v qemu-arm >/dev/null && return 0
	echo "bench: arm-linux-gnueabi-g++ or qemu-arm missing (scripts/install-deps.sh bench), $1 skipped" >&2
	return 1
}

# Debian's armel ARMv5 kernel ("marvell"), its headers unpacked by the ARMv5
# build (kernel/arm/run.sh), which runs once when they are not there yet.
counts_arm() {
	arm_tools counts-arm || return 0
	local kdir
	kdir=$(ls -d "$root"/kernel/.cache/armel-headers-*/usr/src/linux-headers-*-marvell 2>/dev/null | sort -V | tail -1)
	if [ -z "$kdir" ] || [ ! -f "$kdir/.config" ]; then
		"$root/kernel/arm/run.sh" "$build-arm" >"$work/arm-build.log" 2>&1 || { tail -20 "$work/arm-build.log" >&2; return 1; }
		kdir=$(ls -d "$root"/kernel/.cache/armel-headers-*/usr/src/linux-headers-*-marvell | sort -V | tail -1)
	fi
	arm_count counts-arm "$kdir"
}

# The ARM virtual machine's kernel ("rpi", ARM1176), its headers unpacked
# by the ARM VM test (kernel/vmtest/run.sh arm), likewise.
counts_arm_rpi() {
	arm_tools counts-arm-rpi || return 0
	local kdir
	kdir=$(ls -d "$root"/kernel/.cache/armel-rpi-*/usr/src/linux-headers-*-rpi 2>/dev/null | sort -V | tail -1)
	if [ -z "$kdir" ] || [ ! -f "$kdir/.config" ]; then
		"$root/kernel/vmtest/run.sh" arm >"$work/arm-vm.log" 2>&1 || { tail -20 "$work/arm-vm.log" >&2; return 1; }
		kdir=$(ls -d "$root"/kernel/.cache/armel-rpi-*/usr/src/linux-headers-*-rpi | sort -V | tail -1)
	fi
	arm_count counts-arm-rpi "$kdir"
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

timed() {
	{
		echo '```'
		"$build/bench/sw_bench" --benchmark_min_time="${MIN_TIME:-0.2}" --benchmark_color=false 2>&1 |
			grep -v -E '^\*\*\*WARNING|^Running |^Run on|^CPU Caches|^  L[0-9]'
		echo '```'
	} >"$work/timed"
	put timed "$work/timed"
}

# The virtual-machine test (kernel/vmtest/run.sh) on a plain boot line
# (VMTEST_PLAIN=1: no slab debugging, poisoning, init-on-free or page
# debugging, which the test runs keep), only the phases that take figures:
# the frame injector's timed loop (bench) and the setter's log records
# against bare printk (logbench). The figures are taken from the console.
# vm MACHINE SECTION LOG_SECTION: the figures of one virtual machine (x86,
# arm, arm44) into SECTION (frames) and LOG_SECTION (log records).
vm() {
	local machine=$1 section=$2 log_section=$3 dir=vm tag=vmtest
	[ "$machine" = x86 ] || { dir=vm-$machine; tag=$machine-vmtest; }
	# Loops of some 10 ms or more on each machine, 50 pairs of them.
	local chunk=2000
	case $machine in arm) chunk=4000 ;; arm44) chunk=8000 ;; esac
	VMTEST_PLAIN=1 VMTEST_PHASES="load bench logbench" VMTEST_TIMEOUT=${VMTEST_TIMEOUT:-1800} \
		VMTEST_BENCH_FRAMES=$((chunk * ${VM_BENCH_PAIRS:-50})) VMTEST_BENCH_CHUNK=$chunk \
		VMTEST_LOG_BENCH_CALLS=${LOG_BENCH_CALLS:-10000} \
		"$root/kernel/vmtest/run.sh" "$machine" >"$work/$section.log" 2>&1 || true
	local results="$root/build-kernel/$dir/results.txt"
	if ! grep -q '^vmtest: bench ' "$results" 2>/dev/null; then
		echo "bench: the $machine virtual machine gave no figures; its output:" >&2
		tail -20 "$work/$section.log" >&2
		return 1
	fi
	local head
	head=$(grep -E "^$tag: (kernel [0-9][^ ]* |boot line: )" "$work/$section.log" | sed "s/^$tag: //")
	{
		echo '```'
		echo "$head"
		grep -E '^vmtest: bench (rx|tx) ' "$results" | sed 's/^vmtest: //'
		grep -E '^(ok|not ok) - bench' "$results"
		echo '```'
	} >"$work/$section"
	put "$section" "$work/$section"
	{
		echo '```'
		echo "$head"
		grep -E '^vmtest: bench log ' "$results" | sed 's/^vmtest: //'
		grep -E '^(ok|not ok) - logbench' "$results"
		echo '```'
	} >"$work/$log_section"
	put "$log_section" "$work/$log_section"
}

# TCP through the whole path: the traffic phase's iperf3 between the PC's
# namespace and the host, each way, through the hooks and then, on the same
# boot, with the switch module unloaded (no hook registered), on each
# machine's plain boot line. The machine and its load come with the figures.
traffic() {
	local machine dir tag out="$work/traffic"
	: >"$out"
	for machine in x86 arm arm44; do
		dir=vm tag=vmtest
		[ "$machine" = x86 ] || { dir=vm-$machine; tag=$machine-vmtest; }
		VMTEST_PLAIN=1 VMTEST_PHASES="load traffic" VMTEST_TIMEOUT=${VMTEST_TIMEOUT:-1800} \
			"$root/kernel/vmtest/run.sh" "$machine" >"$work/traffic-$machine.log" 2>&1 || true
		local results="$root/build-kernel/$dir/results.txt"
		if ! grep -q '^vmtest: traffic iperf3 ' "$results" 2>/dev/null; then
			echo "bench: the $machine virtual machine gave no iperf3 figures; its output:" >&2
			tail -20 "$work/traffic-$machine.log" >&2
			return 1
		fi
		{
			echo '```'
			grep -E "^$tag: kernel .*, CPU " "$work/traffic-$machine.log" | sed "s/^$tag: //"
			grep -E '^vmtest: traffic iperf3 ' "$results" | sed 's/^vmtest: traffic //'
			echo "host load average before the boot: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
			echo '```'
		} >>"$out"
	done
	put traffic "$out"
}

chip_accesses() {
	"$build/bench/chip_costs" >"$work/chip"
	put chip-accesses "$work/chip"
}

# The state file's start cost and a batch's peak memory, from outside
# (bench/sim_state.sh).
sim_state() {
	"$root/bench/sim_state.sh" "$build/tools/swctl/swctl" "$1" >"$work/$2"
	put "$2" "$work/$2"
}

for s in "${sections[@]}"; do
	case $s in
	machine) machine ;;
	counts-x86) counts_x86 ;;
	counts-arm) counts_arm ;;
	counts-arm-rpi) counts_arm_rpi ;;
	timed) timed ;;
	vm) vm x86 vm log-x86 ;;
	vm-arm) vm arm vm-arm log-arm ;;
	vm-arm44) vm arm44 vm-arm44 log-arm44 ;;
	chip-accesses) chip_accesses ;;
	sim-state) sim_state start sim-state ;;
	batch-memory) sim_state batch batch-memory ;;
	traffic) traffic ;;
	*) echo "run.sh: unknown section $s" >&2; exit 2 ;;
	esac
done
# The figures the prose quotes, from the blocks just written.
python3 "$root/bench/figures.py" "$doc"
