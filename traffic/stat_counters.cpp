// SPDX-License-Identifier: LicenseRef-Proprietary
/* The full counter record of one port, handed on as the chip gives it. */
#include "../include/rtl8363nb_ops.h"

extern "C" s32 rtl8363nb_GetStatCounters(u32 port_mask, u32 size, void *counters_out)
{
	if (size < STAT_PORT_CNTR_SIZE) {
		sw_printk(KERN_DEBUG
		          "%s(): Buffer not large enough to hold all counters (%d allocated, %d required)\n\n",
		          "rtl8363nb_GetStatCounters", (int)size, (int)STAT_PORT_CNTR_SIZE);
		return ST_EPERM_COUNTERS;
	}
	/* One port: CPU before LAN before PC; none of them reads chip port 0. */
	u32 port = CHIP_PORT_NONE;
	if (port_mask & SEL_CPU)
		port = CHIP_PORT_CPU;
	else if (port_mask & SEL_LAN)
		port = lan_chip_port();
	else if (port_mask & SEL_PC)
		port = pc_chip_port();

	rtk_stat_port_cntr_t record;
	__builtin_memset(&record, 0, sizeof(record));
	const rtk_api_ret_t ret = rtk_stat_port_getAll(port, &record);
	if (ret != 0)
		return ret;
	__builtin_memcpy(counters_out, &record, STAT_PORT_CNTR_SIZE);
	return 0;
}
