#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# The package test (make package-test, part of make test; as root):
#  0. builds the module out of tree and installs it into a root folder;
#  1. builds the three Debian packages (scripts/build-deb.sh) and runs lintian
#     on them;
#  2. installs them on this machine, sees DKMS build and install the switch
#     module and the stand-ins for the installed kernel headers, checks
#     modinfo on the built modules and swctl from its installed path;
#  3. removes them (as dpkg -r does) and checks that dpkg, /usr/src, /var/lib/dkms and
#     /lib/modules/RELEASE are as they were before;
#  4. runs the virtual-machine test once with the DKMS-built switch module,
#     the phases that drive the module (PACKAGE_TEST_PHASES; PACKAGE_TEST_VM=0
#     leaves this out).
# The packages are removed whatever happens once they are installed.
set -euo pipefail
export LC_ALL=C
REPO=$(cd "$(dirname "$0")/.." && pwd)
cd "$REPO"
OUT=$REPO/build-deb
PKGS=(swctl rtl8363nb-dkms rtl8363nb-standins-dkms)
LOCK=/var/lock/rtl8363nb-install-deps.lock

say() { echo "package-test: $*"; }
die() {
	say "FAILED: $*"
	exit 1
}
passed=0
ok() {
	echo "ok - $1"
	passed=$((passed + 1))
}

# It installs system packages: as root only (CI runs as root).
if [ "$(id -u)" -ne 0 ]; then
	say "skipped: it installs packages on this machine, which needs root"
	exit 0
fi
scripts/install-deps.sh build package kernel || die "could not install the packages of scripts/deps.d/package"
VERSION=$(tr -d ' \n' <VERSION)
KVER=$(dpkg-query -W -f='${Depends}' linux-headers-amd64 | tr ',' '\n' | sed -n 's/^ *linux-headers-\([^ ]*-amd64\).*/\1/p' | head -1)
[ -n "$KVER" ] && [ -d "/lib/modules/$KVER/build" ] || die "no kernel headers for linux-headers-amd64 ($KVER)"

start=$(date +%s)
mkdir -p "$OUT"
# ---- the out-of-tree build: the module alone, modules_install into a root --
kout=$OUT/kmod
rm -rf "$OUT/root" "$kout"
make -s -C kernel KDIR="/lib/modules/$KVER/build" OUT="$kout" modules >"$OUT/kmod.log" 2>&1 ||
	{ cat "$OUT/kmod.log"; die "make -C kernel modules fails"; }
[ "$(cd "$kout" && ls ./*.ko)" = ./kelto_switch_specific_rtl8363nb.ko ] || die "make -C kernel modules built $(ls "$kout"/*.ko)"
for dir in "" updates/switch; do
	make -s -C kernel KDIR="/lib/modules/$KVER/build" OUT="$kout" INSTALL_MOD_PATH="$OUT/root" \
		${dir:+INSTALL_MOD_DIR=$dir} modules_install >>"$OUT/kmod.log" 2>&1 ||
		{ cat "$OUT/kmod.log"; die "modules_install${dir:+ INSTALL_MOD_DIR=$dir} fails"; }
	rel=${dir:-extra}/kelto_switch_specific_rtl8363nb.ko
	[ -f "$OUT/root/lib/modules/$KVER/$rel" ] || die "modules_install left no $rel"
	grep -q "^$rel:" "$OUT/root/lib/modules/$KVER/modules.dep" || die "modules.dep in the root lacks $rel"
done
make -s -C kernel OUT="$kout" clean && [ ! -e "$kout" ] || die "make -C kernel clean leaves $kout"
ok "make -C kernel modules, modules_install into a root (extra/, INSTALL_MOD_DIR), clean"

JOBS=${JOBS:-$(nproc)} scripts/build-deb.sh "$OUT" >/dev/null || die "the packages do not build"
debs=()
for p in "${PKGS[@]}"; do
	f=$(ls "$OUT/${p}_${VERSION}_"*.deb 2>/dev/null) || die "no $p package of version $VERSION"
	debs+=("$f")
