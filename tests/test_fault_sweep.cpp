// SPDX-License-Identifier: LicenseRef-Proprietary
// Every command against every chip failure it can meet. Each case is run once
// on a freshly loaded module to learn its chip calls; then, for every k and
// two failure codes, the k-th call is made to fail and the command must stop
// there with its failure status, a line of its own naming the call and the
// code (for -5) and the dispatcher's line last, leaving the caller's record
// as sent.
// Every command is also sent a record one byte short and an unmapped address.
#include <cstdio>
#include <map>
#include <set>

#include "command_cases.h"
#include "commands/index.h"
#include "harness.h"
#include "include/chip_log.h"
#include "platform/kernel.h"
#include "platform/host_eth.h"

namespace sw_test
{
namespace
{

// Two failure codes: an operation must pass on or print the code it got, not
// one it expects.
constexpr s32 kFaults[] = {CHIP_ERR_FAILED, 0x000600FE};

// Chip calls whose failure is no failure of the command: results the module
// does not examine, and the port check whose refusal only skips a port.
const std::set<std::string> kUnexamined = {"rtk_switch_logPortMask_get", "rtk_switch_logicalPortCheck"};

using sw_cases::Case;
using sw_cases::cases;

// The dispatcher's failure line of a row for a status, as one log piece.
host::LogPiece failure_line(const cmd_row *row, s32 status)
{
	char buf[512];
	switch (row->log) {
	case CMD_LOG_TRACED:
	case CMD_LOG_TRACED_CALLING:
		snprintf(buf, sizeof(buf), SW_TRACE_ERROR_FMT, "rtl8363nb_ioctl_hook", row->text, (u32)status, status);
		break;
	case CMD_LOG_HEX:
		snprintf(buf, sizeof(buf), row->text, (u32)status);
		break;
	case CMD_LOG_HEX_UL:
		snprintf(buf, sizeof(buf), row->text, (unsigned long)(u32)status);
		break;
	default:
		snprintf(buf, sizeof(buf), "%s", row->text);
		break;
	}
	// Every failure line is KERN_ERR: SOH '3' and then the text.
	return {buf[0] == '\001' ? buf[1] - '0' : -1, std::string(buf[0] == '\001' ? buf + 2 : buf)};
}

struct Figures {
	unsigned cases = 0, commands = 0, fault_points = 0, unexamined = 0, own_lines = 0;
};

class FaultSweep : public Sim
{
protected:
	// A freshly loaded module on a freshly powered-on switch, the case's
	// set-up applied, the log and the call counter cleared.
	bool fresh(const Case &c)
	{
		rtl8363nb_exit();
		model_fault_clear();
		host::umem_clear();
		host::eth_set_board(c.swap_port, 1000, 1);
		model_power_on();
		if (rtl8363nb_init() != 0) {
			ADD_FAILURE() << "load failed";
			return false;
		}
		for (const auto &[code, rec] : c.setup) {
			const IoctlResult r = ioctl(code, rec);
			if (r.status != 0) {
				ADD_FAILURE() << c.name << ": set-up command " << std::hex << code << " returned "
				              << std::dec << r.status;
				return false;
			}
		}
		clear();
		model_call_count_clear();
		return true;
	}

	s32 expected(const Case &c, const std::string &call, s32 code)
	{
		if (c.pass_all || c.pass.count(call))
			return code;
		return ST_EIO;
	}

	// The operation's own line for a failed call: before the dispatcher's
	// line, at KERN_ERR, the code in hexadecimal, and the call named (by
	// itself, by the setter that wraps it, or by the operation whose failure
	// the command reports: a rule builder, a VLAN operation).
	static bool own_line(const std::vector<host::LogPiece> &pieces, const std::string &call, s32 code)
	{
		char hex[16];
		snprintf(hex, sizeof(hex), "0x%08x", static_cast<u32>(code));
		std::string wrapped = call;
		if (wrapped.rfind("rtk_", 0) == 0)
			wrapped.replace(0, 4, "kelto_");
		for (size_t i = 0; i + 1 < pieces.size(); i++) {
			const std::string &t = pieces[i].text;
			if (pieces[i].level == 3 && t.find(hex) != std::string::npos &&
			    (t.find(call) != std::string::npos || t.find(wrapped) != std::string::npos ||
			     t.find("rtl8363nb_") != std::string::npos))
				return true;
		}
		return false;
	}

