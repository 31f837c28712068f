/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Representative records of every command, several where a command has
// distinct paths, each with the commands that set up its state and how a
// chip failure turns into its status. The fault sweep runs them; the fuzz
// seeds start from them.
#pragma once

#include <cstdint>
#include <initializer_list>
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
using sw_bytes::put16;
using sw_bytes::put32;
using sw_bytes::words;

// How a case turns a failing chip call into its status: -5, unless the call
// is one whose code the operation passes on unchanged.
struct Case {
	std::string name;
	uint32_t code;
	Bytes rec; // as sent; return-only rows get a patterned buffer of Out bytes
	std::vector<std::pair<uint32_t, Bytes>> setup{};
	std::set<std::string> pass{};   // chip calls whose code comes back unchanged
	bool pass_all = false;          // every chip code comes back unchanged
	int swap_port = 0;              // the host driver's swap_port while the case runs
	std::set<std::string> silent{}; // chip calls whose failure the operation does not log
};

inline Bytes le16s(std::initializer_list<uint16_t> hs)
{
	Bytes b;
	for (uint16_t h : hs) {
		b.push_back(static_cast<uint8_t>(h));
		b.push_back(static_cast<uint8_t>(h >> 8));
	}
	return b;
}

inline Bytes cat(Bytes a, const Bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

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
	Bytes b = mac;
	b.resize(8, 0);
	put32(b, 8, port);
	put16(b, 12, vid);
	put16(b, 14, 0);
	put32(b, 16, type);
	put32(b, 20, learning);
	return b;
}

inline Bytes stat_rec(uint32_t port, uint32_t size)
{
	Bytes b = words({port, size});
	b.resize(272, 0x3c);
	return b;
}

const Bytes kMac = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const Bytes kNoMac = {0, 0, 0, 0, 0, 0};

constexpr uint32_t kVlanCreate = RTL8363NB_IOC_VLAN_CREATE;
constexpr uint32_t kAddMac = RTL8363NB_IOC_ADD_MAC;
constexpr uint32_t kDefaultRules = RTL8363NB_IOC_ADD_DEFAULT_RULES;

