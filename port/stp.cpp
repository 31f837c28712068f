// SPDX-License-Identifier: LicenseRef-Proprietary
/* Spanning-tree state of the front ports in instance 0, passed through as
 * the chip's state code. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

// Writes one state code to the PC port, the LAN port or both, and refuses other masks before any
// chip call. The code itself is not checked here. Ports are written in turn, so a failure on the
// second leaves the first already changed.
extern "C" s32 rtl8363nb_setStpState(u32 port_mask, u32 stp_state)
{
	if (port_mask != SEL_PC && port_mask != SEL_LAN && port_mask != SEL_FRONT) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}
	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const u32 port = p.chip.id;
		const rtk_api_ret_t ret = rtk_stp_mstpState_set(STP_INSTANCE, port, stp_state);
		if (ret != 0)
			return chip_failed(KERN_ERR "error: rtk_stp_mstpState_set() returned 0x%08x\n", ret);
	}
	return 0;
}

// stp_state has room for one code, so the two-port mask that the setter takes is refused here.
extern "C" s32 rtl8363nb_getStpState(u32 port_mask, u32 *stp_state)
{
	if (port_mask != SEL_PC && port_mask != SEL_LAN) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}
	const rtk_api_ret_t ret = rtk_stp_mstpState_get(STP_INSTANCE, sel_single_chip_port(port_mask), stp_state);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_stp_mstpState_get()\t\t\t\t\t\treturned 0x%08x\n", ret);
	return 0;
}
