// SPDX-License-Identifier: LicenseRef-Proprietary
/* Port VLAN ids. Ports are treated in the order CPU, PC, LAN; each keeps
 * the priority it had. */
#include "../include/rtl8363nb_ops.h"
#include "../platform/chip_api.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

// Sets and reads port VLAN ids by walking one table that fixes the port order and holds each
// port's error texts. Setting goes through the named ports until one fails; reading stops at the
// first.
struct pvid_port {
	u32 sel;
	const char *get_error;
	const char *set_error;
};

const pvid_port g_pvid_order[] = {
    {SEL_CPU, KERN_ERR "error:rtk_vlan_portPvid_get() for cpu port returned 0x%08x\n",
     KERN_ERR "error:rtk_vlan_portPvid_set() for cpu port returned 0x%08x\n"},
    {SEL_PC, KERN_ERR "error:rtk_vlan_portPvid_get() for pc port returned 0x%08x\n",
     KERN_ERR "error:rtk_vlan_portPvid_set() for pc port returned 0x%08x\n"},
    {SEL_LAN, KERN_ERR "error:rtk_vlan_portPvid_get() for lan port returned 0x%08x\n",
     KERN_ERR "error:rtk_vlan_portPvid_set() for lan port returned 0x%08x\n"},
};

} // namespace

extern "C" s32 rtl8363nb_VlanSetPVID(u32 pvid, u32 port_mask)
{
	if (pvid > VLAN_VID_MAX)
		return ST_EINVAL;
	for (const pvid_port &p : g_pvid_order) {
		if (!(port_mask & p.sel))
			continue;
		const u32 port = sel_single_chip_port(p.sel);
		u32 current = 0;
		u32 priority = 0;
		// The set call takes a priority along with the id, so the current one is read first and
		// written back.
		rtk_api_ret_t rc = rtk_vlan_portPvid_get(port, &current, &priority);
		if (rc != 0)
			return chip_failed(p.get_error, rc);
		rc = rtk_vlan_portPvid_set(port, pvid, priority);
		// With SEL_ALL and a failure at PC, CPU already has the new id and LAN is not tried.
		if (rc != 0)
			return chip_failed(p.set_error, rc);
	}
	return ST_OK;
}

/* Reads the first port named, in the order CPU, PC, LAN. */
extern "C" s32 rtl8363nb_VlanGetPVID(u16 *pvid, u32 port_mask)
{
	for (const pvid_port &p : g_pvid_order) {
		if (!(port_mask & p.sel))
			continue;
		u32 value = 0;
		u32 priority = 0;
		const rtk_api_ret_t rc = rtk_vlan_portPvid_get(sel_single_chip_port(p.sel), &value, &priority);
		if (rc == 0)
			*pvid = (u16)value;
		// The chip's code goes up unlogged, and *pvid is written only on success.
		return rc;
	}
	// Reached only when port_mask names none of the three ports; the setter returns ST_OK for such
	// a mask.
	return ST_EINVAL;
}
