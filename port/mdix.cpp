// SPDX-License-Identifier: LicenseRef-Proprietary
/* Automatic MDI/MDIX crossover of the front ports. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

// Sets and reports crossover on the front ports. Setting maps 0 to forced MDIX and other values to
// automatic, then calls the idempotent setter for each named port; reporting asks the chip for the
// MDX status of one port, the LAN port when the mask names both.
extern "C" s32 rtl8363nb_SetAutoMDIXPort(u32 port_mask, u32 mdixMode)
{
	const u32 mode = mdixMode == 0 ? PHY_MDX_FORCE_MDIX : PHY_MDX_AUTO;
	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const u32 port = p.chip.id;
		const s32 ret = kelto_port_phyMdx_set(port, mode);
		if (ret != 0)
			return chip_failed(KERN_ERR "error: kelto_port_phyMdx_set()\t\t\t\t returned 0x%08x\n", ret);
	}
	return 0;
}

extern "C" s32 rtl8363nb_GetAutoMDIXPort(u32 port_mask, u32 *mdixMode)
{
	if (port_mask == SEL_ALL) {
		sw_printk(KERN_ERR "error: GetAutoMDIXPort for the\t\t\tall the ports not supported");
		return ST_EINVAL;
	}
	if (!(port_mask & SEL_FRONT)) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}
	const u32 port = (port_mask & SEL_LAN) ? lan_chip_port() : pc_chip_port();
	u32 status = 0;
	const rtk_api_ret_t ret = rtk_port_phyMdxStatus_get(port, &status);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_phyMdxStatus_get()\t\t\t returned 0x%08x\n", ret);
	/* The chip reports the crossover as it stands, in the codes of its
	 * modes: 0 automatic (PHY_MDX_AUTO), 1 to 3 held one way. The record
	 * answers in the setter's terms instead, 1 automatic crossover on and 0
	 * off, so that what SetAutoMDIXPort wrote reads back as written; a code
	 * the chip never reports is refused rather than read as "off". */
	if (status > 3)
		return ST_EINVAL;
	*mdixMode = status == PHY_MDX_AUTO ? 1 : 0;
	return 0;
}
