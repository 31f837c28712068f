// SPDX-License-Identifier: LicenseRef-Proprietary
/* Discarding a packet class: a redirect to no port. */
#include "rule_write.h"
#include "include/chip_log.h"
#include "platform/kernel.h"

// One bit of PKT_BPDU_MASK is enough to choose the BPDU builder, which takes no VLAN id. The empty
// destination mask still produces a redirect action, and it can never overlap the source mask that
// both builders check.
extern "C" s32 rtl8363nb_DropPackets(u32 src_port_mask, u32 class_flags, u16 vlan_id)
{
	constexpr u32 NO_PORT = 0;
	constexpr u32 KEEP_CTAG = 1;

	if (class_flags & PKT_BPDU_MASK) {
		const s32 st = rtl8363nb_ForwardBPDUs(src_port_mask, NO_PORT, class_flags, KEEP_CTAG);
		if (st != 0)
			return chip_failed(KERN_ERR "error: rtl8363nb_ForwardBPDUs() returned 0x%08x\n", st);
	} else {
		const s32 st = rtl8363nb_ForwardAllPackets(src_port_mask, NO_PORT, class_flags, vlan_id, KEEP_CTAG);
		if (st != 0)
			return chip_failed(KERN_ERR "error: rtl8363nb_ForwardAllPackets() returned 0x%08x\n", st);
	}
	return 0;
}
