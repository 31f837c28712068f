#!/usr/bin/env bash
# The virtual-machine test: builds the switch module and its stand-ins for
# the stock Debian kernel, packs them with the runner, the cases and
# busybox into an initramfs, boots that kernel in qemu and reads the results
# from the serial console.
#
#   kernel/vmtest/run.sh            everything (installs what is missing)
#   VMTEST_ACCEL=tcg|kvm            force the accelerator (default: KVM only
#                                   when a short probe boots, else TCG)
#   VMTEST_TIMEOUT=SECONDS          limit of one boot (default 300)
#   VMTEST_MODULE=FILE              this switch module (a DKMS build, say) in
#                                   place of the one built here
set -euo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
cd "$REPO"
TIMEOUT=${VMTEST_TIMEOUT:-300}

say() { echo "vmtest: $*"; }
die() {
	say "FAILED: $*"
	exit 1
}

scripts/install-deps.sh kernel || die "could not install the packages of scripts/deps.d/kernel"

# The headers that linux-headers-amd64 brings name the kernel release; the
# image of the same release is fetched from the archive and unpacked.
KVER=$(dpkg-query -W -f='${Depends}' linux-headers-amd64 | tr ',' '\n' | sed -n 's/^ *linux-headers-\([^ ]*-amd64\).*/\1/p' | head -1)
[ -n "$KVER" ] || die "cannot tell the kernel release from linux-headers-amd64"
CACHE=$REPO/kernel/.cache
VMLINUZ=$CACHE/linux-image-$KVER/boot/vmlinuz-$KVER
if [ ! -f "$VMLINUZ" ]; then
	say "fetching linux-image-$KVER"
	mkdir -p "$CACHE/dl"
	(cd "$CACHE/dl" && apt-get download "linux-image-$KVER" >/dev/null 2>&1) ||
		{ apt-get update -qq && (cd "$CACHE/dl" && apt-get download "linux-image-$KVER" >/dev/null); } ||
		die "cannot download linux-image-$KVER"
	rm -rf "$CACHE/linux-image-$KVER"
	dpkg -x "$CACHE"/dl/linux-image-"$KVER"_*.deb "$CACHE/linux-image-$KVER"
	rm -f "$CACHE"/dl/linux-image-"$KVER"_*.deb
fi
[ -f "$VMLINUZ" ] || die "no $VMLINUZ in the image package"

OUT=$REPO/build-kernel/$KVER
make --no-print-directory -C kernel KVER="$KVER" OUT="$OUT" STANDINS=1 modules >/dev/null || {
	cat "$OUT/build.log" 2>/dev/null
	die "kernel build failed"
}
say "modules built for $KVER"

# swctl of the user-space build, with the shared libraries it needs.
SWCTL_BUILD=${SWCTL_BUILD:-$REPO/build}
if [ ! -x "$SWCTL_BUILD/tools/swctl/swctl" ]; then
	[ -f "$SWCTL_BUILD/CMakeCache.txt" ] || cmake -S . -B "$SWCTL_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build "$SWCTL_BUILD" -j"$(nproc)" --target swctl >/dev/null || die "swctl does not build"
fi
SWCTL=$SWCTL_BUILD/tools/swctl/swctl

VM=$REPO/build-kernel/vm
rm -rf "$VM/root"
mkdir -p "$VM/root"/{bin,dev,proc,sys,tmp,cases,lib/modules/"$KVER"}
g++ -std=gnu++20 -O2 -Wall -Wextra -Werror -static -o "$VM/root/bin/vmtest-runner" kernel/vmtest/runner.cpp
if [ -f fuzz/vm_parallel.cpp ]; then
	g++ -std=gnu++20 -O2 -Wall -Wextra -Werror -static -I. -o "$VM/root/bin/vm-parallel" fuzz/vm_parallel.cpp
