#!/bin/busybox sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# PID 1 of the test machine: loads the modules, runs the cases, checks the
# kernel log, unloads and reloads, and powers off. Every check prints
# "ok - NAME" or "not ok - NAME: why" on the console; "vmtest: done" ends a
# complete run.
#
# /vmtest.conf (written by run.sh) names the machine (MACHINE=x86|arm|arm44|
# arm44-debug), how it ends (POWER_OFF=poweroff, or reboot where the board
# has no power-off device and qemu's -no-reboot ends the run at the reboot)
# and the phases to run in order (PHASES): each is a phase_NAME function
# below. Per kernel it may set HUNG_TASK_PROC (the hung-task
# timeout, written to /proc/sys/kernel where the kernel sets no sysctl from
# the boot line), DEBUG_KERNEL=1 (lockdep and kmemleak: checked at the
# start and in the log) and LICENSE (the modules' licence tag: GPL for the
# test build of the debug kernel).
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /tmp && mount -t tmpfs tmp /tmp
# Run-time state, as on a device (swctl keeps its record of what it applied there).
mkdir -p /run && mount -t tmpfs run /run

KREL=$(uname -r)
M=/lib/modules/$KREL
SW=kelto_switch_specific_rtl8363nb
MODEL=rtl8363nb_chip_model
HOST=agn_eth_standin
PARAMS=/sys/module/$HOST/parameters
FAULT=/sys/module/$MODEL/parameters/fault
MACHINE=x86
POWER_OFF=poweroff
PHASES="modinfo load netdev cases frames bench swctl stress parallel stall printk traffic storm failing board bootconf record reload log"
BENCH_FRAMES=200000
STORM_SECONDS=60
HUNG_TASK_PROC=
DEBUG_KERNEL=0
LICENSE=Proprietary
[ -f /vmtest.conf ] && . /vmtest.conf
# The traffic phase, and the storm and the reloads under its load.
[ -f /traffic.sh ] && . /traffic.sh
KMEMLEAK=/sys/kernel/debug/kmemleak
HUNG_TASK=/proc/sys/kernel/hung_task_timeout_secs

# A line on the console every 5 s of the machine's clock, from a process
# that sleeps in between: run.sh tells a machine that has stopped (its
# timers no longer fire, its kernel is stuck) by these lines' absence. Not
# in an interactive shell, whose console is a person's.
[ "$PHASES" = shell ] || while :; do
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
	for want in "description:    rtl8363nb switch driver" "license:        $LICENSE"; do
		name="modinfo $want"
		[ "$LICENSE" = Proprietary ] || case "$want" in license:*) name="$name (the test build for lockdep)" ;; esac
		if echo "$info" | grep -qxF "$want"; then ok "$name"; else notok "$name" "lacks '$want' in: $info"; fi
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

# ---- real frames through eth0, pc and lan --------------------------------
# Right after the load, on the switch as the load leaves it; ends with the
# three modules loaded and the devices down.
phase_netdev() {
	read -r t0 _ </proc/uptime
	vm-netdev $M
	read -r t1 _ </proc/uptime
	echo "vmtest: netdev phase $(awk "BEGIN { printf \"%.1f\", $t1 - $t0 }") s"
}

