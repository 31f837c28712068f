#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# swctl for the device: a static armel build (ARMv5, no shared libraries,
# so it runs on the device's root file system and in the ARM test machine),
# with everything: --device, --sim and its pcapng capture.
#
#   kernel/arm/swctl.sh build [DIR]  build DIR/tools/swctl/swctl (default build-armel);
#                                    SWCTL_SIM=OFF: for the device alone, without --sim
#   kernel/arm/swctl.sh test [DIR]   also swctl's test suite under qemu-arm, and
#                                    every script of examples/ through --sim --json,
#                                    --pcap and --sim-state against the host build's
set -euo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
cd "$REPO"
MODE=${1:-build}
OUT=$(realpath -m "${2:-$REPO/build-armel}")
JOBS=${JOBS:-$(nproc)}
say() { echo "arm-swctl: $*"; }
die() {
	say "FAILED: $*"
	exit 1
}

scripts/install-deps.sh arm build || die "could not install the packages of scripts/deps.d/arm"

mkdir -p "$OUT"
# Configured every time, so that an older build folder takes today's options.
cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DSW_BUILD_BENCH=OFF \
	-DSW_TEST_LIBPCAP=OFF -DSWCTL_SIM="${SWCTL_SIM:-ON}" -DCMAKE_TOOLCHAIN_FILE="$REPO/kernel/arm/toolchain-armel.cmake" >"$OUT/cmake.log" 2>&1 ||
	{ cat "$OUT/cmake.log"; die "cmake for armel failed"; }
targets=(swctl)
[ "$MODE" = test ] && targets+=(swctl_tests)
cmake --build "$OUT" -j"$JOBS" --target "${targets[@]}" >"$OUT/build.log" 2>&1 ||
	{ tail -50 "$OUT/build.log"; die "swctl does not build for armel"; }
SWCTL=$OUT/tools/swctl/swctl
file "$SWCTL" | grep -q 'ARM, EABI5.*statically linked' || die "$SWCTL is not a static ARM EABI5 program"
say "built $SWCTL"
[ "$MODE" = test ] || exit 0

say "swctl's test suite under qemu-arm"
qemu-arm "$OUT/tools/swctl/tests/swctl_tests" --gtest_brief=1 || die "swctl's tests fail on armel"

# The same scripts, the same JSON Lines and the same capture, byte for
# byte, on both builds.
HOST_SWCTL=${HOST_SWCTL:-$REPO/build/tools/swctl/swctl}
[ -x "$HOST_SWCTL" ] || make --no-print-directory build >/dev/null || die "the host's swctl does not build"
CMP=$OUT/compare
rm -rf "$CMP"
mkdir -p "$CMP"
passed=0 failed=0
for script in examples/*.swctl; do
	name=$(basename "$script" .swctl)
	want=$("$HOST_SWCTL" --sim --json -f - <"$script" 2>&1; echo "exit $?")
	got=$(qemu-arm "$SWCTL" --sim --json -f - <"$script" 2>&1; echo "exit $?")
	if [ "$got" = "$want" ]; then
		passed=$((passed + 1))
		echo "ok - $script: the same on armel"
	else
		failed=$((failed + 1))
		echo "not ok - $script: armel output differs:"
		diff <(echo "$want") <(echo "$got") | head -20
	fi
	# A capture's times start at SOURCE_DATE_EPOCH: the same in both.
	SOURCE_DATE_EPOCH=1767225600 "$HOST_SWCTL" --sim --pcap "$CMP/$name.host.pcapng" -f - <"$script" >/dev/null 2>&1 || true
	SOURCE_DATE_EPOCH=1767225600 qemu-arm "$SWCTL" --sim --pcap "$CMP/$name.armel.pcapng" -f - <"$script" >/dev/null 2>&1 || true
	if [ -s "$CMP/$name.host.pcapng" ] && cmp -s "$CMP/$name.host.pcapng" "$CMP/$name.armel.pcapng"; then
		passed=$((passed + 1))
		echo "ok - $script: the same capture on armel"
	else
		failed=$((failed + 1))
		echo "not ok - $script: armel capture differs from the host's (or none was written): $CMP"
	fi
	# The state file: the same bytes from both builds, and each reads the
	# other's.
	st=$CMP/$name
	"$HOST_SWCTL" --sim --sim-state "$st.host.state" -f - <"$script" >/dev/null 2>&1 || true
	qemu-arm "$SWCTL" --sim --sim-state "$st.armel.state" -f - <"$script" >/dev/null 2>&1 || true
	if [ -s "$st.host.state" ] && cmp -s "$st.host.state" "$st.armel.state" &&
		[ "$(qemu-arm "$SWCTL" --sim --sim-state "$st.host.state" --json rules show 2>&1)" = \
			"$("$HOST_SWCTL" --sim --sim-state "$st.armel.state" --json rules show 2>&1)" ]; then
		passed=$((passed + 1))
		echo "ok - $script: the same state file on armel, read by either build"
	else
		failed=$((failed + 1))
		echo "not ok - $script: the armel state file differs from the host's, or is read otherwise: $CMP"
	fi
done
echo "arm-swctl: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
