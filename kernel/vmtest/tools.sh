# SPDX-License-Identifier: LicenseRef-Proprietary
# Sourced by run.sh: Debian's own network clients for the traffic phase,
# copied into the initramfs with the shared libraries and the loader they
# need. x86 takes the host's amd64 packages (scripts/deps.d/traffic); the ARM
# guests take the armel builds of the same packages, fetched with
# `apt-get download`: the libraries come from the packages the tools depend
# on, found by the sonames the binaries ask for (readelf), so nothing here
# names a library.
#
#   guest_tools ROOT amd64|armel
#
# The programs go to ROOT/usr/local/bin. Writes ROOT/etc/traffic-tools, one line a tool: "NAME PACKAGE VERSION", or
# "NAME - missing: why" for a tool that could not be brought (the guest skips
# what needs it, with that reason).

# The packages and the programs of each, at their paths in the package.
TOOL_PACKAGES="iproute2 tcpdump iperf3 hostapd wpasupplicant iputils-ping"
TOOL_FILES="ip:iproute2:/bin/ip tcpdump:tcpdump:/usr/bin/tcpdump iperf3:iperf3:/usr/bin/iperf3
hostapd:hostapd:/usr/sbin/hostapd hostapd_cli:hostapd:/usr/sbin/hostapd_cli
wpa_supplicant:wpasupplicant:/sbin/wpa_supplicant wpa_cli:wpasupplicant:/sbin/wpa_cli
ping:iputils-ping:/bin/ping"

# elf_needed FILE: the sonames FILE asks for. elf_interp FILE: its loader.
elf_needed() { readelf -d "$1" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
elf_interp() { readelf -l "$1" 2>/dev/null | sed -n 's/.*Requesting program interpreter: \(.*\)\]/\1/p'; }

# find_lib SYSROOT SONAME: the library's path under SYSROOT (relative to it,
# with a leading /), in the directories the loader searches.
find_lib() {
	local d
	for d in /lib/$TRIPLET /usr/lib/$TRIPLET /lib /usr/lib; do
		if [ -e "$1$d/$2" ]; then
			echo "$d/$2"
			return 0
		fi
	done
	return 1
}

# copy_closure SYSROOT ROOT PATH: PATH (relative to SYSROOT) copied to ROOT
# with every library it needs, transitively. Prints the sonames it could not
# find; fails if there was one.
copy_closure() {
	local sysroot=$1 root=$2 todo=("$3") seen=" " f so lib interp missing=""
	while [ ${#todo[@]} -gt 0 ]; do
		f=${todo[0]}
		todo=("${todo[@]:1}")
		case $seen in *" $f "*) continue ;; esac
		seen="$seen$f "
		interp=$(elf_interp "$sysroot$f")
		if [ -n "$interp" ] && [ ! -e "$root$interp" ]; then
			if [ -e "$sysroot$interp" ]; then
				mkdir -p "$root$(dirname "$interp")"
				cp -L "$sysroot$interp" "$root$interp"
			else
				missing="$missing $interp"
			fi
		fi
		for so in $(elf_needed "$sysroot$f"); do
			if lib=$(find_lib "$sysroot" "$so"); then
				if [ ! -e "$root$lib" ]; then
					mkdir -p "$root$(dirname "$lib")"
					cp -L "$sysroot$lib" "$root$lib"
				fi
				todo+=("$lib")
			else
				case " $missing " in *" $so "*) ;; *) missing="$missing $so" ;; esac
			fi
		done
	done
	echo "${missing# }"
	[ -z "$missing" ]
}

# deb_depends DEB...: the packages they depend on (the first of each
# alternative), versions and architecture qualifiers dropped.
deb_depends() {
	local d
	for d in "$@"; do
		dpkg-deb -f "$d" Depends Pre-Depends 2>/dev/null
	done | sed 's/^[A-Za-z-]*: //' | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/:.*//; s/[[:space:]]//g' |
		grep . | sort -u
}