done
[ "$(ls "$OUT"/*.deb | wc -l)" -eq 3 ] || die "more than the three packages: $(ls "$OUT"/*.deb)"
ok "three packages built ($(($(date +%s) - start)) s)"
lint=$(lintian --fail-on error "$OUT"/*.changes 2>&1) || die "lintian: $lint"
lint=$(echo "$lint" | grep -v 'running with root privileges' || true)
ok "lintian finds no errors${lint:+ ($(echo "$lint" | wc -l) other findings)}"

# ---- what the machine is like before ---------------------------------------
# One sorted list (byte order), as comm needs: an unsorted one would name
# files of the machine's own as left behind.
state() {
	{
		dpkg-query -W -f='${Package}:${Architecture} ${Version} ${Status}\n'
		find /usr/src -maxdepth 1
		find /var/lib/dkms "/lib/modules/$KVER" -path "/lib/modules/$KVER/build" -prune -o \
			-path "/lib/modules/$KVER/source" -prune -o -print 2>/dev/null
	} | LC_ALL=C sort
}
# The machine's state before the install is kept outside the work tree
# until the packages are gone again, so that a run stopped in between (even
# killed) is cleaned up by the next one, from any checkout.
SAVED=/var/tmp/rtl8363nb-package-test
removed=1
# remove [QUIET]: purges the packages, then deletes what DKMS and depmod
# leave behind that was not there before (depmod's indexes in a release
# folder that had none, the signing key DKMS made for its first build) and
# only there. Never stops half-way, whatever the output does.
remove() {
	[ "$removed" = 1 ] && return 0
	removed=1
	set +e
	trap '' PIPE
	say "removing ${PKGS[*]}" 2>/dev/null
	# As dpkg -r does; a purge only where that leaves something known to dpkg.
	DEBIAN_FRONTEND=noninteractive "${APT[@]}" remove -y "${PKGS[@]}" </dev/null >"$SAVED/remove.log" 2>&1 ||
		{ cat "$SAVED/remove.log"; say "apt-get remove failed"; } 2>/dev/null
	# Their files in /etc (the init script, the modprobe.d file) are
	# conffiles, which a removal keeps: purged as well.
	if dpkg-query -W -f='${Status}\n' "${PKGS[@]}" 2>/dev/null | grep -v 'not-installed' | grep -qv 'config-files$'; then
		echo "still known to dpkg after the removal: purging" >>"$SAVED/remove.log"
		DEBIAN_FRONTEND=noninteractive "${APT[@]}" purge -y "${PKGS[@]}" </dev/null >>"$SAVED/remove.log" 2>&1 ||
			{ cat "$SAVED/remove.log"; say "apt-get purge failed"; } 2>/dev/null
	elif dpkg-query -W -f='${Status}\n' "${PKGS[@]}" 2>/dev/null | grep -qv 'not-installed'; then
		echo "conffiles kept by the removal: purged" >>"$SAVED/remove.log"
		DEBIAN_FRONTEND=noninteractive "${APT[@]}" purge -y "${PKGS[@]}" </dev/null >>"$SAVED/remove.log" 2>&1 ||
			{ cat "$SAVED/remove.log"; say "apt-get purge failed"; } 2>/dev/null
	fi
	state >"$SAVED/after"
	LC_ALL=C comm --check-order -13 "$SAVED/before" "$SAVED/after" | grep -E "^(/var/lib/dkms/|/lib/modules/$KVER/|/usr/src/rtl8363nb)" |
		sort -r | while IFS= read -r path; do echo "left behind, removed: $path"; rm -rf -- "$path"; done >>"$SAVED/remove.log"
	state >"$SAVED/after"
	mkdir -p "$OUT/state"
	cp "$SAVED"/* "$OUT/state/"
	dpkg-query -W -f='${Status}\n' "${PKGS[@]}" 2>/dev/null | grep -qv 'not-installed' || rm -rf "$SAVED"
	set -e
}
trap 'remove' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
trap '' PIPE

# The project's own installs wait for ours (and apt for dpkg's lock) from
# the first look at the machine to the last.
APT=(apt-get -o DPkg::Lock::Timeout=600 -qq)
exec 9>"$LOCK"
flock 9
if [ -f "$SAVED/before" ]; then
	say "an earlier run stopped before it removed its packages: removing them"
	removed=0
	remove
	[ ! -e "$SAVED" ] || die "could not remove what an earlier run installed (see $OUT/state)"
fi
for p in "${PKGS[@]}"; do
	if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qv 'not-installed'; then
		die "$p is on this machine already; the test would replace it (apt-get purge ${PKGS[*]})"
	fi
done
mkdir -p "$SAVED"
state >"$SAVED/before.new"
mv "$SAVED/before.new" "$SAVED/before"

# ---- install: dpkg configures them, DKMS builds for every kernel's headers -
plan=$("${APT[@]}" -s install --no-install-recommends "${debs[@]}" </dev/null | sed -n 's/^Inst \([^ ]*\) .*/\1/p' | sort | tr '\n' ' ')
[ "$plan" = "$(printf '%s\n' "${PKGS[@]}" | sort | tr '\n' ' ')" ] || {
	rm -rf "$SAVED"
	die "installing would also change: $plan"
}
t=$(date +%s)
removed=0
DEBIAN_FRONTEND=noninteractive "${APT[@]}" install -y --no-install-recommends "${debs[@]}" </dev/null >"$OUT/install.log" 2>&1 ||
	{ cat "$OUT/install.log"; die "the packages do not install"; }
ok "installed, DKMS built the modules ($(($(date +%s) - t)) s)"

for m in rtl8363nb rtl8363nb-standins; do
	s=$(dkms status "$m/$VERSION" -k "$KVER" 2>&1)
	echo "$s" | grep -q ": installed" || die "dkms status $m/$VERSION -k $KVER: $s"
done
ok "dkms status: rtl8363nb and rtl8363nb-standins $VERSION installed for $KVER"

mods=/lib/modules/$KVER/updates/dkms
ko=$(ls "$mods"/kelto_switch_specific_rtl8363nb.ko* 2>/dev/null | head -1)
[ -n "$ko" ] || die "no switch module in $mods"
for want in "version:$VERSION" "name:kelto_switch_specific_rtl8363nb" "license:Proprietary"; do
	got=$(modinfo -F "${want%%:*}" "$ko")
	[ "$got" = "${want#*:}" ] || die "modinfo ${want%%:*} of $ko is '$got', not '${want#*:}'"
done
modinfo -F vermagic "$ko" | grep -q "^$KVER " || die "$ko is not built for $KVER: $(modinfo -F vermagic "$ko")"
ok "modinfo $ko: version $VERSION, built for $KVER"
deps=$(modprobe -S "$KVER" --show-depends kelto_switch_specific_rtl8363nb 2>&1) || die "modprobe --show-depends: $deps"
for m in rtl8363nb_chip_model agn_eth_standin; do
	echo "$deps" | grep -q "/$m.ko" || die "depmod does not resolve the switch module against $m: $deps"
done
ok "modules.dep: the switch module needs the two stand-ins"

[ "$(command -v swctl)" = /usr/bin/swctl ] || die "swctl is not /usr/bin/swctl"
# swctl shows the release once its build is given it (tools/swctl/CMakeLists.txt).
if grep -q 'VERSION' tools/swctl/CMakeLists.txt; then
	v=$(/usr/bin/swctl --version 2>&1) || die "swctl --version: $v"
	[ "$v" = "swctl $VERSION" ] || die "swctl --version prints '$v', not 'swctl $VERSION'"
	ok "swctl --version: $v"
fi
out=$(/usr/bin/swctl --sim link-mode pc 2>&1) || die "installed swctl --sim: $out"
[ -f /usr/share/man/man1/swctl.1.gz ] || die "no manual page"
if grep -q 'bash-completion' tools/swctl/CMakeLists.txt; then
	[ -f /usr/share/bash-completion/completions/swctl ] || die "no bash completion"
	bash -c '. /usr/share/bash-completion/completions/swctl && complete -p swctl' >/dev/null 2>&1 ||
		die "the bash completion does not register for swctl"
fi
ok "installed swctl runs on the simulated switch; manual page$(grep -q 'bash-completion' tools/swctl/CMakeLists.txt && echo ', bash completion') installed"

# The examples the manual page names, and what brings the configuration up
# at boot (not started by the install: nothing is applied on this machine).
for e in examples/*.swctl; do
	cmp -s "$e" "/usr/share/doc/swctl/examples/$(basename "$e")" || die "/usr/share/doc/swctl/examples/$(basename "$e") is not installed as $e"
done
for f in /usr/libexec/swctl/swctl-boot /etc/init.d/swctl; do
	[ -x "$f" ] || die "$f is not installed"
done
systemctl_unit=$(dpkg -L swctl | grep -E '/systemd/system/swctl\.service$' | head -1)
[ -n "$systemctl_unit" ] && [ -f "$systemctl_unit" ] || die "no swctl.service in the swctl package"
[ -f /etc/modprobe.d/rtl8363nb-dkms.conf ] || die "no /etc/modprobe.d/rtl8363nb-dkms.conf"
out=$(SWCTL_BOOT_CONF=/nonexistent/switch.swctl /usr/libexec/swctl/swctl-boot 2>&1) ||
	die "swctl-boot without a configuration: $out"
ok "examples in /usr/share/doc/swctl/examples; swctl-boot, its init script, $systemctl_unit and the modprobe.d file installed"

# The module as DKMS built it, for the virtual machine.
mkdir -p "$OUT/dkms-$KVER"
cp "$ko" "$OUT/dkms-$KVER/"
dkms_ko=$OUT/dkms-$KVER/$(basename "$ko")

# ---- remove: the machine as it was -------------------------------------------
remove
for p in "${PKGS[@]}"; do
	! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qv 'not-installed' || die "$p is still known to dpkg"
done
[ ! -e "$SAVED" ] || die "the packages are not all removed (see $OUT/state/remove.log)"
! grep -q "^still known to dpkg" "$OUT/state/remove.log" || die "removing the packages leaves them known to dpkg (see $OUT/state/remove.log)"
for f in /etc/init.d/swctl /etc/modprobe.d/rtl8363nb-dkms.conf /etc/systemd/system/multi-user.target.wants/swctl.service \
	/etc/rc?.d/[SK][0-9][0-9]swctl; do
	[ ! -e "$f" ] || die "$f is left after the purge"
done
if ! diff -u "$OUT/state/before" "$OUT/state/after" >"$OUT/state/diff"; then
	cat "$OUT/state/diff"
	die "the machine is not as it was (dpkg, /usr/src, /var/lib/dkms, /lib/modules/$KVER)"
fi
ok "removed: dpkg, /usr/src, /var/lib/dkms and /lib/modules/$KVER as before"
# Another checkout's package test may go on from here.
flock -u 9

# ---- the DKMS-built module in the virtual machine ---------------------------
if [ "${PACKAGE_TEST_VM:-1}" != 0 ]; then
	case "$dkms_ko" in *.ko) ;; *) die "the DKMS module is compressed ($dkms_ko): the VM packs plain modules" ;; esac
	# The phases that drive the module itself; the timing, stress and storm
	# phases stay with make vmtest (the same sources, built by the script).
	VMTEST_MODULE=$dkms_ko VMTEST_PHASES=${PACKAGE_TEST_PHASES:-"modinfo load cases frames swctl failing board reload log"} \
		kernel/vmtest/run.sh >"$OUT/vmtest.log" 2>&1 ||
		{ tail -30 "$OUT/vmtest.log"; die "the virtual-machine test fails with the DKMS-built module"; }
	ok "virtual machine with the DKMS-built module: $(grep -E '^vmtest: [0-9]+ passed' "$OUT/vmtest.log")"
fi
echo "package-test: $passed passed, 0 failed ($(($(date +%s) - start)) s)"
