// SPDX-License-Identifier: LicenseRef-Proprietary
/* Redirecting BPDU classes: STP, EAPOL and LLDP frames. */
#include "rule_write.h"
#include "include/port_map.h"
#include "platform/kernel.h"

// Turns the requested classes into rules in the fixed order STP, EAPOL, LLDP. The first failing
// write ends the call with its code unchanged, and rules written before it stay in the table.
extern "C" s32 rtl8363nb_ForwardBPDUs(u32 src_port_mask, u32 dst_port_mask, u32 class_flags, u32 keep_ctag)
{
	if (src_port_mask & dst_port_mask) {
		sw_printk(KERN_ERR "error: Portmask Overlap");
		return ST_EIO;
	}
	// The VLAN id is 0 because no rule built here carries RF_CTAG_VID.
	const struct rule_target t = {sel_to_chip_mask(src_port_mask), sel_to_chip_mask(dst_port_mask), 1, keep_ctag,
	                              0};
	s32 st;

	if (class_flags & PKT_STP) {
		const struct rule_spec stp = {1, {RF_STP_DA}, rule_tag::any};
		if ((st = rule_write(&stp, &t)) != 0)
			return st;
	}
	if (class_flags & (PKT_EAPOL | PKT_EAPOL_UNICAST | PKT_EAPOL_GROUP)) {
		// One rule covers both EAPOL forms. PKT_EAPOL adds both destinations, giving three fields,
		// which is exactly RULE_FIELD_RECORDS.
		struct rule_spec eapol = {1, {RF_EAPOL_TYPE}, rule_tag::any};
		if (class_flags & (PKT_EAPOL | PKT_EAPOL_UNICAST))
			rule_spec_add(&eapol, RF_UCAST_DA);
		if (class_flags & (PKT_EAPOL | PKT_EAPOL_GROUP))
			rule_spec_add(&eapol, RF_PAE_DA);
		if ((st = rule_write(&eapol, &t)) != 0)
			return st;
	}
	if (class_flags & PKT_LLDP) {
		const struct rule_spec lldp = {2, {RF_LLDP_TYPE, RF_LLDP_DA}, rule_tag::any};
		if ((st = rule_write(&lldp, &t)) != 0)
			return st;
	}
	return 0;
}