# armel_sysroot: the armel packages of the tools and the library packages
# their binaries need, unpacked into one folder under kernel/.cache, named
# after the tools' versions (a new point release fetches anew). Filled in a
# folder of its own and renamed into place when complete. Prints the folder.
armel_sysroot() {
	local key dir tmp round=0 pkgs have deps d f so missing info
	key=$(for p in $TOOL_PACKAGES; do
		printf '%s=%s ' "$p" "$(apt-cache policy "$p:armel" 2>/dev/null | sed -n 's/^ *Candidate: //p')"
	done)
	case $key in *"=(none)"* | *"= "*)
		apt-get update -qq </dev/null >/dev/null 2>&1 || true
		key=$(for p in $TOOL_PACKAGES; do
			printf '%s=%s ' "$p" "$(apt-cache policy "$p:armel" 2>/dev/null | sed -n 's/^ *Candidate: //p')"
		done)
		;;
	esac
	dir=$CACHE/armel-tools-$(echo "$key" | md5sum | cut -c1-12)
	if [ -f "$dir/.complete" ]; then
		echo "$dir"
		return 0
	fi
	tmp=$dir.tmp.$$
	rm -rf "$tmp"
	mkdir -p "$tmp/debs" "$tmp/root"
	pkgs=""
	for p in $TOOL_PACKAGES; do pkgs="$pkgs $p:armel"; done
	# Rounds: download, unpack, and while a binary asks for a soname that
	# is not there, add the library packages the downloaded ones depend on.
	while :; do
		round=$((round + 1))
		(cd "$tmp/debs" && apt-get download $pkgs >/dev/null 2>&1) || {
			apt-get update -qq </dev/null >/dev/null 2>&1
			(cd "$tmp/debs" && apt-get download $pkgs >"$tmp/download.log" 2>&1)
		} || {
			echo "cannot download:$pkgs ($(tail -1 "$tmp/download.log" 2>/dev/null))" >&2
			rm -rf "$tmp"
			return 1
		}
		for d in "$tmp"/debs/*.deb; do
			[ -f "$d.unpacked" ] && continue
			dpkg-deb -x "$d" "$tmp/root" && touch "$d.unpacked"
		done
		missing=""
		for f in $(find "$tmp/root" -type f \( -path '*/bin/*' -o -path '*/sbin/*' -o -name '*.so*' \)); do
			for so in $(elf_needed "$f"); do
				find_lib "$tmp/root" "$so" >/dev/null || missing="$missing $so"
			done
		done
		[ -z "$missing" ] && break
		have=$(for d in "$tmp"/debs/*.deb; do dpkg-deb -f "$d" Package; done | sort -u)
		deps=$(deb_depends "$tmp"/debs/*.deb | grep -vxF -f <(echo "$have") || true)
		if [ -z "$deps" ] || [ $round -gt 10 ]; then
			# What is left is left to the tools' own check (copy_closure).
			break
		fi
		# Only Debian's shared-library packages (section libs) of armel
		# bring sonames: not the tools' helpers (adduser, debconf), nor a
		# library's files of architecture all.
		pkgs=""
		for p in $deps; do
			info=$(apt-cache show --no-all-versions "$p:armel" 2>/dev/null || true)
			grep -qx 'Architecture: armel' <<<"$info" && grep -qx 'Section: libs' <<<"$info" && pkgs="$pkgs $p:armel"
		done
		[ -n "$pkgs" ] || break
	done
	rm -f "$tmp"/debs/*.unpacked
	touch "$tmp/.complete"
	rm -rf "$dir"
	mv "$tmp" "$dir" 2>/dev/null || rm -rf "$tmp"
	[ -f "$dir/.complete" ] || return 1
	echo "$dir"
}

guest_tools() {
	local root=$1 arch=$2 sysroot debs list=$1/etc/traffic-tools t name pkg path ver missing
	# (not in /bin: busybox --install replaces what is there)
	mkdir -p "$root/etc" "$root/usr/local/bin"
	: >"$list"
	case $arch in
	amd64)
		TRIPLET=x86_64-linux-gnu
		sysroot=
		scripts/install-deps.sh traffic || say "could not install the packages of scripts/deps.d/traffic"
		;;
	armel)
		TRIPLET=arm-linux-gnueabi
		if ! debs=$(armel_sysroot); then
			for t in $TOOL_FILES; do echo "${t%%:*} - missing: the armel packages could not be downloaded" >>"$list"; done
			say "no traffic tools: the armel packages could not be downloaded"
			return 0
		fi
		sysroot=$debs/root debs=$debs/debs
		;;
	esac
	for t in $TOOL_FILES; do
		name=${t%%:*} pkg=${t#*:} path=${pkg#*:} pkg=${pkg%%:*}
		if [ "$arch" = amd64 ]; then
			ver=$(dpkg-query -W -f='${Version}' "$pkg" 2>/dev/null || true)
		else
			ver=$(dpkg-deb -f "$(ls "$debs/${pkg}"_*.deb 2>/dev/null | head -1)" Version 2>/dev/null || true)
		fi
		# Debian 12 moved /bin and /sbin into /usr: the path either way.
		[ -e "$sysroot$path" ] || [ ! -e "$sysroot/usr$path" ] || path=/usr$path
		if [ ! -e "$sysroot$path" ]; then
			echo "$name - missing: no $path in $pkg ($arch)" >>"$list"
			say "tool $name: missing (no $path in $pkg $arch)"
			continue
		fi
		if ! missing=$(copy_closure "$sysroot" "$root" "$path"); then
			echo "$name - missing: $pkg ($arch) needs $missing, not found" >>"$list"
			say "tool $name: missing (it needs $missing)"
			continue
		fi
		cp -L "$sysroot$path" "$root/usr/local/bin/$name"
		echo "$name $pkg $ver" >>"$list"
		say "tool $name: $pkg $ver ($arch)"
	done
	# tcpdump gives up its rights to a user of that name; ip netns keeps its
	# names in /run/netns.
	printf 'root:x:0:0:root:/tmp:/bin/sh\ntcpdump:x:0:0:tcpdump:/tmp:/bin/false\n' >"$root/etc/passwd"
	printf 'root:x:0:\ntcpdump:x:0:\n' >"$root/etc/group"
	mkdir -p "$root/run/netns" "$root/var"
	ln -sfn ../run "$root/var/run"
}

# guest_kmods ROOT KVER MODDIR MODULE...: the kernel's own modules (from the
# image package's MODDIR, lib/modules/KVER) that the traffic phase loads,
# with the modules they depend on, copied into ROOT's lib/modules/KVER
# (depmod at boot finds them). A kernel with the feature built in has no such
# module: nothing to copy.
guest_kmods() {
	local root=$1 kver=$2 moddir=$3 todo f rel dep
	shift 3
	todo=("$@")
	[ -d "$moddir" ] || return 0
	while [ ${#todo[@]} -gt 0 ]; do
		f=$(find "$moddir/kernel" -name "${todo[0]}.ko" | head -1)
		todo=("${todo[@]:1}")
		[ -n "$f" ] || continue
		rel=${f#"$moddir"/}
		[ -e "$root/lib/modules/$kver/$rel" ] && continue
		mkdir -p "$root/lib/modules/$kver/$(dirname "$rel")"
		cp "$f" "$root/lib/modules/$kver/$rel"
		say "kernel module for the traffic phase: $(basename "$f" .ko)"
		for dep in $(modinfo -F depends "$f" | tr ',' ' '); do todo+=("$dep"); done
	done
}
