// SPDX-License-Identifier: LicenseRef-Proprietary
// Commands, timed: the dispatcher's own cost beside calling the serving
// function and the operation directly, the rule listing of a full table, and
// the no-separation VLAN mode over 4095 VLANs.
#include <benchmark/benchmark.h>

#include <vector>

#include "commands/index.h"
#include "host/chip_trace.h"
#include "host/host.h"
#include "include/record.h"
#include "include/rtl8363nb_ops.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "model/model.h"

namespace
{

// The module on a freshly powered-on switch; the chip trace keeps no calls
// (the model still counts them) and the log is emptied as it fills.
void load()
{
	host::chip_trace_install();
	host::chip_trace_enable(false);
	model_fault_clear();
	host::eth_set_board(0, 1000, 1);
	host::umem_clear();
	model_power_on();
	rtl8363nb_exit();
	rtl8363nb_init();
	host::log_clear();
}

const cmd_row *served_row(benchmark::State &state, uint32_t code)
{
	const cmd_row *row = rtl8363nb_command_lookup(code);
	if (!row) {
		state.SkipWithError("the code is not in the command index");
		return nullptr;
	}
	return row;
}

// A caller's record in "user" memory.
struct UserRecord {
	std::vector<uint8_t> buf;
	explicit UserRecord(size_t n) : buf(n ? n : 1, 0)
	{
		host::umem_map(buf.data(), buf.size());
	}
	~UserRecord()
	{
		host::umem_unmap(buf.data());
	}
	unsigned long addr()
	{
		return reinterpret_cast<unsigned long>(buf.data());
	}
};

void keep_log_small(uint64_t i)
{
	if ((i & 1023) == 0)
		host::log_clear();
}

// Through the command hook, through the row's serving function, and the
// operation itself: a query that touches no chip, a getter with one chip
// read, a repeated link status request (the idempotent setter reads and
// logs, writes nothing), and the counters with the largest record (272
// bytes in and out).
const uint32_t kDispatchCodes[] = {RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, RTL8363NB_IOC_GET_LINK_STATUS,
                                   RTL8363NB_IOC_SET_LINK_STATUS, RTL8363NB_IOC_GET_STAT_COUNTERS};

s32 call_operation(uint32_t code, uint8_t *rec)
{
	switch (code) {
	case RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q: {
		u16 count = 0;
		u32 supported = 0;
		return rtl8363nb_IsSwitchSupportPriorityQ(&count, &supported);
	}
	case RTL8363NB_IOC_GET_LINK_STATUS: {
		u32 status = 0;
		return rtl8363nb_GetLinkStatus(REC_GET(rec, rtl8363nb_link_status_rec, port), &status);
	}
	case RTL8363NB_IOC_SET_LINK_STATUS:
		return rtl8363nb_SetLinkStatus(REC_GET(rec, rtl8363nb_link_status_rec, port),
		                               REC_GET(rec, rtl8363nb_link_status_rec, linkstatus));
	case RTL8363NB_IOC_GET_STAT_COUNTERS:
		return rtl8363nb_GetStatCounters(REC_GET(rec, rtl8363nb_stat_counters_rec, port),
		                                 REC_GET(rec, rtl8363nb_stat_counters_rec, size),
		                                 REC_BYTES(rec, rtl8363nb_stat_counters_rec, counters));
	}
	return -1;
}

// Every record names the PC port, and link status 1 ("enabled", already in
// place) or, for the counters, the 264 bytes wanted; the query reads nothing.
void put_record(uint8_t *rec, uint32_t code)
{
	if (code == RTL8363NB_IOC_GET_STAT_COUNTERS) {
		REC_PUT(rec, rtl8363nb_stat_counters_rec, port, RTL8363NB_PORT_PC);
		REC_PUT(rec, rtl8363nb_stat_counters_rec, size, 264);
	} else {
		REC_PUT(rec, rtl8363nb_link_status_rec, port, RTL8363NB_PORT_PC);
		REC_PUT(rec, rtl8363nb_link_status_rec, linkstatus, 1);
	}
}

void BM_command_hook(benchmark::State &state)
{
	const uint32_t code = kDispatchCodes[state.range(0)];
	const cmd_row *row = served_row(state, code);
	if (!row)
		return;
	load();
	UserRecord rec(row->in > row->out ? row->in : row->out);
	uint64_t i = 0;
	for (auto _ : state) {
		put_record(rec.buf.data(), code);
		benchmark::DoNotOptimize(host::eth_ioctl(code, rec.addr()));
		keep_log_small(++i);
	}
	state.SetLabel(row->op);
}
BENCHMARK(BM_command_hook)->DenseRange(0, 3);

void BM_serving_function(benchmark::State &state)
{
	const uint32_t code = kDispatchCodes[state.range(0)];
	const cmd_row *row = served_row(state, code);
	if (!row)
		return;
	load();
	uint8_t rec[RTL8363NB_RECORD_MAX] = {};
	uint64_t i = 0;
	for (auto _ : state) {
		put_record(rec, code);
		benchmark::DoNotOptimize(row->serve(rec));
		keep_log_small(++i);
	}
	state.SetLabel(row->op);
}
BENCHMARK(BM_serving_function)->DenseRange(0, 3);

void BM_operation(benchmark::State &state)
{
	const uint32_t code = kDispatchCodes[state.range(0)];
	const cmd_row *row = served_row(state, code);
	if (!row)
		return;
	load();
	uint8_t rec[RTL8363NB_RECORD_MAX] = {};
	put_record(rec, code);
	uint64_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(call_operation(code, rec));
		keep_log_small(++i);
	}
	state.SetLabel(row->op);
}
BENCHMARK(BM_operation)->DenseRange(0, 3);

