// SPDX-License-Identifier: LicenseRef-Proprietary
/* The command index: the command codes, their record sizes, their
 * operations and how each is logged. Row n serves command number n.
 *
 * A row: CMD_ROW(code, direction, record, operation, log form, statuses,
 * text, fields...). The direction says which way the record is copied: IN
 * before the operation, OUT back after it succeeded (zeroed before it runs),
 * IO both, NONE no record. The record is the ABI struct
 * rtl8363nb_<record>_rec; the fields are its members handed to the
 * operation, in the operation's parameter order (see serve_fields.h). The
 * statuses, MAY(EIO, EINVAL, ...), are those the row can return besides 0
 * and, for a row that copies a record, -14 (enum cmd_may). */
#include "../include/rtl8363nb.h"
#include "../include/rtl8363nb_ops.h"
#include "../include/uapi/rtl8363nb_ioctl.h"
#include "index.h"
#include "serve_fields.h"
#include "../platform/kernel.h"

#define CMD_IN_NONE(S)  0
#define CMD_IN_IN(S)    sizeof(struct S)
#define CMD_IN_OUT(S)   0
#define CMD_IN_IO(S)    sizeof(struct S)
#define CMD_OUT_NONE(S) 0
#define CMD_OUT_IN(S)   0
#define CMD_OUT_OUT(S)  sizeof(struct S)
#define CMD_OUT_IO(S)   sizeof(struct S)

/* The fields as template arguments, each with its leading comma. */
#define CMD_F0(S)
#define CMD_F1(S, a)                                , REC_FIELD(S, a)
#define CMD_F2(S, a, b)                             CMD_F1(S, a) CMD_F1(S, b)
#define CMD_F3(S, a, b, c)                          CMD_F2(S, a, b) CMD_F1(S, c)
#define CMD_F4(S, a, b, c, d)                       CMD_F3(S, a, b, c) CMD_F1(S, d)
#define CMD_F5(S, a, b, c, d, e)                    CMD_F4(S, a, b, c, d) CMD_F1(S, e)
#define CMD_PICK(_0, _1, _2, _3, _4, _5, name, ...) name
#define CMD_FIELDS(S, ...)                          CMD_PICK(_0, ##__VA_ARGS__, CMD_F5, CMD_F4, CMD_F3, CMD_F2, CMD_F1, CMD_F0)(S, ##__VA_ARGS__)

/* The statuses of a row: MAY() for none, else up to five of EIO, EINVAL,
 * EPERM, NOSUP, CHIP. */
#define CMD_M1(a)             CMD_MAY_##a
#define CMD_M2(a, b)          CMD_M1(a) | CMD_M1(b)
#define CMD_M3(a, b, c)       CMD_M2(a, b) | CMD_M1(c)
#define CMD_M4(a, b, c, d)    CMD_M3(a, b, c) | CMD_M1(d)
#define CMD_M5(a, b, c, d, e) CMD_M4(a, b, c, d) | CMD_M1(e)
#define CMD_M0()              0
#define MAY(...)              (CMD_PICK(_0, ##__VA_ARGS__, CMD_M5, CMD_M4, CMD_M3, CMD_M2, CMD_M1, CMD_M0)(__VA_ARGS__))

#define CMD_SERVE(OP, S, ...) cmd_serve::serve<OP CMD_FIELDS(S, ##__VA_ARGS__)>

