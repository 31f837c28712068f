#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# Builds the Debian packages with the Debian tools, from a copy of the source
# tree (so that the build leaves the checkout clean and its results land in
# one folder):
#   scripts/build-deb.sh [OUT]      default build-deb/
# leaves OUT/swctl_VERSION_ARCH.deb, OUT/rtl8363nb-dkms_VERSION_all.deb and
# OUT/rtl8363nb-standins-dkms_VERSION_all.deb, with the .changes and
# .buildinfo files; the build's output is in OUT/build.log.
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$REPO/build-deb}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
version=$(tr -d ' \n' <"$REPO/VERSION")
src=$OUT/rtl8363nb-$version

rm -rf "$src" "$OUT"/*.deb "$OUT"/*.changes "$OUT"/*.buildinfo
mkdir -p "$src"
# The tree as it stands, less build folders, caches and version control.
(cd "$REPO" && tar --exclude-vcs --exclude='./build*' --exclude='./obj-*' --exclude=./kernel/.cache \
	--exclude=./debian/.debhelper --exclude=./debian/tmp -cf - .) | tar -xf - -C "$src"
jobs=${JOBS:-$(nproc)}
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
	dpkg-buildpackage -us -uc -b) >"$OUT/build.log" 2>&1; then
	tail -40 "$OUT/build.log"
	echo "build-deb: dpkg-buildpackage failed (whole output in $OUT/build.log)" >&2
	exit 1
fi
rm -rf "$src"
ls "$OUT"/*.deb