fi
cp /bin/busybox "$VM/root/bin/busybox"
cp "$SWCTL" "$VM/root/bin/swctl"
for lib in $(ldd "$SWCTL" | grep -oE '/[^ ]+'); do
	mkdir -p "$VM/root$(dirname "$lib")"
	cp -L "$lib" "$VM/root$lib"
done
cp kernel/vmtest/init.sh "$VM/root/init"
chmod +x "$VM/root/init"
cp "$OUT"/*.ko "$VM/root/lib/modules/$KVER/"
if [ -n "${VMTEST_MODULE:-}" ]; then
	cp "$VMTEST_MODULE" "$VM/root/lib/modules/$KVER/kelto_switch_specific_rtl8363nb.ko" || die "no $VMTEST_MODULE"
	say "switch module: $VMTEST_MODULE"
fi
cp kernel/vmtest/cases/*.tsv "$VM/root/cases/" 2>/dev/null || true
cp kernel/vmtest/frames.tsv "$VM/root/frames.tsv"
cp kernel/vmtest/swctl.tsv "$VM/root/swctl.tsv"
cp kernel/vmtest/dmesg.expect "$VM/root/dmesg.expect"
(cd "$VM/root" && find . | cpio -o -H newc --quiet | gzip -1) >"$VM/initramfs.gz"

# boot ACCEL LIMIT [PROBE]: one boot, the serial console in $VM/serial.log.
# With PROBE, a boot that has not reached the test within PROBE seconds is
# stopped.
boot() {
	local accel=$1 limit=$2 probe=${3:-} cpu=max pid waited=0
	[ "$accel" = kvm ] && cpu=host
	rm -f "$VM/serial.log"
	timeout -k 5 "$limit" qemu-system-x86_64 -accel "$accel" -cpu "$cpu" -m 512 -smp 2 \
		-kernel "$VMLINUZ" -initrd "$VM/initramfs.gz" \
		-append "console=ttyS0 rdinit=/init panic=-1 printk.time=0 printk.devkmsg=on log_buf_len=8M loglevel=1 oops=panic" \
		-display none -monitor none -serial "file:$VM/serial.log" -no-reboot </dev/null >"$VM/qemu.log" 2>&1 &
	pid=$!
	if [ -n "$probe" ]; then
		while kill -0 "$pid" 2>/dev/null && ! grep -q '^vmtest: begin' "$VM/serial.log" 2>/dev/null; do
			if [ "$waited" -ge $((probe * 10)) ]; then
				kill "$pid" 2>/dev/null || true
				break
			fi
			sleep 0.1
			waited=$((waited + 1))
		done
	fi
	wait "$pid" || true
	grep -q '^vmtest: done' "$VM/serial.log" 2>/dev/null
}

accel=${VMTEST_ACCEL:-}
start=$(date +%s.%N)
if [ -z "$accel" ]; then
	# KVM only when it really runs here: it must reach the test quickly.
	if [ -w /dev/kvm ] && boot kvm "$TIMEOUT" 15; then
		accel=kvm
	else
		[ -w /dev/kvm ] && say "KVM did not complete a boot here; using TCG emulation"
		accel=tcg
		start=$(date +%s.%N)
		boot tcg "$TIMEOUT" || true
	fi
else
	boot "$accel" "$TIMEOUT" || true
fi
end=$(date +%s.%N)
secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')

tr -d '\r' <"$VM/serial.log" | grep -E '^(ok|not ok) - |^vmtest: ' >"$VM/results.txt" || true
passed=$(grep -c '^ok - ' "$VM/results.txt" || true)
failed=$(grep -c '^not ok - ' "$VM/results.txt" || true)
grep '^not ok - ' "$VM/results.txt" || true
if ! grep -q '^vmtest: done' "$VM/results.txt"; then
	say "the test machine did not finish (accelerator $accel, ${secs}s); its console:"
	tail -40 "$VM/serial.log" 2>/dev/null || true
	tail -5 "$VM/qemu.log" 2>/dev/null || true
	die "no complete run"
fi
say "kernel $KVER, accelerator $accel, boot to power-off ${secs}s"
echo "vmtest: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
