// SPDX-License-Identifier: LicenseRef-Proprietary
// Chip accesses per command: every command of the index, served on a freshly
// loaded module and switch, once and then again with the same record. Chip
// calls are counted from the switch model's trace and split into reads
// (calls named *_get*) and writes (every other call). Prints a Markdown
// table; `make bench` puts it into BENCHMARKS.md.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "commands/index.h"
#include "host/chip_trace.h"
#include "host/host.h"
#include "include/rtl8363nb_ops.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "model/model.h"
#include "tests/record_bytes.h"

namespace
{

using Bytes = std::vector<uint8_t>;

struct Request {
	Bytes record;
	const char *note;     // what the request asks for
	uint32_t prepare = 0; // a command served first (0: none), with prepare_rec
	Bytes prepare_rec = {};
};

constexpr uint32_t PC = RTL8363NB_PORT_PC, LAN = RTL8363NB_PORT_LAN, CPU = RTL8363NB_PORT_CPU;

const Bytes kMac = RECORD(rtl8363nb_mac_rec, mac_addr, (Bytes{0x02, 0x00, 0x5e, 0x10, 0x20, 0x30}), port_mask, PC,
                          vlan_id, 10, entry_type, 0, learning_mode, 0);

// The request of every command: a typical, valid one. Setters ask for a
// value other than the power-on one, so that the first request writes and
// the repeat shows what an unchanged request costs.
std::map<uint32_t, Request> requests()
{
	std::map<uint32_t, Request> r;
	r[RTL8363NB_IOC_EARLY_INIT] = {RECORD(rtl8363nb_early_init_rec, mdixStatus, 1), "mdixStatus 1"};
	r[RTL8363NB_IOC_GET_LINK_STATUS] = {RECORD(rtl8363nb_link_status_rec, port, PC, linkstatus, 0), "PC port"};
	r[RTL8363NB_IOC_SET_LINK_STATUS] = {RECORD(rtl8363nb_link_status_rec, port, PC, linkstatus, 2),
	                                    "PC port disabled (2)"};
	r[RTL8363NB_IOC_SET_AUTO_MDIX] = {RECORD(rtl8363nb_mdix_rec, port, PC, mdixMode, 0), "PC port, crossover off"};
	r[RTL8363NB_IOC_GET_AUTO_MDIX] = {RECORD(rtl8363nb_mdix_rec, port, PC, mdixMode, 0), "PC port"};
	r[RTL8363NB_IOC_SET_LINK_MODE] = {RECORD(rtl8363nb_link_mode_set_rec, port, PC, linkmode, 5),
	                                  "PC port, linkmode 5"};
	r[RTL8363NB_IOC_GET_LINK_MODE] = {RECORD(rtl8363nb_link_mode_rec, port, PC, linkmode, 0, actualmode, 0),
	                                  "PC port"};
	r[RTL8363NB_IOC_ADD_MAC] = {kMac, "static entry, PC port, VLAN 10"};
	r[RTL8363NB_IOC_DEL_MAC] = {kMac, "the entry just added", RTL8363NB_IOC_ADD_MAC, kMac};
	r[RTL8363NB_IOC_SET_AGE_TIMER] = {RECORD(rtl8363nb_age_time_rec, age_time, 300), "300"};
	r[RTL8363NB_IOC_GET_AGE_TIMER] = {RECORD(rtl8363nb_age_time_rec), ""};
	r[RTL8363NB_IOC_QOS_INIT] = {RECORD(rtl8363nb_qos_init_rec, queue_num, 4), "4 queues"};
	r[RTL8363NB_IOC_SET_PORT_PRIORITY] = {RECORD(rtl8363nb_port_priority_rec, port_mask, PC, priority, 5),
	                                      "PC port, priority 5"};
	r[RTL8363NB_IOC_GET_PORT_PRIORITY] = {RECORD(rtl8363nb_port_priority_rec, port_mask, PC), "PC port"};
	r[RTL8363NB_IOC_GET_PRIORITY_REMAP] = {RECORD(rtl8363nb_priority_remap_rec, dot1p_priority, 3),
	                                       "802.1p priority 3"};
	r[RTL8363NB_IOC_SET_PRIORITY_REMAP] = {
	    RECORD(rtl8363nb_priority_remap_rec, dot1p_priority, 3, internal_priority, 5), "802.1p 3 to 5"};
	r[RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS] = {{}, ""};
	r[RTL8363NB_IOC_SET_PRI_TO_QUEUE] = {RECORD(rtl8363nb_pri_to_queue_rec, priority, 5, queue_id, 2),
	                                     "priority 5 to queue 2"};
	r[RTL8363NB_IOC_GET_PRI_TO_QUEUE] = {RECORD(rtl8363nb_pri_to_queue_rec, priority, 5), "priority 5"};
	r[RTL8363NB_IOC_SET_FLOW_CONTROL] = {RECORD(rtl8363nb_flow_control_rec, port, PC, flow_control, 1),
	                                     "PC port on"};
	r[RTL8363NB_IOC_GET_FLOW_CONTROL] = {RECORD(rtl8363nb_flow_control_rec, port, PC, flow_control, 0), "PC port"};
	r[RTL8363NB_IOC_RATE_LIMIT] = {RECORD(rtl8363nb_rate_limit_rec, packet_mask, 0x1000, port_mask, PC, rate, 100),
	                               "broadcast, PC port, 100"};
	r[RTL8363NB_IOC_SET_PORT_MIRROR] = {
	    RECORD(rtl8363nb_mirror_rec, mirrored_port, PC, monitor_port, LAN, mirror_enable, 1),
	    "PC port to LAN port"};
	r[RTL8363NB_IOC_GET_PORT_MIRROR] = {
	    RECORD(rtl8363nb_mirror_rec, mirrored_port, 0, monitor_port, 0, mirror_enable, 0), ""};
	r[RTL8363NB_IOC_RULES_INIT] = {{}, ""};
	r[RTL8363NB_IOC_ADD_DEFAULT_RULES] = {{}, ""};
	r[RTL8363NB_IOC_ADD_DOT1X_RULES] = {RECORD(rtl8363nb_dot1x_rules_rec, dot1x, 1, dot1xstat, 1),
	                                    "dot1x 1, state 1"};
	r[RTL8363NB_IOC_SHOW_ALL_RULES] = {{}, "after the default rules", RTL8363NB_IOC_ADD_DEFAULT_RULES, {}};
	r[RTL8363NB_IOC_DEL_ALL_RULES] = {{}, "after the default rules", RTL8363NB_IOC_ADD_DEFAULT_RULES, {}};
	r[RTL8363NB_IOC_SET_RULES] = {RECORD(rtl8363nb_rule_state_rec, rule_state, 1),
	                              "after the default rules, on",
	                              RTL8363NB_IOC_ADD_DEFAULT_RULES,
	                              {}};
	r[RTL8363NB_IOC_SET_RULES_ON_PORT] = {RECORD(rtl8363nb_rules_on_port_rec, port_mask, PC, rule_state, 1),
	                                      "after the default rules, PC port on",
	                                      RTL8363NB_IOC_ADD_DEFAULT_RULES,
	                                      {}};
	r[RTL8363NB_IOC_FORWARD_BPDUS] = {RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, PC, dst_port_mask, CPU,
	                                         class_flags, 0x0002, keep_ctag, 0),
	                                  "STP BPDUs from PC to CPU"};
	r[RTL8363NB_IOC_FORWARD_ALL_PACKETS] = {
	    RECORD(rtl8363nb_forward_all_rec, src_port_mask, PC, dst_port_mask, CPU, class_flags, 0x1000, vlan_id, 0),
	    "broadcast from PC to CPU"};
	r[RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT] = {
	    RECORD(rtl8363nb_forward_no_redirect_rec, src_port_mask, PC, class_flags, 0x1000), "broadcast from PC"};
	r[RTL8363NB_IOC_DROP_PACKETS] = {RECORD(rtl8363nb_drop_packets_rec, src_port_mask, PC, class_flags, 0x2000),
	                                 "multicast from PC"};
	r[RTL8363NB_IOC_IS_PORT_SUPPORT_1G] = {RECORD(rtl8363nb_port_1g_rec, port_mask, PC, supported, 0), "PC port"};
	r[RTL8363NB_IOC_ETHERNET_LED_TEST] = {RECORD(rtl8363nb_led_test_rec, led_test_mode, 1), "mode 1"};
	r[RTL8363NB_IOC_SET_TEST_MODE] = {RECORD(rtl8363nb_test_mode_rec, port, PC, test_mode, 1), "PC port, mode 1"};
	r[RTL8363NB_IOC_GET_TEST_MODE] = {RECORD(rtl8363nb_test_mode_rec, port, PC, test_mode, 0), "PC port"};
	r[RTL8363NB_IOC_VLAN_INIT] = {{}, ""};
	r[RTL8363NB_IOC_VLAN_SET_MODE] = {RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 1),
	                                  "kind 0, mode 1"};
	r[RTL8363NB_IOC_VLAN_GET_MODE] = {RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 0), "kind 0"};
	r[RTL8363NB_IOC_VLAN_CREATE] = {RECORD(rtl8363nb_vlan_create_rec, vid, 10), "VLAN 10"};
	r[RTL8363NB_IOC_VLAN_DELETE] = {RECORD(rtl8363nb_vlan_delete_rec, vid, 10), "VLAN 10, after creating it",
	                                RTL8363NB_IOC_VLAN_CREATE, RECORD(rtl8363nb_vlan_create_rec, vid, 10)};
	r[RTL8363NB_IOC_VLAN_ADD_PORT] = {
	    RECORD(rtl8363nb_vlan_add_port_rec, vid, 10, member_mask, PC | LAN | CPU, untag_mask, PC),
	    "VLAN 10: all, PC untagged", RTL8363NB_IOC_VLAN_CREATE, RECORD(rtl8363nb_vlan_create_rec, vid, 10)};
	r[RTL8363NB_IOC_VLAN_SET_PVID] = {RECORD(rtl8363nb_vlan_pvid_rec, pvid, 10, port_mask, PC), "PC port, 10"};
	r[RTL8363NB_IOC_VLAN_GET_PVID] = {RECORD(rtl8363nb_vlan_pvid_rec, port_mask, PC), "PC port"};
	r[RTL8363NB_IOC_VLAN_NO_SEPARATION] = {RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, 1, loop_count, 4095),
	                                       "tagged, 4095 VLANs"};
	r[RTL8363NB_IOC_CREATE_VLAN_RANGE] = {RECORD(rtl8363nb_vlan_range_rec, vlanIDStart, 10, vlanIDEnd, 19,
	                                             learningMode, 0, portMember, PC | LAN | CPU, portUntagMember, PC),
	                                      "VLANs 10-19, all ports, PC untagged"};
	r[RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST] = {RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 1), "to the CPU port"};
	r[RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST] = {RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0), ""};
	r[RTL8363NB_IOC_RESET_LINK_ON_PORT] = {RECORD(rtl8363nb_port_mask_rec, port, PC), "PC port"};
	r[RTL8363NB_IOC_RESTART_AUTONEG] = {RECORD(rtl8363nb_port_mask_rec, port, PC), "PC port"};
	r[RTL8363NB_IOC_RESET_SETTINGS] = {{}, ""};
	r[RTL8363NB_IOC_SET_STP_STATE] = {RECORD(rtl8363nb_stp_state_rec, port, PC, stp_state, 3), "PC port, state 3"};
	r[RTL8363NB_IOC_GET_STP_STATE] = {RECORD(rtl8363nb_stp_state_rec, port, PC, stp_state, 0), "PC port"};
	r[RTL8363NB_IOC_SET_DOS] = {RECORD(rtl8363nb_dos_rec, dos_type, 1, dos_state, 1), "type 1 on"};
	r[RTL8363NB_IOC_GET_DOS] = {RECORD(rtl8363nb_dos_rec, dos_type, 1, dos_state, 0), "type 1"};
	r[RTL8363NB_IOC_SET_EEE] = {RECORD(rtl8363nb_eee_rec, port, PC, eee_state, 1), "PC port on"};
	r[RTL8363NB_IOC_GET_EEE] = {RECORD(rtl8363nb_eee_rec, port, PC, eee_state, 0), "PC port"};
	r[RTL8363NB_IOC_SET_GREEN_ETHERNET] = {RECORD(rtl8363nb_green_rec, green_state, 1), "on"};
	r[RTL8363NB_IOC_GET_GREEN_ETHERNET] = {RECORD(rtl8363nb_green_rec, green_state, 0), ""};
	r[RTL8363NB_IOC_GET_STAT_COUNTERS] = {RECORD(rtl8363nb_stat_counters_rec, port, PC, size, 264),
	                                      "PC port, 264 bytes"};
	r[RTL8363NB_IOC_GET_MIRROR_ISOLATION] = {RECORD(rtl8363nb_mirror_isolation_rec, mirror_isolation, 0), ""};
	r[RTL8363NB_IOC_SET_MIRROR_ISOLATION] = {RECORD(rtl8363nb_mirror_isolation_rec, mirror_isolation, 1), "on"};
	return r;
}

