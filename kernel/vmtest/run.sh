#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# The virtual-machine test: builds the switch module and its stand-ins for
# the machine's kernel, packs them with the test's programs (one a job,
# kernel/vmtest/programs/), swctl, the cases and busybox into an initramfs,
# boots that kernel in qemu and reads the results from the serial console.
# The same programs, one init script (kernel/vmtest/init.sh) and the same
# case tables on every machine.
#
#   kernel/vmtest/run.sh [x86|arm|arm44|arm44-debug] [shell]
#                                   the machine (a row of the table of machines
#                                   below; default x86); installs what
#                                   is missing. With shell: no test, a shell on
#                                   the console (and qemu's monitor: Ctrl-A c),
#                                   the machine booted as a device is (the init
#                                   script loads the switch module and applies
#                                   SWCTL_CONF), swctl on the PATH; reboot
#                                   reboots into the same file, exit powers off
#   SWCTL_CONF=FILE                 shell: FILE is the guest's
#                                   /etc/swctl/switch.swctl
#     x86   Debian's amd64 kernel (linux-headers-amd64) under qemu-system-x86_64
#     arm   Debian's armel kernel for the ARM1176 boards (linux-image-rpi) under
#           qemu-system-arm -M raspi0; the switch module is also built with
#           ARMv5 code generation and its frame and command cases run on it
#     arm44 the device's kernel generation and CPU: Linux 4.4.178 for the
#           ARM926EJ-S under qemu-system-arm -M versatilepb, from the test
#           kernels in ARM44_KERNELS (default ../shared/kernels/linux-4.4-arm926
#           beside the repository); plain, the device-like build
#     arm44-debug  the same kernel with lockdep, kmemleak, atomic-sleep, list
#           and slab checks; the three modules as a test build tagged GPL
#   VMTEST_ACCEL=tcg|kvm            x86: force the accelerator (default: KVM
#                                   only when a short probe boots, else TCG)
#   VMTEST_TIMEOUT=SECONDS          limit of one boot (default 600: the emulated
#                                   ARM boards take some 5 minutes with the traffic phase)
#   VMTEST_MODULE=FILE              this switch module (a DKMS build, say) in
#                                   place of the one built here
#   VMTEST_PHASES="load frames ..." the phases to run (default: all; arm adds
#                                   armv5 after board)
#   VMTEST_STORM_SECONDS=SECONDS    length of the storm of random calls, frames,
#                                   faults and reloads (default 60)
#   VMTEST_VM=DIR                   the machine's folder (initramfs, console):
#                                   default build-kernel/vm[-MACHINE]; runs at
#                                   the same time need one each
#   VMTEST_STALL=SECONDS            a machine whose console shows no heartbeat
#                                   for this long has stopped (default 60)
#   VMTEST_KVM_PROBE=SECONDS        x86: the KVM probe's limit (default 15)
#   VMTEST_ARM_ICOUNT=off           arm: boot without -icount (see the machines)
#   VMTEST_QEMU_ARGS="..."          more qemu options, VMTEST_APPEND="..." more
#                                   of the kernel's command line (for trying a
#                                   setting)
#   ARM44_KERNELS=DIR               arm44: the folder of plain.tar.xz and
#                                   debug.tar.xz (unpacked into build-kernel/arm44/)
#   VMTEST_PLAIN=1                  boot without slab debugging, poisoning,
#                                   init-on-free and page debugging (make bench:
#                                   figures of the kernel as a device runs it)
#   VMTEST_BENCH_FRAMES=N           frames of the bench phase, each way
#   VMTEST_BENCH_CHUNK=N            frames of each of its timed loops (default 2000)
#   VMTEST_LOG_BENCH_CALLS=N        setter calls of the logbench phase
#   VMTEST_IPERF_SECONDS=N          traffic phase: iperf3's time each way (default 10)
#   VMTEST_KMODS="veth ..."         more of the kernel's own modules in the guest
#                                   (8021q is always there, for the traffic phase)
#
# What runs inside is a list of phases (init.sh, PHASES in the /vmtest.conf
# written here): a new check is a phase_NAME function there and its name in
# the list below.
set -euo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
cd "$REPO"
MACHINE=${1:-x86}
TIMEOUT=${VMTEST_TIMEOUT:-600}
CACHE=$REPO/kernel/.cache
PHASES=${VMTEST_PHASES:-"modinfo load netdev cases frames bench swctl stress parallel stall printk traffic storm failing board bootconf record reload log"}
SHELL_MODE=0
if [ "${2:-}" = shell ]; then
	SHELL_MODE=1
	PHASES=shell
fi