# ---- commands and frames -------------------------------------------------
phase_cases() { vm-cases /cases/*.tsv; }
phase_frames() { vm-frames /frames.tsv; }
phase_bench() { vm-bench "$BENCH_FRAMES" "${BENCH_CHUNK:-2000}"; }
# A setter's log records against bare printk of the same (make bench).
phase_logbench() { vm-logbench "${LOG_BENCH_CALLS:-2000}"; }
phase_swctl() { vm-swctl /swctl.tsv; }
phase_stress() { vm-stress 300; }
phase_parallel() { check "commands from four processes (vm-parallel)" vm-parallel 4 100; }

# ---- abuse: a stalled record, printk's context, the storm --------------------
phase_stall() {
	vm-stall $M/$SW.ko
	vm-lock
}
phase_printk() { vm-printk; }
phase_storm() {
	dmesg -r >/tmp/dmesg.before-storm
	vm-storm "$STORM_SECONDS" /index.tsv $M/$SW.ko
}
# The storm's load with no module of ours (not among the default phases):
# VMTEST_PHASES=plainstorm tells the machine's behaviour under it from the
# modules'.
phase_plainstorm() { vm-plainstorm "$STORM_SECONDS"; }

# ---- failing load and unload --------------------------------------------
# A failing switch initialisation ends the load with -5 and registers no
# hook; a failing tagging-off at unload is logged and the hooks still go.
phase_failing() {
	rmmod $SW
	echo "rtk_switch_init 1 0x60001" >$FAULT
	expect "load fails when rtk_switch_init fails" "-5" vm-step load
	logged "rtk_switch_init failure logged" "<3>error: rtk_switch_init() returned 0x00060001"
	expect "no hook after a failed load" "-19" vm-step ioctl 0x6735
	echo "rtk_cpu_enable_set 1 0x60009" >$FAULT
	expect "load fails when tagging cannot be turned on" "-5" vm-step load
	logged "rtk_cpu_enable_set failure logged" "<3>error: rtk_cpu_enable_set() returned 0x00060009"
	expect "no hook after a failed last step" "-19" vm-step ioctl 0x6735
	echo clear >$FAULT
	check "load after failed loads" insmod $M/$SW.ko
	echo "rtk_cpu_enable_set 1 0x60001" >$FAULT
	check "unload with tagging-off failing" rmmod $SW
	logged "tagging-off failure logged" "<3>error: rtk_cpu_enable_set(DISABLE) returned 0x00060001"
	expect "command hook removed" "-19" vm-step ioctl 0xC0086738
	expect "receive hook removed" "-19" vm-step frame rx
	expect "transmit hook removed" "-19" vm-step frame tx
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
# time. vm-cases loads it from VMTEST_MODULE_DIR; the kernel log's marker
# is written as on kernels before 4.9, from another process.
phase_armv5() {
	V5=/lib/modules/armv5
	traps=$(sed -n 's/^System:[ \t]*\([0-9]*\).*/\1/p' /proc/cpu/alignment 2>/dev/null)
	check "armv5: load" insmod $V5/$SW.ko
	vm-frames /frames.tsv | sed 's/^\(not \)\{0,1\}ok - /&armv5: /'
	VMTEST_MODULE_DIR=$V5 VMTEST_KMSG_CHILD=1 vm-cases /cases/*.tsv | sed 's/^\(not \)\{0,1\}ok - /&armv5: /'
	vm-stress 100 | sed 's/^\(not \)\{0,1\}ok - /&armv5: /'
	check "armv5: unload" rmmod $SW
	# Unaligned accesses the kernel had to fix up (none from code built
	# without them).
	[ -n "$traps" ] || notok "armv5: alignment fix-ups" "/proc/cpu/alignment has no System: count"
	expect "armv5: no alignment fix-ups in the kernel" "$traps" sed -n 's/^System:[ \t]*\([0-9]*\).*/\1/p' /proc/cpu/alignment
}

