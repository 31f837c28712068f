// SPDX-License-Identifier: LicenseRef-Proprietary
/* Ingress rate limits of broadcast or multicast on the front ports, through
 * storm control: each port and class has its own shared meter. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

/* Failure texts of one front port, in the order of its calls. */
struct rate_texts {
	const char *meter;
	const char *meter_idx;
	const char *enable;
	const char *meter_idx_group1;
	const char *enable_group1;
};

const rate_texts g_pc_texts = {
    KERN_ERR "error:\t\t\t\t\trtk_rate_shareMeter_set() returned 0x%08x\n",
    KERN_ERR "error:\t\t\t\t\trtk_rate_stormControlMeterIdx_set() returned 0x%08x\n",
    KERN_ERR "error:\t\t\t\trtk_rate_stormControlPortEnable_set() returned 0x%08x\n",
    KERN_ERR "error: rtk_rate_stormControlMeterIdx_set()\t\t\t\t\treturned 0x%08x\n",
    KERN_ERR "error: rtk_rate_stormControlPortEnable_set()\t\t\t\treturned 0x%08x\n",
};

const rate_texts g_lan_texts = {
    KERN_ERR "error:rtk_rate_shareMeter_set()\t\t\t\treturned 0x%08x\n",
    KERN_ERR "error:rtk_rate_stormControlMeterIdx_set()\t\t\t\treturned 0x%08x\n",
    KERN_ERR "error:rtk_rate_stormControlPortEnable_set()\t\t\treturned 0x%08x\n",
    KERN_ERR "error:rtk_rate_stormControlMeterIdx_set()\t\t\t\t\treturned 0x%08x\n",
    KERN_ERR "error:rtk_rate_stormControlPortEnable_set()\t\t\t\treturned 0x%08x\n",
};

/* One front port: meter and first group, then for multicast storm group 1
 * on the same meter. Rate 0 writes no meter and only switches off. */
s32 limit_port(u32 port, u32 meter, u32 first_group, bool multicast, u32 rate, const rate_texts &t)
{
	const rtk_enable_t enable = rate != 0 ? 1 : 0;
	rtk_api_ret_t ret;
	if (rate != 0) {
		ret = rtk_rate_shareMeter_set(meter, METER_TYPE_BPS, rate, 1);
		if (ret != 0)
			return chip_failed(t.meter, ret);
		ret = rtk_rate_stormControlMeterIdx_set(port, first_group, meter);
		if (ret != 0)
			return chip_failed(t.meter_idx, ret);
	}
	ret = rtk_rate_stormControlPortEnable_set(port, first_group, enable);
	if (ret != 0)
		return chip_failed(t.enable, ret);
	if (!multicast)
		return 0;
	if (rate != 0) {
		ret = rtk_rate_stormControlMeterIdx_set(port, STORM_GROUP_UNKNOWN_MCAST, meter);
		if (ret != 0)
			return chip_failed(t.meter_idx_group1, ret);
	}
	ret = rtk_rate_stormControlPortEnable_set(port, STORM_GROUP_UNKNOWN_MCAST, enable);
	if (ret != 0)
		return chip_failed(t.enable_group1, ret);
	return 0;
}

} // namespace

extern "C" s32 rtl8363nb_RateLimit(u32 packet_mask, u32 port_mask, u32 rate)
{
	if (port_mask & SEL_CPU) {
		sw_printk(KERN_ERR "Error:\t\t\tSetting Ingress Rate Limit to CPU port not supported");
		return ST_EIO;
	}
	if (packet_mask != PKT_BROADCAST && packet_mask != PKT_MULTICAST) {
		sw_printk(KERN_ERR "Error:\t\t\t\tPacket Mask not supported");
		return ST_EIO;
	}
	const bool multicast = packet_mask == PKT_MULTICAST;
	const u32 first_group = multicast ? STORM_GROUP_MULTICAST : STORM_GROUP_BROADCAST;

	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const bool pc = p.sel == SEL_PC;
		const u32 meter = pc ? (multicast ? METER_PC_MULTICAST : METER_PC_BROADCAST)
		                     : (multicast ? METER_LAN_MULTICAST : METER_LAN_BROADCAST);
		const s32 st =
		    limit_port(p.chip.id, meter, first_group, multicast, rate, pc ? g_pc_texts : g_lan_texts);
		if (st != 0)
			return st;
	}
	return 0;
}
