/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Every entry point of the module, with C linkage and its own name: load and
 * unload, the hooks, the operations behind the commands, the idempotent port
 * setters, the rule listing's printing routines and the module-wide
 * variables. Arguments follow the command records' fields. */
#ifndef RTL8363NB_OPS_H
#define RTL8363NB_OPS_H

#include "rtl8363nb.h"
#include "../platform/chip_api.h"

static_assert(RTL8363NB_VLAN_ID_MAX == VLAN_VID_MAX, "VLAN ids of the records and of the chip");
static_assert(RTL8363NB_CAP_RULES == FILTER_TABLE_SIZE, "the rule count answered is the chip's table");
static_assert(RTL8363NB_CAP_PRIORITY_QUEUES == QOS_QUEUE_MAX, "the queues answered are the chip's");

#ifdef __cplusplus
extern "C" {
#endif

/* Module-wide variables, touched only by commands. */
extern u32 nextFreeRuleNum;                              /* next free rule index */
extern u32 pri2qid[QOS_PRI_NUM];                         /* internal priority -> queue */
extern rtk_port_phy_ability_t last_requested_ability[2]; /* [0] PC, [1] LAN */

/* Load and unload. */
int rtl8363nb_init(void);
void rtl8363nb_exit(void);

/* Hooks registered with the host Ethernet driver. */
int rtl8363nb_rx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info);
int rtl8363nb_tx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info);
int rtl8363nb_ioctl_hook(void *args, unsigned int cmd, unsigned long arg);

/* Default settings. */
s32 rtl8363nb_EarlyInit(u32 mdixStatus);
s32 rtl8363nb_ResetSettings(void);

/* Idempotent port setters. */
s32 kelto_port_adminEnable_set(u32 port, u32 requested_state);
s32 kelto_port_phyMdx_set(u32 port, u32 requested_mode);
s32 kelto_port_phyAutoNegoAbility_set(u32 port, rtk_port_phy_ability_t *requested_ability);
s32 kelto_port_phyForceModeAbility_set(u32 port, rtk_port_phy_ability_t *requested_ability);
s32 is_ability_equal(rtk_port_phy_ability_t a, rtk_port_phy_ability_t b);

/* Link status and link mode. */
s32 rtl8363nb_SetLinkStatus(u32 port_mask, u32 linkstatus);
s32 rtl8363nb_GetLinkStatus(u32 port_mask, u32 *linkstatus);
s32 rtl8363nb_SetLinkMode(u32 port_mask, u32 linkmode);
s32 rtl8363nb_GetLinkMode(u32 port_mask, u32 *linkmode, u32 *actualmode);

/* Flow control, MDI/MDIX, spanning tree. */
s32 rtl8363nb_SetFlowControlMode(u32 port_mask, u32 flow_control);
s32 rtl8363nb_GetFlowControlMode(u32 port_mask, u32 *flow_control);
s32 rtl8363nb_SetAutoMDIXPort(u32 port_mask, u32 mdixMode);
s32 rtl8363nb_GetAutoMDIXPort(u32 port_mask, u32 *mdixMode);
s32 rtl8363nb_setStpState(u32 port_mask, u32 stp_state);
s32 rtl8363nb_getStpState(u32 port_mask, u32 *stp_state);

/* PHY reset, test modes, LED test. */
s32 rtl8363nb_ResetLinkOnPort(u32 port_mask);
s32 rtl8363nb_RestartAutoNeg(u32 port_mask);
s32 rtl8363nb_SetTestMode(u32 port_mask, u32 test_mode);
s32 rtl8363nb_GetTestMode(u32 port_mask, u32 *test_mode);
s32 rtl8363nb_EthernetLedTest(u32 led_test_mode);

/* Energy saving. */
s32 rtl8363nb_SetEEEPort(u32 port_mask, u32 eee_state);
s32 rtl8363nb_GetEEEPort(u32 port_mask, u32 *eee_state);
s32 rtl8363nb_SetGreenEthernet_Mode(u32 green_state);
s32 rtl8363nb_GetGreenEthernet_Mode(u32 *green_state);

/* Rule builders. */
s32 rtl8363nb_RulesInit(void);
s32 rtl8363nb_ForwardBPDUs(u32 src_port_mask, u32 dst_port_mask, u32 class_flags, u32 keep_ctag);
s32 rtl8363nb_ForwardAllPackets(u32 src_port_mask, u32 dst_port_mask, u32 class_flags, u16 vlan_id, u32 keep_ctag);
s32 rtl8363nb_ForwardAllPacketsNoRedirect(u32 src_port_mask, u32 class_flags, u16 vlan_id, u32 keep_ctag);
s32 rtl8363nb_DropPackets(u32 src_port_mask, u32 class_flags, u16 vlan_id);

/* Rule sets and activation. */
s32 rtl8363nb_DelAllRules(void);
s32 rtl8363nb_SetRulesOnPort(u32 port_mask, u32 rule_state);
s32 rtl8363nb_SetRules(u32 rule_state);
s32 rtl8363nb_AddDefaultRules(void);
s32 rtl8363nb_AddDot1xRules(u32 dot1x, u32 dot1xstat);