# ---- the configuration at boot ---------------------------------------------
# The packages' init script (debian/swctl.init, through swctl-boot) loads the
# switch module and applies /etc/swctl/switch.swctl; a file with a bad line
# sends nothing, its failure goes to the kernel log, and the script ends
# well (the boot goes on). Starts and ends with the switch module unloaded.
phase_bootconf() {
	conf=/etc/swctl/switch.swctl
	mkdir -p /etc/swctl
	printf '%s\n' "# the boot configuration" early-init reset-defaults "vlan mode dot1q" "vlan pvid pc 100" \
		"aging 77" "mirror set pc cpu" "stp lan blocking" >$conf
	check "boot: the init script runs under busybox sh" sh /etc/init.d/swctl start
	check "boot: the init script loaded the switch module" test -d /sys/module/$SW
	expect "boot: vlan mode as configured" "vlan mode dot1q" swctl vlan mode
	expect "boot: pvid as configured" "pc: pvid 100" swctl vlan pvid pc
	expect "boot: aging as configured" "aging time 77 s" swctl aging
	expect "boot: mirroring as configured" "mirroring on: pc to cpu" swctl mirror show
	expect "boot: stp as configured" "lan: stp blocking" swctl stp lan
	# Again with a bad line at the end, the module still loaded: the
	# configuration above stays as it is.
	printf '%s\n' early-init reset-defaults "aging 55" "vlan craete 5" >$conf
	check "boot: the init script ends well with a bad file" sh /etc/init.d/swctl start
	expect "boot: nothing of a bad file applied" "aging time 77 s" swctl aging
	expect "boot: mirroring kept with a bad file" "mirroring on: pc to cpu" swctl mirror show
	logged "boot: the bad line in the kernel log" \
		"<11>swctl-boot: swctl: line 4: unknown verb 'craete' for vlan (did you mean 'create'?): expected init, mode, create, delete, add, pvid, no-separation, range or show"
	logged "boot: not applied, in the kernel log" \
		"<11>swctl-boot: $conf not applied: nothing was sent (exit status 2)"
	boot_trust
	boot_bounded
	rm -rf $conf
	check "boot: no configuration, nothing done" sh /etc/init.d/swctl start
	rmmod $SW
}

# boot_refused NAME WHY: the init script ends well, applies nothing (aging
# stays 77) and the kernel log says why the file was refused.
boot_refused() {
	check "boot: $1: the init script ends well" sh /etc/init.d/swctl start
	expect "boot: $1: nothing applied" "aging time 77 s" swctl aging
	logged "boot: $1: refused, in the kernel log" "<11>swctl-boot: $conf not applied: $2"
}

# The file is applied as root: only a regular file that no one but root can
# have written is. Each case starts from a good file ("aging 55").
boot_trust() {
	good() {
		rm -rf $conf
		chown 0:0 /etc/swctl
		chmod 755 /etc/swctl
		printf '%s\n' "aging 55" >$conf
		chmod 644 $conf
	}
	good && chmod 666 $conf
	boot_refused "a file everyone may write" "its group or others may write it (mode -rw-rw-rw-)"
	good && chmod 664 $conf
	boot_refused "a file its group may write" "its group or others may write it (mode -rw-rw-r--)"
	good && chown 1000 $conf
	boot_refused "a file owned by another user" "it is owned by user 1000, not root"
	good && chmod 777 /etc/swctl
	boot_refused "a directory everyone may write" \
		"its directory /etc/swctl may be written by its group or others (mode drwxrwxrwx)"
	good && chown 1000 /etc/swctl
	boot_refused "a directory owned by another user" "its directory /etc/swctl is owned by user 1000, not root"
	good && rm $conf && ln -s /dev/zero $conf
	boot_refused "a link to /dev/zero" "it is a symbolic link; the boot file must be a regular file"
	good && rm $conf && mkfifo $conf
	boot_refused "a FIFO" "it is not a regular file"
	good && rm $conf && mkdir $conf
	boot_refused "a directory" "it is not a regular file"
	good
	dd if=/dev/zero bs=1024 count=1025 2>/dev/null | tr '\0' '\n' >>$conf
	boot_refused "a file above the size limit" \
		"it is 1049609 bytes, more than the 1048576 a boot file may have (SWCTL_BOOT_MAX_BYTES)"
	good
}

