// SPDX-License-Identifier: LicenseRef-Proprietary
/* Reading the CPU port's forced MAC link. */
#include "cpu_link.h"
#include "platform/kernel.h"

s32 cpu_link_read(u32 *mode, rtk_port_mac_ability_t *link)
{
	const rtk_api_ret_t ret = rtk_port_macForceLinkExt_get(CHIP_PORT_CPU, mode, link);
	if (ret != 0)
		sw_printk(KERN_ERR "error: rtk_port_macForceLinkExt_get() returned 0x%08x\n", (u32)ret);
	return ret;
}
