// SPDX-License-Identifier: LicenseRef-Proprietary
/* The VLAN mode of the three ports: 0 port-based (no filtering, frames
 * leave in the format they arrived in), 1 802.1Q (filtering on, the VLAN's
 * untagged set decides). */
#include "../include/rtl8363nb_ops.h"
#include "../platform/chip_api.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

extern "C" s32 rtl8363nb_VlanSetMode(u32 vlan_kind, u32 vlan_mode)
{
	if (vlan_kind != RTL8363NB_VLAN_KIND_8021Q)
		return ST_EOPNOTSUPP;
	if (vlan_mode != RTL8363NB_VLAN_MODE_PORT_BASED && vlan_mode != RTL8363NB_VLAN_MODE_DOT1Q)
		return ST_EINVAL;

	const rtk_enable_t filter = vlan_mode == RTL8363NB_VLAN_MODE_DOT1Q ? 1 : 0;
	const u32 tag_mode =
	    vlan_mode == RTL8363NB_VLAN_MODE_DOT1Q ? VLAN_TAG_MODE_ORIGINAL : VLAN_TAG_MODE_KEEP_FORMAT;
	rtk_api_ret_t rc = rtk_vlan_egrFilterEnable_set(filter);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_vlan_egrFilterEnable_set() returned 0x%08x\n", rc);
	for (const named_port p : named_ports(SEL_ALL)) {
		rc = rtk_vlan_portIgrFilterEnable_set(p.chip.id, filter);
		if (rc != 0)
			return chip_failed(KERN_ERR "Error: rtk_vlan_portIgrFilterEnable_set() returned 0x%08x\n", rc);
	}
	for (const named_port p : named_ports(SEL_ALL)) {
		rc = rtk_vlan_tagMode_set(p.chip.id, tag_mode);
		if (rc != 0)
			return chip_failed(KERN_ERR "Error: rtk_vlan_tagMode_set() returned 0x%08x\n", rc);
	}
	return ST_OK;
}

/* The mode is read from the egress filter alone. */
extern "C" s32 rtl8363nb_VlanGetMode(u32 vlan_kind, u32 *vlan_mode)
{
	if (vlan_kind != RTL8363NB_VLAN_KIND_8021Q)
		return ST_EOPNOTSUPP;
	rtk_enable_t filter = 0;
	const rtk_api_ret_t rc = rtk_vlan_egrFilterEnable_get(&filter);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_vlan_egrFilterEnable_get() returned 0x%08x\n", rc);
	*vlan_mode = filter == 1 ? RTL8363NB_VLAN_MODE_DOT1Q : RTL8363NB_VLAN_MODE_PORT_BASED;
	return ST_OK;
}