# What a boot may cost, and what it says when it stops.
boot_bounded() {
	# A picture's line in a device batch: refused before any line is sent,
	# so "nothing was sent" is true.
	rm -f /tmp/boot.svg
	printf '%s\n' "aging 33" "explain --svg /tmp/boot.svg" >$conf
	boot_refused "an explain --svg line" "nothing was sent (exit status 2)"
	logged "boot: the explain line named" \
		"<11>swctl-boot: swctl: line 2: 'explain' lines need the simulated switch (--sim)"
	check "boot: no picture written" test ! -e /tmp/boot.svg
	# A backslash in a bad word is logged as it is.
	printf '%s\n' 'vlan craete\c 5' >$conf
	boot_refused "a backslash in a bad word" "nothing was sent (exit status 2)"
	logged "boot: the bad word logged whole" \
		"<11>swctl-boot: swctl: line 1: unknown verb 'craete\\c' for vlan (did you mean 'create'?): expected init, mode, create, delete, add, pvid, no-separation, range or show"
	# swctl stopped after the time limit.
	printf '%s\n' '#!/bin/sh' 'exec sleep 30' >/tmp/slow-swctl
	chmod 755 /tmp/slow-swctl
	printf '%s\n' "aging 55" >$conf
	check "boot: a swctl that hangs: the init script ends well" \
		env SWCTL=/tmp/slow-swctl SWCTL_BOOT_TIMEOUT=2 sh /etc/init.d/swctl start
	logged "boot: a swctl that hangs: stopped, in the kernel log" \
		"<11>swctl-boot: $conf applied only in part: swctl stopped after 2 s or by a signal (exit status 143; SWCTL_BOOT_TIMEOUT)"
	# A refusal at run time: swctl's verdict and the failing line in the
	# log, not the transcript of the lines before it.
	printf '%s\n' "aging 88" "link-mode cpu auto" "aging 99" >$conf
	check "boot: a line refused at run time: the init script ends well" sh /etc/init.d/swctl start
	expect "boot: the lines before the refused one applied" "aging time 88 s" swctl aging
	logged "boot: the refused line and its refusal, in the kernel log" \
		"<11>swctl-boot: swctl: line 2 failed: 'link-mode cpu auto': refused: EINVAL (-22); the batch stops there"
	logged "boot: applied up to the refused line, in the kernel log" \
		"<11>swctl-boot: $conf applied only up to the failing line (exit status 1)"
	if dmesg -r | grep -q '^<11>swctl-boot: > \|^<11>swctl-boot:   ok$'; then
		notok "boot: no transcript in the kernel log" "$(dmesg -r | grep '^<11>swctl-boot: ' | head -5)"
	else
		ok "boot: no transcript in the kernel log"
	fi
	# 5 MiB of empty lines and comments, a limit that lets them in: they
	# cost no memory (the guest has 256 MB), and the setter after them is
	# applied.
	printf '%s\n' "# a comment among many, sixty-four bytes long with its newline." >/tmp/comments
	for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do cat /tmp/comments /tmp/comments >/tmp/comments2 && mv /tmp/comments2 /tmp/comments; done
	{
		dd if=/dev/zero bs=1024 count=4096 2>/dev/null | tr '\0' '\n'
		cat /tmp/comments
		printf '%s\n' "aging 66"
	} >$conf
	rm -f /tmp/comments
	check "boot: 5 MiB of empty lines and comments: the init script ends well" \
		env SWCTL_BOOT_MAX_BYTES=8388608 sh /etc/init.d/swctl start
	expect "boot: the setter after 5 MiB of empty lines and comments applied" "aging time 66 s" swctl aging
}

