/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* User-space ABI of the RTL8363NB switch module: the commands, in command
 * number order (entry n is command number n), with what a caller needs to
 * know of each without the module's sources.
 *
 * RTL8363NB_COMMANDS(X) expands X(code, name, in, out, traced, may) once per
 * command: the code; the name of the operation it runs; the bytes copied in
 * before the operation and back after it succeeded; 1 when a failure is
 * logged as a traced ERROR line with the call; and the statuses the command
 * may return besides 0 and, for a command that copies a record, -14 (the
 * RTL8363NB_MAY_* bits). The module's command index is checked against this
 * table when the module is built.
 */
#ifndef RTL8363NB_UAPI_COMMANDS_H
#define RTL8363NB_UAPI_COMMANDS_H

#include "rtl8363nb_ioctl.h"

// Each status owns one bit, so a command's last column is an OR of them and a caller tests a
// single status with &. GET_LINK_STATUS, for example, carries 0x01 | 0x02 = 0x03. A mask of 0, as
// on the ten capability queries, means the operation itself reports no failure. This bit is wider
// than a hardware fault: most refused arguments also come back as -5, so SET_AUTO_MDIX, which
// takes a port but lists only this bit, has no separate status for a bad value. VLAN_CREATE and
// VLAN_GET_PVID lack the bit and report chip trouble through RTL8363NB_MAY_CHIP instead.
#define RTL8363NB_MAY_EIO    (1u << 0) /* -5: a chip call failed */
// With -22 the switch is as it was before the call, so the caller can correct the record and send
// it again without undoing anything; -5 gives no such promise. Absence of the bit does not mean
// that every value is accepted, since a command without it can refuse an argument with -5.
// IS_PORT_SUPPORT_1G is the one command whose mask is this bit alone (0x02): its answer is either
// a result or a refused port mask. Moving a check behind the first chip access would break what
// this status tells user space.
#define RTL8363NB_MAY_EINVAL (1u << 1) /* -22: a value refused before anything is touched */
// Set for GET_STAT_COUNTERS alone, whose record carries a size field beside the 264-byte counter
// block. Here -1 speaks of that area and not of the caller's privileges, although the number is
// the one Linux uses for EPERM. The command's mask is 0x04 | 0x02 | 0x01 | 0x10 = 0x17, every bit
// but RTL8363NB_MAY_NOSUP. As records are copied back only on success, the counters array still
// holds the caller's own bytes after this or any other failure and must not be read as counts.
#define RTL8363NB_MAY_EPERM  (1u << 2) /* -1: the counter area is too small */
// Only VLAN_SET_MODE (0x01 | 0x08 | 0x02 = 0x0B) and VLAN_GET_MODE (0x01 | 0x08 = 0x09) carry this
// bit. The same -95 also answers a command code the module does not know, and that case has no
// entry in the table and so no bit. For these two codes the number alone therefore does not tell
// an unsupported mode operation from a module that lacks the command; for any other code listed
// here, -95 is not among the statuses of the operation.
#define RTL8363NB_MAY_NOSUP  (1u << 3) /* -95: the VLAN mode operations */
// These codes are positive, unlike the other statuses: RTL8363NB_CHIP_ERR_VLAN_VID, 0x00060007,
// arrives as 393223. A caller that tests only for a negative result would take such a failure for
// success and use a record that was never filled in, so the test has to be against 0. The values
// are listed in rtl8363nb_chip_codes.h. GET_UNKNOWN_MCAST_DEST has this bit alone (0x10), while
// VLAN_DELETE and VLAN_ADD_PORT can also return -5 or -22, so a caller of those must handle both
// forms. Turning a passed-on code into -5 changes the ABI and needs the command's mask changed
// with it.
#define RTL8363NB_MAY_CHIP   (1u << 4) /* the chip API's code, passed on unchanged */