# ---- the machines ---------------------------------------------------------------
# One row a machine:
#   name     the word on the command line
#   tag      the prefix of its result lines
#   kernel   where its kernel comes from: kernel_WORD [ARG] below (WORD:ARG)
#            fetches or unpacks it and builds the modules for it
#   qemu     qemu-system-QEMU
#   console  the serial port the kernel's console is on
#   accel    probe: KVM when a short boot reaches the test, else TCG
#            (VMTEST_ACCEL forces one); tcg: always TCG
#   cpu      qemu's -cpu under TCG:under KVM, or - (the board's own)
#   off      how init ends the run: poweroff, or reboot where the board has no
#            power-off device (qemu's -no-reboot turns it into qemu's exit)
#   bench    frames of the bench phase, each way (-: init.sh's default)
#   vm       the machine's folder under build-kernel/ (VMTEST_VM: another)
#   board    the rest: qemu's options for the board
#
# raspi0: the board's only timer for the kernel's events is a free-running
# counter with compare registers: the kernel reads the counter, adds the
# delay and writes the sum, and the interrupt comes when the counter equals
# it. Under plain emulation the counter follows the host's clock, so when
# the host holds qemu's CPU thread back between that read and that write for
# longer than the delay (a loaded host), the sum is already past and the
# interrupt comes only when the 32-bit counter comes round again, 71 minutes
# later: sleeping tasks never wake. With -icount the counter follows the
# guest's instructions (the host's clock only paces it), so the few
# instructions between the read and the write take the same guest time
# however loaded the host is (VMTEST_ARM_ICOUNT=off boots without it, to see
# the fault). versatilepb takes at most 256 MiB, and its sound chip is told
# of the silent sound backend every machine has (else qemu tries the host's
# and warns). The ARM boards emulate one slow core: fewer frames for the
# figures.
MACHINE_TABLE='
# name       tag           kernel        qemu    console  accel  cpu       off       bench  vm              board
x86          vmtest        debian_amd64  x86_64  ttyS0    probe  max:host  poweroff  -      vm              -m 512 -smp 2
arm          arm-vmtest    debian_rpi    arm     ttyAMA0  tcg    -         reboot    20000  vm-arm          -M raspi0 -icount shift=auto
arm44        arm44-vmtest  arm44:plain   arm     ttyAMA0  tcg    -         reboot    20000  vm-arm44        -M versatilepb -m 256 -global pl041.audiodev=snd
arm44-debug  arm44-vmtest  arm44:debug   arm     ttyAMA0  tcg    -         reboot    20000  vm-arm44-debug  -M versatilepb -m 256 -global pl041.audiodev=snd
'
NAMES=() ROW=()
while read -r name rest; do
	case $name in '#'* | '') continue ;; esac
	NAMES+=("$name")
	[ "$name" != "$MACHINE" ] || read -ra ROW <<<"$rest"