# ---- swctl's record of what it applied -----------------------------------------
# On the device save and the show forms answer what the module cannot read
# (the VLAN table, the address table, the rate limits) from swctl's record
# under /run; once the module was loaded again the record is stale, and save
# says so (exit status 7, no bring-up). Starts and ends with the switch
# module unloaded.
phase_record() {
	rm -rf /run/swctl
	check "record: load" insmod $M/$SW.ko
	printf '%s\n' early-init reset-defaults "vlan mode dot1q" "vlan create 100" "vlan add 100 pc,lan untagged pc" \
		"vlan pvid pc 100" "rate-limit broadcast lan 10mbit" "fdb add 00:11:22:33:44:55 lan vlan 100 type static" \
		>/tmp/record.swctl
	check "record: a configuration applied" swctl -f /tmp/record.swctl
	check "record: kept under /run" test -s /run/swctl/applied
	expect "record: vlan show answers from it" "100   pc,lan          pc              shared" sh -c "swctl vlan show | tail -n 1"
	expect "record: rate-limit show answers from it" "lan broadcast: 10mbit" sh -c "swctl rate-limit show | grep '^lan broadcast'"
	check "record: fdb show answers from it" sh -c "swctl fdb show | grep -q '^00:11:22:33:44:55 .* static'"
	check "record: save exits 0" sh -c "swctl save >/tmp/saved.swctl"
	for want in reset-defaults "vlan add 100 pc untagged pc" "vlan add 100 lan" "rate-limit broadcast lan 10mbit" \
		"fdb add 00:11:22:33:44:55 lan vlan 100 type static learning shared"; do
		check "record: saved: $want" grep -qxF "$want" /tmp/saved.swctl
	done
	check "record: the saved batch applies" swctl -f /tmp/saved.swctl
	before="$(grep "^$SW " /proc/modules) $(ls -id /sys/module/$SW)"
	rmmod $SW
	check "record: load again" insmod $M/$SW.ko
	echo "record: the module at the first load: $before"
	echo "record: the module now: $(grep "^$SW " /proc/modules) $(ls -id /sys/module/$SW)"
	expect "record: save after a reload exits 7" 7 sh -c "swctl save >/tmp/stale.swctl 2>/tmp/stale.err; echo \$?"
	check "record: save says why" grep -q "loaded again" /tmp/stale.err
	echo "record: save said: $(cat /tmp/stale.err)"
	check "record: no bring-up in an incomplete save" sh -c "! grep -qx reset-defaults /tmp/stale.swctl"
	check "record: vlan show says why it cannot" sh -c "swctl vlan show | grep -q 'loaded again'"
	rmmod $SW
}

# ---- a shell on the console (run.sh MACHINE shell) ---------------------------
# The machine comes up as a device does: the board's drivers (the host
# Ethernet driver stand-in and the switch), then the packages' init script,
# which loads the switch module and applies /etc/swctl/switch.swctl when
# there is one (run.sh's SWCTL_CONF); swctl on the PATH. reboot in the shell
# reboots the machine into the same initramfs, so into the same file; exit,
# poweroff or halt powers it off. (busybox's own reboot and poweroff act at
# once where init is not busybox's: here they ask init, as on a device.)
phase_shell() {
	for w in reboot:TERM poweroff:USR2 halt:USR1; do
		rm -f "/bin/${w%%:*}"
		printf '#!/bin/sh\ncase " $* " in *" -f "*) exec busybox %s "$@" ;; esac\nkill -%s 1\n' \
			"${w%%:*}" "${w#*:}" >"/bin/${w%%:*}"
		chmod +x "/bin/${w%%:*}"
	done
	insmod $M/$HOST.ko && insmod $M/$MODEL.ko || echo "vm-shell: the board's drivers do not load"
	sh /etc/init.d/swctl start
	[ -d /sys/module/$SW ] || modprobe $SW || echo "vm-shell: the switch module does not load"
	sw-netns up && sw-netns help
	conf="no /etc/swctl/switch.swctl"
	[ -f /etc/swctl/switch.swctl ] && conf="/etc/swctl/switch.swctl applied at boot by /etc/init.d/swctl (a failure is in dmesg)"
	echo "vm-shell: ready: the switch module is loaded, swctl --device reaches it; $conf; reboot reboots, exit powers off"
	HOME=/tmp PS1='vm# ' setsid cttyhack sh -i &
	shell=$!
	trap 'shell_end reboot reboot' TERM
	trap 'shell_end "power off" $POWER_OFF' USR1 USR2
	wait $shell
	shell_end "power off" $POWER_OFF
}
# shell_end WHAT HOW: the console shell gone, the machine rebooted or powered
# off (run.sh boots it again after "vm-shell: reboot"; qemu's -no-reboot ends
# each boot).
shell_end() {
	kill -HUP $shell 2>/dev/null
	printf "\nvm-shell: %s\n" "$1"
	sync
	busybox "$2" -f
}

