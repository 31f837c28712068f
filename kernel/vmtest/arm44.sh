# SPDX-License-Identifier: LicenseRef-Proprietary
# shellcheck shell=bash
# The test kernels: a folder of plain.tar.xz and debug.tar.xz (zImage,
# config, System.map and build/, a tree to build modules against), by default
# ../shared/kernels/linux-4.4-arm926 beside the repository (beside the main
# checkout, for a git worktree). Sourced by run.sh and the tree swap test,
# which set REPO and define say and die.
arm44_kernels() {
	local rel=../shared/kernels/linux-4.4-arm926 dir main
	ARM44_DIR=
	if [ -n "${ARM44_KERNELS:-}" ]; then
		dir=$ARM44_KERNELS
	else
		dir=$REPO/$rel
		if [ ! -d "$dir" ]; then
			main=$(git -C "$REPO" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
			main=${main%/.git}
			[ -n "$main" ] && [ -d "$main/$rel" ] && dir=$main/$rel
		fi
	fi
	if [ ! -d "$dir" ]; then
		[ -n "${ARM44_KERNELS:-}" ] && die "the Linux 4.4 test kernels are missing: no folder $dir (ARM44_KERNELS)"
		die "the Linux 4.4 test kernels are missing: no folder $rel/ beside the repository ($dir); give another as ARM44_KERNELS=DIR"
	fi
	ARM44_DIR=$(cd "$dir" && pwd)
}

# arm44_unpack plain|debug: the tarball unpacked into build-kernel/arm44/KIND
# (ARM44_ROOT), again when it changes.
arm44_unpack() {
	local kind=$1 tarball stamp
	arm44_kernels
	tarball=$ARM44_DIR/$kind.tar.xz
	[ -f "$tarball" ] || die "no $kind.tar.xz in $ARM44_DIR"
	ARM44_ROOT=$REPO/build-kernel/arm44/$kind
	stamp=$(stat -Lc '%s %Y' "$tarball")
	if [ "$(cat "$ARM44_ROOT/.unpacked" 2>/dev/null)" != "$stamp" ]; then
		say "unpacking $tarball"
		rm -rf "$ARM44_ROOT"
		mkdir -p "$ARM44_ROOT"
		tar -C "$ARM44_ROOT" -xJf "$tarball" || die "cannot unpack $tarball"
		echo "$stamp" >"$ARM44_ROOT/.unpacked"
	fi
	[ -f "$ARM44_ROOT/zImage" ] && [ -f "$ARM44_ROOT/build/Makefile" ] || die "$tarball lacks zImage or build/"
}
