#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# What a device's root file system needs of the switch, installed under
# DESTDIR (make firmware-root DESTDIR=DIR ARCH=arm [KDIR=TREE] [MAN=1]):
#
#   usr/bin/swctl                          the static armel swctl, stripped
#   usr/libexec/swctl/swctl-boot           applies /etc/swctl/switch.swctl at boot
#   etc/init.d/swctl                       the init script that runs it
#   etc/modprobe.d/rtl8363nb.conf          the board options, commented
#   lib/modules/RELEASE/extra/kelto_switch_specific_rtl8363nb.ko
#                                          the module for KDIR, without its debug
#                                          information, and depmod's index files
#   usr/share/man/man1/swctl.1             with MAN=1
#
# KDIR is the image's kernel tree (prepared, with its Module.symvers); by
# default the plain Linux 4.4 test kernel (../shared/kernels/linux-4.4-arm926
# beside the repository, or ARM44_KERNELS). The chip library's and the host
# Ethernet driver's Module.symvers go in KBUILD_EXTRA_SYMBOLS, as for any
# out-of-tree module; without them the stand-ins' symbol versions are used
# (and the stand-ins are not installed).
#   scripts/firmware-root.sh DESTDIR ARCH [KDIR] [MAN]
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
cd "$REPO"
say() { echo "firmware-root: $*"; }
die() {
	say "FAILED: $*" >&2
	exit 1
}
DESTDIR=${1:-}
ARCH=${2:-}
KDIR=${3:-}
MAN=${4:-0}
[ -n "$DESTDIR" ] || die "give the image's root: make firmware-root DESTDIR=DIR ARCH=arm"
[ "$ARCH" = arm ] || die "ARCH=${ARCH:-(none)}: the device is 32-bit ARM (armel, ARMv5): give ARCH=arm"
case "$MAN" in 0 | 1) ;; *) die "MAN is 0 or 1, not '$MAN'" ;; esac
mkdir -p "$DESTDIR"
DESTDIR=$(cd "$DESTDIR" && pwd)
CROSS=arm-linux-gnueabi-
scripts/install-deps.sh arm build >/dev/null || die "could not install the packages of scripts/deps.d/arm"

# The kernel tree: the plain 4.4 test kernel unless one is given.
if [ -z "$KDIR" ]; then
	rel=../shared/kernels/linux-4.4-arm926
	dir=${ARM44_KERNELS:-$REPO/$rel}
	if [ ! -d "$dir" ] && [ -z "${ARM44_KERNELS:-}" ]; then
		main=$(git -C "$REPO" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
		main=${main%/.git}
		[ -n "$main" ] && [ -d "$main/$rel" ] && dir=$main/$rel
	fi
	[ -f "$dir/plain.tar.xz" ] || die "no kernel tree: give KDIR=TREE, or put the 4.4 test kernels in $rel/ (ARM44_KERNELS=DIR)"
	root=$REPO/build-kernel/arm44/plain
	stamp=$(stat -Lc '%s %Y' "$dir/plain.tar.xz")
	if [ "$(cat "$root/.unpacked" 2>/dev/null)" != "$stamp" ]; then
		say "unpacking $dir/plain.tar.xz"
		rm -rf "$root" && mkdir -p "$root"
		tar -C "$root" -xJf "$dir/plain.tar.xz" || die "cannot unpack $dir/plain.tar.xz"
		echo "$stamp" >"$root/.unpacked"
	fi
	KDIR=$root/build
	# The virtual-machine test builds the same module there (with the
	# stand-ins beside it): built once.
	OUT_KIND=plain STANDINS=1
else
	OUT_KIND=firmware STANDINS=0
fi
KDIR=$(cd "$KDIR" && pwd) || die "no kernel tree $KDIR"
KVER=$(sed -n 's/^#define UTS_RELEASE "\(.*\)"/\1/p' "$KDIR/include/generated/utsrelease.h" 2>/dev/null)
[ -n "$KVER" ] || die "$KDIR is no prepared kernel tree (no include/generated/utsrelease.h)"
OUT=$REPO/build-kernel/$KVER-$OUT_KIND

say "the module for $KVER ($KDIR)"
make --no-print-directory -C kernel KVER="$KVER" KDIR="$KDIR" ARCH=arm CROSS_COMPILE=$CROSS OUT="$OUT" \
	STANDINS=$STANDINS modules >/dev/null || {
	cat "$OUT/build.log" 2>/dev/null | tail -30
	die "the module does not build for $KDIR"
}
say "swctl for armel"
kernel/arm/swctl.sh build "$REPO/build-armel" >/dev/null || die "swctl does not build for armel"
SWCTL=$REPO/build-armel/tools/swctl/swctl

mods=$DESTDIR/lib/modules/$KVER
install -d "$DESTDIR/usr/bin" "$DESTDIR/usr/libexec/swctl" "$DESTDIR/etc/init.d" "$DESTDIR/etc/modprobe.d" \
	"$mods/extra"
${CROSS}strip -o "$DESTDIR/usr/bin/swctl" "$SWCTL"
chmod 755 "$DESTDIR/usr/bin/swctl"
install -m 755 tools/swctl/boot/swctl-boot "$DESTDIR/usr/libexec/swctl/swctl-boot"
install -m 755 debian/swctl.init "$DESTDIR/etc/init.d/swctl"
install -m 644 debian/rtl8363nb-dkms.modprobe "$DESTDIR/etc/modprobe.d/rtl8363nb.conf"
${CROSS}strip --strip-debug -o "$mods/extra/kelto_switch_specific_rtl8363nb.ko" \
	"$OUT/kelto_switch_specific_rtl8363nb.ko"
chmod 644 "$mods/extra/kelto_switch_specific_rtl8363nb.ko"
map=
for m in "$KDIR/System.map" "$KDIR/../System.map"; do [ -f "$m" ] && map=$m && break; done
depmod -b "$DESTDIR" ${map:+-F "$map"} "$KVER" 2>&1 |
	grep -Ev 'WARNING: could not open modules\.(order|builtin|builtin\.modinfo) at' >&2 || true
if [ "$MAN" = 1 ]; then
	install -d "$DESTDIR/usr/share/man/man1"
	qemu-arm "$DESTDIR/usr/bin/swctl" help --man >"$DESTDIR/usr/share/man/man1/swctl.1" ||
		die "the manual page cannot be made"
fi
say "installed under $DESTDIR ($(du -sk "$DESTDIR" | cut -f1) KiB):"
(cd "$DESTDIR" && find . -type f -printf '  %P %s bytes\n' | sort)
