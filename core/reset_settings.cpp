// SPDX-License-Identifier: LicenseRef-Proprietary
/* The reset to defaults: empties the rule table, the VLAN set-up and the
 * address table, and returns multicast handling, storm control, shared
 * meters, port VLAN ids, tag modes, VLAN filters, QoS, mirroring and the DoS
 * checks to fixed values. A flat list of steps; the first failure ends it
 * with -5 and what was done stays. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

constexpr u32 DEFAULT_QUEUE_NUM = RTL8363NB_CAP_PRIORITY_QUEUES;

s32 check(rtk_api_ret_t ret)
{
	return ret == 0 ? 0 : ST_EIO;
}

s32 empty_rule_table(void)
{
	if (rtk_filter_igrAcl_init() != 0)
		return ST_EIO;
	nextFreeRuleNum = 0;
	return 0;
}

/* Unknown IPv4 and IPv6 multicast forwarded on both front ports. */
s32 forward_unknown_multicast(void)
{
	for (const named_port p : named_ports(SEL_FRONT)) {
		if (rtk_trap_unknownMcastPktAction_set(p.chip.id, MCAST_TYPE_IPV4, MCAST_ACTION_FORWARD) != 0 ||
		    rtk_trap_unknownMcastPktAction_set(p.chip.id, MCAST_TYPE_IPV6, MCAST_ACTION_FORWARD) != 0)
			return ST_EIO;
	}
	const rtk_api_ret_t ret = rtk_igmp_static_router_port_set(0);
	if (ret != 0)
		return chip_failed(KERN_ERR "Error: rtk_igmp_static_router_port_set()\t\t\treturned 0x%08x\n", ret);
	return 0;
}

/* The CPU port's egress meter and the four storm-control meters. */
s32 reset_meters(void)
{
	for (u32 meter : MODULE_METERS)
		if (rtk_rate_shareMeter_set(meter, METER_TYPE_BPS, METER_RATE_MAX, 1) != 0)
			return ST_EIO;
	return 0;
}

s32 storm_control_off(void)
{
	const u32 groups[3] = {STORM_GROUP_BROADCAST, STORM_GROUP_MULTICAST, STORM_GROUP_UNKNOWN_MCAST};
	for (const named_port p : named_ports(SEL_FRONT)) {
		for (u32 g = 0; g < 3; g++) {
			const rtk_api_ret_t ret = rtk_rate_stormControlPortEnable_set(p.chip.id, groups[g], 0);
			if (ret != 0)
				return chip_failed(
				    KERN_ERR "error:rtk_rate_stormControlPortEnable_set()\t\t\treturned 0x%08x\n", ret);
		}
	}
	return 0;
}

/* Port-based VLAN mode: PVID 0 and frames kept as they came on every
 * logical port, ingress filtering off, egress filtering off. */
s32 reset_vlans(void)
{
	if (rtk_vlan_init() != 0 || rtk_vlan_reset() != 0)
		return ST_EIO;
	for (u32 p = 0; p <= CHIP_PORT_MAX; p++) {
		if (rtk_switch_logicalPortCheck(p) != 0)
			continue;
		if (rtk_vlan_portPvid_set(p, 0, 0) != 0 || rtk_vlan_tagMode_set(p, VLAN_TAG_MODE_KEEP_FORMAT) != 0)
			return ST_EIO;
	}
	for (u32 p = 0; p <= CHIP_PORT_MAX; p++) {
		if (rtk_switch_logicalPortCheck(p) != 0)
			continue;
		if (rtk_vlan_portIgrFilterEnable_set(p, 0) != 0)
			return ST_EIO;
	}
	return check(rtk_vlan_egrFilterEnable_set(0));
}

/* Eight queues, PVID 0 and priority 0 on the CPU, LAN and PC ports,
 * 802.1p identity remap, and the one-queue mapping all to queue 0. */
s32 reset_qos(void)
{
	if (rtk_qos_init(DEFAULT_QUEUE_NUM) != 0)
		return ST_EIO;
	const u32 ports[3] = {CHIP_PORT_CPU, lan_chip_port(), pc_chip_port()};
	for (u32 i = 0; i < 3; i++)
		if (rtk_vlan_portPvid_set(ports[i], 0, 0) != 0)
			return ST_EIO;
	for (u32 i = 0; i < QOS_PRI_NUM; i++) {
		const rtk_api_ret_t ret = rtk_qos_1pPriRemap_set(i, i);
		if (ret != 0)
			return chip_failed_at(
			    KERN_ERR "error:rtk_qos_1pPriRemap_set() for Queue number %d returned 0x%08x\n", i, ret);
	}
	for (u32 i = 0; i < QOS_PRI_NUM; i++)
		pri2qid[i] = 0;
	return check(rtk_qos_priMap_set(1, pri2qid));
}

s32 dos_checks_off(void)
{
	for (u32 t = 0; t < DOS_CHECK_NUM; t++)
		if (rtl8367c_setAsicPortDos(t, 0) != 0)
			return ST_EIO;
	return 0;
}

} // namespace

extern "C" s32 rtl8363nb_ResetSettings(void)
{
	s32 st = empty_rule_table();
	if (st == 0)
		st = check(rtk_l2_aging_set(AGING_TIME_DEFAULT));
	if (st == 0)
		st = forward_unknown_multicast();
	if (st == 0)
		st = reset_meters();
	if (st == 0)
		st = storm_control_off();
	if (st == 0)
		st = reset_vlans();
	if (st == 0)
		st = check(rtk_l2_table_clear());
	if (st == 0)
		st = reset_qos();
	if (st == 0)
		st = check(rtk_mirror_portBased_set(0, 0, 0)); /* mirroring off */
	if (st == 0)
		st = dos_checks_off();
	return st;
}