done <<<"$MACHINE_TABLE"
if [ ${#ROW[@]} -eq 0 ]; then
	echo "usage: kernel/vmtest/run.sh [$(IFS='|' && echo "${NAMES[*]}")] [shell]" >&2
	exit 2
fi
TAG=${ROW[0]} KERNEL=${ROW[1]} QEMU=qemu-system-${ROW[2]} CONSOLE=${ROW[3]} ACCEL_POLICY=${ROW[4]}
CPU=${ROW[5]} POWER_OFF=${ROW[6]} BENCH=${ROW[7]} VM_DIR=${ROW[8]}
BOARD=("${ROW[@]:9}")
if [ "${VMTEST_ARM_ICOUNT:-}" = off ]; then
	mapfile -t BOARD < <(printf '%s\n' "${BOARD[@]}" | sed '/^-icount$/,+1d')
fi
say() { echo "$TAG: $*"; }
die() {
	say "FAILED: $*"
	exit 1
}

# cache_lock, cache_unlock: kernel/.cache is filled under its lock, so that
# runs at the same time wait for each other's download rather than race on
# it (or on apt-get update); each checks again under the lock.
cache_lock() {
	mkdir -p "$CACHE"
	exec {CACHE_LOCK}>"$CACHE/.lock"
	flock "$CACHE_LOCK"
}
cache_unlock() { exec {CACHE_LOCK}>&-; }

# fetch DIR PACKAGE...: the packages' contents unpacked into DIR (under the
# cache's lock).
fetch() {
	local dir=$1
	shift
	rm -rf "$dir" "$dir.dl"
	mkdir -p "$dir.dl"
	(cd "$dir.dl" && apt-get download "$@" >/dev/null 2>&1) ||
		{ apt-get update -qq </dev/null && (cd "$dir.dl" && apt-get download "$@" >/dev/null); } ||
		die "cannot download $*"
	for d in "$dir.dl"/*.deb; do dpkg-deb -x "$d" "$dir"; done
	rm -rf "$dir.dl"
}

# section_check_fails MAKE...: the check for constructor sections must fail
# the build when it cannot read an object (kernels before 4.11 define no
# READELF; the default then is $(CROSS_COMPILE)readelf).
section_check_fails() {
	local out=$REPO/build-kernel/no-readelf log
	rm -rf "$out"
	if log=$("$@" OUT="$out" READELF=/nonexistent/readelf modules 2>&1); then
		die "the kernel build passed with no readelf to check its objects"
	fi
	echo "$log" | grep -q "cannot list its sections with '/nonexistent/readelf'" ||
		die "the kernel build failed without readelf, but not at the section check: $(echo "$log" | tail -5)"
	rm -rf "$out"
}

# build_armv5 OUT5 WHAT KMAKE...: the switch module once more, its C++
# objects with ARMv5 code generation (the device's CPU: halfword moves, no
# unaligned access), the kernel's own C glue unchanged; every core object
# checked to be ARMv5TE code.
build_armv5() {
	local out5=$1 what=$2 o
	shift 2
	"$@" OUT="$out5" SW_CXXFLAGS="-march=armv5te -marm -mno-unaligned-access" modules >/dev/null || {
		cat "$out5/build.log" 2>/dev/null
		die "the ARMv5 build of the module does not build for $what"
	}
	for o in "$out5"/src/core/*.o; do
		arm-linux-gnueabi-readelf -A "$o" | grep -q 'Tag_CPU_arch: v5TE' || die "$o is not ARMv5TE code"
	done
}

# setup_armel_swctl: the static armel swctl and the compiler of the static
# programs, for the ARM machines. (nlohmann-json, header-only, is found in
# /usr/include as Debian's cross compilers search it last.)
setup_armel_swctl() {
	CXX=(arm-linux-gnueabi-g++ -Wno-psabi)
	SWCTL=$REPO/build-armel/tools/swctl/swctl
	mkdir -p "$REPO/build-kernel"
	make --no-print-directory arm-swctl >"$REPO/build-kernel/arm-swctl.log" 2>&1 || {
		cat "$REPO/build-kernel/arm-swctl.log"
		die "the armel swctl does not build"
	}
}

# ---- the kernel: fetched or unpacked, the modules built for it ---------------------
# Each kernel_WORD of the table's kernel column sets KVER, VMLINUZ, OUT (the
# modules), the compilers for the static programs, BUSYBOX and SWCTL; it may
# set KMODS (the kernel's own modules, lib/modules/KVER of its image
# package), OUT5 (the switch module with ARMv5 code generation: the armv5 phase),
# KDESC (the kernel as the results name it), KERNEL_APPEND (the boot line's
# kernel-specific part), BOOT_ARGS (more qemu options: a device tree) and
# VM_CONF (lines for /vmtest.conf).
KDESC=
OUT5=
VM_CONF=()
BOOT_ARGS=()
# The hardening (hung tasks, slab debugging, freed memory checked) follows
# from the kernel's configuration and release (kernel/vmtest/hardening.sh).
KERNEL_APPEND=
kernel_debian_amd64() {
	scripts/install-deps.sh kernel || die "could not install the packages of scripts/deps.d/kernel"
	# The headers that linux-headers-amd64 brings name the kernel release;
	# the image of the same release is fetched from the archive and unpacked.
	KVER=$(dpkg-query -W -f='${Depends}' linux-headers-amd64 | tr ',' '\n' | sed -n 's/^ *linux-headers-\([^ ]*-amd64\).*/\1/p' | head -1)
	[ -n "$KVER" ] || die "cannot tell the kernel release from linux-headers-amd64"
	VMLINUZ=$CACHE/linux-image-$KVER/boot/vmlinuz-$KVER
	cache_lock
	if [ ! -f "$VMLINUZ" ]; then
		say "fetching linux-image-$KVER"
		fetch "$CACHE/linux-image-$KVER" "linux-image-$KVER"
	fi
	cache_unlock
	[ -f "$VMLINUZ" ] || die "no $VMLINUZ in the image package"
	KMODS=$CACHE/linux-image-$KVER/lib/modules/$KVER

	# The tree kernel/Makefile builds against by default.
	KDIR=/lib/modules/$KVER/build
	[ -d "$KDIR" ] || KDIR=/usr/src/linux-headers-$KVER
	OUT=$REPO/build-kernel/$KVER
	make --no-print-directory -C kernel KVER="$KVER" KDIR="$KDIR" OUT="$OUT" STANDINS=1 modules >/dev/null || {
		cat "$OUT/build.log" 2>/dev/null
		die "kernel build failed"
	}
	section_check_fails make --no-print-directory -C kernel KVER="$KVER" KDIR="$KDIR"
	say "modules built for $KVER; without readelf the build fails"
	CXX=(g++)
	BUSYBOX=/bin/busybox
	# swctl of the user-space build, with the shared libraries it needs.
	local build=${SWCTL_BUILD:-$REPO/build}
	if [ ! -x "$build/tools/swctl/swctl" ]; then
		[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
		cmake --build "$build" -j"$(nproc)" --target swctl >/dev/null || die "swctl does not build"
	fi
	SWCTL=$build/tools/swctl/swctl
}

kernel_debian_rpi() {
	scripts/install-deps.sh arm arm-vm build || die "could not install the packages of scripts/deps.d/arm and arm-vm"
	KVER=$(apt-cache depends linux-image-rpi:armel 2>/dev/null | sed -n 's/.*Depends: linux-image-\(.*-rpi\).*/\1/p' | head -1)
	[ -n "$KVER" ] || die "cannot tell the release of linux-image-rpi:armel"
	# The kernel's image and device trees, its headers (with the host's
	# kbuild tools as their scripts) and busybox, all armel.
	local root=$CACHE/armel-rpi-$KVER
	KDIR=$root/usr/src/linux-headers-$KVER
	cache_lock
	if [ ! -f "$root/.complete" ]; then
		say "fetching linux-image-$KVER, its headers and busybox-static (armel)"
		local common
		common=$(apt-cache show "linux-headers-$KVER:armel" | sed -n 's/^Depends:.*\(linux-headers-[^ ,]*-common\).*/\1/p' | head -1)
		[ -n "$common" ] || die "cannot tell the common headers of linux-headers-$KVER"
		fetch "$root" "linux-image-$KVER:armel" "linux-headers-$KVER:armel" "$common" busybox-static:armel
		echo "include $root/usr/src/$common/Makefile" >"$KDIR/Makefile"
		for d in "$KDIR" "$root/usr/src/$common"; do
			ln -sfn /usr/lib/linux-kbuild-6.1/scripts "$d/scripts"
			ln -sfn /usr/lib/linux-kbuild-6.1/tools "$d/tools"
		done
		touch "$root/.complete"
	fi
	cache_unlock
	VMLINUZ=$root/boot/vmlinuz-$KVER
	KMODS=$root/lib/modules/$KVER
	DTB=$root/usr/lib/linux-image-$KVER/bcm2835-rpi-zero.dtb
	BUSYBOX=$root/bin/busybox
	[ -f "$VMLINUZ" ] && [ -f "$DTB" ] && [ -x "$BUSYBOX" ] || die "the armel packages lack the image, bcm2835-rpi-zero.dtb or busybox"
	# On qemu's raspi0 board the power-domain driver faults at boot: left out.
	BOOT_ARGS=(-dtb "$DTB")
	KERNEL_APPEND="initcall_blacklist=bcm2835_power_driver_init $KERNEL_APPEND"

	local kmake=(make --no-print-directory -C kernel KVER="$KVER" KDIR="$KDIR" ARCH=arm CROSS_COMPILE=arm-linux-gnueabi-)
	OUT=$REPO/build-kernel/$KVER
	# The stand-ins take their pre-4.13 ways here (the x86 machine runs the
	# current ones).
	"${kmake[@]}" OUT="$OUT" STANDINS=1 KCFLAGS=-DSW_OLD_SKB_PUT modules >/dev/null || {
		cat "$OUT/build.log" 2>/dev/null
		die "the modules do not build for $KVER"
	}
	OUT5=$REPO/build-kernel/$KVER-armv5
	build_armv5 "$OUT5" "$KVER" "${kmake[@]}"
	section_check_fails "${kmake[@]}"
	say "modules built for $KVER, and the switch module with ARMv5 code generation; without readelf the build fails"

	setup_armel_swctl
}

# ---- Linux 4.4 on the ARM926EJ-S (versatilepb) ------------------------------
# The test kernels, unpacked by arm44_unpack (kernel/vmtest/arm44.sh).
. kernel/vmtest/arm44.sh

# kernel_arm44 plain|debug
kernel_arm44() {
	local kind=${1:-plain}
	scripts/install-deps.sh arm arm-vm build || die "could not install the packages of scripts/deps.d/arm and arm-vm"
	arm44_unpack "$kind"
	KDIR=$ARM44_ROOT/build
	VMLINUZ=$ARM44_ROOT/zImage
	KVER=$(sed -n 's/^#define UTS_RELEASE "\(.*\)"/\1/p' "$KDIR/include/generated/utsrelease.h")
	[ -n "$KVER" ] || die "cannot tell the release of $KDIR"
	# busybox, armel (ARMv5: it runs on the ARM926EJ-S).
	local bb=$CACHE/armel-busybox
	cache_lock
	if [ ! -x "$bb/bin/busybox" ]; then
		say "fetching busybox-static (armel)"
		fetch "$bb" busybox-static:armel
	fi
	cache_unlock
	BUSYBOX=$bb/bin/busybox

	# The debug kernel has lockdep: the three modules as the test build tagged
	# GPL (kernel/glue/licence.h), which its lock-tracking mutex calls need and
	# with which lockdep stays on. Never installed or packaged.
	local kmake=(make --no-print-directory -C kernel KVER="$KVER" KDIR="$KDIR" ARCH=arm CROSS_COMPILE=arm-linux-gnueabi-)
	OUT=$REPO/build-kernel/$KVER-$kind
	if [ "$kind" = debug ]; then
		kmake+=(TEST_GPL_LICENCE=1)
		OUT=$OUT-gpl-test
	fi
	"${kmake[@]}" OUT="$OUT" STANDINS=1 modules >/dev/null || {
		cat "$OUT/build.log" 2>/dev/null
		die "the modules do not build for $KVER ($kind)"
	}
	OUT5=$OUT-armv5
	build_armv5 "$OUT5" "$KVER ($kind)" "${kmake[@]}"
	section_check_fails "${kmake[@]}"
	if [ "$kind" = debug ]; then
		say "modules built for $KVER ($kind) as the TEST BUILD tagged GPL, and the switch module with ARMv5 code generation; without readelf the build fails"
	else
		say "modules built for $KVER ($kind), and the switch module with ARMv5 code generation; without readelf the build fails"
	fi

	setup_armel_swctl

	if [ "$kind" = debug ]; then
		VM_CONF+=("DEBUG_KERNEL=1" "LICENSE=GPL")
		KDESC="$KVER debug (lockdep, kmemleak, atomic-sleep, list and slab checks; modules: test build tagged GPL)"
	else
		KDESC="$KVER plain"
	fi
}

# boot_qemu ACCEL LIMIT: the machine of the table's row, its console in
# $VM/serial.log, for LIMIT seconds at most.
boot_qemu() {
	local accel=$1 limit=$2 cpu_opt=()
	case $CPU in
	-) ;;
	*) if [ "$accel" = kvm ]; then cpu_opt=(-cpu "${CPU#*:}"); else cpu_opt=(-cpu "${CPU%%:*}"); fi ;;
	esac
	timeout -k 5 "$limit" "$QEMU" -accel "$accel" "${cpu_opt[@]}" -audiodev none,id=snd "${BOARD[@]}" "${BOOT_ARGS[@]}" \
		-kernel "$VMLINUZ" -initrd "$VM/initramfs.gz" -append "console=$CONSOLE $APPEND" \
		-display none -monitor none -serial "file:$VM/serial.log" -no-reboot "${QEMU_ARGS[@]}" </dev/null >"$VM/qemu.log" 2>&1
}

APPEND="rdinit=/init panic=-1 printk.time=0 log_buf_len=8M loglevel=1 oops=panic"
IFS=: read -ra kernel <<<"$KERNEL"
"kernel_${kernel[0]}" "${kernel[@]:1}"
. kernel/vmtest/hardening.sh
[ -f "$KDIR/.config" ] || die "no .config in the kernel tree $KDIR: its hardening cannot be told"
hardening "$KDIR/.config" "$KVER"
KERNEL_APPEND="${KERNEL_APPEND:+$KERNEL_APPEND }$HARDEN_APPEND"
[ -z "$HARDEN_PROC" ] || VM_CONF+=("HUNG_TASK_PROC=$HARDEN_PROC")
[ -z "$HARDEN_SKIPS" ] || VM_CONF+=("HARDENING_SKIPS='$HARDEN_SKIPS'")
# make bench: the machine's kernel with none of the allocator's checks.
if [ "${VMTEST_PLAIN:-}" = 1 ]; then
	KERNEL_APPEND=$(for w in $KERNEL_APPEND; do
		case $w in slub_debug=* | page_poison=* | init_on_free=* | debug_pagealloc=*) ;; *) printf '%s ' "$w" ;; esac
	done)
	HARDENING="none on the allocator (VMTEST_PLAIN=1: no slab debugging, poisoning, init-on-free or page debugging)"
