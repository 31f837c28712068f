#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# A kernel tree rebuilt in place at the same release with another
# configuration, as a firmware engineer who changes one option meets it:
# under a build folder that holds the switch module built for the 4.4 plain
# tree, the tree's files are replaced, their times as old as the tarball's,
# first by the plain tree without CONFIG_XFRM (another struct sk_buff
# layout), then by the debug tree. Each next build in the same folder must
# build the module anew: its socket buffer offsets those of a build afresh
# for the new tree, its recorded tree the new one; the module rebuilt for
# the debug tree must pass the frames through the hooks on the debug
# kernel, and the VM test must refuse there the module built for the plain
# tree.
#
#   kernel/vmtest/tree-swap-test.sh      (ARM44_KERNELS: as for run.sh)
#   TREE_SWAP_MAKE=DIR                   the folder of the kernel Makefile to
#                                        test (default kernel/)
set -euo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
cd "$REPO"
TAG=tree-swap-test
say() { echo "$TAG: $*"; }
die() {
	say "FAILED: $*"
	exit 1
}
passed=0 failed=0
ok() {
	echo "ok - $1"
	passed=$((passed + 1))
}
notok() {
	echo "not ok - $1: $2"
	failed=$((failed + 1))
}
. kernel/vmtest/arm44.sh

scripts/install-deps.sh arm arm-vm build >/dev/null || die "could not install the packages of scripts/deps.d/arm and arm-vm"
arm44_unpack plain
PLAIN=$ARM44_ROOT
arm44_unpack debug
DEBUG=$ARM44_ROOT
W=$REPO/build-kernel/tree-swap
rm -rf "$W"
mkdir -p "$W"
TREE=$W/tree OUT=$W/out
SW=kelto_switch_specific_rtl8363nb
# The debug kernel has lockdep: the test build tagged GPL, as run.sh builds it.
kmake=(make --no-print-directory -C "${TREE_SWAP_MAKE:-kernel}" KDIR="$TREE" ARCH=arm CROSS_COMPILE=arm-linux-gnueabi-
	TEST_GPL_LICENCE=1 OUT="$OUT" modules)
offsets() { grep -E '^#define SW_SKB_(HEAD|DATA|SIZE) ' "$OUT/gen/skb_offsets.h" | awk '{printf "%s=%s ", $2, $3}'; }
recorded() { readelf -p .sw_kernel_tree "$OUT/$SW.ko" 2>/dev/null | sed -n 's/^ *\[ *[0-9a-f]*\] *//p'; }

cp -a "$PLAIN/build" "$TREE"
"${kmake[@]}" >"$W/plain.log" 2>&1 || {
	tail -20 "$W/plain.log"
	die "the module does not build for the plain tree"
}
plain_offsets=$(offsets)
cp -a "$OUT/$SW.ko" "$W/plain.ko"

# swap_to DIR: the tree's files replaced in place by DIR's, their times kept
# (as old as the tarball's, older than the objects), and the module built
# again in the same folder.
swap_to() {
	rm -rf "$TREE"
	cp -a "$1" "$TREE"
	"${kmake[@]}" >"$W/swap.log" 2>&1 || {
		tail -20 "$W/swap.log"
		die "the module does not build for the swapped tree ($1)"
	}
}
# fresh DIR: the offsets of a build afresh for DIR.
fresh() {
	rm -rf "$W/fresh"
	mkdir -p "$W/fresh"
	make --no-print-directory -C kernel KDIR="$1" ARCH=arm CROSS_COMPILE=arm-linux-gnueabi- TEST_GPL_LICENCE=1 \
		OUT="$W/fresh" modules >"$W/fresh.log" 2>&1 || die "the module does not build afresh for $1"
	OUT=$W/fresh offsets
}

# Another layout: the plain tree with another configuration (no
# CONFIG_XFRM: sk_buff loses its sec_path pointer, and every field after it
# moves), its files' times kept.
VARIANT=$W/variant
cp -a "$PLAIN/build" "$VARIANT"
for f in .config include/config/auto.conf include/generated/autoconf.h; do
	sed -i -E '/^(# )?(#define )?CONFIG_XFRM( |=|$)/d' "$VARIANT/$f"
	touch -r "$PLAIN/build/$f" "$VARIANT/$f"
done
want=$(fresh "$VARIANT")
if [ "$want" = "$plain_offsets" ]; then
	notok "the other configuration moves sk_buff's fields" "both $want: the swap would show nothing"
else
	ok "the other configuration moves sk_buff's fields (plain: $plain_offsets; without CONFIG_XFRM: $want)"
fi
swap_to "$VARIANT"
if [ "$(offsets)" = "$want" ]; then
	ok "after the swap the module reads sk_buff at the new tree's offsets"
else
	notok "after the swap the module reads sk_buff at the new tree's offsets" "$(offsets) (the plain tree's: $plain_offsets)"
fi

# The debug tree (lockdep's mutex calls, the same layout) in the same place:
# every object built anew, the module records the debug tree.
swap_to "$DEBUG/build"
key=$(kernel/tree-key.sh "$TREE")
if [ "$(recorded)" = "$key" ]; then
	ok "the module rebuilt in place records the debug tree ($key)"
else
	notok "the module rebuilt in place records the debug tree" "it records '$(recorded)', the tree is $key"
fi

# On the debug kernel: the module built for the plain tree is refused, the
# rebuilt one's frames are right.
log=$W/vm-stale.log
if VMTEST_MODULE=$W/plain.ko VMTEST_PHASES="load" kernel/vmtest/run.sh arm44-debug >"$log" 2>&1; then
	notok "the VM test refuses the module built for the plain tree" "it ran: $(tail -1 "$log")"
elif grep -q 'was built against another kernel tree' "$log"; then
	ok "the VM test refuses the module built for the plain tree"
else
	notok "the VM test refuses the module built for the plain tree" "it failed otherwise: $(tail -3 "$log" | tr '\n' ' ')"
fi
log=$W/vm-rebuilt.log
if VMTEST_MODULE=$OUT/$SW.ko VMTEST_PHASES="load frames" kernel/vmtest/run.sh arm44-debug >"$log" 2>&1; then
	ok "the rebuilt module's frames on the debug kernel: $(grep -E '^arm44-vmtest: [0-9]+ passed' "$log")"
else
	grep '^not ok' "$log" | head -5
	notok "the rebuilt module's frames on the debug kernel" "$(tail -1 "$log")"
fi
echo "$TAG: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
