#!/bin/busybox sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# PID 1 of the test machine: loads the modules, runs the cases, checks the
# kernel log, unloads and reloads, and powers off. Every check prints
# "ok - NAME" or "not ok - NAME: why" on the console; "vmtest: done" ends a
# complete run.
#
# /vmtest.conf (written by run.sh) names the machine (MACHINE=x86|arm) and
# the phases to run in order (PHASES): each is a phase_NAME function below.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /tmp && mount -t tmpfs tmp /tmp

KREL=$(uname -r)
M=/lib/modules/$KREL
SW=kelto_switch_specific_rtl8363nb
MODEL=rtl8363nb_chip_model
HOST=agn_eth_standin
PARAMS=/sys/module/$HOST/parameters
FAULT=/sys/module/$MODEL/parameters/fault
MACHINE=x86
PHASES="modinfo load cases frames bench swctl stress parallel stall printk storm failing board reload log"
BENCH_FRAMES=200000
STORM_SECONDS=60
[ -f /vmtest.conf ] && . /vmtest.conf

# A line on the console every 5 s of the machine's clock, from a process
# that sleeps in between: run.sh tells a machine that has stopped (its
# timers no longer fire, its kernel is stuck) by these lines' absence.
while :; do
	read -r up _ </proc/uptime
	echo "vmtest: heartbeat $up"
	sleep 5
done &

ok() { echo "ok - $1"; }
notok() { echo "not ok - $1: $2"; }
# check NAME COMMAND...: the command's success is the check's.
check() {
	name=$1
	shift
	if out=$("$@" 2>&1); then ok "$name"; else notok "$name" "$* -> $out"; fi
}
# expect NAME WANT COMMAND...: the command prints WANT.
expect() {
	name=$1 want=$2
	shift 2
	got=$("$@" 2>&1)
	if [ "$got" = "$want" ]; then ok "$name"; else notok "$name" "got '$got', expected '$want'"; fi
}
# logged NAME LINE: `dmesg -r` holds the line exactly (or held it before the
# storm's lines overwrote the ring).
logged() {
	if { cat /tmp/dmesg.before-storm 2>/dev/null; dmesg -r; } | grep -qxF -- "$2"; then ok "$1"; else notok "$1" "dmesg -r lacks '$2'"; fi
}

# ---- module information ------------------------------------------------
phase_modinfo() {
	info=$(modinfo $SW)
	for want in "description:    rtl8363nb switch driver" "license:        Proprietary"; do
		if echo "$info" | grep -qxF "$want"; then ok "modinfo $want"; else notok "modinfo" "lacks '$want' in: $info"; fi
	done
	if echo "$info" | grep -q '^parm:'; then notok "modinfo: no parameters" "$info"; else ok "modinfo: no parameters"; fi
}

# ---- load ---------------------------------------------------------------
phase_load() {
	check "load $HOST" insmod $M/$HOST.ko
	check "load $MODEL" insmod $M/$MODEL.ko
	check "load $SW" insmod $M/$SW.ko
	check "module name" test -d /sys/module/$SW
	check "no parameters" test ! -d /sys/module/$SW/parameters
	expect "CPU tagging on at load" "1 16" cat /sys/module/$MODEL/parameters/cpu_tag
}

