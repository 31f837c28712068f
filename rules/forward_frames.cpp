// SPDX-License-Identifier: LicenseRef-Proprietary
/* Redirecting or counting frame classes: tagged, untagged, broadcast,
 * multicast and unicast frames. */
#include "rule_write.h"
#include "include/port_map.h"
#include "platform/kernel.h"

namespace
{

/* Refuses BPDU classes; the whole-word 0xFFFF is accepted. */
bool has_bpdu_classes(u32 class_flags)
{
	return (class_flags & PKT_BPDU_MASK) != 0 && class_flags != PKT_ALL_CLASSES;
}

void add_vid(struct rule_spec *s, u16 vlan_id)
{
	if (vlan_id <= VLAN_VID_MAX)
		rule_spec_add(s, RF_CTAG_VID);
}

} // namespace

s32 rule_write_frame_classes(u32 class_flags, const struct rule_target *t)
{
	s32 st;

	/* The whole word selects the rules for all tagged or all untagged
	 * frames; in the address rules below single bits choose the tag
	 * condition, 0x0100 before 0x0200. */
	if (class_flags == PKT_CTAGGED) {
		struct rule_spec tagged = {1, {RF_ANY_CTAG}, rule_tag::tagged};
		add_vid(&tagged, t->vlan_id);
		if ((st = rule_write(&tagged, t)) != 0)
			return st;
	}
	if (class_flags == PKT_UNTAGGED) {
		const struct rule_spec untagged = {1, {RF_ANY_CTAG}, rule_tag::untagged};
		if ((st = rule_write(&untagged, t)) != 0)
			return st;
	}

	static const struct {
		u32 flag;
		u8 field;
	} address_rules[] = {
	    {PKT_BROADCAST, RF_BCAST_DA},
	    {PKT_MULTICAST, RF_MCAST_DA},
	    {PKT_UNICAST, RF_UCAST_DA},
	};
	for (const auto &a : address_rules) {
		if (!(class_flags & a.flag))
			continue;
		struct rule_spec s = {1, {a.field}, rule_tag::any};
		if (class_flags & PKT_CTAGGED) {
			add_vid(&s, t->vlan_id);
			s.tag = rule_tag::tagged;
		} else if (class_flags & PKT_UNTAGGED) {
			s.tag = rule_tag::untagged;
		}
		if ((st = rule_write(&s, t)) != 0)
			return st;
	}
	return 0;
}

extern "C" s32 rtl8363nb_ForwardAllPackets(u32 src_port_mask, u32 dst_port_mask, u32 class_flags, u16 vlan_id,
                                           u32 keep_ctag)
{
	if (src_port_mask & dst_port_mask) {
		sw_printk(KERN_ERR "Error: Portmask Overlap");
		return ST_EIO;
	}
	if (has_bpdu_classes(class_flags)) {
		sw_printk(KERN_ERR "Error:\t\t\tFunction does not handle BPDU packets");
		return ST_EIO;
	}
	const struct rule_target t = {sel_to_chip_mask(src_port_mask), sel_to_chip_mask(dst_port_mask), 1, keep_ctag,
	                              vlan_id};
	return rule_write_frame_classes(class_flags, &t);
}

extern "C" s32 rtl8363nb_ForwardAllPacketsNoRedirect(u32 src_port_mask, u32 class_flags, u16 vlan_id, u32 keep_ctag)
{
	if (has_bpdu_classes(class_flags)) {
		sw_printk(KERN_ERR "Error:Function\t\t\t\t does not handle BPDU packets");
		return ST_EIO;
	}
	const struct rule_target t = {sel_to_chip_mask(src_port_mask), 0, 0, keep_ctag, vlan_id};
	return rule_write_frame_classes(class_flags, &t);
}
