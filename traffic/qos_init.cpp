// SPDX-License-Identifier: LicenseRef-Proprietary
/* QoS initialisation and the default 802.1p remapping. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

/* Default port priorities written with PVID 0. */
constexpr u32 PC_PORT_PRIORITY = 0;
constexpr u32 LAN_PORT_PRIORITY = 4;
constexpr u32 CPU_PORT_PRIORITY = 6;

/* Internal priority to queue for eight queues; priority 1 sits below 0. */
const u32 g_qos_default_pri2qid[QOS_PRI_NUM] = {1, 0, 2, 3, 4, 5, 6, 7};

// Writes PVID 0 together with each priority, so a VLAN id set on these ports earlier is replaced.
// A failure returns at once and leaves the ports already written as they are.
s32 set_default_port_priorities(void)
{
	const u32 ports[3] = {pc_chip_port(), lan_chip_port(), CHIP_PORT_CPU};
	const u32 priorities[3] = {PC_PORT_PRIORITY, LAN_PORT_PRIORITY, CPU_PORT_PRIORITY};
	for (u32 i = 0; i < 3; i++) {
		const rtk_api_ret_t ret = rtk_vlan_portPvid_set(ports[i], 0, priorities[i]);
		if (ret != 0)
			return chip_failed(KERN_ERR "error:rtk_vlan_portPvid_set() returned 0x%08x\n", ret);
	}
	return 0;
}

/* 802.1p priority i to internal priority i. */
s32 remap_identity(void)
{
	// A failure at i = 3 leaves priorities 0 to 2 already remapped.
	for (u32 i = 0; i < QOS_PRI_NUM; i++) {
		const rtk_api_ret_t ret = rtk_qos_1pPriRemap_set(i, i);
		if (ret != 0)
			return chip_failed_at(
			    KERN_ERR "error:rtk_qos_1pPriRemap_set() for Queue number %d returned 0x%08x\n", i, ret);
	}
	return 0;
}

// fmt must take exactly two ints, dot1q_pri first and port_pri second.
s32 report_priority_selection(u32 index, const char *fmt)
{
	rtk_priority_select_t sel = {};
	const rtk_api_ret_t ret = rtk_qos_priSel_get(index, &sel);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_qos_priSel_get() returned 0x%08x\n", ret);
	sw_printk(fmt, (int)sel.dot1q_pri, (int)sel.port_pri);
	return 0;
}

} // namespace

// Runs the library's QoS init first, then the port priorities, the remapping and the queue table.
// The first failing step ends the sequence, and nothing done before it is rolled back.
extern "C" s32 rtl8363nb_QoSInit(u16 queue_num)
{
	rtk_api_ret_t ret = rtk_qos_init(queue_num);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_qos_init() returned 0x%08x\n", ret);
	s32 st = set_default_port_priorities();
	if (st != 0)
		return st;
	st = remap_identity();
	if (st != 0)
		return st;

	sw_printk(KERN_INFO
	          "\n Always Dot1q weight should\t\tbe more than Port weight to use priority field in\t\t802.1Q "
	          "tag for tagged packets");
	// Read only for the log, yet a failed read ends the init before the queue table is written.
	st = report_priority_selection(0, KERN_INFO
	                               "\n Priority selection Table\t\t\t0:priDec.dot1q_pri=%d\tpriDec.port_pri=%d");
	if (st != 0)
		return st;
	st = report_priority_selection(1, KERN_INFO
	                               "\n Priority selection Table\t\t\t1:priDec.dot1q_pri=%d\tpriDec.port_pri=%d");
	if (st != 0)
		return st;

	/* The mapping is written for eight queues whatever queue_num says. */
	for (u32 i = 0; i < QOS_PRI_NUM; i++)
		pri2qid[i] = g_qos_default_pri2qid[i];
	// pri2qid is shared with the queue mapping calls, so their earlier changes are gone by now,
	// even if the chip refuses the table.
	ret = rtk_qos_priMap_set(QOS_QUEUE_MAX, pri2qid);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_qos_priMap_set()\t\t\treturned 0x%08x\n", ret);
	return 0;
}

// Port priorities and pri2qid stay as they are.
extern "C" s32 rtl8363nb_SetRemapToDefaults(void)
{
	return remap_identity();
}