inline std::vector<Case> cases()
{
	std::vector<Case> v = {
	    // core defaults
	    {"early_init_mdix_off", 0xC0046700, words({0})},
	    {"early_init_mdix_auto", 0xC0046700, words({1})},
	    {"reset_settings",
	     0x6735,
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
	    {"link_status_pc", 0xC0086701, words({0x001, 0})},
	    {"link_status_cpu", 0xC0086701, words({0x400, 0})},
	    {"link_status_both_front", 0xC0086701, words({0x003, 0})},
	    {"set_link_cpu_up", 0xC0086702, words({0x400, 1})},
	    {"set_link_cpu_down", 0xC0086702, words({0x400, 2})},
	    {"set_link_all_stp_forward", 0xC0086702, words({0x403, 3})},
	    {"set_link_enable", 0xC0086702, words({0x003, 1})},
	    {"set_link_disable", 0xC0086702, words({0x003, 2})},
	    {"set_link_stp_forward", 0xC0086702, words({0x003, 3})},
	    {"set_link_stp_disabled", 0xC0086702, words({0x403, 4})},
	    {"link_mode_auto", 0xC0086705, words({0x003, 1})},
	    {"link_mode_10half", 0xC0086705, words({0x001, 2})},
	    {"link_mode_10full", 0xC0086705, words({0x002, 3})},
	    {"link_mode_100half", 0xC0086705, words({0x001, 4})},
	    {"link_mode_100full", 0xC0086705, words({0x003, 5})},
	    {"link_mode_1000full", 0xC0086705, words({0x003, 6})},
	    {"link_mode_cpu_100full", 0xC0086705, words({0x400, 5})},
	    {"link_mode_cpu_1000full", 0xC0086705, words({0x400, 6})},
	    {"get_link_mode_pc", 0xC00C6706, words({0x001, 0, 0})},
	    {"get_link_mode_cpu", 0xC00C6706, words({0x400, 0, 0})},
	    // flow control, MDI/MDIX, spanning tree
	    {"set_flow_control_on", 0xC0086713, words({0x003, 1})},
	    {"set_flow_control_off", 0xC0086713, words({0x003, 0})},
	    {"set_flow_control_forced",
	     0xC0086713,
	     words({0x001, 1}),
	     {{RTL8363NB_IOC_SET_LINK_MODE, words({0x001, 5})}}},
	    {"get_flow_control", 0xC0086714, words({0x002, 7})},
	    {"set_auto_mdix_on", 0xC0086703, words({0x003, 1})},
	    {"set_auto_mdix_off", 0xC0086703, words({0x003, 0})},
	    {"get_auto_mdix", 0xC0086704, words({0x002, 7})},
	    {"set_stp_state", 0xC0086736, words({0x003, 3})},
	    {"get_stp_state", 0xC0086737, words({0x001, 7})},
	    // PHY reset, test modes, LED test
	    {"reset_link", 0xC0046733, words({0x003})},
	    {"restart_autoneg", 0xC0046734, words({0x003})},
	    {"set_test_mode", 0xC0086725, words({0x003, 1})},
	    {"get_test_mode", 0xC0086726, words({0x002, 7})},
	    {"led_test", 0xC0046724, words({1})},
	    // energy saving
	    {"set_eee", 0xC0086741, words({0x003, 1})},
	    {"get_eee", 0xC0086742, words({0x003, 7})},
	    {"set_green", 0xC0046744, words({1})},
	    {"get_green", 0xC0046745, words({7})},
	    // rules
	    {"rules_init", 0x6718, {}},
	    {"default_rules", 0x6719, {}},
	    {"dot1x_rules_0_0", 0xC008671A, words({0, 0})},
	    {"dot1x_rules_1_1", 0xC008671A, words({1, 1})},
	    {"dot1x_rules_2_2", 0xC008671A, words({2, 2})},
	    {"dot1x_rules_1_2", 0xC008671A, words({1, 2})},
	    {"show_all_rules", 0x671B, {}, {{kDefaultRules, {}}}},
	    {"del_all_rules", 0x671C, {}, {{kDefaultRules, {}}}},
	    {"set_rules", 0xC004671D, words({1})},
	    {"set_rules_on_port", 0xC008671E, words({0x403, 1})},
	    {"forward_bpdus",
	     0xC010671F,
	     words({0x003, 0x400, 0x1F, 1}),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_all_tagged_vid",
	     0xC0146720,
	     cat(words({0x001, 0x400, 0x0100}), cat(le16s({10, 0}), words({1}))),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_all_classes",
	     0xC0146720,
	     cat(words({0x002, 0x401, 0x7300}), cat(le16s({0xFFFF, 0}), words({0}))),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_all_untagged",
	     0xC0146720,
	     cat(words({0x001, 0x400, 0x0200}), cat(le16s({0xFFFF, 0}), words({0}))),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_all_broadcast_untagged",
	     0xC0146720,
	     cat(words({0x002, 0x400, 0x1200}), cat(le16s({0xFFFF, 0}), words({1}))),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_no_redirect_untagged",
	     0xC0106721,
	     cat(words({0x003, 0x0200}), cat(le16s({0xFFFF, 0}), words({0}))),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"forward_no_redirect",
	     0xC0106721,
	     cat(words({0x003, 0x4200}), cat(le16s({0xFFFF, 0}), words({1}))),
	     {},
	     {"rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_cfg_add"}},
	    {"drop_bpdus", 0xC00C6722, cat(words({0x001, 0x0002}), le16s({0, 0}))},
	    {"drop_frames", 0xC00C6722, cat(words({0x002, 0x1000}), le16s({0xFFFF, 0}))},
	    {"drop_untagged", 0xC00C6722, cat(words({0x001, 0x0200}), le16s({0xFFFF, 0}))},
	    // MAC table and aging
	    {"add_mac", 0xC0186707, mac_rec(kMac, 0x001, 1, 0, 0)},
	    {"del_mac_flush_port", 0xC0186708, mac_rec(kNoMac, 0x002, 0xFFFF, 0, 0)},
	    {"del_mac_flush_vlan", 0xC0186708, mac_rec(kNoMac, 0x001, 5, 1, 0)},
	    {"del_mac_shared", 0xC0186708, mac_rec(kMac, 0x001, 1, 0, 1), {{kAddMac, mac_rec(kMac, 0x001, 1, 0, 1)}}},
	    {"del_mac_independent",
	     0xC0186708,
	     mac_rec(kMac, 0x001, 1, 0, 0),
	     {{kAddMac, mac_rec(kMac, 0x001, 1, 0, 0)}}},
	    {"set_age_timer", 0xC0026709, le16s({300})},
	    {"get_age_timer", 0xC002670A, {}},
	    // VLAN separation
	    {"vlan_no_separation_tagged", 0xC008672F, words({1, 3}), {}, {}, true},
	    {"vlan_no_separation_untagged", 0xC008672F, words({0, 2}), {}, {}, true},
	    {"vlan_range", 0x30, cat(le16s({10, 12}), words({0, 0x403, 0x001})), {}, {}, true},
	    {"vlan_range_shared", 0x30, cat(le16s({4095, 4095}), words({1, 0x002, 0})), {}, {}, true},
	    // VLAN table
	    {"vlan_init", 0x6727, {}},
	    {"vlan_set_mode_dot1q", 0xC0086728, words({0, 1})},
	    {"vlan_set_mode_port", 0xC0086728, words({0, 0})},
	    {"vlan_get_mode", 0xC0086729, words({0, 7})},
	    {"vlan_create", 0xC008672A, cat(le16s({10, 0}), words({1})), {}, {"rtk_vlan_set"}},
	    {"vlan_delete",
	     0xC002672B,
	     le16s({10}),
	     {{kVlanCreate, cat(le16s({10, 0}), words({0}))}},
	     {"rtk_vlan_get"}},
	    {"vlan_delete_all", 0xC002672B, le16s({0xFFFF})},
	    {"vlan_add_port",
	     0xC00C672C,
	     cat(le16s({10, 0}), words({0x403, 0x001})),
	     {{kVlanCreate, cat(le16s({10, 0}), words({1}))}},
	     {"rtk_vlan_get", "rtk_vlan_set"}},
	    {"vlan_set_pvid", 0xC008672D, cat(le16s({10, 0}), words({0x403}))},
	    {"vlan_get_pvid", 0xC008672E, cat(le16s({0x7777, 0}), words({0x002})), {}, {}, true},
	    // unknown multicast
	    {"mcast_dest_router", 0xC0046731, words({1})},
	    {"mcast_dest_flood", 0xC0046731, words({0})},
	    {"get_mcast_dest", 0xC0046732, words({7}), {}, {}, true},
	    // QoS
	    {"qos_init", 0xC002670B, le16s({8})},
	    {"set_port_priority", 0xC008670C, cat(words({0x403}), le16s({3, 0}))},
	    {"get_port_priority", 0xC008670D, cat(words({0x002}), le16s({0x7777, 0}))},
	    {"get_priority_remap", 0xC008670E, cat(le16s({3, 0}), words({0x77}))},
	    {"set_priority_remap", 0xC008670F, cat(le16s({3, 0}), words({5}))},
	    {"remap_to_defaults", 0x6710, {}},
	    {"set_pri_to_queue", 0xC0046711, le16s({2, 1})},
	    {"get_pri_to_queue", 0xC0046712, le16s({2, 0x7777})},
	    // rate limits, mirroring
	    {"rate_limit_broadcast", 0xC00C6715, words({0x1000, 0x003, 1000})},
	    {"rate_limit_multicast", 0xC00C6715, words({0x2000, 0x003, 1000})},
	    {"rate_limit_off", 0xC00C6715, words({0x1000, 0x003, 0})},
	    {"set_port_mirror", 0xC00C6716, words({0x001, 0x002, 1})},
	    {"clear_port_mirror", 0xC00C6716, words({0x001, 0x002, 0})},
	    {"get_port_mirror", 0xC00C6717, {}, {{RTL8363NB_IOC_SET_PORT_MIRROR, words({0x001, 0x400, 1})}}},
	    {"set_mirror_isolation", 0xC004674A, words({1})},
	    {"get_mirror_isolation", 0xC0046749, {}},
	    // DoS checks and counters
	    {"get_stat_counters", 0xC1106748, stat_rec(0x001, 264), {}, {"rtk_stat_port_getAll"}},
	    {"get_dos", 0xC008673F, words({2, 7})},
	    // capability queries
	    {"port_1g", 0xC0086723, words({0x001, 7})},
	    {"priority_q", 0xC0086738, {}},
	    {"l2_rules", 0xC0086739, {}},
	    {"bpdu_redirect", 0xC004673A, {}},
	    {"learning_mode", 0xC004673B, {}},
	    {"vlan_port_based", 0xC004673C, {}},
	    {"vlan_dot1q", 0xC004673D, {}},
	    {"eee_support", 0xC0046740, {}},
	    {"green_support", 0xC0046743, {}},
	    {"vlan_separation_modes", 0xC0046746, {}},
	    {"acl_fields", 0xC0046747, {}},
	};
	for (uint32_t type = 0; type <= 5; type++)
		v.push_back({"set_dos", 0xC008673E, words({type, type & 1})});
	// The port-dependent paths once more with the front ports swapped.
	const std::set<std::string> swapped = {
	    "link_mode_100full", "set_eee",           "led_test",        "forward_bpdus",        "add_mac",
	    "vlan_range",        "mcast_dest_router", "set_port_mirror", "forward_all_untagged", "set_link_enable"};
	const size_t n = v.size();
	for (size_t i = 0; i < n; i++) {
		if (swapped.count(v[i].name)) {
			Case c = v[i];
			c.name += "_swapped";
			c.swap_port = 1;
			v.push_back(c);
		}
	}
	for (Case &c : v) {
		const cmd_row *row = rtl8363nb_command_lookup(c.code);
		if (row && !row->in && row->out && c.rec.empty())
			c.rec = pattern(row->out);
	}
	return v;
}

} // namespace sw_cases