	void sweep(const Case &c, const cmd_row *row, Figures &fig)
	{
		// The learning run: a valid record succeeds and names its calls.
		host::chip_trace_enable(true);
		if (!fresh(c))
			return;
		const IoctlResult learn = ioctl(c.code, c.rec);
		ASSERT_EQ(learn.status, 0) << c.name << ": the representative record must succeed";
		const std::vector<std::string> calls = chip_names();
		host::chip_trace_enable(false);

		for (size_t k = 1; k <= calls.size(); k++) {
			for (const s32 code : kFaults) {
				SCOPED_TRACE(::testing::Message()
				             << c.name << ": chip call " << k << " " << calls[k - 1]
				             << " failing with 0x" << std::hex << code);
				fig.fault_points++;
				if (!fresh(c))
					return;
				ASSERT_EQ(model_fault_any(static_cast<u32>(k), code), 0);
				const IoctlResult r = ioctl(c.code, c.rec);
				const u32 made = model_call_count();
				model_fault_clear();

				if (kUnexamined.count(calls[k - 1])) {
					fig.unexamined++;
					EXPECT_EQ(r.status, 0) << "an unexamined call's failure fails the command";
					continue;
				}
				EXPECT_EQ(r.status, expected(c, calls[k - 1], code));
				EXPECT_EQ(made, k) << "chip calls made after the failing one";
				EXPECT_EQ(r.rec, c.rec) << "the caller's record changed";
				const auto pieces = host::log_pieces();
				ASSERT_FALSE(pieces.empty());
				const host::LogPiece want = failure_line(row, r.status);
				EXPECT_EQ(pieces.back().level, want.level);
				EXPECT_EQ(pieces.back().text, want.text) << "the dispatcher's line is not the last";
				if (r.status == ST_EIO && !c.silent.count(calls[k - 1])) {
					// A -5 comes after a logged chip failure.
					EXPECT_TRUE(own_line(pieces, calls[k - 1], code))
					    << "no line of the operation names the failed call with its code";
					fig.own_lines++;
				}
				if (::testing::Test::HasFailure())
					return; // one broken fault point tells enough about a case
			}
		}
	}
};

TEST_F(FaultSweep, EveryChipFailureStopsTheCommandWithItsStatus)
{
	Figures fig;
	std::set<uint32_t> covered;
	for (const Case &c : cases()) {
		const cmd_row *row = rtl8363nb_command_lookup(c.code);
		ASSERT_NE(row, nullptr) << c.name;
		ASSERT_EQ(c.rec.size(), std::max(row->in, row->out)) << c.name << ": record size";
		fig.cases++;
		covered.insert(c.code);
		sweep(c, row, fig);
		if (HasFatalFailure())
			return;
	}
	// Every row has a case.
	u32 n = 0;
	const cmd_row *rows = rtl8363nb_command_index(&n);
	for (u32 i = 0; i < n; i++)
		EXPECT_TRUE(covered.count(rows[i].code)) << rows[i].op << " has no case in the sweep";
	fig.commands = static_cast<unsigned>(covered.size());
	printf("[ sweep    ] %u commands (%u cases), %u fault points with %zu codes (%u unexamined calls, "
	       "%u operation lines checked)\n",
	       fig.commands, fig.cases, fig.fault_points, sizeof(kFaults) / sizeof(kFaults[0]), fig.unexamined,
	       fig.own_lines);
}

// A record one byte short and an unmapped address: -14. For rows that copy
// in, the operation does not run; return-only rows run it and fail the copy.
TEST_F(FaultSweep, ShortRecordsAndBadAddresses)
{
	u32 n = 0;
	const cmd_row *rows = rtl8363nb_command_index(&n);
	std::map<uint32_t, const Case *> first;
	const std::vector<Case> all = cases();
	for (const Case &c : all)
		first.emplace(c.code, &c);
	unsigned swept = 0;
	for (u32 i = 0; i < n; i++) {
		const cmd_row *row = &rows[i];
		SCOPED_TRACE(row->op);
		ASSERT_TRUE(first.count(row->code)) << "no case";
		const Case &c = *first[row->code];
		const u16 size = std::max(row->in, row->out);
		if (size == 0)
			continue; // no record: no address is read
		swept++;

		for (int bad = 0; bad < 2; bad++) {
			host::chip_trace_enable(true);
			ASSERT_TRUE(fresh(c));
			IoctlResult r{0, {}};
			if (bad) {
				r.status = ioctl_bad_address(row->code);
			} else {
				r = ioctl(row->code, Bytes(c.rec.begin(), c.rec.end() - 1));
				if (row->in) {
					EXPECT_EQ(r.rec, Bytes(c.rec.begin(), c.rec.end() - 1));
				}
			}
			EXPECT_EQ(r.status, ST_EFAULT) << (bad ? "unmapped address" : "one byte short");
			if (row->in) {
				EXPECT_TRUE(chip().empty()) << "the operation ran";
				EXPECT_TRUE(log().empty());
			} else {
				// The operation ran and succeeded: no failure line.
				for (const std::string &l : log())
					EXPECT_EQ(l.rfind("<3>", 0), std::string::npos) << l;
			}
		}
	}
	printf("[ sweep    ] %u commands with a record sent short and unmapped\n", swept);
}

} // namespace
} // namespace sw_test
