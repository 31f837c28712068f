// SPDX-License-Identifier: LicenseRef-Proprietary
// Chip accesses per command: every command of the index, served on a freshly
// loaded module and switch, once and then again with the same record: the
// command's first case in tests/command_cases.h. Chip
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
#include "tests/command_cases.h"

namespace
{

using sw_bytes::Bytes;

// The request of a command: its first case in the test cases (a typical,
// valid request), after the commands that set up its state.
const sw_cases::Case *typical_case(const std::vector<sw_cases::Case> &cases, uint32_t code)
{
	for (const sw_cases::Case &c : cases)
		if (c.code == code)
			return &c;
	return nullptr;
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
	const std::vector<sw_cases::Case> cases = sw_cases::cases();
	u32 count = 0;
	const cmd_row *rows = rtl8363nb_command_index(&count);

	std::printf("| Code | Operation | Request | First: status | First: chip calls | Repeat: status | Repeat: chip "
	            "calls | Log lines (first) |\n");
	std::printf("|---|---|---|---|---|---|---|---|\n");
	unsigned served = 0;
	for (u32 i = 0; i < count; i++) {
		const cmd_row &row = rows[i];
		const sw_cases::Case *c = typical_case(cases, row.code);
		const size_t size = row.in ? row.in : row.out;
		Bytes record = c && !c->rec.empty() ? c->rec : sw_cases::pattern(size);
		if (!row.in)
			record = sw_cases::pattern(size);
		served++;
		load();
		host::eth_set_board(c ? c->swap_port : 0, 1000, 1);
		if (c)
			for (const auto &[code, rec] : c->setup)
				issue(code, rec);
		const Cost first = measure(row.code, record);
		const Cost again = measure(row.code, record);
		std::printf("| 0x%X | `%s` | %s | %d | %s | %d | %s | %zu |\n", row.code, row.op,
		            c ? c->name.c_str() : "", first.status, cost_text(first).c_str(), again.status,
		            cost_text(again).c_str(), first.log_lines);
		rtl8363nb_exit();
	}
	std::printf("\n%u of %u commands served.\n", served, count);
	return 0;
}