# ---- commands and frames -------------------------------------------------
phase_cases() { vmtest-runner cases /cases/*.tsv; }
phase_frames() { vmtest-runner frames /frames.tsv; }
phase_bench() { vmtest-runner bench "$BENCH_FRAMES"; }
phase_swctl() { vmtest-runner swctl /swctl.tsv; }
phase_stress() { vmtest-runner stress 300; }
phase_parallel() {
	if [ -x /bin/vm-parallel ]; then
		check "commands from four processes (vm-parallel)" vm-parallel 4 100
	fi
}

# ---- abuse: a stalled record, printk's context, the storm --------------------
phase_stall() { [ -x /bin/vm-storm ] && vm-storm stall; }
phase_printk() { [ -x /bin/vm-storm ] && vm-storm printk; }
phase_storm() {
	dmesg -r >/tmp/dmesg.before-storm
	[ -x /bin/vm-storm ] && vm-storm storm "$STORM_SECONDS" /index.tsv $M/$SW.ko
}
# The storm's load with no module of ours (not among the default phases):
# VMTEST_PHASES=plainstorm tells the machine's behaviour under it from the
# modules'.
phase_plainstorm() { [ -x /bin/vm-storm ] && vm-storm plain "$STORM_SECONDS"; }

# ---- failing load and unload --------------------------------------------
# A failing switch initialisation ends the load with -5 and registers no
# hook; a failing tagging-off at unload is logged and the hooks still go.
phase_failing() {
	rmmod $SW
	echo "rtk_switch_init 1 0x60001" >$FAULT
	expect "load fails when rtk_switch_init fails" "-5" vmtest-runner load
	logged "rtk_switch_init failure logged" "<3>error: rtk_switch_init() returned 0x00060001"
	expect "no hook after a failed load" "-19" vmtest-runner ioctl 0x6735
	echo "rtk_cpu_enable_set 1 0x60009" >$FAULT
	expect "load fails when tagging cannot be turned on" "-5" vmtest-runner load
	logged "rtk_cpu_enable_set failure logged" "<3>error: rtk_cpu_enable_set() returned 0x00060009"
	expect "no hook after a failed last step" "-19" vmtest-runner ioctl 0x6735
	echo clear >$FAULT
	check "load after failed loads" insmod $M/$SW.ko
	echo "rtk_cpu_enable_set 1 0x60001" >$FAULT
	check "unload with tagging-off failing" rmmod $SW
	logged "tagging-off failure logged" "<3>error: rtk_cpu_enable_set(DISABLE) returned 0x00060001"
	expect "command hook removed" "-19" vmtest-runner ioctl 0xC0086738
	expect "receive hook removed" "-19" vmtest-runner frame rx
	expect "transmit hook removed" "-19" vmtest-runner frame tx
	echo clear >$FAULT
	# A fault that could never fire is refused: a misspelt chip call, a full table.
	check "fault: a misspelt chip call refused" sh -c "! echo 'rtk_switch_initt 1 0x60001' 2>/dev/null >$FAULT"
	check "fault: the seventeenth pending fault refused" sh -c "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; \
		do echo 'rtk_vlan_set 1000 -1' >$FAULT || exit 1; done; ! echo 'rtk_vlan_set 1000 -1' 2>/dev/null >$FAULT"
	echo clear >$FAULT
}

# ---- board globals read at load --------------------------------------------
# The CPU port's link: RGMII (1) at 1000 Mbit/s (2) on the default board;
# mode 7 at 100 Mbit/s (1) with link_speed 100 and rgmii_mode 0.
phase_board() {
	echo 100 >$PARAMS/link_speed
	echo 0 >$PARAMS/rgmii_mode
	check "load on a 100 Mbit/s non-RGMII board" insmod $M/$SW.ko
	expect "CPU link of a 100 Mbit/s non-RGMII board" "7 1 1 1" cat /sys/module/$MODEL/parameters/cpu_link
	rmmod $SW
	echo 1000 >$PARAMS/link_speed
	echo 1 >$PARAMS/rgmii_mode
	check "load on the default board" insmod $M/$SW.ko
	expect "CPU link of the default board" "1 2 1 1" cat /sys/module/$MODEL/parameters/cpu_link
	rmmod $SW
}

# ---- the switch module with ARMv5 code generation (arm) ---------------------
# The same module built for the device's CPU: frames in every shape and at
# every alignment, every case table, and commands and frames at the same
# time. The runner loads it from VMTEST_MODULE_DIR; the kernel log's marker
# is written as on kernels before 4.9, from another process.
phase_armv5() {
	V5=/lib/modules/armv5
	traps=$(sed -n 's/^System:[ \t]*\([0-9]*\).*/\1/p' /proc/cpu/alignment 2>/dev/null)
	check "armv5: load" insmod $V5/$SW.ko
	vmtest-runner frames /frames.tsv | sed 's/^\(not \)\{0,1\}ok - /&armv5: /'
	VMTEST_MODULE_DIR=$V5 VMTEST_KMSG_CHILD=1 vmtest-runner cases /cases/*.tsv | sed 's/^\(not \)\{0,1\}ok - /&armv5: /'
	vmtest-runner stress 100 | sed 's/^\(not \)\{0,1\}ok - /&armv5: /'
	check "armv5: unload" rmmod $SW
	# Unaligned accesses the kernel had to fix up (none from code built
	# without them).
	[ -n "$traps" ] || notok "armv5: alignment fix-ups" "/proc/cpu/alignment has no System: count"
	expect "armv5: no alignment fix-ups in the kernel" "$traps" sed -n 's/^System:[ \t]*\([0-9]*\).*/\1/p' /proc/cpu/alignment
}

# ---- unload and reload ----------------------------------------------------
phase_reload() {
	check "reload" insmod $M/$SW.ko
	expect "unknown code after reload" "-95" vmtest-runner ioctl 0x6736
	check "unload" rmmod $SW
	expect "CPU tagging off after unload" "0 16" cat /sys/module/$MODEL/parameters/cpu_tag
	expect "no hook after unload" "-19" vmtest-runner ioctl 0xC0086738
	check "reload again" insmod $M/$SW.ko
	check "unload stand-ins in order" sh -c "rmmod $SW && rmmod $MODEL && rmmod $HOST"
}

# ---- kernel log -----------------------------------------------------------
phase_log() {
	if [ -f /dmesg.expect ]; then
		while IFS= read -r line; do
			case "$line" in '#'* | '') continue ;; esac
			line=$(printf '%s' "$line" | sed 's/\\t/\t/g')
			logged "dmesg -r: $line" "$line"
		done </dmesg.expect
	fi
	if dmesg -r | grep -E '^<[0-4]>' | grep -E 'BUG|WARNING|Oops|general protection|usercopy|stack-protector|Unable to handle|Alignment trap|blocked for more than|rcu.*stall|soft lockup|scheduling while atomic|Poison overwritten|Redzone|Object padding'; then
		notok "kernel log clean" "the kernel reported a fault"
	else
		ok "kernel log clean"
	fi
}

echo "vmtest: begin $KREL $MACHINE"
depmod
for phase in $PHASES; do
	"phase_$phase"
done

# The whole kernel log, for reading after a failure.
dmesg -r | sed 's/^/dmesg: /'
echo "vmtest: done"
# x86's ACPI powers the machine off; the ARM board has no power-off device,
# and qemu's -no-reboot ends the run at the reboot instead.
if [ "$MACHINE" = arm ]; then reboot -f; else poweroff -f; fi
