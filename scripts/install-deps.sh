#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# Installs the Debian packages that the build and the tests need, when they
# are missing: with apt-get as root, otherwise it names them and stops.
# Usage: install-deps.sh [build|kernel|arm|fuzz|all]...
set -euo pipefail

declare -A SETS=(
	[build]="build-essential cmake g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libpcap-dev clang-format"
)
# Further sets are read from scripts/deps.d/NAME, one package list per file.
here=$(cd "$(dirname "$0")" && pwd)
if [ -d "$here/deps.d" ]; then
	for f in "$here"/deps.d/*; do
		[ -f "$f" ] && SETS[$(basename "$f")]="$(grep -v '^#' "$f" | tr '\n' ' ')"
	done
fi

wanted=()
for set in "${@:-build}"; do
	if [ "$set" = all ]; then
		for s in "${!SETS[@]}"; do wanted+=(${SETS[$s]}); done
	else
		[ -n "${SETS[$set]:-}" ] || { echo "install-deps: unknown set '$set'" >&2; exit 2; }
		wanted+=(${SETS[$set]})
	fi
done

missing=()
for p in "${wanted[@]}"; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
	echo "Missing packages: ${missing[*]}" >&2
	printf '%s\n' "${missing[@]}" | grep -q : &&
		echo "Packages named NAME:ARCH need that architecture first: sudo dpkg --add-architecture ARCH" >&2
	echo "Install them with: sudo apt-get install -y ${missing[*]}" >&2
	exit 1
fi
# Several builds may install at once: one at a time, and apt waits for
# dpkg's own lock rather than failing on it.
exec 9>/var/lock/rtl8363nb-install-deps.lock
flock 9
# A package named NAME:ARCH comes through Debian multiarch: its architecture
# is added first.
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
	dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
done
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq </dev/null
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" </dev/null
