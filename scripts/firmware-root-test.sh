#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# make firmware-root-test: the tree make firmware-root makes for the plain
# Linux 4.4 test kernel holds exactly what a device needs, each file as it
# must be there. After make arm44-vmtest the builds it needs are done.
set -uo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
cd "$REPO"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
passed=0 failed=0
check() { # name, then a command that succeeds when it holds
	local name=$1
	shift
	if "$@" >/dev/null 2>&1; then
		passed=$((passed + 1))
	else
		failed=$((failed + 1))
		echo "not ok - firmware-root: $name"
	fi
}
if ! out=$(make --no-print-directory -s firmware-root DESTDIR="$root" ARCH=arm MAN=1 2>&1); then
	echo "$out" | tail -20
	echo "firmware-root-test: make firmware-root failed"
	exit 1
fi
rel=$(ls "$root/lib/modules")
ko=$root/lib/modules/$rel/extra/kelto_switch_specific_rtl8363nb.ko
want=$(printf '%s\n' etc/init.d/swctl etc/modprobe.d/rtl8363nb.conf usr/bin/swctl usr/libexec/swctl/swctl-boot \
	usr/share/man/man1/swctl.1 "lib/modules/$rel/extra/kelto_switch_specific_rtl8363nb.ko" | sort)
got=$(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n' | grep -v "^lib/modules/$rel/modules\." | sort)
check "exactly the files a device needs (got: $(echo $got))" test "$got" = "$want"
check "depmod's index lists the module" grep -qx "extra/kelto_switch_specific_rtl8363nb.ko:" \
	"$root/lib/modules/$rel/modules.dep"
check "swctl: static ARM EABI5, stripped" sh -c "file '$root/usr/bin/swctl' | grep 'ARM, EABI5' | grep 'statically linked' | grep -qv 'not stripped'"
check "swctl runs and is this release" sh -c "qemu-arm '$root/usr/bin/swctl' --version | grep -qx 'swctl $(cat VERSION)'"
check "the module is for the release of its folder, ARMv5 p2v8" sh -c \
	"modinfo -F vermagic '$ko' | grep -q '^$rel .*ARMv5 p2v8'"
check "the module is the shipped one (proprietary, no test build)" sh -c "modinfo -F license '$ko' | grep -qx Proprietary"
check "the module has no debug information" sh -c "! arm-linux-gnueabi-readelf -S '$ko' | grep -q '\\.debug_'"
check "no stand-in installed" sh -c "! find '$root' -name 'agn_eth_standin.ko' -o -name 'rtl8363nb_chip_model.ko' | grep -q ."
for f in usr/bin/swctl usr/libexec/swctl/swctl-boot etc/init.d/swctl; do
	check "$f executable" test -x "$root/$f"
done
check "the init script runs swctl-boot where it is installed" grep -q '^BOOT=/usr/libexec/swctl/swctl-boot$' \
	"$root/etc/init.d/swctl"
check "the modprobe.d file holds only comments" sh -c "! grep -v '^#' '$root/etc/modprobe.d/rtl8363nb.conf' | grep -q ."
check "the manual page is swctl's" grep -q '^\.TH SWCTL 1' "$root/usr/share/man/man1/swctl.1"
size=$(du -sk "$root" | cut -f1)
echo "firmware-root-test: $passed passed, $failed failed ($size KiB: swctl $(stat -c %s "$root/usr/bin/swctl") bytes, the module $(stat -c %s "$ko") bytes)"
[ "$failed" = 0 ]
