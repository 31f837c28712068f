#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# The console shell of the test machine (run.sh MACHINE shell, make
# vm-shell), driven as a person would: each command typed once the shell's
# prompt is there, its output checked. The machine boots with a boot
# configuration (SWCTL_CONF) applied by the packages' init script; reboot in
# the shell boots it again into the same file, and leaving the shell must
# power the machine off.
#
#   kernel/vmtest/shell-test.sh [x86|arm|arm44|...]   (VMTEST_TIMEOUT: the limit, default 300 s)
set -uo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
MACHINE=${1:-x86}
TIMEOUT=${VMTEST_TIMEOUT:-300}
TAG=vm-shell-test
mkdir -p "$REPO/build-kernel"
LOG=$REPO/build-kernel/vm-shell-$MACHINE.log
CONF=$REPO/build-kernel/vm-shell-$MACHINE.swctl
say() { echo "$TAG: $*"; }
printf '%s\n' "# the shell test's boot configuration" "aging 77" "mirror set pc cpu" >"$CONF"

start=$(date +%s)
: >"$LOG"
coproc VM { SWCTL_CONF=$CONF exec timeout -k 5 "$TIMEOUT" "$REPO/kernel/vmtest/run.sh" "$MACHINE" shell 2>&1; }
# (bash forgets VM_PID and VM once the coprocess has ended)
vm_pid=$VM_PID
exec 5>&"${VM[1]}" 6<&"${VM[0]}"
# Everything the machine prints, kept as it comes (a prompt ends no line).
cat <&6 >>"$LOG" &
reader=$!
exec 6<&-

# seen: the console so far, without carriage returns.
seen() { tr -d '\r' <"$LOG"; }
# boots: how many times the shell has come up; prompts: the prompts since
# the last time.
boots() { seen | grep -c 'vm-shell: ready'; }
prompts() { seen | awk '/vm-shell: ready/ { n = 0 } { n += gsub(/vm# /, "") } END { print n + 0 }'; }
# until_seen WHAT COMMAND...: waits for the command to succeed while the
# machine runs; false (saying WHAT did not come) when it ended first.
until_seen() {
	local what=$1
	shift
	until "$@"; do
		if ! kill -0 "$vm_pid" 2>/dev/null; then
			say "no $what: the machine ended; see $LOG"
			return 1
		fi
		sleep 0.2
	done
}
# type_line LINE: typed once the shell shows its next prompt.
typed=0
prompted() { [ "$(prompts)" -ge "$typed" ]; }
type_line() {
	typed=$((typed + 1))
	until_seen "prompt for '$1'" prompted || return 1
	printf '%s\n' "$1" >&5
}
# up N: the shell has come up N times; typing starts again at its prompt.
booted() { [ "$(boots)" -ge "$1" ]; }
up() {
	until_seen "shell (boot $1)" booted "$1" || return 1
	typed=0
}

lines1=('swctl aging' 'swctl mirror show' 'swctl link-mode pc' 'swctl vlan mode dot1q' 'swctl vlan mode'
	'swctl -j caps rules' 'lsmod | sed -n "s/^\([a-z0-9_]*\) .*/module \1/p"' 'echo "status $?"'
	'swctl aging 100' 'swctl aging' 'reboot')
lines2=('swctl aging' 'swctl mirror show' 'exit')
driven=0
if up 1; then
	for l in "${lines1[@]}"; do type_line "$l" || break; done
	if up 2; then
		for l in "${lines2[@]}"; do type_line "$l" || break; done && driven=1
	fi
fi
exec 5>&-
wait "$vm_pid"
rc=$?
wait "$reader"
secs=$(($(date +%s) - start))
out=$(seen)
# The console of each boot.
boot1=$(awk '/vm-shell: ready/ { n++ } n == 1' <<<"$out")
boot2=$(awk '/vm-shell: ready/ { n++ } n == 2' <<<"$out")

failed=0
want() {
	if grep -qE -- "$3" <<<"$2"; then echo "ok - $1"; else echo "not ok - $1: no line matching '$3'"; failed=1; fi
}
none() {
	if grep -qE -- "$3" <<<"$2"; then echo "not ok - $1: $(grep -m1 -E -- "$3" <<<"$2")"; failed=1; else echo "ok - $1"; fi
}
want "the boot configuration applied at boot (aging)" "$boot1" '^aging time 77 s$'
want "the boot configuration applied at boot (mirroring)" "$boot1" '^mirroring on: pc to cpu$'
want "swctl on the PATH reads the link mode" "$boot1" '^pc: link (up|down).*, configured auto$'
want "swctl sets and reads the VLAN mode" "$boot1" '^vlan mode dot1q$'
want "swctl --json through the control device" "$boot1" '"command":"caps rules".*"count":[0-9]+'
for m in kelto_switch_specific_rtl8363nb rtl8363nb_chip_model agn_eth_standin; do
	want "$m loaded" "$boot1" "^module $m$"
done
want "the last command succeeded" "$boot1" '^status 0$'
want "a setting changed in the shell" "$boot1" '^aging time 100 s$'
want "reboot reboots the machine" "$out" '^vm-shell: reboot$'
want "the boot configuration applied again after the reboot (aging)" "$boot2" '^aging time 77 s$'
want "the boot configuration applied again after the reboot (mirroring)" "$boot2" '^mirroring on: pc to cpu$'
want "exit powers off" "$boot2" '^vm-shell: power off$'
none "no heartbeat lines on the console" "$out" 'vmtest: heartbeat'
none "no audio warnings" "$out" 'audio|ALSA'
if [ "$driven" != 1 ]; then
	echo "not ok - every line typed at a prompt: the shell stopped answering (see $LOG)"
	failed=1
fi
if [ "$rc" -ne 0 ]; then
	echo "not ok - the machine ended by itself: run.sh exited with $rc (124: the time limit)"
	failed=1
else
	echo "ok - the machine ended by itself"
fi
say "$MACHINE, ${secs}s from the start (build included); console in $LOG"
[ "$failed" -eq 0 ] && say "passed" || {
	say "FAILED"
	exit 1
}