# ---- unload and reload ----------------------------------------------------
phase_reload() {
	check "reload" insmod $M/$SW.ko
	expect "unknown code after reload" "-95" vm-step ioctl 0x6736
	check "unload" rmmod $SW
	expect "CPU tagging off after unload" "0 16" cat /sys/module/$MODEL/parameters/cpu_tag
	expect "no hook after unload" "-19" vm-step ioctl 0xC0086738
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
	[ "$DEBUG_KERNEL" = 1 ] && debug_kernel_log
	hung_task_checked
}

# ---- the kernel's settings and checkers ---------------------------------------
# The boot line: the kernel passes a parameter it does not know on to init
# (NAME=VALUE into its environment, a bare word among its arguments; 6.1
# also names them in the log), so one found there was ignored.
boot_line_taken() {
	ignored=
	for w in $(cat /proc/cmdline); do
		case "${w%%=*}" in *.*) continue ;; esac
		if tr '\0' '\n' </proc/1/environ | grep -qxF -- "$w" ||
			tr '\0' '\n' </proc/1/cmdline | tail -n +2 | grep -qxF -- "$w"; then
			ignored="$ignored $w"
		fi
	done
	dmesg -r | grep -q 'Unknown kernel command line parameters' && ignored="$ignored (the log names unknown parameters)"
	if [ -z "$ignored" ]; then
		ok "boot line: every parameter taken by the kernel"
	else
		notok "boot line: every parameter taken by the kernel" "ignored:$ignored"
	fi
}

# The hung-task timeout: from the boot line (6.1 sets sysctls from it), or
# where the kernel does not (4.4) written here. On the debug kernel kmemleak's scan thread
# first sleeps 60 s uninterruptibly, which a shorter timeout reports as a
# hung task: the timeout is set once that sleep is over. Stopping the
# automatic scans (scan=off) waits for the thread, which ends at the end of
# that sleep without scanning; the scans are made by hand at the end.
kernel_settings() {
	if [ "$DEBUG_KERNEL" = 1 ]; then
		mount -t debugfs debugfs /sys/kernel/debug 2>/dev/null
		if grep -qE '^ *debug_locks: +1$' /proc/lockdep_stats 2>/dev/null; then
			ok "debug kernel: lockdep active (debug_locks 1)"
		else
			notok "debug kernel: lockdep active" "/proc/lockdep_stats: $(grep debug_locks /proc/lockdep_stats 2>&1)"
		fi
		if [ -e $KMEMLEAK ] && dmesg -r | grep -q 'kmemleak: Kernel memory leak detector initialized'; then
			ok "debug kernel: kmemleak active"
		else
			notok "debug kernel: kmemleak active" "no $KMEMLEAK or no start in the log"
		fi
		(
			echo scan=off >$KMEMLEAK
			[ -n "$HUNG_TASK_PROC" ] && echo "$HUNG_TASK_PROC" >$HUNG_TASK
			echo "vmtest: kmemleak's first sleep over, automatic scans off; hung-task timeout $(cat $HUNG_TASK) s from $(cut -d' ' -f1 /proc/uptime) s after boot"
		) &
		KMEMLEAK_PENDING=$!
	elif [ -n "$HUNG_TASK_PROC" ]; then
		echo "$HUNG_TASK_PROC" >$HUNG_TASK
	fi
	boot_line_taken
	# What the kernel lacks of the hardening (run.sh, hardening.sh): skipped.
	[ -z "${HARDENING_SKIPS:-}" ] || printf '%s\n' "$HARDENING_SKIPS" | while IFS='|' read -r what why; do
		ok "hardening: $what # SKIP $why"
	done
	log_settled
}