#define CMD_ROW(CODE, DIR, REC, OP, LOG, STATUSES, TEXT, ...)                                                          \
	{                                                                                                              \
		.code = CODE, .in = CMD_IN_##DIR(rtl8363nb_##REC##_rec), .out = CMD_OUT_##DIR(rtl8363nb_##REC##_rec),  \
		.log = CMD_LOG_##LOG, .may = (u8)(STATUSES), .op = #OP, .text = TEXT,                                  \
		.serve = CMD_SERVE(OP, rtl8363nb_##REC##_rec, ##__VA_ARGS__),                                          \
	}

namespace
{

// clang-format off
constexpr struct cmd_row g_index[] = {
	CMD_ROW(RTL8363NB_IOC_EARLY_INIT, IN, early_init, rtl8363nb_EarlyInit, TRACED_CALLING, MAY(EIO),
	        "rtl8363nb_EarlyInit ( info.mdixStatus )", mdixStatus),
	CMD_ROW(RTL8363NB_IOC_GET_LINK_STATUS, IO, link_status, rtl8363nb_GetLinkStatus, TRACED, MAY(EIO, EINVAL),
	        "rtl8363nb_GetLinkStatus (info.port, &info.linkstatus )", port, linkstatus),
	CMD_ROW(RTL8363NB_IOC_SET_LINK_STATUS, IN, link_status, rtl8363nb_SetLinkStatus, TRACED_CALLING, MAY(EIO, EINVAL),
	        "rtl8363nb_SetLinkStatus (info.port, info.linkstatus )", port, linkstatus),
	CMD_ROW(RTL8363NB_IOC_SET_AUTO_MDIX, IN, mdix, rtl8363nb_SetAutoMDIXPort, TRACED_CALLING, MAY(EIO),
	        "rtl8363nb_SetAutoMDIXPort (info.port, info.mdixMode )", port, mdixMode),
	CMD_ROW(RTL8363NB_IOC_GET_AUTO_MDIX, IO, mdix, rtl8363nb_GetAutoMDIXPort, TRACED, MAY(EIO, EINVAL),
	        "rtl8363nb_GetAutoMDIXPort (info.port, &info.mdixMode )", port, mdixMode),
	CMD_ROW(RTL8363NB_IOC_SET_LINK_MODE, IN, link_mode_set, rtl8363nb_SetLinkMode, TRACED_CALLING, MAY(EIO, EINVAL),
	        "rtl8363nb_SetLinkMode (info.port, info.linkmode )", port, linkmode),
	CMD_ROW(RTL8363NB_IOC_GET_LINK_MODE, IO, link_mode, rtl8363nb_GetLinkMode, TRACED, MAY(EIO, EINVAL),
	        "rtl8363nb_GetLinkMode (info.port, &info.linkmode, &info.actualmode )", port, linkmode, actualmode),
	CMD_ROW(RTL8363NB_IOC_ADD_MAC, IN, mac, rtl8363nb_AddMacAddr, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: AddMacAddr Failed\n", mac_addr, port_mask, vlan_id, entry_type, learning_mode),
	CMD_ROW(RTL8363NB_IOC_DEL_MAC, IN, mac, rtl8363nb_DelMacAddr, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: DelMacAddr Failed\n", mac_addr, vlan_id, port_mask, entry_type),
	CMD_ROW(RTL8363NB_IOC_SET_AGE_TIMER, IN, age_time, rtl8363nb_SetAgeTimer, PLAIN, MAY(EIO),
	        KERN_ERR "error: Set Aging Timer Failed\n", age_time),
	CMD_ROW(RTL8363NB_IOC_GET_AGE_TIMER, OUT, age_time, rtl8363nb_GetAgeTimer, PLAIN, MAY(EIO),
	        KERN_ERR "error: Get Aging Timer Failed\n", age_time),
	CMD_ROW(RTL8363NB_IOC_QOS_INIT, IN, qos_init, rtl8363nb_QoSInit, PLAIN, MAY(EIO),
	        KERN_ERR "error: QOS Init Failed\n", queue_num),
	CMD_ROW(RTL8363NB_IOC_SET_PORT_PRIORITY, IN, port_priority, rtl8363nb_SetPortPriority, PLAIN, MAY(EIO),
	        KERN_ERR "error: Set Port Priority Failed\n", port_mask, priority),
	CMD_ROW(RTL8363NB_IOC_GET_PORT_PRIORITY, IO, port_priority, rtl8363nb_GetPortPriority, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Get Port Priority Failed\n", port_mask, priority),
	CMD_ROW(RTL8363NB_IOC_GET_PRIORITY_REMAP, IO, priority_remap, rtl8363nb_GetPriorityRemapping, PLAIN, MAY(EIO),
	        KERN_ERR "error: Get Priority Remapping Failed\n", dot1p_priority, internal_priority),
	CMD_ROW(RTL8363NB_IOC_SET_PRIORITY_REMAP, IN, priority_remap, rtl8363nb_SetPriorityRemapping, PLAIN, MAY(EIO),
	        KERN_ERR "error: Set Priority Remapping Failed\n", dot1p_priority, internal_priority),
	CMD_ROW(RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS, NONE, none, rtl8363nb_SetRemapToDefaults, PLAIN, MAY(EIO),
	        KERN_ERR "error: Set Remap to Defaults Failed\n"),
	CMD_ROW(RTL8363NB_IOC_SET_PRI_TO_QUEUE, IN, pri_to_queue, rtl8363nb_SetMappingPriorityToQueue, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Set Mapping proority to Queue Failed\n", priority, queue_id),
	CMD_ROW(RTL8363NB_IOC_GET_PRI_TO_QUEUE, IO, pri_to_queue, rtl8363nb_GetMappingPriorityToQueue, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Get Mapping Priority to Queue Failed\n", priority, queue_id),
	CMD_ROW(RTL8363NB_IOC_SET_FLOW_CONTROL, IN, flow_control, rtl8363nb_SetFlowControlMode, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Set FlowControl Failed\n", port, flow_control),
	CMD_ROW(RTL8363NB_IOC_GET_FLOW_CONTROL, IO, flow_control, rtl8363nb_GetFlowControlMode, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Get FlowControl Failed\n", port, flow_control),
	CMD_ROW(RTL8363NB_IOC_RATE_LIMIT, IN, rate_limit, rtl8363nb_RateLimit, PLAIN, MAY(EIO),
	        KERN_ERR "error: RateLimit Failed\n", packet_mask, port_mask, rate),
	CMD_ROW(RTL8363NB_IOC_SET_PORT_MIRROR, IN, mirror, rtl8363nb_SetPortMirror, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: SetPortMirror Failed\n", mirrored_port, monitor_port, mirror_enable),
	CMD_ROW(RTL8363NB_IOC_GET_PORT_MIRROR, OUT, mirror, rtl8363nb_GetPortMirror, PLAIN, MAY(EIO),
	        KERN_ERR "error: GetPortMirror Failed\n", mirrored_port, monitor_port, mirror_enable),
	CMD_ROW(RTL8363NB_IOC_RULES_INIT, NONE, none, rtl8363nb_RulesInit, PLAIN, MAY(EIO),
	        KERN_ERR "error: Rules Init Failed\n"),
	CMD_ROW(RTL8363NB_IOC_ADD_DEFAULT_RULES, NONE, none, rtl8363nb_AddDefaultRules, PLAIN, MAY(EIO),
	        KERN_ERR "error: AddDefault Rules Failed\n"),
	CMD_ROW(RTL8363NB_IOC_ADD_DOT1X_RULES, IN, dot1x_rules, rtl8363nb_AddDot1xRules, PLAIN, MAY(EIO),
	        KERN_ERR "error: AddDot1xRules Failed\n", dot1x, dot1xstat),
	CMD_ROW(RTL8363NB_IOC_SHOW_ALL_RULES, NONE, none, rtl8363nb_ShowAllRules, PLAIN, MAY(EIO),
	        KERN_ERR "error: Show All Rules Failed\n"),
	CMD_ROW(RTL8363NB_IOC_DEL_ALL_RULES, NONE, none, rtl8363nb_DelAllRules, PLAIN, MAY(EIO),
	        KERN_ERR "error: Delete All Rules Failed\n"),
	CMD_ROW(RTL8363NB_IOC_SET_RULES, IN, rule_state, rtl8363nb_SetRules, PLAIN, MAY(EIO),
	        KERN_ERR "error: Set Rules Failed\n", rule_state),
	CMD_ROW(RTL8363NB_IOC_SET_RULES_ON_PORT, IN, rules_on_port, rtl8363nb_SetRulesOnPort, PLAIN, MAY(EIO),
	        KERN_ERR "error: Set Rules on Port Failed\n", port_mask, rule_state),
	CMD_ROW(RTL8363NB_IOC_FORWARD_BPDUS, IN, forward_bpdus, rtl8363nb_ForwardBPDUs, PLAIN, MAY(EIO, CHIP),
	        KERN_ERR "error: Forward BPDUs Failed\n", src_port_mask, dst_port_mask, class_flags, keep_ctag),
	CMD_ROW(RTL8363NB_IOC_FORWARD_ALL_PACKETS, IN, forward_all, rtl8363nb_ForwardAllPackets, PLAIN, MAY(EIO, CHIP),
	        KERN_ERR "error: Forward AllPackets Failed\n", src_port_mask, dst_port_mask, class_flags, vlan_id, keep_ctag),
	CMD_ROW(RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT, IN, forward_no_redirect, rtl8363nb_ForwardAllPacketsNoRedirect, PLAIN, MAY(EIO, CHIP),
	        KERN_ERR "error: Forward AllPackets NoRedirect Failed\n", src_port_mask, class_flags, vlan_id, keep_ctag),
	CMD_ROW(RTL8363NB_IOC_DROP_PACKETS, IN, drop_packets, rtl8363nb_DropPackets, PLAIN, MAY(EIO),
	        KERN_ERR "error: Drop Packets Failed\n", src_port_mask, class_flags, vlan_id),
	CMD_ROW(RTL8363NB_IOC_IS_PORT_SUPPORT_1G, IO, port_1g, rtl8363nb_IsSwitchPortSupport1G, PLAIN, MAY(EINVAL),
	        KERN_ERR "error: Is switch suppot 1G Failed", port_mask, supported),
	CMD_ROW(RTL8363NB_IOC_ETHERNET_LED_TEST, IN, led_test, rtl8363nb_EthernetLedTest, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Ethernet Led Test Failed", led_test_mode),
	CMD_ROW(RTL8363NB_IOC_SET_TEST_MODE, IN, test_mode, rtl8363nb_SetTestMode, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Set Test Mode Failed", port, test_mode),
	CMD_ROW(RTL8363NB_IOC_GET_TEST_MODE, IO, test_mode, rtl8363nb_GetTestMode, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Get Test Mode Failed", port, test_mode),
	CMD_ROW(RTL8363NB_IOC_VLAN_INIT, NONE, none, rtl8363nb_VlanInit, HEX_UL, MAY(EIO),
	        KERN_ERR "error: VLAN Init failed with error 0x%08lx\n"),
	CMD_ROW(RTL8363NB_IOC_VLAN_SET_MODE, IN, vlan_mode, rtl8363nb_VlanSetMode, HEX_UL, MAY(EIO, NOSUP, EINVAL),
	        KERN_ERR "error: Set VLAN Mode failed with error 0x%08lx\n", vlan_kind, vlan_mode),
	CMD_ROW(RTL8363NB_IOC_VLAN_GET_MODE, IO, vlan_mode, rtl8363nb_VlanGetMode, HEX_UL, MAY(EIO, NOSUP),
	        KERN_ERR "error: Get VLAN Mode failed with error 0x%08lx\n", vlan_kind, vlan_mode),
	CMD_ROW(RTL8363NB_IOC_VLAN_CREATE, IN, vlan_create, rtl8363nb_VlanCreate, HEX_UL, MAY(EINVAL, CHIP),
	        KERN_ERR "error: Create VLAN failed with error 0x%08lx\n", vid, learning_mode),
	CMD_ROW(RTL8363NB_IOC_VLAN_DELETE, IN, vlan_delete, rtl8363nb_VlanDelete, HEX_UL, MAY(EIO, EINVAL, CHIP),
	        KERN_ERR "error: Delete VLAN failed with error 0x%08lx\n", vid),
	CMD_ROW(RTL8363NB_IOC_VLAN_ADD_PORT, IN, vlan_add_port, rtl8363nb_VlanAddPort, HEX_UL, MAY(EIO, EINVAL, CHIP),
	        KERN_ERR "error: Add VLAN Port failed with error 0x%08lx\n", vid, member_mask, untag_mask),
	CMD_ROW(RTL8363NB_IOC_VLAN_SET_PVID, IN, vlan_pvid, rtl8363nb_VlanSetPVID, HEX_UL, MAY(EIO, EINVAL),
	        KERN_ERR "error: Set VLAN PVID failed with error 0x%08lx\n", pvid, port_mask),
	CMD_ROW(RTL8363NB_IOC_VLAN_GET_PVID, IO, vlan_pvid, rtl8363nb_VlanGetPVID, HEX_UL, MAY(EINVAL, CHIP),
	        KERN_ERR "error: Get VLAN PVID failed with error 0x%08lx\n", pvid, port_mask),
	CMD_ROW(RTL8363NB_IOC_VLAN_NO_SEPARATION, IN, vlan_no_separation, rtl8363nb_VLAN_no_separation, TRACED_CALLING, MAY(EIO, EINVAL, CHIP),
	        "rtl8363nb_VLAN_no_separation(info.phy2Tags, info.loop_count)", phy2Tags, loop_count),
	CMD_ROW(RTL8363NB_IOC_CREATE_VLAN_RANGE, IN, vlan_range, rtl8363nb_CreateVlanAndAddItToPort, TRACED_CALLING, MAY(EIO, EINVAL, CHIP),
	        "rtl8363nb_CreateVlanAndAddItToPort(info.vlanIDStart, info.vlanIDEnd, info.learningMode, info.portMember, "
	        "info.portUntagMember)",
	        vlanIDStart, vlanIDEnd, learningMode, portMember, portUntagMember),
	CMD_ROW(RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, IN, mcast_dest, rtl8363nb_SetUnknownMcastFwdDest, HEX_UL, MAY(EIO),
	        KERN_ERR "error: Get Unknown Mcast Fwd Dest failed with error 0x%08lx\n", mcast_dest),
	CMD_ROW(RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST, IO, mcast_dest, rtl8363nb_GetUnknownMcastFwdDest, HEX, MAY(CHIP),
	        KERN_ERR "error: Get Unknown Mcast Fwd Dest failed with error 0x%08x\n", mcast_dest),
	CMD_ROW(RTL8363NB_IOC_RESET_LINK_ON_PORT, IN, port_mask, rtl8363nb_ResetLinkOnPort, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Reset Link on Port Failed", port),
	CMD_ROW(RTL8363NB_IOC_RESTART_AUTONEG, IN, port_mask, rtl8363nb_RestartAutoNeg, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Restart Auto Negotiation Failed", port),
	CMD_ROW(RTL8363NB_IOC_RESET_SETTINGS, NONE, none, rtl8363nb_ResetSettings, PLAIN, MAY(EIO),
	        KERN_ERR "error: Reset settings Failed"),
	CMD_ROW(RTL8363NB_IOC_SET_STP_STATE, IN, stp_state, rtl8363nb_setStpState, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: STP set state Failed", port, stp_state),
	CMD_ROW(RTL8363NB_IOC_GET_STP_STATE, IO, stp_state, rtl8363nb_getStpState, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: STP get state Failed", port, stp_state),
	CMD_ROW(RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, OUT, capability_count, rtl8363nb_IsSwitchSupportPriorityQ, PLAIN, MAY(),
	        KERN_ERR "error: Is switch support Priority Queue Failed", count, supported),
	CMD_ROW(RTL8363NB_IOC_IS_SUPPORT_L2_RULES, OUT, capability_count, rtl8363nb_IsSwitchSupportL2TrafficRules, PLAIN, MAY(),
	        KERN_ERR "error: Is switch support L2 traffic Rules Failed", count, supported),
	CMD_ROW(RTL8363NB_IOC_IS_SUPPORT_BPDU_REDIRECT, OUT, capability, rtl8363nb_IsSwitchSupportBPDUsRedirectRules, PLAIN, MAY(),
	        KERN_ERR "error: Is switch support BPDUs Redirect Rules Failed", capability_value),
	CMD_ROW(RTL8363NB_IOC_VLAN_LEARNING_MODE, OUT, capability, rtl8363nb_VLANLearningMode, PLAIN, MAY(),
	        KERN_ERR "error: Vlan Learning mode Failed", capability_value),
	CMD_ROW(RTL8363NB_IOC_SUPPORT_VLAN_PORT_BASED, OUT, capability, rtl8363nb_SwitchSupportVlanPortBasedMode, PLAIN, MAY(),
	        KERN_ERR "error: Switch support Vlan port based mode Failed", capability_value),
	CMD_ROW(RTL8363NB_IOC_SUPPORT_VLAN_DOT1Q, OUT, capability, rtl8363nb_SwitchSupportVlanDot1qMode, PLAIN, MAY(),
	        KERN_ERR "error: Switch support Vlan Dot1Q mode Failed", capability_value),
	CMD_ROW(RTL8363NB_IOC_SET_DOS, IN, dos, rtl8363nb_SetDoSProtection, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Set Dos Protection Failed", dos_type, dos_state),
	CMD_ROW(RTL8363NB_IOC_GET_DOS, IO, dos, rtl8363nb_GetDoSProtection, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: Get Dos Protection Failed", dos_type, dos_state),
	CMD_ROW(RTL8363NB_IOC_SUPPORT_EEE, OUT, capability, rtl8363nb_SwitchSupportEEE, PLAIN, MAY(),
	        KERN_ERR "error: Is switch support EEE Failed", capability_value),
	CMD_ROW(RTL8363NB_IOC_SET_EEE, IN, eee, rtl8363nb_SetEEEPort, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: EEE Mode Set On Port Failed", port, eee_state),
	CMD_ROW(RTL8363NB_IOC_GET_EEE, IO, eee, rtl8363nb_GetEEEPort, PLAIN, MAY(EIO, EINVAL),
	        KERN_ERR "error: EEE mode get on port Failed", port, eee_state),
	CMD_ROW(RTL8363NB_IOC_SUPPORT_GREEN_ETHERNET, OUT, capability, rtl8363nb_SwitchSupportGreenEthernet, PLAIN, MAY(),
	        KERN_ERR "error: Is switch support GreenEthernet Failed", capability_value),
	CMD_ROW(RTL8363NB_IOC_SET_GREEN_ETHERNET, IN, green, rtl8363nb_SetGreenEthernet_Mode, PLAIN, MAY(EIO),
	        KERN_ERR "error: GreenEthernet Mode Failed", green_state),
	CMD_ROW(RTL8363NB_IOC_GET_GREEN_ETHERNET, IO, green, rtl8363nb_GetGreenEthernet_Mode, PLAIN, MAY(EIO),
	        KERN_ERR "error: GreenEthernet Mode Get Failed", green_state),
	CMD_ROW(RTL8363NB_IOC_SUPPORTED_VLAN_SEPARATION, OUT, capability, rtl8363nb_SwitchSupportedVlanSeparationModes, PLAIN, MAY(),
	        KERN_ERR "error: switch supported VlanSeparationMode Failed", capability_value),
	CMD_ROW(RTL8363NB_IOC_SUPPORTED_ACL_FIELDS, OUT, capability, rtl8363nb_SwitchSupportedACLFields, PLAIN, MAY(),
	        KERN_ERR "error: switch supported AclFieldMode Failed", capability_value),
	CMD_ROW(RTL8363NB_IOC_GET_STAT_COUNTERS, IO, stat_counters, rtl8363nb_GetStatCounters, TRACED, MAY(EPERM, EINVAL, EIO, CHIP),
	        "rtl8363nb_GetStatCounters (info.port, info.size, &info.counters )", port, size, counters),
	CMD_ROW(RTL8363NB_IOC_GET_MIRROR_ISOLATION, OUT, mirror_isolation, rtl8363nb_GetPortMirrorIsolation, PLAIN, MAY(EIO),
	        KERN_ERR "error: GetPortMirrorIsolation Failed\n", mirror_isolation),
	CMD_ROW(RTL8363NB_IOC_SET_MIRROR_ISOLATION, IN, mirror_isolation, rtl8363nb_SetPortMirrorIsolation, PLAIN, MAY(EIO),
	        KERN_ERR "error: SetPortMirrorIsolation Failed\n", mirror_isolation),
};
// clang-format on

constexpr u32 g_count = SW_ARRAY_SIZE(g_index);
// The row check below walks only the rows that are there, so it cannot notice one left off the
// end. This count does. A new command therefore needs its row and a raised RTL8363NB_COMMAND_COUNT
// together.
static_assert(g_count == RTL8363NB_COMMAND_COUNT, "one row per command");

/* Row n serves number n; a sized code carries its record's size and is
 * read-write, a code without a record has neither; 0x30 is the one bare
 * number, with a record. */
constexpr bool rows_agree_with_codes()
{
	// Evaluated by the static_assert after it, so a bad row stops the build and the check costs
	// nothing at run time.
	for (u32 n = 0; n < g_count; n++) {
		// The loop stops at the first row that breaks a rule. The assertion's message does not say
		// which row it was, so look first at the rows just added or moved.
		const struct cmd_row &r = g_index[n];
		// The record's size whichever way it travels. One side is 0 for IN and OUT rows, both are
		// equal for IO rows, and both are 0 for NONE. The VLAN range row, 16 in and 0 out, gives
		// 16.
		const u32 size = r.in > r.out ? r.in : r.out;
		// The first test is what lets rtl8363nb_command_lookup() use the low byte as an array
		// index; it also rules out two rows with the same number. The last one keeps each record
		// within the dispatcher's stack buffer, which is RTL8363NB_RECORD_MAX bytes long and is
		// filled without a further length check.
		if ((r.code & 0xFFu) != n || (r.in && r.out && r.in != r.out) || size > RTL8363NB_RECORD_MAX)
			return false;
		// The skip comes after the tests above on purpose: the bare code still has to sit in row
		// 0x30 and fit the buffer. Only the tests of the encoded parts are passed over, since a
		// plain number has no type, size or direction in it.
		if (r.code == RTL8363NB_IOC_CREATE_VLAN_RANGE)
			continue;
		// The direction is the topmost part of an ioctl code, so the shift alone isolates it. The
		// size and the type have other parts above them and need a mask.
		const u32 dir = r.code >> _IOC_DIRSHIFT;
		// With the common layout of 14 size bits from bit 16 up, the mask is 0x3FFF. A read-write
		// code for a 16-byte record begins 0xC010; masking that removes the direction bits and
		// leaves 0x10, which is 16.
		const u32 ioc_size = (r.code >> _IOC_SIZESHIFT) & ((1u << _IOC_SIZEBITS) - 1);
		const u32 type = (r.code >> _IOC_TYPESHIFT) & 0xFFu;
		// The code's size was fixed where the code was defined and the row's size comes from the
		// struct named in the row, so a mismatch exposes a row that names a record of another
		// size. The direction bits say read-write even for rows that copy one way only; which
		// copies are made is decided by in and out, not by the code.
		if (type != RTL8363NB_IOC_TYPE || ioc_size != size ||
		    dir != (size ? (_IOC_READ | _IOC_WRITE) : _IOC_NONE))
			return false;
	}
	// Reached only when each row has passed, including the bare one with its shorter set of tests.
	return true;
}
// Moving a row, or inserting one in the middle, fails here, because the rows after it no longer
// match their numbers. A changed record struct fails too unless the code's size changes with it.
static_assert(rows_agree_with_codes(), "index rows in number order, sized as their codes");
// The loop does not compare this record with its code, so its size is pinned here instead.
// Otherwise a changed field would alter what callers must pass while the code stayed the same.
static_assert(sizeof(struct rtl8363nb_vlan_range_rec) == 16, "the bare code 0x30 takes 16 bytes");

/* What the ABI tells user space of each command (uapi/rtl8363nb_commands.h)
 * is what this index does: the code, the operation, the bytes copied each
 * way, whether a failure is traced and the statuses. */
struct cmd_abi_row {
	u32 code;
	const char *name;
	u32 in, out;
	bool traced;
	u32 may;
};
#define CMD_ABI_ROW(CODE, NAME, IN, OUT, TRACED, MAY) {CODE, NAME, IN, OUT, (TRACED) != 0, MAY},
constexpr struct cmd_abi_row g_abi[] = {RTL8363NB_COMMANDS(CMD_ABI_ROW)};

constexpr bool same_name(const char *a, const char *b)
{
	while (*a && *a == *b) {
		a++;
		b++;
	}
	return *a == *b;
}

constexpr bool index_agrees_with_abi()
{
	if (SW_ARRAY_SIZE(g_abi) != g_count)
		return false;
	for (u32 n = 0; n < g_count; n++) {
		const struct cmd_row &r = g_index[n];
		const struct cmd_abi_row &a = g_abi[n];
		const bool traced = r.log == CMD_LOG_TRACED || r.log == CMD_LOG_TRACED_CALLING;
		if (r.code != a.code || !same_name(r.op, a.name) || r.in != a.in || r.out != a.out ||
		    traced != a.traced || r.may != a.may)
			return false;
	}
	return true;
}
static_assert(index_agrees_with_abi(), "the index and the ABI's command table say the same of every command");

} // namespace

// Hands out the table itself, not a copy. It is constant and lives as long as the program, so
// callers have nothing to free and can read it without the dispatch lock.
extern "C" const struct cmd_row *rtl8363nb_command_index(u32 *count)
{
	// A caller that wants only the pointer may pass null.
	if (count)
		*count = g_count;
	// The table has no end marker, so a caller that walks it needs the count to know where to
	// stop.
	return g_index;
}

// Finds a row in one step, without a search: the low byte selects the row and the full code then
// confirms it. The dispatcher turns the null for an unknown code into ST_EOPNOTSUPP before it
// touches the caller's memory.
extern "C" const struct cmd_row *rtl8363nb_command_lookup(u32 code)
{
	// The code comes straight from the caller, so this can be anything from 0 to 255, well past
	// the last row.
	const u32 nr = code & 0xFFu;
	// The bound has to be tested first, as the second half reads the row. Comparing the whole code
	// matters too: 0x130 has the low byte 0x30 and reaches the VLAN range row, but that row's code
	// is 0x30, so the result is null. A known number with another size, type or direction is
	// refused the same way.
	if (nr >= g_count || g_index[nr].code != code)
		return nullptr;
	// Points into the constant table, so the row stays valid after the call and may be shared by
	// callers running at the same time.
	return &g_index[nr];
}
