#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# The console shell of the test machine (run.sh MACHINE shell, make
# vm-shell), driven as a person would: once the shell is up, commands on its
# standard input; their output is checked, and leaving the shell must power
# the machine off.
#
#   kernel/vmtest/shell-test.sh [x86|arm|arm44|...]   (VMTEST_TIMEOUT: the limit, default 300 s)
set -uo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
MACHINE=${1:-x86}
TIMEOUT=${VMTEST_TIMEOUT:-300}
TAG=vm-shell-test
LOG=$REPO/build-kernel/vm-shell-$MACHINE.log
mkdir -p "$REPO/build-kernel"
say() { echo "$TAG: $*"; }

start=$(date +%s)
coproc VM { exec timeout -k 5 "$TIMEOUT" "$REPO/kernel/vmtest/run.sh" "$MACHINE" shell 2>&1; }
# (bash forgets VM_PID and VM once the coprocess has ended)
vm_pid=$VM_PID
exec 5>&"${VM[1]}" 6<&"${VM[0]}"
: >"$LOG"
# Everything the machine prints, kept; wait for the shell.
ready=0
while IFS= read -r -u 6 line; do
	printf '%s\n' "$line" >>"$LOG"
	case $line in *"vm-shell: ready"*) ready=1; break ;; esac
done
if [ "$ready" != 1 ]; then
	say "FAILED: the shell did not come up; see $LOG"
	tail -20 "$LOG"
	exit 1
fi
# The commands, then exit.
sleep 1
printf '%s\n' 'swctl link-mode pc' 'swctl vlan mode dot1q' 'swctl vlan mode' 'swctl -j caps rules' \
	'lsmod | sed -n "s/^\([a-z0-9_]*\) .*/module \1/p"' 'echo "status $?"' 'exit' >&5
exec 5>&-
while IFS= read -r -u 6 line; do printf '%s\n' "$line" >>"$LOG"; done
wait "$vm_pid"
rc=$?
secs=$(($(date +%s) - start))
out=$(tr -d '\r' <"$LOG")

failed=0
want() {
	if grep -qE -- "$2" <<<"$out"; then echo "ok - $1"; else echo "not ok - $1: no line matching '$2'"; failed=1; fi
}
want "swctl on the PATH reads the link mode" '^pc: link (up|down).*, configured auto$'
want "swctl sets and reads the VLAN mode" '^vlan mode dot1q$'
want "swctl --json through the control device" '"command":"caps rules".*"count":[0-9]+'
for m in kelto_switch_specific_rtl8363nb rtl8363nb_chip_model agn_eth_standin; do
	want "$m loaded" "^module $m$"
done
want "the last command succeeded" '^status 0$'
want "exit powers off" '^vm-shell: power off$'
if [ "$rc" -ne 0 ]; then
	echo "not ok - the machine ended by itself: run.sh exited with $rc (124: the time limit)"
	failed=1
else
	echo "ok - the machine ended by itself"
fi
say "$MACHINE, ${secs}s from the start (build included); console in $LOG"
[ "$failed" -eq 0 ] && say "passed" || { say "FAILED"; exit 1; }
