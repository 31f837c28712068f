#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# swctl built for the device alone (SWCTL_SIM=OFF) against the default
# build: the same help, manual page, completion, index and version; the
# same dry runs of every example on the device transport; --sim refused
# with a usage error; and none of the module or the switch model linked in.
#   device_build.sh DEVICE_SWCTL DEFAULT_SWCTL
set -uo pipefail
dev=$1 full=$2
cd "$(dirname "$0")/../../.."
failed=0 passed=0
check() { # name, then a command that succeeds when it holds
	local name=$1
	shift
	if "$@"; then passed=$((passed + 1)); else echo "not ok - $name"; failed=$((failed + 1)); fi
}
same() { # the two builds print the same bytes and exit the same way
	cmp -s <("$dev" "$@" 2>&1; echo "exit $?") <("$full" "$@" 2>&1; echo "exit $?")
}
export SWCTL_DEVICE=/nonexistent/rtl8363nb_ctl SWCTL_SIM_STATE=
for args in "help" "--help" "help --man" "help --completion" "commands" "commands --json" "--version" \
	"help vlan" "link-mode pc" "-j vlan add 10 pc,cpu"; do
	# shellcheck disable=SC2086
	check "the same: swctl $args" same $args
done
for f in examples/*.swctl; do
	check "the same dry run: $f" same --dry-run -j -f "$f"
done
refused() {
	local out
	out=$("$dev" --sim link-mode pc 2>&1)
	[ $? = 2 ] && grep -q 'built for the device alone' <<<"$out"
}
check "--sim refused with a usage error" refused
# The chip API and the switch model's entry points are the simulation's;
# the index swctl reports comes from the ABI, not the module's.
unlinked() { ! nm -C "$dev" | grep -qE ' [TtDdBb] (rtk_|model_|rtl8363nb_(EarlyInit|init_module|command_))'; }
check "neither the module, its command index nor the switch model linked in" unlinked
echo "swctl-device-test: $passed passed, $failed failed"
[ "$failed" = 0 ]
