// SPDX-License-Identifier: LicenseRef-Proprietary
/* Link status: take the PC, LAN and CPU ports up and down, and report
 * whether their link is up. */
#include "cpu_link.h"
#include "include/port_map.h"
#include "include/chip_log.h"
#include "platform/kernel.h"

namespace
{

/* One front port; `lan` picks the LAN port's twin of a failure line. */
s32 front_port_status(u32 port, u32 linkstatus, bool lan)
{
	s32 ret;
	// The caller has already limited linkstatus to four values, which is why default can stand for
	// the last of them.
	switch (linkstatus) {
	case RTL8363NB_LINK_UP:
		ret = kelto_port_adminEnable_set(port, 1);
		if (ret != 0)
			return chip_failed(
			    lan ? KERN_ERR "error: kelto_port_adminEnable_set()\t\t\t\t returned 0x%08x\n"
			        : KERN_ERR "error: kelto_port_adminEnable_set()\t\t\t\t  returned 0x%08x\n",
			    ret);
		return 0;
	case RTL8363NB_LINK_DOWN:
		ret = kelto_port_adminEnable_set(port, 0);
		if (ret != 0)
			return chip_failed(KERN_ERR "error: kelto_port_adminEnable_set()\t\t\t\t\t returned 0x%08x\n",
			                   ret);
		return 0;
	// Only the spanning-tree state is written here; the administrative state is left alone, so
	// forwarding does not re-enable a port that was taken down.
	case RTL8363NB_LINK_STP_FORWARDING:
		ret = rtk_stp_mstpState_set(STP_INSTANCE, port, RTL8363NB_STP_FORWARDING);
		if (ret != 0)
			return chip_failed(KERN_ERR "error: rtk_stp_mstpState_set()\t\t\t\t\t returned 0x%08x\n", ret);
		return 0;
	default: /* RTL8363NB_LINK_STP_DISABLED */
		ret = rtk_stp_mstpState_set(STP_INSTANCE, port, RTL8363NB_STP_DISABLED);
		if (ret != 0)
			return chip_failed(lan ? KERN_ERR "error: rtk_stp_mstpState_set()\t\t\t\t\treturned 0x%08x\n"
			                       : KERN_ERR "error: rtk_stp_mstpState_set()\t\t\t\t\t returned 0x%08x\n",
			                   ret);
		return 0;
	}
}

} // namespace

// Applies one status to the named ports, front ports first and the CPU port last, and stops at the
// first failure, leaving the later ports untouched.
extern "C" s32 rtl8363nb_SetLinkStatus(u32 port_mask, u32 linkstatus)
{
	u32 cpu_mode = 0;
	rtk_port_mac_ability_t cpu_link;
	__builtin_memset(&cpu_link, 0, sizeof(cpu_link));
	// The force call takes a whole record, so the present one is read first and handed back with
	// only the interface mode chosen anew. This precedes the range check: a failed read gives
	// ST_EIO even for an unknown status.
	if ((port_mask & SEL_CPU) && cpu_link_read(&cpu_mode, &cpu_link) != 0)
		return ST_EIO;

	if (linkstatus < RTL8363NB_LINK_UP || linkstatus > RTL8363NB_LINK_STP_DISABLED) {
		sw_printk(KERN_ERR "error: unknown link status variable");
		return ST_EINVAL;
	}

	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const s32 st = front_port_status(p.chip.id, linkstatus, p.sel == SEL_LAN);
		if (st != 0)
			return st;
	}

	if (port_mask & SEL_CPU) {
		// The CPU port has no spanning-tree step here: up and forwarding both turn its link on,
		// the other two select EXT_MODE_DISABLE. Example: with rgmii_mode 0, up selects
		// EXT_MODE_HSGMII.
		const bool on = linkstatus == RTL8363NB_LINK_UP || linkstatus == RTL8363NB_LINK_STP_FORWARDING;
		const rtk_api_ret_t ret =
		    rtk_port_macForceLinkExt_set(CHIP_PORT_CPU, on ? cpu_link_on_mode() : EXT_MODE_DISABLE, &cpu_link);
		if (ret != 0)
			return chip_failed(linkstatus == RTL8363NB_LINK_UP ? KERN_ERR
			                       "error: rtk_port_macForceLinkExt_set()\t\t\t\t returned 0x%08x\n"
			                                                   : KERN_ERR
			                       "error: rtk_port_macForceLinkExt_set()\t\t\t\t\t returned 0x%08x\n",
			                   ret);
	}
	return 0;
}

// If the mask includes the CPU port, that port alone is reported and the front ports are not read.
extern "C" s32 rtl8363nb_GetLinkStatus(u32 port_mask, u32 *linkstatus)
{
	if (!(port_mask & SEL_ALL)) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}

	if (port_mask & SEL_CPU) {
		u32 mode = 0;
		rtk_port_mac_ability_t link;
		__builtin_memset(&link, 0, sizeof(link));
		if (cpu_link_read(&mode, &link) != 0)
			return ST_EIO;
		// The on mode follows rgmii_mode. A mode that is neither this one nor EXT_MODE_DISABLE
		// leaves linkstatus unchanged, and the call still returns 0.
		if (mode == cpu_link_on_mode())
			*linkstatus = RTL8363NB_LINK_UP;
		else if (mode == EXT_MODE_DISABLE)
			*linkstatus = RTL8363NB_LINK_DOWN;
		return 0;
	}

	u32 link = 0, speed = 0, duplex = 0;
	// The passes share link, so a later reading replaces the earlier one; a failure on either port
	// returns before linkstatus is written.
	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const u32 port = p.chip.id;
		const rtk_api_ret_t ret = rtk_port_phyStatus_get(port, &link, &speed, &duplex);
		if (ret != 0)
			return chip_failed(KERN_ERR "error: rtk_port_phyStatus_get()\t\t\t\t\treturned 0x%08x\n", ret);
	}
	/* With both front ports named, the LAN port's reading decides. */
	if (link == PORT_LINKUP)
		*linkstatus = RTL8363NB_LINK_UP;
	else if (link == PORT_LINKDOWN)
		*linkstatus = RTL8363NB_LINK_DOWN;
	return 0;
}
