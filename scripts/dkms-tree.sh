#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# Writes the DKMS source tree of the switch module or of its stand-ins:
# DEST/NAME-VERSION/ with the sources that kernel/Makefile builds from, laid
# out as in the repository, and its dkms.conf (kernel/dkms/NAME.conf with
# the release number of VERSION).
#   scripts/dkms-tree.sh rtl8363nb|rtl8363nb-standins DEST
# then, for instance: dkms add DEST/rtl8363nb-VERSION
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?usage: dkms-tree.sh rtl8363nb|rtl8363nb-standins DEST}
dest=${2:?usage: dkms-tree.sh rtl8363nb|rtl8363nb-standins DEST}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
case "$name" in
# The module is built with the symbol versions of the stand-ins (kernel/Makefile):
# its tree holds their sources too.
rtl8363nb) dirs="core commands port rules l2vlan traffic model include platform kernel/glue kernel/standin" ;;
rtl8363nb-standins) dirs="model include platform kernel/glue kernel/standin" ;;
*)
	echo "dkms-tree: no DKMS package '$name'" >&2
	exit 2
	;;
esac
version=$(tr -d ' \n' <"$REPO/VERSION")
tree=$dest/$name-$version
rm -rf "$tree"
mkdir -p "$tree/kernel"
for d in $dirs; do
	mkdir -p "$tree/$d"
	(cd "$REPO/$d" && find . -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0 |
		xargs -0 cp --parents -t "$tree/$d")
done
cp "$REPO/kernel/Makefile" "$REPO/kernel/Kbuild" "$REPO/kernel/arm-unwind-sections.lds" "$REPO/kernel/tree-key.sh" "$tree/kernel/"
cp "$REPO/VERSION" "$tree/"
sed "s/#MODULE_VERSION#/$version/" "$REPO/kernel/dkms/$name.conf" >"$tree/dkms.conf"
echo "$tree"
