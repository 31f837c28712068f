/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Representative records of every command, several where a command has
// distinct paths, each with the commands that set up its state and how a
// chip failure turns into its status. The fault sweep runs them; the fuzz
// seeds start from them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/index.h"
#include "include/rtl8363nb.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "platform/chip_api.h"
#include "record_bytes.h"

namespace sw_cases
{

using sw_bytes::Bytes;

// How a case turns a failing chip call into its status: -5, unless the call
// is one whose code the operation passes on unchanged.
struct Case {
	// The rows in cases() fill this struct by position and leave out trailing fields, so a new
	// field belongs at the end with a default. The name also selects the rows that are repeated
	// with swapped ports. It is not unique: the six DoS rows share one.
	std::string name;
	// Also the key for rtl8363nb_command_lookup, which cases() uses to find the record sizes of
	// the command.
	uint32_t code;
	Bytes rec; // as sent; return-only rows get a patterned buffer of Out bytes
	// Commands with their records, in the order they are needed. For example, del_mac_shared first
	// adds the same address with the same learning mode, so that there is an entry to delete.
	// Records listed here are taken as written and are not given the patterned buffer.
	std::vector<std::pair<uint32_t, Bytes>> setup{};
	// Holds chip function names. The forward cases list the field-add and rule-add calls because
	// those builders return the chip's code as it is. The drop cases list nothing, since
	// DropPackets passes the same failures through chip_failed.
	std::set<std::string> pass{};   // chip calls whose code comes back unchanged
	// Stands in for a full list in pass where no chip call of the command has its code changed, as
	// in the VLAN separation cases.
	bool pass_all = false;          // every chip code comes back unchanged
	// The rows written out below use 0. The value 1 comes only from the copies that cases() makes
	// at its end.
	int swap_port = 0;              // the host driver's swap_port while the case runs
	// Separate from pass: a failure can be turned into -5 and still leave no log line, as most
	// steps of reset_settings do. An empty set means that a failing call is expected to be logged.
	std::set<std::string> silent{}; // chip calls whose failure the operation does not log
};

// Byte i is 0xA5 ^ i, so the buffer starts A5, A4, A7, A6. Neighbouring bytes differ, which makes
// bytes that a command left alone, or wrote at the wrong offset, easier to tell apart than a
// constant fill would. The cast keeps the low eight bits, so the pattern repeats after 256 bytes.
inline Bytes pattern(size_t n)
{
	Bytes b(n);
	for (size_t i = 0; i < n; i++)
		b[i] = static_cast<uint8_t>(0xA5 ^ i);
	return b;
}

// MAC record: address, port_mask, vlan_id, entry_type, learning_mode.
inline Bytes mac_rec(const Bytes &mac, uint32_t port, uint16_t vid, uint32_t type, uint32_t learning)
{
	// Each value is paired with a field name, so the order of the parameters does not have to
	// follow the layout of the record. No value is checked, which lets the flush cases pass an
	// all-zero address and a VLAN id of 0xFFFF.
	return RECORD(rtl8363nb_mac_rec, mac_addr, mac, port_mask, port, vlan_id, vid, entry_type, type, learning_mode,
	              learning);
}

// Counters request: port and size, the counters block filled with 0x3c.
inline Bytes stat_rec(uint32_t port, uint32_t size)
{
	// size is what the request claims and is not derived from the record, so a case can send any
	// value; get_stat_counters passes 264. The fill gives the counters a known nonzero content, so
	// counters the command did not write can be recognised afterwards.
	return sw_bytes::Record<rtl8363nb_stat_counters_rec>()
	    .set<REC_FIELD(rtl8363nb_stat_counters_rec, port)>(port)
	    .set<REC_FIELD(rtl8363nb_stat_counters_rec, size)>(size)
	    .fill<REC_FIELD(rtl8363nb_stat_counters_rec, counters)>(0x3c)
	    .b;
}

// The lowest bit of the first octet is clear, so this is a unicast address. The add and delete
// cases share it, because a delete has to name the address that its setup added.
const Bytes kMac = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
// Used by the two flush cases, where the record names no single address and the port or VLAN id
// tells what to remove.
const Bytes kNoMac = {0, 0, 0, 0, 0, 0};

// Short names for the three commands that serve as setup steps for more than one case.
constexpr uint32_t kVlanCreate = RTL8363NB_IOC_VLAN_CREATE;
constexpr uint32_t kAddMac = RTL8363NB_IOC_ADD_MAC;
constexpr uint32_t kDefaultRules = RTL8363NB_IOC_ADD_DEFAULT_RULES;

// Builds a new list on each call, so a caller may change its copy freely. The steps depend on
// their order: first the written rows, then the DoS rows, then the swapped copies, and last the
// patterned buffers, which have to come after everything that adds a row.
inline std::vector<Case> cases()
{
	// Port masks in the rows are selectors: 0x001 is PC, 0x002 LAN, 0x400 CPU, and 0x403 all
	// three. Many read commands start with 7 or 0x7777 in the field they return, so an unwritten
	// result stands out. In forward_all_classes, 0x7300 carries three address classes and both tag
	// bits; the tagged bit is tested first, so three tagged rules result, and VLAN id 0xFFFF is
	// above the limit and adds no tag field.
	std::vector<Case> v = {
	    // core defaults
	    {"early_init_mdix_off", RTL8363NB_IOC_EARLY_INIT, RECORD(rtl8363nb_early_init_rec, mdixStatus, 0)},
	    {"early_init_mdix_auto", RTL8363NB_IOC_EARLY_INIT, RECORD(rtl8363nb_early_init_rec, mdixStatus, 1)},
	    {"reset_settings",
	     RTL8363NB_IOC_RESET_SETTINGS,
	     {},
	     {},
	     {},
	     false,
	     0,
	     // Only the multicast router, storm control and remap steps log.
	     {"rtk_filter_igrAcl_init", "rtk_l2_aging_set", "rtk_trap_unknownMcastPktAction_set",
	      "rtk_rate_shareMeter_set", "rtk_vlan_init", "rtk_vlan_reset", "rtk_vlan_portPvid_set",
	      "rtk_vlan_tagMode_set", "rtk_vlan_portIgrFilterEnable_set", "rtk_vlan_egrFilterEnable_set",
	      "rtk_l2_table_clear", "rtk_qos_init", "rtk_qos_priMap_set", "rtk_mirror_portBased_set",
	      "rtl8367c_setAsicPortDos"}},
	    // link status and mode
	    {"link_status_pc", RTL8363NB_IOC_GET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x001, linkstatus, 0)},
	    {"link_status_cpu", RTL8363NB_IOC_GET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x400, linkstatus, 0)},
	    {"link_status_both_front", RTL8363NB_IOC_GET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x003, linkstatus, 0)},
	    {"set_link_cpu_up", RTL8363NB_IOC_SET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x400, linkstatus, 1)},
	    {"set_link_cpu_down", RTL8363NB_IOC_SET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x400, linkstatus, 2)},
	    {"set_link_all_stp_forward", RTL8363NB_IOC_SET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x403, linkstatus, 3)},
	    {"set_link_enable", RTL8363NB_IOC_SET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x003, linkstatus, 1)},
	    {"set_link_disable", RTL8363NB_IOC_SET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x003, linkstatus, 2)},
	    {"set_link_stp_forward", RTL8363NB_IOC_SET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x003, linkstatus, 3)},
	    {"set_link_stp_disabled", RTL8363NB_IOC_SET_LINK_STATUS,
	     RECORD(rtl8363nb_link_status_rec, port, 0x403, linkstatus, 4)},
	    {"link_mode_auto", RTL8363NB_IOC_SET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_set_rec, port, 0x003, linkmode, 1)},
	    {"link_mode_10half", RTL8363NB_IOC_SET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_set_rec, port, 0x001, linkmode, 2)},
	    {"link_mode_10full", RTL8363NB_IOC_SET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_set_rec, port, 0x002, linkmode, 3)},
	    {"link_mode_100half", RTL8363NB_IOC_SET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_set_rec, port, 0x001, linkmode, 4)},
	    {"link_mode_100full", RTL8363NB_IOC_SET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_set_rec, port, 0x003, linkmode, 5)},
	    {"link_mode_1000full", RTL8363NB_IOC_SET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_set_rec, port, 0x003, linkmode, 6)},
	    {"link_mode_cpu_100full", RTL8363NB_IOC_SET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_set_rec, port, 0x400, linkmode, 5)},
	    {"link_mode_cpu_1000full", RTL8363NB_IOC_SET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_set_rec, port, 0x400, linkmode, 6)},
	    {"get_link_mode_pc", RTL8363NB_IOC_GET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_rec, port, 0x001, linkmode, 0, actualmode, 0)},
	    {"get_link_mode_cpu", RTL8363NB_IOC_GET_LINK_MODE,
	     RECORD(rtl8363nb_link_mode_rec, port, 0x400, linkmode, 0, actualmode, 0)},
	    // flow control, MDI/MDIX, spanning tree
	    {"set_flow_control_on", RTL8363NB_IOC_SET_FLOW_CONTROL,
	     RECORD(rtl8363nb_flow_control_rec, port, 0x003, flow_control, 1)},
	    {"set_flow_control_off", RTL8363NB_IOC_SET_FLOW_CONTROL,
	     RECORD(rtl8363nb_flow_control_rec, port, 0x003, flow_control, 0)},
	    {"set_flow_control_forced",
	     RTL8363NB_IOC_SET_FLOW_CONTROL,
	     RECORD(rtl8363nb_flow_control_rec, port, 0x001, flow_control, 1),
	     {{RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x001, linkmode, 5)}}},
	    {"get_flow_control", RTL8363NB_IOC_GET_FLOW_CONTROL,
	     RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 7)},
	    {"set_auto_mdix_on", RTL8363NB_IOC_SET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x003, mdixMode, 1)},
	    {"set_auto_mdix_off", RTL8363NB_IOC_SET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x003, mdixMode, 0)},
	    {"get_auto_mdix", RTL8363NB_IOC_GET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x002, mdixMode, 7)},
	    {"set_stp_state", RTL8363NB_IOC_SET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x003, stp_state, 3)},
	    {"get_stp_state", RTL8363NB_IOC_GET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x001, stp_state, 7)},
	    // PHY reset, test modes, LED test
	    {"reset_link", RTL8363NB_IOC_RESET_LINK_ON_PORT, RECORD(rtl8363nb_port_mask_rec, port, 0x003)},
	    {"restart_autoneg", RTL8363NB_IOC_RESTART_AUTONEG, RECORD(rtl8363nb_port_mask_rec, port, 0x003)},
	    {"set_test_mode", RTL8363NB_IOC_SET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, 0x003, test_mode, 1)},
	    {"get_test_mode", RTL8363NB_IOC_GET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, 0x002, test_mode, 7)},
	    {"led_test", RTL8363NB_IOC_ETHERNET_LED_TEST, RECORD(rtl8363nb_led_test_rec, led_test_mode, 1)},
	    // energy saving
	    {"set_eee", RTL8363NB_IOC_SET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 1)},
	    {"get_eee", RTL8363NB_IOC_GET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 7)},
	    {"set_green", RTL8363NB_IOC_SET_GREEN_ETHERNET, RECORD(rtl8363nb_green_rec, green_state, 1)},
	    {"get_green", RTL8363NB_IOC_GET_GREEN_ETHERNET, RECORD(rtl8363nb_green_rec, green_state, 7)},
	    // rules
	    {"rules_init", RTL8363NB_IOC_RULES_INIT, {}},
	    {"default_rules", RTL8363NB_IOC_ADD_DEFAULT_RULES, {}},
	    {"dot1x_rules_0_0", RTL8363NB_IOC_ADD_DOT1X_RULES,
	     RECORD(rtl8363nb_dot1x_rules_rec, dot1x, 0, dot1xstat, 0)},
	    {"dot1x_rules_1_1", RTL8363NB_IOC_ADD_DOT1X_RULES,
	     RECORD(rtl8363nb_dot1x_rules_rec, dot1x, 1, dot1xstat, 1)},
	    {"dot1x_rules_2_2", RTL8363NB_IOC_ADD_DOT1X_RULES,
	     RECORD(rtl8363nb_dot1x_rules_rec, dot1x, 2, dot1xstat, 2)},
	    {"dot1x_rules_1_2", RTL8363NB_IOC_ADD_DOT1X_RULES,
	     RECORD(rtl8363nb_dot1x_rules_rec, dot1x, 1, dot1xstat, 2)},
	    {"show_all_rules", RTL8363NB_IOC_SHOW_ALL_RULES, {}, {{kDefaultRules, {}}}},
	    {"del_all_rules", RTL8363NB_IOC_DEL_ALL_RULES, {}, {{kDefaultRules, {}}}},
	    {"set_rules", RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 1)},
	    {"set_rules_on_port", RTL8363NB_IOC_SET_RULES_ON_PORT,
	     RECORD(rtl8363nb_rules_on_port_rec, port_mask, 0x403, rule_state, 1)},
	    {"forward_bpdus",
	     RTL8363NB_IOC_FORWARD_BPDUS,
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x003, dst_port_mask, 0x400, class_flags, 0x1F,
	            keep_ctag, 1),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_all_tagged_vid",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     RECORD(rtl8363nb_forward_all_rec, src_port_mask, 0x001, dst_port_mask, 0x400, class_flags, 0x0100, vlan_id,
	            10, keep_ctag, 1),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_all_classes",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     RECORD(rtl8363nb_forward_all_rec, src_port_mask, 0x002, dst_port_mask, 0x401, class_flags, 0x7300, vlan_id,
	            0xFFFF, keep_ctag, 0),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_all_untagged",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     RECORD(rtl8363nb_forward_all_rec, src_port_mask, 0x001, dst_port_mask, 0x400, class_flags, 0x0200, vlan_id,
	            0xFFFF, keep_ctag, 0),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_all_broadcast_untagged",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     RECORD(rtl8363nb_forward_all_rec, src_port_mask, 0x002, dst_port_mask, 0x400, class_flags, 0x1200, vlan_id,
	            0xFFFF, keep_ctag, 1),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_no_redirect_untagged",
	     RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT,
	     RECORD(rtl8363nb_forward_no_redirect_rec, src_port_mask, 0x003, class_flags, 0x0200, vlan_id, 0xFFFF,
	            keep_ctag, 0),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_no_redirect",
	     RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT,
	     RECORD(rtl8363nb_forward_no_redirect_rec, src_port_mask, 0x003, class_flags, 0x4200, vlan_id, 0xFFFF,
	            keep_ctag, 1),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"drop_bpdus", RTL8363NB_IOC_DROP_PACKETS,
	     RECORD(rtl8363nb_drop_packets_rec, src_port_mask, 0x001, class_flags, 0x0002, vlan_id, 0)},
	    {"drop_frames", RTL8363NB_IOC_DROP_PACKETS,
	     RECORD(rtl8363nb_drop_packets_rec, src_port_mask, 0x002, class_flags, 0x1000, vlan_id, 0xFFFF)},
	    {"drop_untagged", RTL8363NB_IOC_DROP_PACKETS,
	     RECORD(rtl8363nb_drop_packets_rec, src_port_mask, 0x001, class_flags, 0x0200, vlan_id, 0xFFFF)},
	    // MAC table and aging
	    {"add_mac", RTL8363NB_IOC_ADD_MAC, mac_rec(kMac, 0x001, 1, 0, 0)},
	    {"del_mac_flush_port", RTL8363NB_IOC_DEL_MAC, mac_rec(kNoMac, 0x002, 0xFFFF, 0, 0)},
	    {"del_mac_flush_vlan", RTL8363NB_IOC_DEL_MAC, mac_rec(kNoMac, 0x001, 5, 1, 0)},
	    {"del_mac_shared",
	     RTL8363NB_IOC_DEL_MAC,
	     mac_rec(kMac, 0x001, 1, 0, 1),
	     {{kAddMac, mac_rec(kMac, 0x001, 1, 0, 1)}}},
	    {"del_mac_independent",
	     RTL8363NB_IOC_DEL_MAC,
	     mac_rec(kMac, 0x001, 1, 0, 0),
	     {{kAddMac, mac_rec(kMac, 0x001, 1, 0, 0)}}},
	    {"set_age_timer", RTL8363NB_IOC_SET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 300)},
	    {"get_age_timer", RTL8363NB_IOC_GET_AGE_TIMER, {}},
	    // VLAN separation
	    {"vlan_no_separation_tagged",
	     RTL8363NB_IOC_VLAN_NO_SEPARATION,
	     RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, 1, loop_count, 3),
	     {},
	     {},
	     true},
	    {"vlan_no_separation_untagged",
	     RTL8363NB_IOC_VLAN_NO_SEPARATION,
	     RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, 0, loop_count, 2),
	     {},
	     {},
	     true},
	    {"vlan_range",
	     RTL8363NB_IOC_CREATE_VLAN_RANGE,
	     RECORD(rtl8363nb_vlan_range_rec, vlanIDStart, 10, vlanIDEnd, 12, learningMode, 0, portMember, 0x403,
	            portUntagMember, 0x001),
	     {},
	     {},
	     true},
	    {"vlan_range_shared",
	     RTL8363NB_IOC_CREATE_VLAN_RANGE,
	     RECORD(rtl8363nb_vlan_range_rec, vlanIDStart, 4095, vlanIDEnd, 4095, learningMode, 1, portMember, 0x002,
	            portUntagMember, 0),
	     {},
	     {},
	     true},
	    // VLAN table
	    {"vlan_init", RTL8363NB_IOC_VLAN_INIT, {}},
	    {"vlan_set_mode_dot1q", RTL8363NB_IOC_VLAN_SET_MODE,
	     RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 1)},
	    {"vlan_set_mode_port", RTL8363NB_IOC_VLAN_SET_MODE,
	     RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 0)},
	    {"vlan_get_mode", RTL8363NB_IOC_VLAN_GET_MODE, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 7)},
	    {"vlan_create",
	     RTL8363NB_IOC_VLAN_CREATE,
	     RECORD(rtl8363nb_vlan_create_rec, vid, 10, learning_mode, 1),
	     {},
	     {"rtk_vlan_set"}},
	    {"vlan_delete",
	     RTL8363NB_IOC_VLAN_DELETE,
	     RECORD(rtl8363nb_vlan_delete_rec, vid, 10),
	     {{kVlanCreate, RECORD(rtl8363nb_vlan_create_rec, vid, 10, learning_mode, 0)}},
	     {"rtk_vlan_get"}},
	    {"vlan_delete_all", RTL8363NB_IOC_VLAN_DELETE, RECORD(rtl8363nb_vlan_delete_rec, vid, 0xFFFF)},
	    {"vlan_add_port",
	     RTL8363NB_IOC_VLAN_ADD_PORT,
	     RECORD(rtl8363nb_vlan_add_port_rec, vid, 10, member_mask, 0x403, untag_mask, 0x001),
	     {{kVlanCreate, RECORD(rtl8363nb_vlan_create_rec, vid, 10, learning_mode, 1)}},
	     {"rtk_vlan_get", "rtk_vlan_set"}},
	    {"vlan_set_pvid", RTL8363NB_IOC_VLAN_SET_PVID, RECORD(rtl8363nb_vlan_pvid_rec, pvid, 10, port_mask, 0x403)},
	    {"vlan_get_pvid",
	     RTL8363NB_IOC_VLAN_GET_PVID,
	     RECORD(rtl8363nb_vlan_pvid_rec, pvid, 0x7777, port_mask, 0x002),
	     {},
	     {},
	     true},
	    // unknown multicast
	    {"mcast_dest_router", RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST,
	     RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 1)},
	    {"mcast_dest_flood", RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0)},
	    {"get_mcast_dest",
	     RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST,
	     RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 7),
	     {},
	     {},
	     true},
	    // QoS
	    {"qos_init", RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 8)},
	    {"set_port_priority", RTL8363NB_IOC_SET_PORT_PRIORITY,
	     RECORD(rtl8363nb_port_priority_rec, port_mask, 0x403, priority, 3)},
	    {"get_port_priority", RTL8363NB_IOC_GET_PORT_PRIORITY,
	     RECORD(rtl8363nb_port_priority_rec, port_mask, 0x002, priority, 0x7777)},
	    {"get_priority_remap", RTL8363NB_IOC_GET_PRIORITY_REMAP,
	     RECORD(rtl8363nb_priority_remap_rec, dot1p_priority, 3, internal_priority, 0x77)},
	    {"set_priority_remap", RTL8363NB_IOC_SET_PRIORITY_REMAP,
	     RECORD(rtl8363nb_priority_remap_rec, dot1p_priority, 3, internal_priority, 5)},
	    {"remap_to_defaults", RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS, {}},
	    {"set_pri_to_queue", RTL8363NB_IOC_SET_PRI_TO_QUEUE,
	     RECORD(rtl8363nb_pri_to_queue_rec, priority, 2, queue_id, 1)},
	    {"get_pri_to_queue", RTL8363NB_IOC_GET_PRI_TO_QUEUE,
	     RECORD(rtl8363nb_pri_to_queue_rec, priority, 2, queue_id, 0x7777)},
	    // rate limits, mirroring
	    {"rate_limit_broadcast", RTL8363NB_IOC_RATE_LIMIT,
	     RECORD(rtl8363nb_rate_limit_rec, packet_mask, 0x1000, port_mask, 0x003, rate, 1000)},
	    {"rate_limit_multicast", RTL8363NB_IOC_RATE_LIMIT,
	     RECORD(rtl8363nb_rate_limit_rec, packet_mask, 0x2000, port_mask, 0x003, rate, 1000)},
	    {"rate_limit_off", RTL8363NB_IOC_RATE_LIMIT,
	     RECORD(rtl8363nb_rate_limit_rec, packet_mask, 0x1000, port_mask, 0x003, rate, 0)},
	    {"set_port_mirror", RTL8363NB_IOC_SET_PORT_MIRROR,
	     RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x002, mirror_enable, 1)},
	    {"clear_port_mirror", RTL8363NB_IOC_SET_PORT_MIRROR,
	     RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x002, mirror_enable, 0)},
	    {"get_port_mirror",
	     RTL8363NB_IOC_GET_PORT_MIRROR,
	     {},
	     {{RTL8363NB_IOC_SET_PORT_MIRROR,
	       RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x400, mirror_enable, 1)}}},
	    {"set_mirror_isolation", RTL8363NB_IOC_SET_MIRROR_ISOLATION,
	     RECORD(rtl8363nb_mirror_isolation_rec, mirror_isolation, 1)},
	    {"get_mirror_isolation", RTL8363NB_IOC_GET_MIRROR_ISOLATION, {}},
	    // DoS checks and counters
	    {"get_stat_counters", RTL8363NB_IOC_GET_STAT_COUNTERS, stat_rec(0x001, 264), {}, {"rtk_stat_port_getAll"}},
	    {"get_dos", RTL8363NB_IOC_GET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, 2, dos_state, 7)},
	    // capability queries
	    {"port_1g", RTL8363NB_IOC_IS_PORT_SUPPORT_1G,
	     RECORD(rtl8363nb_port_1g_rec, port_mask, 0x001, supported, 7)},
	    {"priority_q", RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, {}},
	    {"l2_rules", RTL8363NB_IOC_IS_SUPPORT_L2_RULES, {}},
	    {"bpdu_redirect", RTL8363NB_IOC_IS_SUPPORT_BPDU_REDIRECT, {}},
	    {"learning_mode", RTL8363NB_IOC_VLAN_LEARNING_MODE, {}},
	    {"vlan_port_based", RTL8363NB_IOC_SUPPORT_VLAN_PORT_BASED, {}},
	    {"vlan_dot1q", RTL8363NB_IOC_SUPPORT_VLAN_DOT1Q, {}},
	    {"eee_support", RTL8363NB_IOC_SUPPORT_EEE, {}},
	    {"green_support", RTL8363NB_IOC_SUPPORT_GREEN_ETHERNET, {}},
	    {"vlan_separation_modes", RTL8363NB_IOC_SUPPORTED_VLAN_SEPARATION, {}},
	    {"acl_fields", RTL8363NB_IOC_SUPPORTED_ACL_FIELDS, {}},
	};
	// One row for each type from 0 to 5. The state is the lowest bit of the type, so types 0, 2
	// and 4 send 0 and types 1, 3 and 5 send 1. Both states are covered with six rows instead of
	// twelve.
	for (uint32_t type = 0; type <= 5; type++)
		v.push_back(
		    {"set_dos", RTL8363NB_IOC_SET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, type, dos_state, type & 1)});
	// The port-dependent paths once more with the front ports swapped.
	const std::set<std::string> swapped = {
	    "link_mode_100full", "set_eee",           "led_test",        "forward_bpdus",        "add_mac",
	    "vlan_range",        "mcast_dest_router", "set_port_mirror", "forward_all_untagged", "set_link_enable"};
	// Taken before the loop adds anything, so only the rows present now are examined and the
	// appended copies are not visited.
	const size_t n = v.size();
	// Goes by index because push_back may move the whole vector, which would leave an iterator or
	// a reference into it dangling.
	for (size_t i = 0; i < n; i++) {
		// The comparison is on the exact name. A name in the set that matches no row adds nothing
		// and raises no error, so renaming a case means renaming it in the set too, or its swapped
		// run silently disappears.
		if (swapped.count(v[i].name)) {
			// A full copy, so the record, the setup commands and the expected failure handling
			// stay the same. The port selectors in the record are unchanged as well; only the
			// mapping to chip ports differs during the run.
			Case c = v[i];
			// Keeps the two runs apart in reports: add_mac becomes add_mac_swapped.
			c.name += "_swapped";
			c.swap_port = 1;
			v.push_back(c);
		}
	}
	// Iterates by reference, so the buffer assigned below lands in the list itself. By now the
	// list also holds the swapped copies.
	for (Case &c : v) {
		const cmd_row *row = rtl8363nb_command_lookup(c.code);
		// Applies to commands that take no input but return data. Their rows are written with an
		// empty record, and the buffer size comes from the command table, so it follows the table
		// when a record changes size. A code without a table row, a command with neither size, and
		// a record that was given explicitly are left as they are.
		if (row && !row->in && row->out && c.rec.empty())
			c.rec = pattern(row->out);
	}
	return v;
}

} // namespace sw_cases