# The boot's last lines may come late: a probe that the kernel finishes after
# init has started (the PS/2 ports of the ARM926 board with their drivers
# built in, say) would log into a case. The cases start once the log has
# had no new record for 2 s (15 s at most).
log_settled() {
	n=$(dmesg -r | wc -l) quiet=0 waited=0
	while [ "$quiet" -lt 2 ] && [ "$waited" -lt 15 ]; do
		sleep 1
		waited=$((waited + 1))
		m=$(dmesg -r | wc -l)
		if [ "$m" = "$n" ]; then quiet=$((quiet + 1)); else quiet=0 n=$m; fi
	done
	[ "$quiet" -ge 2 ] || echo "vmtest: the kernel log still grows after 15 s"
}

# The hung-task timeout at the end of the run: 10 s on every machine.
hung_task_checked() {
	name="hung-task timeout 10 s"
	[ -n "$HUNG_TASK_PROC" ] && name="$name (/proc/sys/kernel)"
	got=$(cat $HUNG_TASK 2>&1)
	if [ "$got" = 10 ]; then
		ok "$name"
	elif [ "$DEBUG_KERNEL" = 1 ] && kill -0 "$KMEMLEAK_PENDING" 2>/dev/null; then
		ok "$name # SKIP the run ended before kmemleak's first sleep was over"
	else
		notok "$name" "$HUNG_TASK reads '$got'"
	fi
}

# The debug kernel's own reports: lockdep, sleeping in atomic context, list
# and slab corruption, debug objects, a backtrace that lost its way through
# module code (at any level); lockdep still on at the end (a report or a
# tainting module turns it off); and kmemleak's findings after a scan with
# the modules unloaded.
debug_kernel_log() {
	if dmesg -r | grep -E 'INFO: possible|INFO: inconsistent|INFO: suspicious|locking correctness validator|bad unlock balance|held lock freed|lock held when returning|non-static key|sleeping function called from invalid context|scheduling while atomic|list_add corruption|list_del corruption|^<[0-7]>BUG [^ :]+ \(|Poison overwritten|Redzone|Object padding|Freepointer|ODEBUG|suspected memory leak|unwind: Index not found'; then
		notok "debug kernel: no lockdep, atomic-sleep, list, slab or debug-object report" "the kernel reported the lines above"
	else
		ok "debug kernel: no lockdep, atomic-sleep, list, slab or debug-object report"
	fi
	if grep -qE '^ *debug_locks: +1$' /proc/lockdep_stats 2>/dev/null; then
		ok "debug kernel: lockdep still on at the end"
	else
		notok "debug kernel: lockdep still on at the end" "$(grep debug_locks /proc/lockdep_stats 2>&1); tainted $(cat /proc/sys/kernel/tainted)"
	fi
	name="debug kernel: no kmemleak finding after a scan with the modules unloaded"
	if grep -qE "^($SW|$MODEL|$HOST) " /proc/modules; then
		ok "$name # SKIP the modules are still loaded (the reload phase unloads them)"
		return
	fi
	# Objects younger than 5 s are not reported; the scan needs the scan
	# thread stopped first. Two scans, as kmemleak advises.
	wait "$KMEMLEAK_PENDING" 2>/dev/null
	sleep 5
	echo scan >$KMEMLEAK && echo scan >$KMEMLEAK
	leaks=$(cat $KMEMLEAK 2>&1)
	if [ -z "$leaks" ]; then
		ok "$name"
	else
		echo "$leaks" | sed 's/^/kmemleak: /'
		notok "$name" "$(echo "$leaks" | grep -c 'unreferenced object') unreferenced objects (kmemleak: lines above)"
	fi
}

echo "vmtest: begin $KREL $MACHINE"
echo "vmtest: cpu $(sed -nE 's/^(Processor|model name)[[:space:]]*: //p' /proc/cpuinfo | head -1)"
depmod
kernel_settings
for phase in $PHASES; do
	if command -v traffic_wraps >/dev/null && traffic_wraps "$phase"; then traffic_under "$phase"; else "phase_$phase"; fi
done

# The whole kernel log, for reading after a failure.
dmesg -r | sed 's/^/dmesg: /'
echo "vmtest: done"
$POWER_OFF -f
