# SPDX-License-Identifier: LicenseRef-Proprietary
# shellcheck shell=bash
# The hardening a test machine boots with, from what its kernel has: its
# configuration (the .config of the tree the modules are built against) and
# its release. Sourced by run.sh.
#
# hardening CONFIG RELEASE sets
#   HARDEN_APPEND    the boot line's words
#   HARDEN_PROC      the hung-task timeout init.sh writes to /proc/sys/kernel
#                    (kernels before 5.8 set no sysctl from the boot line), or
#                    empty
#   HARDENING        what the machine has, for the log
#   HARDEN_SKIPS     what the kernel lacks, one "WHAT|WHY" line each: a
#                    skipped check of the machine's
hardening() {
	local config=$1 release=$2
	HARDEN_APPEND= HARDEN_PROC= HARDENING= HARDEN_SKIPS=
	has() { grep -qx "CONFIG_$1=y" "$config"; }
	# at_least MAJOR.MINOR: the release is that or later.
	at_least() {
		local want=$1 r=${release%%[!0-9.]*}
		[ "$(printf '%s\n%s\n' "$want" "$r" | sort -V | head -1)" = "$want" ]
	}
	with() { HARDENING="${HARDENING:+$HARDENING, }$1"; }
	word() { HARDEN_APPEND="${HARDEN_APPEND:+$HARDEN_APPEND }$1"; }
	lacks() { HARDEN_SKIPS="${HARDEN_SKIPS:+$HARDEN_SKIPS
}$1|$2"; }

	# /dev/kmsg is rate-limited from 4.10 on unless told otherwise.
	at_least 4.10 && word printk.devkmsg=on
	if ! has DETECT_HUNG_TASK; then
		lacks "hung-task timeout 10 s" "the kernel is built without CONFIG_DETECT_HUNG_TASK"
	elif at_least 5.8; then
		word sysctl.kernel.hung_task_timeout_secs=10
		with "hung-task timeout 10 s (sysctl.kernel.hung_task_timeout_secs=10)"
	else
		HARDEN_PROC=10
		with "hung-task timeout 10 s (/proc/sys/kernel: no sysctl from the boot line before 5.8)"
	fi
	# Slab debugging by the allocator the kernel has: SLUB's is switched on
	# from the boot line, SLAB's is built in or absent.
	if has SLUB; then
		if has SLUB_DEBUG; then
			word slub_debug=FZPU
			with "slab debugging, SLUB (slub_debug=FZPU)"
		else
			lacks "slab debugging" "the kernel's SLUB is built without CONFIG_SLUB_DEBUG"
		fi
	elif has SLAB; then
		if has DEBUG_SLAB; then
			with "slab debugging, SLAB (built in: CONFIG_DEBUG_SLAB)"
		else
			lacks "slab debugging" "the kernel's allocator is SLAB, built without CONFIG_DEBUG_SLAB (SLAB has no switch on the boot line)"
		fi
	else
		lacks "slab debugging" "the kernel has neither SLUB nor SLAB"
	fi
	# Freed pages poisoned: page_poison= from 4.6 on; before, the poisoning
	# comes with page debugging.
	if has DEBUG_PAGEALLOC; then
		word debug_pagealloc=on
		with "page debugging (debug_pagealloc=on)"
	fi
	if has PAGE_POISONING && at_least 4.6; then
		word page_poison=1
		with "freed pages poisoned (page_poison=1)"
	elif ! has DEBUG_PAGEALLOC; then
		lacks "freed pages poisoned" "$(if at_least 4.6; then echo "the kernel is built without CONFIG_PAGE_POISONING"; else echo "before 4.6 page poisoning comes only with page debugging, and the kernel is built without CONFIG_DEBUG_PAGEALLOC"; fi)"
	fi
	if at_least 5.3; then
		word init_on_free=1
		with "freed memory zeroed (init_on_free=1)"
	else
		lacks "freed memory zeroed" "init_on_free= came with 5.3"
	fi
	unset -f has at_least with word lacks
}