/* Rule listing and its printing routines. */
s32 rtl8363nb_ShowAllRules(void);
void rtl8363nb_igr_getField_display(u32 index, rtk_filter_cfg_raw_t *raw, rtk_filter_action_t *action);
void _rtl8367c_igr_action_display(rtk_filter_action_t *action);
void _rtl8367c_aclGetTypeName(u8 type, char *name /* RULE_TYPE_NAME_LEN bytes */);
void _rtk_cleRangeOutput(char *buf, u32 base, u32 mask);
void _rtk_cleInt2Str(char *buf, u8 *pos, u8 value);

/* MAC address table and aging. */
s32 rtl8363nb_AddMacAddr(u8 *mac_addr, u32 port_mask, u16 vlan_id, u32 entry_type, u32 learning_mode);
s32 rtl8363nb_DelMacAddr(u8 *mac_addr, u16 vlan_id, u32 port_mask, u32 entry_type);
s32 rtl8363nb_SetAgeTimer(u16 age_time);
s32 rtl8363nb_GetAgeTimer(u16 *age_time);

/* VLAN separation modes. */
s32 rtl8363nb_VLAN_no_separation(u32 phy2Tags, u32 loop_count);
s32 rtl8363nb_CreateVlanAndAddItToPort(u32 vlanIDStart, u32 vlanIDEnd, u32 learningMode, u32 portMember,
                                       u32 portUntagMember);

/* VLAN table and port VLAN ids. */
s32 rtl8363nb_VlanSetMode(u32 vlan_kind, u32 vlan_mode);
s32 rtl8363nb_VlanGetMode(u32 vlan_kind, u32 *vlan_mode);
s32 rtl8363nb_VlanCreate(u32 vid, u32 learning_mode);
s32 rtl8363nb_VlanDelete(u16 vid);
s32 rtl8363nb_VlanAddPort(u32 vid, u32 member_mask, u32 untag_mask);
s32 rtl8363nb_VlanSetPVID(u32 pvid, u32 port_mask);
s32 rtl8363nb_VlanGetPVID(u16 *pvid, u32 port_mask);
s32 rtl8363nb_VlanInit(void);

/* Unknown multicast. */
s32 rtl8363nb_SetUnknownMcastFwdDest(u32 mcast_dest);
s32 rtl8363nb_GetUnknownMcastFwdDest(u32 *mcast_dest);

/* QoS. */
s32 rtl8363nb_QoSInit(u16 queue_num);
s32 rtl8363nb_SetPortPriority(u32 port_mask, u16 priority);
s32 rtl8363nb_GetPortPriority(u32 port_mask, u16 *priority);
s32 rtl8363nb_SetRemapToDefaults(void);
s32 rtl8363nb_SetPriorityRemapping(u16 dot1p_priority, u32 internal_priority);
s32 rtl8363nb_GetPriorityRemapping(u16 dot1p_priority, u32 *internal_priority);
s32 rtl8363nb_SetMappingPriorityToQueue(u16 priority, u16 queue_id);
s32 rtl8363nb_GetMappingPriorityToQueue(u16 priority, u16 *queue_id);

/* Rate limiting. */
s32 rtl8363nb_RateLimit(u32 packet_mask, u32 port_mask, u32 rate);

/* Mirroring. */
s32 rtl8363nb_SetPortMirror(u32 mirrored_port, u32 monitor_port, u32 mirror_enable);
s32 rtl8363nb_GetPortMirror(u32 *mirrored_port, u32 *monitor_port, u32 *mirror_enable);
s32 rtl8363nb_SetPortMirrorIsolation(u32 mirror_isolation);
s32 rtl8363nb_GetPortMirrorIsolation(u32 *mirror_isolation);

/* DoS and statistics. */
s32 rtl8363nb_SetDoSProtection(u32 dos_type, u32 dos_state);
s32 rtl8363nb_GetDoSProtection(u32 dos_type, u32 *dos_state);
s32 rtl8363nb_GetStatCounters(u32 port_mask, u32 size, void *counters_out);

/* Capability queries. */
s32 rtl8363nb_IsSwitchPortSupport1G(u32 port_mask, u32 *supported);
s32 rtl8363nb_IsSwitchSupportPriorityQ(u16 *queue_count, u32 *supported);
s32 rtl8363nb_IsSwitchSupportL2TrafficRules(u16 *rule_count, u32 *supported);
s32 rtl8363nb_IsSwitchSupportBPDUsRedirectRules(u32 *capability_value);
s32 rtl8363nb_VLANLearningMode(u32 *capability_value);
s32 rtl8363nb_SwitchSupportVlanPortBasedMode(u32 *capability_value);
s32 rtl8363nb_SwitchSupportVlanDot1qMode(u32 *capability_value);
s32 rtl8363nb_SwitchSupportEEE(u32 *capability_value);
s32 rtl8363nb_SwitchSupportGreenEthernet(u32 *capability_value);
s32 rtl8363nb_SwitchSupportedVlanSeparationModes(u32 *capability_value);
s32 rtl8363nb_SwitchSupportedACLFields(u32 *capability_value);

#ifdef __cplusplus
}
#endif

#endif
