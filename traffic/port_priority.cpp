// SPDX-License-Identifier: LicenseRef-Proprietary
/* Port-based priority. The chip keeps it beside the port VLAN id, so each
 * write re-writes the PVID it read. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

extern "C" s32 rtl8363nb_SetPortPriority(u32 port_mask, u16 priority)
{
	const u32 sel[3] = {SEL_PC, SEL_LAN, SEL_CPU};
	for (u32 i = 0; i < 3; i++) {
		if (!(port_mask & sel[i]))
			continue;
		const u32 port = sel_single_chip_port(sel[i]);
		u32 pvid = 0;
		u32 old_priority = 0;
		rtk_api_ret_t ret = rtk_vlan_portPvid_get(port, &pvid, &old_priority);
		if (ret != 0)
			return chip_failed(KERN_ERR "error:rtk_vlan_portPvid_get()\t\t\t\treturned 0x%08x\n", ret);
		ret = rtk_vlan_portPvid_set(port, pvid, priority);
		if (ret != 0)
			return chip_failed(KERN_ERR "error:rtk_vlan_portPvid_set()\t\t\t\treturned 0x%08x\n", ret);
	}
	return 0;
}

/* Exactly one port: PC, LAN or CPU; any other mask is refused. */
extern "C" s32 rtl8363nb_GetPortPriority(u32 port_mask, u16 *priority)
{
	if (port_mask != SEL_PC && port_mask != SEL_LAN && port_mask != SEL_CPU) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}
	u32 pvid = 0;
	u32 pri = 0;
	const rtk_api_ret_t ret = rtk_vlan_portPvid_get(sel_single_chip_port(port_mask), &pvid, &pri);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_vlan_portPvid_get()\t\t\treturned 0x%08x\n", ret);
	*priority = (u16)pri;
	return 0;
}
