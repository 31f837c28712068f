#!/bin/sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# swctl-boot under dash (Debian's /bin/sh), where the VM test's busybox sh
# cannot show it: a backslash in swctl's message is logged as it is; a file
# that others may write, a link, a file above the size limit are refused
# naming why; a swctl that hangs is stopped; after a refusal at run time the
# log holds swctl's verdict and the failing line, not the transcript. The
# kernel log is a file here (SWCTL_BOOT_KMSG), the device /dev/null.
#   boot_test.sh SWCTL SOURCE_DIR
# Exit 77 (skipped) without dash or without root (the file must be root's).
set -u
swctl=$1
src=$2
boot=$src/tools/swctl/boot/swctl-boot
command -v dash >/dev/null 2>&1 || { echo "swctl-boot test: SKIP: no dash"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "swctl-boot test: SKIP: needs root (a boot file is trusted only as root's)"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir "$tmp/bin"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/modprobe"
printf '#!/bin/sh\nexec sleep 30\n' >"$tmp/bin/slow"
chmod 755 "$tmp/bin/modprobe" "$tmp/bin/slow"
conf=$tmp/switch.swctl
failed=0

# boot WANT [VAR=VALUE...]: runs swctl-boot on $conf; the kernel log then
# holds the line WANT.
boot() {
	want=$1
	shift
	: >"$tmp/kmsg"
	env PATH="$tmp/bin:$PATH" SWCTL="$swctl" SWCTL_DEVICE=/dev/null SWCTL_BOOT_KMSG="$tmp/kmsg" \
		SWCTL_BOOT_CONF="$conf" "$@" dash "$boot" 2>/dev/null
	if ! grep -qxF -- "<3>swctl-boot: $want" "$tmp/kmsg"; then
		echo "not ok - swctl-boot: the log lacks '$want':"
		sed 's/^/    /' "$tmp/kmsg"
		failed=1
	fi
}

printf '%s\n' 'vlan craete\c 5' >"$conf"
chmod 644 "$conf"
boot "swctl: line 1: unknown verb 'craete\\c' for vlan (did you mean 'create'?): expected init, mode, create, delete, add, pvid, no-separation, range or show"
chmod 666 "$conf"
boot "$conf not applied: its group or others may write it (mode -rw-rw-rw-)"
chmod 644 "$conf"
ln -s /dev/zero "$tmp/link"
conf=$tmp/link boot "$tmp/link not applied: it is a symbolic link; the boot file must be a regular file"
printf '%s\n' "aging 5" >"$conf"
boot "$conf not applied: it is 8 bytes, more than the 4 a boot file may have (SWCTL_BOOT_MAX_BYTES)" \
	SWCTL_BOOT_MAX_BYTES=4
boot "$conf applied only in part: swctl stopped after 1 s or by a signal (exit status 143; SWCTL_BOOT_TIMEOUT)" \
	SWCTL="$tmp/bin/slow" SWCTL_BOOT_TIMEOUT=1
# /dev/null refuses every command: a refusal at run time.
printf '%s\n' "# the configuration" "aging 5" >"$conf"
boot "swctl: line 2 failed: 'aging 5': refused: ENOTTY (-25); the batch stops there"
if grep -q '^<3>swctl-boot: > \|^<3>swctl-boot: *ok$\|# the configuration' "$tmp/kmsg"; then
	echo "not ok - swctl-boot: the transcript is in the log:"
	sed 's/^/    /' "$tmp/kmsg"
	failed=1
fi
[ $failed = 0 ] && echo "swctl-boot test: ok"
exit $failed