// The rule listing with the table filled: drop rules are appended until the
// chip refuses one.
void BM_show_all_rules_full_table(benchmark::State &state)
{
	if (!served_row(state, RTL8363NB_IOC_SHOW_ALL_RULES) || !served_row(state, RTL8363NB_IOC_DROP_PACKETS))
		return;
	load();
	uint32_t rules = 0;
	while (rules < 1024 && rtl8363nb_DropPackets(RTL8363NB_PORT_PC, PKT_MULTICAST, 0) == 0)
		rules++;
	host::log_clear();
	for (auto _ : state) {
		benchmark::DoNotOptimize(host::eth_ioctl(RTL8363NB_IOC_SHOW_ALL_RULES, 0));
		state.PauseTiming();
		host::log_clear();
		state.ResumeTiming();
	}
	state.counters["rules"] = rules;
	state.counters["table_entries"] = nextFreeRuleNum;
}
BENCHMARK(BM_show_all_rules_full_table)->Unit(benchmark::kMicrosecond);

// No separation over VLAN ids 1 to 4095: two register writes per VLAN.
void BM_vlan_no_separation_4095(benchmark::State &state)
{
	if (!served_row(state, RTL8363NB_IOC_VLAN_NO_SEPARATION))
		return;
	load();
	UserRecord rec(8);
	const uint32_t before = model_call_count();
	uint64_t runs = 0;
	for (auto _ : state) {
		const uint8_t r[8] = {1, 0, 0, 0, 0xFF, 0x0F, 0, 0}; // phy2Tags 1, loop_count 4095
		__builtin_memcpy(rec.buf.data(), r, 8);
		benchmark::DoNotOptimize(host::eth_ioctl(RTL8363NB_IOC_VLAN_NO_SEPARATION, rec.addr()));
		state.PauseTiming();
		host::log_clear();
		state.ResumeTiming();
		runs++;
	}
	state.counters["chip_calls"] = runs ? double(model_call_count() - before) / double(runs) : 0;
}
BENCHMARK(BM_vlan_no_separation_4095)->Unit(benchmark::kMillisecond);

} // namespace
