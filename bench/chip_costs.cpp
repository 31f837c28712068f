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

namespace
{

using Bytes = std::vector<uint8_t>;

// A record of fields by offset: {offset, width, value}.
struct Field {
	size_t off;
	int width; // 1, 2 or 4 bytes
	uint32_t value;
};

Bytes rec(size_t size, std::initializer_list<Field> fields)
{
	Bytes b(size, 0);
	for (const Field &f : fields)
		for (int i = 0; i < f.width; i++)
			b[f.off + i] = static_cast<uint8_t>(f.value >> (8 * i));
	return b;
}

// A record of consecutive 32-bit words.
Bytes words(std::initializer_list<uint32_t> ws)
{
	Bytes b;
	for (uint32_t w : ws)
		for (int i = 0; i < 4; i++)
			b.push_back(static_cast<uint8_t>(w >> (8 * i)));
	return b;
}

struct Request {
	Bytes record;
	const char *note;     // what the request asks for
	uint32_t prepare = 0; // a command served first (0: none), with prepare_rec
	Bytes prepare_rec = {};
};

constexpr uint32_t PC = RTL8363NB_PORT_PC, LAN = RTL8363NB_PORT_LAN, CPU = RTL8363NB_PORT_CPU;

const Bytes kMac = rec(24, {{0, 1, 0x02},
                            {1, 1, 0x00},
                            {2, 1, 0x5e},
                            {3, 1, 0x10},
                            {4, 1, 0x20},
                            {5, 1, 0x30},
                            {8, 4, PC},
                            {12, 2, 10},
                            {16, 4, 0},
                            {20, 4, 0}});

// The request of every command: a typical, valid one. Setters ask for a
// value other than the power-on one, so that the first request writes and
// the repeat shows what an unchanged request costs.
std::map<uint32_t, Request> requests()
{
	std::map<uint32_t, Request> r;
	r[RTL8363NB_IOC_EARLY_INIT] = {words({1}), "mdixStatus 1"};
	r[RTL8363NB_IOC_GET_LINK_STATUS] = {words({PC, 0}), "PC port"};
	r[RTL8363NB_IOC_SET_LINK_STATUS] = {words({PC, 2}), "PC port disabled (2)"};
	r[RTL8363NB_IOC_SET_AUTO_MDIX] = {words({PC, 0}), "PC port, crossover off"};
	r[RTL8363NB_IOC_GET_AUTO_MDIX] = {words({PC, 0}), "PC port"};
	r[RTL8363NB_IOC_SET_LINK_MODE] = {words({PC, 5}), "PC port, linkmode 5"};
	r[RTL8363NB_IOC_GET_LINK_MODE] = {words({PC, 0, 0}), "PC port"};
	r[RTL8363NB_IOC_ADD_MAC] = {kMac, "static entry, PC port, VLAN 10"};
	r[RTL8363NB_IOC_DEL_MAC] = {kMac, "the entry just added", RTL8363NB_IOC_ADD_MAC, kMac};
	r[RTL8363NB_IOC_SET_AGE_TIMER] = {rec(2, {{0, 2, 300}}), "300"};
	r[RTL8363NB_IOC_GET_AGE_TIMER] = {rec(2, {}), ""};
	r[RTL8363NB_IOC_QOS_INIT] = {rec(2, {{0, 2, 4}}), "4 queues"};
	r[RTL8363NB_IOC_SET_PORT_PRIORITY] = {rec(8, {{0, 4, PC}, {4, 2, 5}}), "PC port, priority 5"};
	r[RTL8363NB_IOC_GET_PORT_PRIORITY] = {rec(8, {{0, 4, PC}}), "PC port"};
	r[RTL8363NB_IOC_GET_PRIORITY_REMAP] = {rec(8, {{0, 2, 3}}), "802.1p priority 3"};
	r[RTL8363NB_IOC_SET_PRIORITY_REMAP] = {rec(8, {{0, 2, 3}, {4, 4, 5}}), "802.1p 3 to 5"};
	r[RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS] = {{}, ""};
	r[RTL8363NB_IOC_SET_PRI_TO_QUEUE] = {rec(4, {{0, 2, 5}, {2, 2, 2}}), "priority 5 to queue 2"};
	r[RTL8363NB_IOC_GET_PRI_TO_QUEUE] = {rec(4, {{0, 2, 5}}), "priority 5"};
	r[RTL8363NB_IOC_SET_FLOW_CONTROL] = {words({PC, 1}), "PC port on"};
	r[RTL8363NB_IOC_GET_FLOW_CONTROL] = {words({PC, 0}), "PC port"};
	r[RTL8363NB_IOC_RATE_LIMIT] = {words({0x1000, PC, 100}), "broadcast, PC port, 100"};
	r[RTL8363NB_IOC_SET_PORT_MIRROR] = {words({PC, LAN, 1}), "PC port to LAN port"};
	r[RTL8363NB_IOC_GET_PORT_MIRROR] = {words({0, 0, 0}), ""};
	r[RTL8363NB_IOC_RULES_INIT] = {{}, ""};
	r[RTL8363NB_IOC_ADD_DEFAULT_RULES] = {{}, ""};
	r[RTL8363NB_IOC_ADD_DOT1X_RULES] = {words({1, 1}), "dot1x 1, state 1"};
	r[RTL8363NB_IOC_SHOW_ALL_RULES] = {{}, "after the default rules", RTL8363NB_IOC_ADD_DEFAULT_RULES, {}};
	r[RTL8363NB_IOC_DEL_ALL_RULES] = {{}, "after the default rules", RTL8363NB_IOC_ADD_DEFAULT_RULES, {}};
	r[RTL8363NB_IOC_SET_RULES] = {words({1}), "after the default rules, on", RTL8363NB_IOC_ADD_DEFAULT_RULES, {}};
	r[RTL8363NB_IOC_SET_RULES_ON_PORT] = {
	    words({PC, 1}), "after the default rules, PC port on", RTL8363NB_IOC_ADD_DEFAULT_RULES, {}};
	r[RTL8363NB_IOC_FORWARD_BPDUS] = {words({PC, CPU, 0x0002, 0}), "STP BPDUs from PC to CPU"};
	r[RTL8363NB_IOC_FORWARD_ALL_PACKETS] = {rec(20, {{0, 4, PC}, {4, 4, CPU}, {8, 4, 0x1000}, {12, 2, 0}}),
	                                        "broadcast from PC to CPU"};
	r[RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT] = {rec(16, {{0, 4, PC}, {4, 4, 0x1000}}), "broadcast from PC"};
	r[RTL8363NB_IOC_DROP_PACKETS] = {rec(12, {{0, 4, PC}, {4, 4, 0x2000}}), "multicast from PC"};
	r[RTL8363NB_IOC_IS_PORT_SUPPORT_1G] = {words({PC, 0}), "PC port"};
	r[RTL8363NB_IOC_ETHERNET_LED_TEST] = {words({1}), "mode 1"};
	r[RTL8363NB_IOC_SET_TEST_MODE] = {words({PC, 1}), "PC port, mode 1"};
	r[RTL8363NB_IOC_GET_TEST_MODE] = {words({PC, 0}), "PC port"};
	r[RTL8363NB_IOC_VLAN_INIT] = {{}, ""};
	r[RTL8363NB_IOC_VLAN_SET_MODE] = {words({0, 1}), "kind 0, mode 1"};
	r[RTL8363NB_IOC_VLAN_GET_MODE] = {words({0, 0}), "kind 0"};
	r[RTL8363NB_IOC_VLAN_CREATE] = {rec(8, {{0, 2, 10}}), "VLAN 10"};
	r[RTL8363NB_IOC_VLAN_DELETE] = {rec(2, {{0, 2, 10}}), "VLAN 10, after creating it", RTL8363NB_IOC_VLAN_CREATE,
	                                rec(8, {{0, 2, 10}})};
	r[RTL8363NB_IOC_VLAN_ADD_PORT] = {rec(12, {{0, 2, 10}, {4, 4, PC | LAN | CPU}, {8, 4, PC}}),
	                                  "VLAN 10: all, PC untagged", RTL8363NB_IOC_VLAN_CREATE, rec(8, {{0, 2, 10}})};
	r[RTL8363NB_IOC_VLAN_SET_PVID] = {rec(8, {{0, 2, 10}, {4, 4, PC}}), "PC port, 10"};
	r[RTL8363NB_IOC_VLAN_GET_PVID] = {rec(8, {{4, 4, PC}}), "PC port"};
	r[RTL8363NB_IOC_VLAN_NO_SEPARATION] = {words({1, 4095}), "tagged, 4095 VLANs"};
	r[RTL8363NB_IOC_CREATE_VLAN_RANGE] = {
	    rec(16, {{0, 2, 10}, {2, 2, 19}, {4, 4, 0}, {8, 4, PC | LAN | CPU}, {12, 4, PC}}),
	    "VLANs 10-19, all ports, PC untagged"};
	r[RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST] = {words({1}), "to the CPU port"};
	r[RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST] = {words({0}), ""};
	r[RTL8363NB_IOC_RESET_LINK_ON_PORT] = {words({PC}), "PC port"};
	r[RTL8363NB_IOC_RESTART_AUTONEG] = {words({PC}), "PC port"};
	r[RTL8363NB_IOC_RESET_SETTINGS] = {{}, ""};
	r[RTL8363NB_IOC_SET_STP_STATE] = {words({PC, 3}), "PC port, state 3"};
	r[RTL8363NB_IOC_GET_STP_STATE] = {words({PC, 0}), "PC port"};
	r[RTL8363NB_IOC_SET_DOS] = {words({1, 1}), "type 1 on"};
	r[RTL8363NB_IOC_GET_DOS] = {words({1, 0}), "type 1"};
	r[RTL8363NB_IOC_SET_EEE] = {words({PC, 1}), "PC port on"};
	r[RTL8363NB_IOC_GET_EEE] = {words({PC, 0}), "PC port"};
	r[RTL8363NB_IOC_SET_GREEN_ETHERNET] = {words({1}), "on"};
	r[RTL8363NB_IOC_GET_GREEN_ETHERNET] = {words({0}), ""};
	r[RTL8363NB_IOC_GET_STAT_COUNTERS] = {rec(272, {{0, 4, PC}, {4, 4, 264}}), "PC port, 264 bytes"};
	r[RTL8363NB_IOC_GET_MIRROR_ISOLATION] = {words({0}), ""};
	r[RTL8363NB_IOC_SET_MIRROR_ISOLATION] = {words({1}), "on"};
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