// clang-format off
#define RTL8363NB_COMMANDS(X) \
	X(RTL8363NB_IOC_EARLY_INIT, "rtl8363nb_EarlyInit", sizeof(struct rtl8363nb_early_init_rec), 0, 1, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_GET_LINK_STATUS, "rtl8363nb_GetLinkStatus", sizeof(struct rtl8363nb_link_status_rec), sizeof(struct rtl8363nb_link_status_rec), 1, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_SET_LINK_STATUS, "rtl8363nb_SetLinkStatus", sizeof(struct rtl8363nb_link_status_rec), 0, 1, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_SET_AUTO_MDIX, "rtl8363nb_SetAutoMDIXPort", sizeof(struct rtl8363nb_mdix_rec), 0, 1, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_GET_AUTO_MDIX, "rtl8363nb_GetAutoMDIXPort", sizeof(struct rtl8363nb_mdix_rec), sizeof(struct rtl8363nb_mdix_rec), 1, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_SET_LINK_MODE, "rtl8363nb_SetLinkMode", sizeof(struct rtl8363nb_link_mode_set_rec), 0, 1, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_LINK_MODE, "rtl8363nb_GetLinkMode", sizeof(struct rtl8363nb_link_mode_rec), sizeof(struct rtl8363nb_link_mode_rec), 1, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_ADD_MAC, "rtl8363nb_AddMacAddr", sizeof(struct rtl8363nb_mac_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_DEL_MAC, "rtl8363nb_DelMacAddr", sizeof(struct rtl8363nb_mac_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_SET_AGE_TIMER, "rtl8363nb_SetAgeTimer", sizeof(struct rtl8363nb_age_time_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_GET_AGE_TIMER, "rtl8363nb_GetAgeTimer", 0, sizeof(struct rtl8363nb_age_time_rec), 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_QOS_INIT, "rtl8363nb_QoSInit", sizeof(struct rtl8363nb_qos_init_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_PORT_PRIORITY, "rtl8363nb_SetPortPriority", sizeof(struct rtl8363nb_port_priority_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_GET_PORT_PRIORITY, "rtl8363nb_GetPortPriority", sizeof(struct rtl8363nb_port_priority_rec), sizeof(struct rtl8363nb_port_priority_rec), 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_PRIORITY_REMAP, "rtl8363nb_GetPriorityRemapping", sizeof(struct rtl8363nb_priority_remap_rec), sizeof(struct rtl8363nb_priority_remap_rec), 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_PRIORITY_REMAP, "rtl8363nb_SetPriorityRemapping", sizeof(struct rtl8363nb_priority_remap_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS, "rtl8363nb_SetRemapToDefaults", 0, 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_PRI_TO_QUEUE, "rtl8363nb_SetMappingPriorityToQueue", sizeof(struct rtl8363nb_pri_to_queue_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_PRI_TO_QUEUE, "rtl8363nb_GetMappingPriorityToQueue", sizeof(struct rtl8363nb_pri_to_queue_rec), sizeof(struct rtl8363nb_pri_to_queue_rec), 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_SET_FLOW_CONTROL, "rtl8363nb_SetFlowControlMode", sizeof(struct rtl8363nb_flow_control_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_FLOW_CONTROL, "rtl8363nb_GetFlowControlMode", sizeof(struct rtl8363nb_flow_control_rec), sizeof(struct rtl8363nb_flow_control_rec), 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_RATE_LIMIT, "rtl8363nb_RateLimit", sizeof(struct rtl8363nb_rate_limit_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_PORT_MIRROR, "rtl8363nb_SetPortMirror", sizeof(struct rtl8363nb_mirror_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_PORT_MIRROR, "rtl8363nb_GetPortMirror", 0, sizeof(struct rtl8363nb_mirror_rec), 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_RULES_INIT, "rtl8363nb_RulesInit", 0, 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_ADD_DEFAULT_RULES, "rtl8363nb_AddDefaultRules", 0, 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_ADD_DOT1X_RULES, "rtl8363nb_AddDot1xRules", sizeof(struct rtl8363nb_dot1x_rules_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SHOW_ALL_RULES, "rtl8363nb_ShowAllRules", 0, 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_DEL_ALL_RULES, "rtl8363nb_DelAllRules", 0, 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_RULES, "rtl8363nb_SetRules", sizeof(struct rtl8363nb_rule_state_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_RULES_ON_PORT, "rtl8363nb_SetRulesOnPort", sizeof(struct rtl8363nb_rules_on_port_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_FORWARD_BPDUS, "rtl8363nb_ForwardBPDUs", sizeof(struct rtl8363nb_forward_bpdus_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_FORWARD_ALL_PACKETS, "rtl8363nb_ForwardAllPackets", sizeof(struct rtl8363nb_forward_all_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT, "rtl8363nb_ForwardAllPacketsNoRedirect", sizeof(struct rtl8363nb_forward_no_redirect_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_DROP_PACKETS, "rtl8363nb_DropPackets", sizeof(struct rtl8363nb_drop_packets_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_IS_PORT_SUPPORT_1G, "rtl8363nb_IsSwitchPortSupport1G", sizeof(struct rtl8363nb_port_1g_rec), sizeof(struct rtl8363nb_port_1g_rec), 0, RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_ETHERNET_LED_TEST, "rtl8363nb_EthernetLedTest", sizeof(struct rtl8363nb_led_test_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_SET_TEST_MODE, "rtl8363nb_SetTestMode", sizeof(struct rtl8363nb_test_mode_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_TEST_MODE, "rtl8363nb_GetTestMode", sizeof(struct rtl8363nb_test_mode_rec), sizeof(struct rtl8363nb_test_mode_rec), 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_VLAN_INIT, "rtl8363nb_VlanInit", 0, 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_VLAN_SET_MODE, "rtl8363nb_VlanSetMode", sizeof(struct rtl8363nb_vlan_mode_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_NOSUP | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_VLAN_GET_MODE, "rtl8363nb_VlanGetMode", sizeof(struct rtl8363nb_vlan_mode_rec), sizeof(struct rtl8363nb_vlan_mode_rec), 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_NOSUP) \
	X(RTL8363NB_IOC_VLAN_CREATE, "rtl8363nb_VlanCreate", sizeof(struct rtl8363nb_vlan_create_rec), 0, 0, RTL8363NB_MAY_EINVAL | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_VLAN_DELETE, "rtl8363nb_VlanDelete", sizeof(struct rtl8363nb_vlan_delete_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_VLAN_ADD_PORT, "rtl8363nb_VlanAddPort", sizeof(struct rtl8363nb_vlan_add_port_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_VLAN_SET_PVID, "rtl8363nb_VlanSetPVID", sizeof(struct rtl8363nb_vlan_pvid_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_VLAN_GET_PVID, "rtl8363nb_VlanGetPVID", sizeof(struct rtl8363nb_vlan_pvid_rec), sizeof(struct rtl8363nb_vlan_pvid_rec), 0, RTL8363NB_MAY_EINVAL | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_VLAN_NO_SEPARATION, "rtl8363nb_VLAN_no_separation", sizeof(struct rtl8363nb_vlan_no_separation_rec), 0, 1, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_CREATE_VLAN_RANGE, "rtl8363nb_CreateVlanAndAddItToPort", sizeof(struct rtl8363nb_vlan_range_rec), 0, 1, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, "rtl8363nb_SetUnknownMcastFwdDest", sizeof(struct rtl8363nb_mcast_dest_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST, "rtl8363nb_GetUnknownMcastFwdDest", sizeof(struct rtl8363nb_mcast_dest_rec), sizeof(struct rtl8363nb_mcast_dest_rec), 0, RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_RESET_LINK_ON_PORT, "rtl8363nb_ResetLinkOnPort", sizeof(struct rtl8363nb_port_mask_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_RESTART_AUTONEG, "rtl8363nb_RestartAutoNeg", sizeof(struct rtl8363nb_port_mask_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_RESET_SETTINGS, "rtl8363nb_ResetSettings", 0, 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_STP_STATE, "rtl8363nb_setStpState", sizeof(struct rtl8363nb_stp_state_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_STP_STATE, "rtl8363nb_getStpState", sizeof(struct rtl8363nb_stp_state_rec), sizeof(struct rtl8363nb_stp_state_rec), 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, "rtl8363nb_IsSwitchSupportPriorityQ", 0, sizeof(struct rtl8363nb_capability_count_rec), 0, 0) \
	X(RTL8363NB_IOC_IS_SUPPORT_L2_RULES, "rtl8363nb_IsSwitchSupportL2TrafficRules", 0, sizeof(struct rtl8363nb_capability_count_rec), 0, 0) \
	X(RTL8363NB_IOC_IS_SUPPORT_BPDU_REDIRECT, "rtl8363nb_IsSwitchSupportBPDUsRedirectRules", 0, sizeof(struct rtl8363nb_capability_rec), 0, 0) \
	X(RTL8363NB_IOC_VLAN_LEARNING_MODE, "rtl8363nb_VLANLearningMode", 0, sizeof(struct rtl8363nb_capability_rec), 0, 0) \
	X(RTL8363NB_IOC_SUPPORT_VLAN_PORT_BASED, "rtl8363nb_SwitchSupportVlanPortBasedMode", 0, sizeof(struct rtl8363nb_capability_rec), 0, 0) \
	X(RTL8363NB_IOC_SUPPORT_VLAN_DOT1Q, "rtl8363nb_SwitchSupportVlanDot1qMode", 0, sizeof(struct rtl8363nb_capability_rec), 0, 0) \
	X(RTL8363NB_IOC_SET_DOS, "rtl8363nb_SetDoSProtection", sizeof(struct rtl8363nb_dos_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_DOS, "rtl8363nb_GetDoSProtection", sizeof(struct rtl8363nb_dos_rec), sizeof(struct rtl8363nb_dos_rec), 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_SUPPORT_EEE, "rtl8363nb_SwitchSupportEEE", 0, sizeof(struct rtl8363nb_capability_rec), 0, 0) \
	X(RTL8363NB_IOC_SET_EEE, "rtl8363nb_SetEEEPort", sizeof(struct rtl8363nb_eee_rec), 0, 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_GET_EEE, "rtl8363nb_GetEEEPort", sizeof(struct rtl8363nb_eee_rec), sizeof(struct rtl8363nb_eee_rec), 0, RTL8363NB_MAY_EIO | RTL8363NB_MAY_EINVAL) \
	X(RTL8363NB_IOC_SUPPORT_GREEN_ETHERNET, "rtl8363nb_SwitchSupportGreenEthernet", 0, sizeof(struct rtl8363nb_capability_rec), 0, 0) \
	X(RTL8363NB_IOC_SET_GREEN_ETHERNET, "rtl8363nb_SetGreenEthernet_Mode", sizeof(struct rtl8363nb_green_rec), 0, 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_GET_GREEN_ETHERNET, "rtl8363nb_GetGreenEthernet_Mode", sizeof(struct rtl8363nb_green_rec), sizeof(struct rtl8363nb_green_rec), 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SUPPORTED_VLAN_SEPARATION, "rtl8363nb_SwitchSupportedVlanSeparationModes", 0, sizeof(struct rtl8363nb_capability_rec), 0, 0) \
	X(RTL8363NB_IOC_SUPPORTED_ACL_FIELDS, "rtl8363nb_SwitchSupportedACLFields", 0, sizeof(struct rtl8363nb_capability_rec), 0, 0) \
	X(RTL8363NB_IOC_GET_STAT_COUNTERS, "rtl8363nb_GetStatCounters", sizeof(struct rtl8363nb_stat_counters_rec), sizeof(struct rtl8363nb_stat_counters_rec), 1, RTL8363NB_MAY_EPERM | RTL8363NB_MAY_EINVAL | RTL8363NB_MAY_EIO | RTL8363NB_MAY_CHIP) \
	X(RTL8363NB_IOC_GET_MIRROR_ISOLATION, "rtl8363nb_GetPortMirrorIsolation", 0, sizeof(struct rtl8363nb_mirror_isolation_rec), 0, RTL8363NB_MAY_EIO) \
	X(RTL8363NB_IOC_SET_MIRROR_ISOLATION, "rtl8363nb_SetPortMirrorIsolation", sizeof(struct rtl8363nb_mirror_isolation_rec), 0, 0, RTL8363NB_MAY_EIO)
// clang-format on

#endif