void load()
{
	host::chip_trace_install();
	host::chip_trace_enable(true);
	model_fault_clear();
	host::eth_set_board(0, 1000, 1);
	host::umem_clear();
	model_power_on();
	rtl8363nb_init();
	host::log_clear();
	host::chip_trace_clear();
}

int issue(uint32_t code, const Bytes &record)
{
	Bytes buf = record;
	buf.reserve(1);
	host::umem_map(buf.data(), buf.size());
	const int st = host::eth_ioctl(code, reinterpret_cast<unsigned long>(buf.data()));
	host::umem_unmap(buf.data());
	return st;
}

struct Cost {
	int status;
	size_t calls, writes;
	size_t log_lines;
};

Cost measure(uint32_t code, const Bytes &record)
{
	host::chip_trace_clear();
	host::log_clear();
	const int st = issue(code, record);
	Cost c{st, 0, 0, host::log_lines().size()};
	for (const std::string &name : host::chip_trace_names(host::chip_trace())) {
		c.calls++;
		if (name.find("_get") == std::string::npos)
			c.writes++;
	}
	return c;
}

std::string cost_text(const Cost &c)
{
	if (c.calls == 0)
		return "0";
	return std::to_string(c.calls) + " (" + std::to_string(c.calls - c.writes) + " r, " + std::to_string(c.writes) +
	       " w)";
}

} // namespace

int main()
{
	const auto reqs = requests();
	u32 count = 0;
	const cmd_row *rows = rtl8363nb_command_index(&count);

	std::printf("| Code | Operation | Request | First: status | First: chip calls | Repeat: status | Repeat: chip "
	            "calls | Log lines (first) |\n");
	std::printf("|---|---|---|---|---|---|---|---|\n");
	unsigned served = 0;
	for (u32 i = 0; i < count; i++) {
		const cmd_row &row = rows[i];
		const auto it = reqs.find(row.code);
		const Request req = it != reqs.end() ? it->second : Request{Bytes(row.in ? row.in : row.out, 0), ""};
		served++;
		load();
		if (req.prepare)
			issue(req.prepare, req.prepare_rec);
		const Cost first = measure(row.code, req.record);
		const Cost again = measure(row.code, req.record);
		std::printf("| 0x%X | `%s` | %s | %d | %s | %d | %s | %zu |\n", row.code, row.op, req.note,
		            first.status, cost_text(first).c_str(), again.status, cost_text(again).c_str(),
		            first.log_lines);
		rtl8363nb_exit();
	}
	std::printf("\n%u of %u commands served.\n", served, count);
	return 0;
}
