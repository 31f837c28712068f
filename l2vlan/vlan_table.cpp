// SPDX-License-Identifier: LicenseRef-Proprietary
/* VLANs through the chip API's VLAN records: create, delete (one or all)
 * and add ports. Several paths pass the chip's own code up unlogged. */
#include "../include/rtl8363nb_ops.h"
#include "../platform/chip_api.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

/* The member masks that adding ports accepts. */
bool member_mask_supported(u32 sel)
{
	switch (sel) {
	case SEL_PC:
	case SEL_LAN:
	case SEL_FRONT:
	case SEL_CPU:
	case SEL_ALL:
		return true;
	default:
		return false;
	}
}

} // namespace

/* Creating an existing VLAN overwrites it with the empty record. */
extern "C" s32 rtl8363nb_VlanCreate(u32 vid, u32 learning_mode)
{
	if (vid > VLAN_VID_MAX)
		return ST_EINVAL;
	rtk_vlan_cfg_t cfg{};
	cfg.ivl_en = learning_mode == RTL8363NB_LEARNING_SHARED ? 0 : 1;
	return rtk_vlan_set(vid, &cfg);
}

/* Clears the member and untagged sets and keeps the other attributes;
 * 0xFFFF empties the whole table. */
extern "C" s32 rtl8363nb_VlanDelete(u16 vid)
{
	if (vid > VLAN_VID_MAX && vid != RTL8363NB_VLAN_ID_ALL)
		return ST_EINVAL;
	if (vid == RTL8363NB_VLAN_ID_ALL) {
		const rtk_api_ret_t rc = rtk_vlan_reset();
		if (rc != 0)
			return chip_failed(KERN_ERR "Error: rtk_vlan_reset() returned 0x%08x\n", rc);
		return ST_OK;
	}

	rtk_vlan_cfg_t cfg{};
	rtk_api_ret_t rc = rtk_vlan_get(vid, &cfg);
	if (rc != 0)
		return rc;
	cfg.mbr = 0;
	cfg.untag = 0;
	rc = rtk_vlan_set(vid, &cfg);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_vlan_set() returned 0x%08x\n", rc);
	return ST_OK;
}

/* Adds members, and untagged members among them; never removes a port or
 * an untagged bit. */
extern "C" s32 rtl8363nb_VlanAddPort(u32 vid, u32 member_mask, u32 untag_mask)
{
	if (!member_mask_supported(member_mask)) {
		sw_printk(KERN_ERR "error:Port Member not supported");
		return ST_EIO;
	}
	if (vid > VLAN_VID_MAX)
		return ST_EINVAL;

	rtk_vlan_cfg_t cfg{};
	const rtk_api_ret_t rc = rtk_vlan_get(vid, &cfg);
	if (rc != 0)
		return rc;
	cfg.mbr |= sel_to_chip_mask(member_mask);
	cfg.untag |= sel_to_chip_mask(member_mask & untag_mask);
	return rtk_vlan_set(vid, &cfg);
}
