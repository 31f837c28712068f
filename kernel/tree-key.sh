#!/bin/sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# The key of a kernel tree that modules are built against: a hash of what
# their objects depend on that kbuild does not follow by time (a tree
# rebuilt in place at the same release keeps files older than the objects
# built before): its configuration, its symbol versions and its generated
# headers. The same content gives the same key wherever the tree lies.
#
#   kernel/tree-key.sh KDIR     prints the key: 16 hex digits
cd "$1" 2>/dev/null || { echo "no kernel tree $1" >&2; exit 1; }
find -L .config include/config/auto.conf Module.symvers include/generated arch/*/include/generated \
	-type f 2>/dev/null | LC_ALL=C sort | xargs -r sha256sum | sha256sum | cut -c1-16
