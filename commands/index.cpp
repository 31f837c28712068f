/* The command index: the 75 command codes, their record sizes, their
 * operations and how each is logged. Row n serves command number n. A row
 * whose serving function is null is answered like an unknown code. */
#include "../include/rtl8363nb.h"
#include "../include/uapi/rtl8363nb_ioctl.h"
#include "index.h"
#include "serve.h"

namespace
{

const struct cmd_row g_index[] = {
    /* 0x00 */ {RTL8363NB_IOC_EARLY_INIT, sizeof(struct rtl8363nb_early_init_rec), 0, CMD_LOG_TRACED_CALLING,
                "rtl8363nb_EarlyInit", "rtl8363nb_EarlyInit ( info.mdixStatus )", serve_EarlyInit},
    /* 0x01 */
    {RTL8363NB_IOC_GET_LINK_STATUS, sizeof(struct rtl8363nb_link_status_rec), sizeof(struct rtl8363nb_link_status_rec),
     CMD_LOG_TRACED, "rtl8363nb_GetLinkStatus", "rtl8363nb_GetLinkStatus (info.port, &info.linkstatus )",
     serve_GetLinkStatus},
    /* 0x02 */
    {RTL8363NB_IOC_SET_LINK_STATUS, sizeof(struct rtl8363nb_link_status_rec), 0, CMD_LOG_TRACED_CALLING,
     "rtl8363nb_SetLinkStatus", "rtl8363nb_SetLinkStatus (info.port, info.linkstatus )", serve_SetLinkStatus},
    /* 0x03 */
    {RTL8363NB_IOC_SET_AUTO_MDIX, sizeof(struct rtl8363nb_mdix_rec), 0, CMD_LOG_TRACED_CALLING,
     "rtl8363nb_SetAutoMDIXPort", "rtl8363nb_SetAutoMDIXPort (info.port, info.mdixMode )", serve_SetAutoMDIXPort},
    /* 0x04 */
    {RTL8363NB_IOC_GET_AUTO_MDIX, sizeof(struct rtl8363nb_mdix_rec), sizeof(struct rtl8363nb_mdix_rec), CMD_LOG_TRACED,
     "rtl8363nb_GetAutoMDIXPort", "rtl8363nb_GetAutoMDIXPort (info.port, &info.mdixMode )", serve_GetAutoMDIXPort},
    /* 0x05 */
    {RTL8363NB_IOC_SET_LINK_MODE, sizeof(struct rtl8363nb_link_mode_set_rec), 0, CMD_LOG_TRACED_CALLING,
     "rtl8363nb_SetLinkMode", "rtl8363nb_SetLinkMode (info.port, info.linkmode )", serve_SetLinkMode},
    /* 0x06 */
    {RTL8363NB_IOC_GET_LINK_MODE, sizeof(struct rtl8363nb_link_mode_rec), sizeof(struct rtl8363nb_link_mode_rec),
     CMD_LOG_TRACED, "rtl8363nb_GetLinkMode", "rtl8363nb_GetLinkMode (info.port, &info.linkmode, &info.actualmode )",
     serve_GetLinkMode},
    /* 0x07 */
    {RTL8363NB_IOC_ADD_MAC, sizeof(struct rtl8363nb_mac_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_AddMacAddr",
     KERN_ERR "error: AddMacAddr Failed\n", serve_AddMacAddr},
    /* 0x08 */
    {RTL8363NB_IOC_DEL_MAC, sizeof(struct rtl8363nb_mac_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_DelMacAddr",
     KERN_ERR "error: DelMacAddr Failed\n", serve_DelMacAddr},
    /* 0x09 */
    {RTL8363NB_IOC_SET_AGE_TIMER, sizeof(struct rtl8363nb_age_time_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_SetAgeTimer",
     KERN_ERR "error: Set Aging Timer Failed\n", serve_SetAgeTimer},
    /* 0x0A */
    {RTL8363NB_IOC_GET_AGE_TIMER, 0, sizeof(struct rtl8363nb_age_time_rec), CMD_LOG_PLAIN, "rtl8363nb_GetAgeTimer",
     KERN_ERR "error: Get Aging Timer Failed\n", serve_GetAgeTimer},
    /* 0x0B */
    {RTL8363NB_IOC_QOS_INIT, sizeof(struct rtl8363nb_qos_init_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_QoSInit",
     KERN_ERR "error: QOS Init Failed\n", serve_QoSInit},
    /* 0x0C */
    {RTL8363NB_IOC_SET_PORT_PRIORITY, sizeof(struct rtl8363nb_port_priority_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_SetPortPriority", KERN_ERR "error: Set Port Priority Failed\n", serve_SetPortPriority},
    /* 0x0D */
    {RTL8363NB_IOC_GET_PORT_PRIORITY, sizeof(struct rtl8363nb_port_priority_rec),
     sizeof(struct rtl8363nb_port_priority_rec), CMD_LOG_PLAIN, "rtl8363nb_GetPortPriority",
     KERN_ERR "error: Get Port Priority Failed\n", serve_GetPortPriority},
    /* 0x0E */
    {RTL8363NB_IOC_GET_PRIORITY_REMAP, sizeof(struct rtl8363nb_priority_remap_rec),
     sizeof(struct rtl8363nb_priority_remap_rec), CMD_LOG_PLAIN, "rtl8363nb_GetPriorityRemapping",
     KERN_ERR "error: Get Priority Remapping Failed\n", serve_GetPriorityRemapping},
    /* 0x0F */
    {RTL8363NB_IOC_SET_PRIORITY_REMAP, sizeof(struct rtl8363nb_priority_remap_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_SetPriorityRemapping", KERN_ERR "error: Set Priority Remapping Failed\n", serve_SetPriorityRemapping},
    /* 0x10 */
    {RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS, 0, 0, CMD_LOG_PLAIN, "rtl8363nb_SetRemapToDefaults",
     KERN_ERR "error: Set Remap to Defaults Failed\n", serve_SetRemapToDefaults},
    /* 0x11 */
    {RTL8363NB_IOC_SET_PRI_TO_QUEUE, sizeof(struct rtl8363nb_pri_to_queue_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_SetMappingPriorityToQueue", KERN_ERR "error: Set Mapping proority to Queue Failed\n",
     serve_SetMappingPriorityToQueue},
    /* 0x12 */
    {RTL8363NB_IOC_GET_PRI_TO_QUEUE, sizeof(struct rtl8363nb_pri_to_queue_rec),
     sizeof(struct rtl8363nb_pri_to_queue_rec), CMD_LOG_PLAIN, "rtl8363nb_GetMappingPriorityToQueue",
     KERN_ERR "error: Get Mapping Priority to Queue Failed\n", serve_GetMappingPriorityToQueue},
    /* 0x13 */
    {RTL8363NB_IOC_SET_FLOW_CONTROL, sizeof(struct rtl8363nb_flow_control_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_SetFlowControlMode", KERN_ERR "error: Set FlowControl Failed\n", serve_SetFlowControlMode},
    /* 0x14 */
    {RTL8363NB_IOC_GET_FLOW_CONTROL, sizeof(struct rtl8363nb_flow_control_rec),
     sizeof(struct rtl8363nb_flow_control_rec), CMD_LOG_PLAIN, "rtl8363nb_GetFlowControlMode",
     KERN_ERR "error: Get FlowControl Failed\n", serve_GetFlowControlMode},
    /* 0x15 */
    {RTL8363NB_IOC_RATE_LIMIT, sizeof(struct rtl8363nb_rate_limit_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_RateLimit",
     KERN_ERR "error: RateLimit Failed\n", serve_RateLimit},
    /* 0x16 */
    {RTL8363NB_IOC_SET_PORT_MIRROR, sizeof(struct rtl8363nb_mirror_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_SetPortMirror",
     KERN_ERR "error: SetPortMirror Failed\n", serve_SetPortMirror},
    /* 0x17 */
    {RTL8363NB_IOC_GET_PORT_MIRROR, 0, sizeof(struct rtl8363nb_mirror_rec), CMD_LOG_PLAIN, "rtl8363nb_GetPortMirror",
     KERN_ERR "error: GetPortMirror Failed\n", serve_GetPortMirror},
    /* 0x18 */
    {RTL8363NB_IOC_RULES_INIT, 0, 0, CMD_LOG_PLAIN, "rtl8363nb_RulesInit", KERN_ERR "error: Rules Init Failed\n",
     serve_RulesInit},
    /* 0x19 */
    {RTL8363NB_IOC_ADD_DEFAULT_RULES, 0, 0, CMD_LOG_PLAIN, "rtl8363nb_AddDefaultRules",
     KERN_ERR "error: AddDefault Rules Failed\n", serve_AddDefaultRules},
    /* 0x1A */
    {RTL8363NB_IOC_ADD_DOT1X_RULES, sizeof(struct rtl8363nb_dot1x_rules_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_AddDot1xRules", KERN_ERR "error: AddDot1xRules Failed\n", serve_AddDot1xRules},
    /* 0x1B */
    {RTL8363NB_IOC_SHOW_ALL_RULES, 0, 0, CMD_LOG_PLAIN, "rtl8363nb_ShowAllRules",
     KERN_ERR "error: Show All Rules Failed\n", serve_ShowAllRules},
    /* 0x1C */
    {RTL8363NB_IOC_DEL_ALL_RULES, 0, 0, CMD_LOG_PLAIN, "rtl8363nb_DelAllRules",
     KERN_ERR "error: Delete All Rules Failed\n", serve_DelAllRules},
    /* 0x1D */
    {RTL8363NB_IOC_SET_RULES, sizeof(struct rtl8363nb_rule_state_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_SetRules",
     KERN_ERR "error: Set Rules Failed\n", serve_SetRules},
    /* 0x1E */
    {RTL8363NB_IOC_SET_RULES_ON_PORT, sizeof(struct rtl8363nb_rules_on_port_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_SetRulesOnPort", KERN_ERR "error: Set Rules on Port Failed\n", serve_SetRulesOnPort},
    /* 0x1F */
    {RTL8363NB_IOC_FORWARD_BPDUS, sizeof(struct rtl8363nb_forward_bpdus_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_ForwardBPDUs", KERN_ERR "error: Forward BPDUs Failed\n", serve_ForwardBPDUs},
    /* 0x20 */
    {RTL8363NB_IOC_FORWARD_ALL_PACKETS, sizeof(struct rtl8363nb_forward_all_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_ForwardAllPackets", KERN_ERR "error: Forward AllPackets Failed\n", serve_ForwardAllPackets},
    /* 0x21 */
    {RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT, sizeof(struct rtl8363nb_forward_no_redirect_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_ForwardAllPacketsNoRedirect", KERN_ERR "error: Forward AllPackets NoRedirect Failed\n",
     serve_ForwardAllPacketsNoRedirect},
    /* 0x22 */
    {RTL8363NB_IOC_DROP_PACKETS, sizeof(struct rtl8363nb_drop_packets_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_DropPackets",
     KERN_ERR "error: Drop Packets Failed\n", serve_DropPackets},
    /* 0x23 */
    {RTL8363NB_IOC_IS_PORT_SUPPORT_1G, sizeof(struct rtl8363nb_port_1g_rec), sizeof(struct rtl8363nb_port_1g_rec),
     CMD_LOG_PLAIN, "rtl8363nb_IsSwitchPortSupport1G", KERN_ERR "error: Is switch suppot 1G Failed",
     serve_IsSwitchPortSupport1G},
    /* 0x24 */
    {RTL8363NB_IOC_ETHERNET_LED_TEST, sizeof(struct rtl8363nb_led_test_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_EthernetLedTest", KERN_ERR "error: Ethernet Led Test Failed", serve_EthernetLedTest},
    /* 0x25 */
    {RTL8363NB_IOC_SET_TEST_MODE, sizeof(struct rtl8363nb_test_mode_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_SetTestMode",
     KERN_ERR "error: Set Test Mode Failed", serve_SetTestMode},
    /* 0x26 */
    {RTL8363NB_IOC_GET_TEST_MODE, sizeof(struct rtl8363nb_test_mode_rec), sizeof(struct rtl8363nb_test_mode_rec),
     CMD_LOG_PLAIN, "rtl8363nb_GetTestMode", KERN_ERR "error: Get Test Mode Failed", serve_GetTestMode},
    /* 0x27 */
    {RTL8363NB_IOC_VLAN_INIT, 0, 0, CMD_LOG_HEX_UL, "rtl8363nb_VlanInit",
     KERN_ERR "error: VLAN Init failed with error 0x%08lx\n", serve_VlanInit},
    /* 0x28 */
    {RTL8363NB_IOC_VLAN_SET_MODE, sizeof(struct rtl8363nb_vlan_mode_rec), 0, CMD_LOG_HEX_UL, "rtl8363nb_VlanSetMode",
     KERN_ERR "error: Set VLAN Mode failed with error 0x%08lx\n", serve_VlanSetMode},
    /* 0x29 */
    {RTL8363NB_IOC_VLAN_GET_MODE, sizeof(struct rtl8363nb_vlan_mode_rec), sizeof(struct rtl8363nb_vlan_mode_rec),
     CMD_LOG_HEX_UL, "rtl8363nb_VlanGetMode", KERN_ERR "error: Get VLAN Mode failed with error 0x%08lx\n",
     serve_VlanGetMode},
    /* 0x2A */
    {RTL8363NB_IOC_VLAN_CREATE, sizeof(struct rtl8363nb_vlan_create_rec), 0, CMD_LOG_HEX_UL, "rtl8363nb_VlanCreate",
     KERN_ERR "error: Create VLAN failed with error 0x%08lx\n", serve_VlanCreate},
    /* 0x2B */
    {RTL8363NB_IOC_VLAN_DELETE, sizeof(struct rtl8363nb_vlan_delete_rec), 0, CMD_LOG_HEX_UL, "rtl8363nb_VlanDelete",
     KERN_ERR "error: Delete VLAN failed with error 0x%08lx\n", serve_VlanDelete},
    /* 0x2C */
    {RTL8363NB_IOC_VLAN_ADD_PORT, sizeof(struct rtl8363nb_vlan_add_port_rec), 0, CMD_LOG_HEX_UL,
     "rtl8363nb_VlanAddPort", KERN_ERR "error: Add VLAN Port failed with error 0x%08lx\n", serve_VlanAddPort},
    /* 0x2D */
    {RTL8363NB_IOC_VLAN_SET_PVID, sizeof(struct rtl8363nb_vlan_pvid_rec), 0, CMD_LOG_HEX_UL, "rtl8363nb_VlanSetPVID",
     KERN_ERR "error: Set VLAN PVID failed with error 0x%08lx\n", serve_VlanSetPVID},
    /* 0x2E */
    {RTL8363NB_IOC_VLAN_GET_PVID, sizeof(struct rtl8363nb_vlan_pvid_rec), sizeof(struct rtl8363nb_vlan_pvid_rec),
     CMD_LOG_HEX_UL, "rtl8363nb_VlanGetPVID", KERN_ERR "error: Get VLAN PVID failed with error 0x%08lx\n",
     serve_VlanGetPVID},
    /* 0x2F */
    {RTL8363NB_IOC_VLAN_NO_SEPARATION, sizeof(struct rtl8363nb_vlan_no_separation_rec), 0, CMD_LOG_TRACED_CALLING,
     "rtl8363nb_VLAN_no_separation", "rtl8363nb_VLAN_no_separation(info.phy2Tags, info.loop_count)",
     serve_VLAN_no_separation},
    /* 0x30 */
    {RTL8363NB_IOC_CREATE_VLAN_RANGE, sizeof(struct rtl8363nb_vlan_range_rec), 0, CMD_LOG_TRACED_CALLING,
     "rtl8363nb_CreateVlanAndAddItToPort",
     "rtl8363nb_CreateVlanAndAddItToPort(info.vlanIDStart, info.vlanIDEnd, info.learningMode, info.portMember, "
     "info.portUntagMember)",
     serve_CreateVlanAndAddItToPort},
    /* 0x31 */
    {RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, sizeof(struct rtl8363nb_mcast_dest_rec), 0, CMD_LOG_HEX_UL,
     "rtl8363nb_SetUnknownMcastFwdDest", KERN_ERR "error: Get Unknown Mcast Fwd Dest failed with error 0x%08lx\n",
     serve_SetUnknownMcastFwdDest},
    /* 0x32 */
    {RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST, sizeof(struct rtl8363nb_mcast_dest_rec),
     sizeof(struct rtl8363nb_mcast_dest_rec), CMD_LOG_HEX, "rtl8363nb_GetUnknownMcastFwdDest",
     KERN_ERR "error: Get Unknown Mcast Fwd Dest failed with error 0x%08x\n", serve_GetUnknownMcastFwdDest},
    /* 0x33 */
    {RTL8363NB_IOC_RESET_LINK_ON_PORT, sizeof(struct rtl8363nb_port_mask_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_ResetLinkOnPort", KERN_ERR "error: Reset Link on Port Failed", serve_ResetLinkOnPort},
    /* 0x34 */
    {RTL8363NB_IOC_RESTART_AUTONEG, sizeof(struct rtl8363nb_port_mask_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_RestartAutoNeg", KERN_ERR "error: Restart Auto Negotiation Failed", serve_RestartAutoNeg},
    /* 0x35 */
    {RTL8363NB_IOC_RESET_SETTINGS, 0, 0, CMD_LOG_PLAIN, "rtl8363nb_ResetSettings",
     KERN_ERR "error: Reset settings Failed", serve_ResetSettings},
    /* 0x36 */
    {RTL8363NB_IOC_SET_STP_STATE, sizeof(struct rtl8363nb_stp_state_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_setStpState",
     KERN_ERR "error: STP set state Failed", serve_setStpState},
    /* 0x37 */
    {RTL8363NB_IOC_GET_STP_STATE, sizeof(struct rtl8363nb_stp_state_rec), sizeof(struct rtl8363nb_stp_state_rec),
     CMD_LOG_PLAIN, "rtl8363nb_getStpState", KERN_ERR "error: STP get state Failed", serve_getStpState},
    /* 0x38 */
    {RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, 0, sizeof(struct rtl8363nb_capability_count_rec), CMD_LOG_PLAIN,
     "rtl8363nb_IsSwitchSupportPriorityQ", KERN_ERR "error: Is switch support Priority Queue Failed",
     serve_IsSwitchSupportPriorityQ},
    /* 0x39 */
    {RTL8363NB_IOC_IS_SUPPORT_L2_RULES, 0, sizeof(struct rtl8363nb_capability_count_rec), CMD_LOG_PLAIN,
     "rtl8363nb_IsSwitchSupportL2TrafficRules", KERN_ERR "error: Is switch support L2 traffic Rules Failed",
     serve_IsSwitchSupportL2TrafficRules},
    /* 0x3A */
    {RTL8363NB_IOC_IS_SUPPORT_BPDU_REDIRECT, 0, sizeof(struct rtl8363nb_capability_rec), CMD_LOG_PLAIN,
     "rtl8363nb_IsSwitchSupportBPDUsRedirectRules", KERN_ERR "error: Is switch support BPDUs Redirect Rules Failed",
     serve_IsSwitchSupportBPDUsRedirectRules},
    /* 0x3B */
    {RTL8363NB_IOC_VLAN_LEARNING_MODE, 0, sizeof(struct rtl8363nb_capability_rec), CMD_LOG_PLAIN,
     "rtl8363nb_VLANLearningMode", KERN_ERR "error: Vlan Learning mode Failed", serve_VLANLearningMode},
    /* 0x3C */
    {RTL8363NB_IOC_SUPPORT_VLAN_PORT_BASED, 0, sizeof(struct rtl8363nb_capability_rec), CMD_LOG_PLAIN,
     "rtl8363nb_SwitchSupportVlanPortBasedMode", KERN_ERR "error: Switch support Vlan port based mode Failed",
     serve_SwitchSupportVlanPortBasedMode},
    /* 0x3D */
    {RTL8363NB_IOC_SUPPORT_VLAN_DOT1Q, 0, sizeof(struct rtl8363nb_capability_rec), CMD_LOG_PLAIN,
     "rtl8363nb_SwitchSupportVlanDot1qMode", KERN_ERR "error: Switch support Vlan Dot1Q mode Failed",
     serve_SwitchSupportVlanDot1qMode},
    /* 0x3E */
    {RTL8363NB_IOC_SET_DOS, sizeof(struct rtl8363nb_dos_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_SetDoSProtection",
     KERN_ERR "error: Set Dos Protection Failed", serve_SetDoSProtection},
    /* 0x3F */
    {RTL8363NB_IOC_GET_DOS, sizeof(struct rtl8363nb_dos_rec), sizeof(struct rtl8363nb_dos_rec), CMD_LOG_PLAIN,
     "rtl8363nb_GetDoSProtection", KERN_ERR "error: Get Dos Protection Failed", serve_GetDoSProtection},
    /* 0x40 */
    {RTL8363NB_IOC_SUPPORT_EEE, 0, sizeof(struct rtl8363nb_capability_rec), CMD_LOG_PLAIN, "rtl8363nb_SwitchSupportEEE",
     KERN_ERR "error: Is switch support EEE Failed", serve_SwitchSupportEEE},
    /* 0x41 */
    {RTL8363NB_IOC_SET_EEE, sizeof(struct rtl8363nb_eee_rec), 0, CMD_LOG_PLAIN, "rtl8363nb_SetEEEPort",
     KERN_ERR "error: EEE Mode Set On Port Failed", serve_SetEEEPort},
    /* 0x42 */
    {RTL8363NB_IOC_GET_EEE, sizeof(struct rtl8363nb_eee_rec), sizeof(struct rtl8363nb_eee_rec), CMD_LOG_PLAIN,
     "rtl8363nb_GetEEEPort", KERN_ERR "error: EEE mode get on port Failed", serve_GetEEEPort},
    /* 0x43 */
    {RTL8363NB_IOC_SUPPORT_GREEN_ETHERNET, 0, sizeof(struct rtl8363nb_capability_rec), CMD_LOG_PLAIN,
     "rtl8363nb_SwitchSupportGreenEthernet", KERN_ERR "error: Is switch support GreenEthernet Failed",
     serve_SwitchSupportGreenEthernet},
    /* 0x44 */
    {RTL8363NB_IOC_SET_GREEN_ETHERNET, sizeof(struct rtl8363nb_green_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_SetGreenEthernet_Mode", KERN_ERR "error: GreenEthernet Mode Failed", serve_SetGreenEthernet_Mode},
    /* 0x45 */
    {RTL8363NB_IOC_GET_GREEN_ETHERNET, sizeof(struct rtl8363nb_green_rec), sizeof(struct rtl8363nb_green_rec),
     CMD_LOG_PLAIN, "rtl8363nb_GetGreenEthernet_Mode", KERN_ERR "error: GreenEthernet Mode Get Failed",
     serve_GetGreenEthernet_Mode},
    /* 0x46 */
    {RTL8363NB_IOC_SUPPORTED_VLAN_SEPARATION, 0, sizeof(struct rtl8363nb_capability_rec), CMD_LOG_PLAIN,
     "rtl8363nb_SwitchSupportedVlanSeparationModes", KERN_ERR "error: switch supported VlanSeparationMode Failed",
     serve_SwitchSupportedVlanSeparationModes},
    /* 0x47 */
    {RTL8363NB_IOC_SUPPORTED_ACL_FIELDS, 0, sizeof(struct rtl8363nb_capability_rec), CMD_LOG_PLAIN,
     "rtl8363nb_SwitchSupportedACLFields", KERN_ERR "error: switch supported AclFieldMode Failed",
     serve_SwitchSupportedACLFields},
    /* 0x48 */
    {RTL8363NB_IOC_GET_STAT_COUNTERS, sizeof(struct rtl8363nb_stat_counters_rec),
     sizeof(struct rtl8363nb_stat_counters_rec), CMD_LOG_TRACED, "rtl8363nb_GetStatCounters",
     "rtl8363nb_GetStatCounters (info.port, info.size, &info.counters )", serve_GetStatCounters},
    /* 0x49 */
    {RTL8363NB_IOC_GET_MIRROR_ISOLATION, 0, sizeof(struct rtl8363nb_mirror_isolation_rec), CMD_LOG_PLAIN,
     "rtl8363nb_GetPortMirrorIsolation", KERN_ERR "error: GetPortMirrorIsolation Failed\n",
     serve_GetPortMirrorIsolation},
    /* 0x4A */
    {RTL8363NB_IOC_SET_MIRROR_ISOLATION, sizeof(struct rtl8363nb_mirror_isolation_rec), 0, CMD_LOG_PLAIN,
     "rtl8363nb_SetPortMirrorIsolation", KERN_ERR "error: SetPortMirrorIsolation Failed\n",
     serve_SetPortMirrorIsolation},
};

static_assert(SW_ARRAY_SIZE(g_index) == RTL8363NB_COMMAND_COUNT, "one row per command");

} // namespace

extern "C" const struct cmd_row *rtl8363nb_command_index(u32 *count)
{
	if (count)
		*count = SW_ARRAY_SIZE(g_index);
	return g_index;
}

extern "C" const struct cmd_row *rtl8363nb_command_lookup(u32 code)
{
	const u32 nr = code & 0xFFu;
	if (nr >= SW_ARRAY_SIZE(g_index) || g_index[nr].code != code)
		return nullptr;
	return &g_index[nr];
}
