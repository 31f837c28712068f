#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# The ARMv5 build, part of `make test`:
#  0. the three kernel modules built for Debian's ARMv5 kernel (armel,
#     "marvell": ARMv5TE, p2v8) with the host's kbuild tools and the cross
#     compiler; modpost resolves them against that kernel's exports;
#  1. every freestanding source (the module and the switch model) compiled
#     with the Debian cross compiler as for an ARMv5 kernel (ARM mode, no
#     unaligned access, no PIE, soft float), warning-free, and linked into
#     one relocatable object whose undefined symbols must all be things an
#     ARM kernel offers: the platform layer, mem* and the 32-bit EABI helpers
#     (no 64-bit division, no floating point, no C++ runtime);
#  2. the user-space test suite cross-built for armel and run under qemu
#     user emulation.
# Usage: kernel/arm/run.sh [BUILD_DIR]  (default build-arm)
set -euo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
cd "$REPO"
OUT=$(realpath -m "${1:-$REPO/build-arm}")
JOBS=${JOBS:-$(nproc)}
say() { echo "arm: $*"; }
die() {
	say "FAILED: $*"
	exit 1
}

scripts/install-deps.sh arm build || die "could not install the packages of scripts/deps.d/arm"

# ---- 0. modules for the ARMv5 kernel -------------------------------------
# The headers of the armel kernel and their architecture-independent part,
# unpacked into kernel/.cache; their scripts are the host's own kbuild tools.
KREL=$(apt-cache depends linux-headers-marvell:armel 2>/dev/null | sed -n 's/.*Depends: linux-headers-\(.*-marvell\).*/\1/p' | head -1)
[ -n "$KREL" ] || die "cannot tell the release of linux-headers-marvell:armel"
KROOT=$REPO/kernel/.cache/armel-headers-$KREL
KDIR=$KROOT/usr/src/linux-headers-$KREL
if [ ! -f "$KDIR/.config" ]; then
	say "fetching the headers of $KREL"
	common=$(apt-cache show "linux-headers-$KREL:armel" | sed -n 's/^Depends:.*\(linux-headers-[^ ,]*-common\).*/\1/p' | head -1)
	rm -rf "$KROOT" "$KROOT.dl"
	mkdir -p "$KROOT.dl"
	(cd "$KROOT.dl" && apt-get download "linux-headers-$KREL:armel" "$common" >/dev/null 2>&1) ||
		die "cannot download linux-headers-$KREL"
	for d in "$KROOT.dl"/*.deb; do dpkg-deb -x "$d" "$KROOT"; done
	rm -rf "$KROOT.dl"
	echo "include $KROOT/usr/src/$common/Makefile" >"$KDIR/Makefile"
	for d in "$KDIR" "$KROOT/usr/src/$common"; do
		ln -sfn /usr/lib/linux-kbuild-6.1/scripts "$d/scripts"
		ln -sfn /usr/lib/linux-kbuild-6.1/tools "$d/tools"
	done
fi
make --no-print-directory -C kernel KVER="$KREL" KDIR="$KDIR" OUT="$OUT/kmod" STANDINS=1 ARCH=arm \
	CROSS_COMPILE=arm-linux-gnueabi- modules >/dev/null || {
	cat "$OUT/kmod/build.log" 2>/dev/null
	die "the modules do not build for $KREL"
}
for m in kelto_switch_specific_rtl8363nb rtl8363nb_chip_model agn_eth_standin; do
	modinfo -F vermagic "$OUT/kmod/$m.ko" | grep -q 'ARMv5 p2v8' || die "$m.ko is not built for ARMv5 with p2v8"
done
say "modules built for $KREL ($(modinfo -F vermagic "$OUT/kmod/kelto_switch_specific_rtl8363nb.ko"))"

# ---- 1. freestanding sources ----------------------------------------------
CXX=arm-linux-gnueabi-g++
# Flags an ARMv5 kernel builds with, as far as they touch code generation,
# and the freestanding dialect of the module. The module's stack frames are
# held to the limit of 32-bit ARM kernels (8 KiB stacks); the switch model's
# frame path, which only user space calls, is not.
FLAGS=(-std=gnu++20 -O2 -march=armv5te -marm -mno-unaligned-access -mabi=aapcs-linux -mfloat-abi=soft
	-fno-PIE -fno-pic -fno-common -fno-strict-aliasing -ffreestanding -fno-exceptions -fno-rtti
	-fno-threadsafe-statics -fno-use-cxa-atexit -fno-asynchronous-unwind-tables -nostdinc
	-isystem "$($CXX -print-file-name=include)" -D__KERNEL__ -DSW_FREESTANDING -I"$REPO"
	-Wall -Wextra -Werror)

rm -rf "$OUT/obj"
mkdir -p "$OUT/obj"
# compile LIMIT SOURCES...: in parallel, objects in $OUT/obj.
compile() {
	local limit=$1
	shift
	printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c 'o="$1/obj/$(echo "$0" | tr / _).o"; shift; exec "$@" -c -o "$o" "$0"' \
		{} "$OUT" $CXX "${FLAGS[@]}" "-Wframe-larger-than=$limit"
}
module_srcs=$(ls core/*.cpp commands/*.cpp port/*.cpp rules/*.cpp l2vlan/*.cpp traffic/*.cpp 2>/dev/null)
model_srcs=$(ls model/*.cpp)
compile 1024 $module_srcs || die "the module's sources do not compile for ARMv5"
compile 4096 $model_srcs || die "the switch model's sources do not compile for ARMv5"
say "$(echo $module_srcs $model_srcs | wc -w) freestanding sources compiled for ARMv5"

for o in "$OUT"/obj/*.o; do
	if arm-linux-gnueabi-readelf -SW "$o" | grep -E '\.(init_array|ctors|fini_array|dtors)' >/dev/null; then
		die "$o has global constructors or destructors"
	fi
done
arm-linux-gnueabi-ld -r -o "$OUT/freestanding.o" "$OUT"/obj/*.o
# What the platform layer declares, and what an ARM kernel provides.
allowed=$( (grep -ohE '\b[A-Za-z_][A-Za-z0-9_]*\s*\(' platform/*.h | tr -d '( \t'
	grep -ohE '^extern [^;]*\b[A-Za-z_][A-Za-z0-9_]*;' platform/*.h | sed -E 's/.*\b([A-Za-z_][A-Za-z0-9_]*);/\1/'
	printf '%s\n' memcpy memmove memset memcmp __aeabi_uidiv __aeabi_idiv __aeabi_uidivmod __aeabi_idivmod \
		__aeabi_llsl __aeabi_llsr __aeabi_lasr __aeabi_lmul __aeabi_ulcmp) | sort -u)
undefined=$(arm-linux-gnueabi-nm -u "$OUT/freestanding.o" | awk '{print $2}' | sort -u)
stray=$(comm -23 <(echo "$undefined") <(echo "$allowed"))
[ -z "$stray" ] || die "the ARMv5 objects need what an ARM kernel does not offer: $(echo $stray)"
say "undefined symbols all offered by the platform layer or an ARM kernel"

# ---- 2. the test suite for armel -------------------------------------------
# Optimised as the native build, without debug information (half the build
# time on two cores).
cmake -S . -B "$OUT/tests" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DSW_BUILD_TOOLS=OFF -DSW_BUILD_BENCH=OFF \
	-DCMAKE_TOOLCHAIN_FILE="$REPO/kernel/arm/toolchain-armel.cmake" >"$OUT/cmake.log" 2>&1 ||
	{ cat "$OUT/cmake.log"; die "cmake for armel failed"; }
cmake --build "$OUT/tests" -j"$JOBS" --target unit_tests >"$OUT/build.log" 2>&1 ||
	{ tail -50 "$OUT/build.log"; die "the test suite does not build for armel"; }
file "$OUT/tests/tests/unit_tests" | grep -q 'ARM, EABI5' || die "unit_tests is not an ARM EABI5 binary"
say "test suite built for armel; running it under qemu-arm"
qemu-arm "$OUT/tests/tests/unit_tests" --gtest_brief=1