fi
KERNEL_APPEND=${KERNEL_APPEND% }
APPEND="$APPEND${KERNEL_APPEND:+ $KERNEL_APPEND} ${VMTEST_APPEND:-}"
# No network card of the board's: eth0 is the host driver stand-in's.
read -ra QEMU_ARGS <<<"-nic none ${VMTEST_QEMU_ARGS:-}"
[ -n "$KDESC" ] || KDESC=$KVER
say "hardening: $HARDENING"

# ---- the initramfs --------------------------------------------------------------
VM=${VMTEST_VM:-$REPO/build-kernel/$VM_DIR}
rm -rf "$VM/root"
mkdir -p "$VM/root"/{bin,dev,proc,sys,tmp,cases,lib/modules/"$KVER"}
# The programs, one a job (kernel/vmtest/programs/NAME.cpp is /bin/vm-NAME),
# static, compiled side by side, once for each compiler while nothing they
# may include changed (build-kernel/programs-COMPILER, keyed by a hash of
# the compiler and every header folder they draw on), under a lock for runs
# at the same time.
progs=$REPO/build-kernel/programs-${CXX[0]}
mkdir -p "$REPO/build-kernel"
exec {PROGS_LOCK}>"$progs.lock"
flock "$PROGS_LOCK"
progs_key=$({
	"${CXX[@]}" --version
	find kernel/vmtest/programs kernel/vmtest/*.h kernel/standin/*.h include platform -type f | LC_ALL=C sort | xargs sha256sum
} | sha256sum)
if [ "$(cat "$progs/key" 2>/dev/null)" != "$progs_key" ]; then
	rm -rf "$progs"
	mkdir -p "$progs"
	for src in kernel/vmtest/programs/*.cpp; do
		name=$(basename "$src" .cpp)
		"${CXX[@]}" -std=gnu++20 -O2 -Wall -Wextra -Werror -static -I. -o "$progs/vm-$name" "$src" \
			>"$progs/vm-$name.log" 2>&1 &
	done
	for src in kernel/vmtest/programs/*.cpp; do
		wait -n || true
	done
	for src in kernel/vmtest/programs/*.cpp; do
		name=$(basename "$src" .cpp)
		[ -x "$progs/vm-$name" ] || {
			cat "$progs/vm-$name.log"
			die "$src does not build"
		}
	done
	echo "$progs_key" >"$progs/key"
fi
cp "$progs"/vm-* "$VM/root/bin/"
exec {PROGS_LOCK}>&-
rm -f "$VM"/root/bin/vm-*.log
# The command index for the storm, from the host's swctl: "CODE IN OUT NAME
# STATUSES CHIP_CODES".
host_swctl=${SWCTL_BUILD:-$REPO/build}/tools/swctl/swctl
if [ ! -x "$host_swctl" ]; then
	[ -f "${SWCTL_BUILD:-$REPO/build}/CMakeCache.txt" ] || cmake -S . -B "${SWCTL_BUILD:-$REPO/build}" >/dev/null
	cmake --build "${SWCTL_BUILD:-$REPO/build}" -j"$(nproc)" --target swctl >/dev/null || die "swctl does not build"
fi
"$host_swctl" commands --json | grep -oE '\{[^}]*\}' |
	sed -nE 's/.*"code":([0-9]+).*"name":"([^"]+)","in":([0-9]+),"out":([0-9]+).*"statuses":\[([^]]*)\],"chip_codes":(true|false).*/\1 \3 \4 \2 \5 \6/p' >"$VM/root/index.tsv"
[ -s "$VM/root/index.tsv" ] || die "no command index for the storm"
cp "$BUSYBOX" "$VM/root/bin/busybox"
# Debian's network clients for the traffic phase (tools.sh), its checks and
# the namespace set-up.
# shellcheck source=kernel/vmtest/tools.sh
. kernel/vmtest/tools.sh
guest_tools "$VM/root" "$([ "$QEMU" = qemu-system-x86_64 ] && echo amd64 || echo armel)"
[ -z "${KMODS:-}" ] || guest_kmods "$VM/root" "$KVER" "$KMODS" 8021q ${VMTEST_KMODS:-}
cp kernel/vmtest/traffic.sh "$VM/root/traffic.sh"
cp kernel/vmtest/netns.sh "$VM/root/bin/sw-netns"
chmod +x "$VM/root/bin/sw-netns"
cp "$SWCTL" "$VM/root/bin/swctl"
for lib in $(ldd "$SWCTL" 2>/dev/null | grep -oE '/[^ ]+' || true); do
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
if [ -n "$OUT5" ]; then
	mkdir -p "$VM/root/lib/modules/armv5"
	cp "$OUT5/kelto_switch_specific_rtl8363nb.ko" "$VM/root/lib/modules/armv5/"
	[ "$SHELL_MODE" = 1 ] || PHASES="${PHASES/ board / board armv5 }"
fi
# A switch module built against another tree than the booted kernel's, at
# the same release, loads (the same vermagic) and misreads every socket
# buffer: each module packed must record the booted kernel's tree
# (kernel/tree-key.sh, kept in the module by kernel/glue/module_main.c).
booted=$(kernel/tree-key.sh "$KDIR") || die "cannot read the kernel tree $KDIR"
for ko in "$VM/root/lib/modules/$KVER/kelto_switch_specific_rtl8363nb.ko" "$VM"/root/lib/modules/armv5/*.ko; do
	[ -f "$ko" ] || continue
	built=$(readelf -p .sw_kernel_tree "$ko" 2>/dev/null | sed -n 's/^ *\[ *[0-9a-f]*\] *//p')
	[ "$built" = "$booted" ] || die "the switch module ${ko#"$VM/root"} was built against another kernel tree (${built:-none recorded}) than the kernel booted here ($KDIR: $booted): not loaded"
done
# What applies the configuration at boot, as the packages install it.
mkdir -p "$VM/root/etc/init.d" "$VM/root/usr/libexec/swctl"
cp debian/swctl.init "$VM/root/etc/init.d/swctl"
cp tools/swctl/boot/swctl-boot "$VM/root/usr/libexec/swctl/swctl-boot"
chmod +x "$VM/root/etc/init.d/swctl" "$VM/root/usr/libexec/swctl/swctl-boot"
cp kernel/vmtest/cases/*.tsv "$VM/root/cases/" 2>/dev/null || true
cp kernel/vmtest/frames.tsv "$VM/root/frames.tsv"
cp kernel/vmtest/swctl.tsv "$VM/root/swctl.tsv"
cp kernel/vmtest/dmesg.expect "$VM/root/dmesg.expect"
# A shell's boot configuration, where a device keeps it.
if [ "$SHELL_MODE" = 1 ] && [ -n "${SWCTL_CONF:-}" ]; then
	[ -f "$SWCTL_CONF" ] && [ -r "$SWCTL_CONF" ] || die "SWCTL_CONF=$SWCTL_CONF is not a readable file"
	mkdir -p "$VM/root/etc/swctl"
	cp "$SWCTL_CONF" "$VM/root/etc/swctl/switch.swctl"
	say "boot configuration: $SWCTL_CONF as /etc/swctl/switch.swctl"
fi
{
	echo "MACHINE=$MACHINE"
	echo "POWER_OFF=$POWER_OFF"
	echo "PHASES=\"$PHASES\""
	[ "$BENCH" = - ] || echo "BENCH_FRAMES=$BENCH"
	echo "STORM_SECONDS=${VMTEST_STORM_SECONDS:-60}"
	[ ${#VM_CONF[@]} -eq 0 ] || printf '%s\n' "${VM_CONF[@]}"
	# make bench: as many frames and setter calls as it asks for.
	[ -z "${VMTEST_BENCH_FRAMES:-}" ] || echo "BENCH_FRAMES=$VMTEST_BENCH_FRAMES"
	[ -z "${VMTEST_BENCH_CHUNK:-}" ] || echo "BENCH_CHUNK=$VMTEST_BENCH_CHUNK"
	[ -z "${VMTEST_LOG_BENCH_CALLS:-}" ] || echo "LOG_BENCH_CALLS=$VMTEST_LOG_BENCH_CALLS"
	[ -z "${VMTEST_IPERF_SECONDS:-}" ] || echo "IPERF_SECONDS=$VMTEST_IPERF_SECONDS"
	true
} >"$VM/root/vmtest.conf"
(cd "$VM/root" && find . | cpio -o -H newc --quiet | gzip -1) >"$VM/initramfs.gz"

# ---- boot -------------------------------------------------------------------
# tree PID: PID and every process under it.
tree() {
	local p
	echo "$1"
	for p in $(ps -o pid= --ppid "$1" 2>/dev/null); do tree "$p"; done
}
# running PID...: those of the processes that still run (zombies do not).
running() {
	local p
	for p in "$@"; do
		grep -qs '^State:[[:space:]]*[^Z[:space:]]' "/proc/$p/status" && echo "$p"
	done
	true
}
# stop_boot PID: ends the boot PID and every process under it. timeout runs
# qemu in a process group of its own, so a signal to the boot's subshell
# would not reach qemu: every process of the tree gets it, and what is left
# after 5 s is killed. Fails when something still runs after that.
stop_boot() {
	local pids left
	pids=$(tree "$1")
	# shellcheck disable=SC2086
	kill -TERM $pids 2>/dev/null || true
	for _ in $(seq 50); do
		# shellcheck disable=SC2086
		left=$(running $pids)
		[ -z "$left" ] && return 0
		sleep 0.1
	done
	# shellcheck disable=SC2086
	kill -KILL $left 2>/dev/null || true
	sleep 1
	# shellcheck disable=SC2086
	[ -z "$(running $left)" ]
}
BOOT_PID=
trap '[ -z "$BOOT_PID" ] || stop_boot "$BOOT_PID" || true' EXIT

# A machine that prints no heartbeat (init.sh: one every 5 s of its clock)
# for this long has stopped: its timers no longer fire or its kernel hangs.
STALL=${VMTEST_STALL:-60}
# boot ACCEL LIMIT [PROBE]: one boot, the console in $VM/serial.log. How it
# ended is in BOOT_END: finished (the test's last line came), probe (not at the
# test within PROBE seconds, stopped), stalled (no heartbeat for STALL
# seconds, stopped), timeout (LIMIT reached) or ended (qemu ended by itself
# without finishing, its status in BOOT_STATUS). LAST_BEAT is the last
# heartbeat's guest uptime and the seconds after the start it came at.
boot() {
	local accel=$1 limit=$2 probe=${3:-} t0=$SECONDS beats=0 n beat_at=$SECONDS
	rm -f "$VM/serial.log"
	BOOT_END="" BOOT_STATUS=0 LAST_BEAT="none"
	boot_qemu "$accel" "$limit" &
	BOOT_PID=$!
	while [ -n "$(running "$BOOT_PID")" ]; do
		if [ -n "$probe" ] && [ $((SECONDS - t0)) -ge "$probe" ] &&
			! grep -qs '^vmtest: begin' "$VM/serial.log"; then
			BOOT_END=probe
			break
		fi
		n=$(grep -cs '^vmtest: heartbeat' "$VM/serial.log" || true)
		if [ "${n:-0}" -gt "$beats" ]; then
			beats=$n beat_at=$SECONDS
			LAST_BEAT="$(grep -as '^vmtest: heartbeat' "$VM/serial.log" | tail -1 | tr -d '\r' | cut -d' ' -f3) s of uptime, $((SECONDS - t0)) s after the start"
		elif [ $((SECONDS - beat_at)) -ge "$STALL" ] && ! grep -qs '^vmtest: done' "$VM/serial.log"; then
			BOOT_END=stalled
			break
		fi
		sleep 0.5
	done
	if [ -n "$BOOT_END" ]; then
		# shellcheck disable=SC2046
		stop_boot "$BOOT_PID" || die "the test machine's processes $(running $(tree "$BOOT_PID")) still run after SIGKILL"
	fi
	wait "$BOOT_PID" || BOOT_STATUS=$?
	BOOT_PID=
	if grep -qs '^vmtest: done' "$VM/serial.log"; then
		BOOT_END=finished
	elif [ -z "$BOOT_END" ]; then
		# timeout's status when it stopped qemu at the limit (124, or 137
		# after SIGKILL).
		case $BOOT_STATUS in 124 | 137) BOOT_END=timeout ;; *) BOOT_END=ended ;; esac
	fi
	[ "$BOOT_END" = finished ]
}

# ---- a shell on the console --------------------------------------------------
# The machine's own qemu command line (boot_qemu, with `timeout`
# standing in to take it down), its serial port on this terminal or
# standard input and output, no time limit.
if [ "$SHELL_MODE" = 1 ]; then
	# KVM when a short boot reaches the machine's init with it.
	kvm_boots() {
		local pid n=0
		rm -f "$VM/serial.log"
		boot_qemu kvm 30 &
		pid=$!
		while [ $n -lt 150 ] && kill -0 "$pid" 2>/dev/null && ! grep -q '^vmtest: begin' "$VM/serial.log" 2>/dev/null; do
			sleep 0.1
			n=$((n + 1))
		done
		kill "$pid" 2>/dev/null
		wait "$pid" 2>/dev/null
		grep -q '^vmtest: begin' "$VM/serial.log" 2>/dev/null
	}
	accel=${VMTEST_ACCEL:-}
	if [ "$ACCEL_POLICY" = tcg ]; then
		accel=tcg
	elif [ -z "$accel" ]; then
		if [ -w /dev/kvm ] && kvm_boots; then accel=kvm; else accel=tcg; fi
	fi
	# The serial port and qemu's monitor on this terminal (Ctrl-A c between
	# them), what the machine prints kept in console.log as well.
	timeout() {
		shift 3
		QEMU=()
		local a
		for a in "$@"; do
			case $a in file:"$VM"/serial.log) a=chardev:console ;; esac
			QEMU+=("$a")
		done
		QEMU+=(-chardev "stdio,id=console,mux=on,logfile=$VM/console.log" -mon chardev=console)
	}
	boot_qemu "$accel" 0
	unset -f timeout
	say "booting $KVER (accelerator $accel); the shell comes on this console, reboot reboots, exit powers off (Ctrl-A x stops qemu)" >&2
	# Each boot ends qemu (-no-reboot); one that ended at the shell's reboot
	# is booted again, from the same initramfs.
	while :; do
		rm -f "$VM/console.log"
		status=0
		"${QEMU[@]}" || status=$?
		end=$(tr -d '\r' <"$VM/console.log" 2>/dev/null | grep -a '^vm-shell: \(reboot\|power off\)$' | tail -1 || true)
		[ "$end" = "vm-shell: reboot" ] || exit "$status"
		say "rebooting $KVER" >&2
	done
fi

accel=${VMTEST_ACCEL:-}
[ "$ACCEL_POLICY" != tcg ] || accel=tcg
PROBE=${VMTEST_KVM_PROBE:-15}
start=$(date +%s.%N)
if [ -z "$accel" ]; then
	# KVM only when it really runs here: it must reach the test quickly.
	if [ -w /dev/kvm ] && boot kvm "$TIMEOUT" "$PROBE"; then
		accel=kvm
	else
		if [ -w /dev/kvm ]; then
			case $BOOT_END in
			probe) why="no test within ${PROBE}s; the probe's qemu is stopped" ;;
			*) why="$BOOT_END" ;;
			esac
			say "KVM did not complete a boot here ($why); using TCG emulation"
		fi
		accel=tcg
		start=$(date +%s.%N)
		boot tcg "$TIMEOUT" || true
	fi
else
	boot "$accel" "$TIMEOUT" || true
fi
end=$(date +%s.%N)
secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')

tr -d '\r' <"$VM/serial.log" | grep -E '^(ok|not ok) - |^vmtest: ' | grep -v '^vmtest: heartbeat' >"$VM/results.txt" || true
# A check that could not run says "ok - NAME # SKIP why": counted apart,
# never as passed.
skip_re='^ok - .*# SKIP'
skipped=$(grep -c "$skip_re" "$VM/results.txt" || true)
passed=$(grep '^ok - ' "$VM/results.txt" | grep -vc '# SKIP' || true)
failed=$(grep -c '^not ok - ' "$VM/results.txt" || true)
grep '^not ok - ' "$VM/results.txt" || true
grep "$skip_re" "$VM/results.txt" || true
# The debug kernel's checkers: active, and what they found.
grep -E '^(ok|not ok) - debug kernel: ' "$VM/results.txt" | grep -v '^not ok' || true
grep -E '^vmtest: (bench|storm|plain storm|traffic) ' "$VM/results.txt" || true
if [ "$BOOT_END" != finished ]; then
	case $BOOT_END in
	stalled) what="the test machine stopped making progress: no heartbeat for ${STALL}s (the last: $LAST_BEAT), stopped" ;;
	timeout) what="the test machine did not finish within VMTEST_TIMEOUT=${TIMEOUT}s (the last heartbeat: $LAST_BEAT)" ;;
	*) what="the test machine ended before the end of the test (status $BOOT_STATUS; the last heartbeat: $LAST_BEAT)" ;;
	esac
	say "$what (accelerator $accel, ${secs}s); its console:"
	tr -d '\r' <"$VM/serial.log" 2>/dev/null | grep -v '^vmtest: heartbeat' | tail -40 || true
	tail -5 "$VM/qemu.log" 2>/dev/null || true
	case $BOOT_END in
	stalled) die "no complete run: the machine stopped (no heartbeat for ${STALL}s)" ;;
	timeout) die "no complete run: the time limit of ${TIMEOUT}s was reached" ;;
	*) die "no complete run: the machine ended early" ;;
	esac
fi
cpu=$(sed -n 's/^vmtest: cpu //p' "$VM/results.txt" | head -1)
say "kernel $KDESC, CPU ${cpu:-unknown}, accelerator $accel, boot to power-off ${secs}s"
[ "${VMTEST_PLAIN:-}" = 1 ] && say "boot line: $APPEND"
[ "$skipped" -eq 0 ] || say "$skipped skipped (not counted as passed)"
echo "$TAG: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
