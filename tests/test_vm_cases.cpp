// SPDX-License-Identifier: LicenseRef-Proprietary
// The virtual machine's case tables (kernel/vmtest/cases/*.tsv), run here on
// the simulated switch, so that every table stays true to the module between
// VM runs. Each table runs on a freshly loaded module; the port table also
// on every board, since its cases must hold whatever the board globals say.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "kernel/vmtest/case_table.h"

namespace sw_test
{
namespace
{

namespace fs = std::filesystem;

const fs::path kCases = fs::path(__FILE__).parent_path().parent_path() / "kernel/vmtest/cases";

std::vector<vmcase::Case> load_table(const fs::path &file)
{
	std::ifstream in(file);
	std::vector<vmcase::Case> cases;
	std::vector<vmcase::Error> errors;
	vmcase::parse_table(in, cases, errors);
	for (const vmcase::Error &e : errors)
		ADD_FAILURE() << file << ":" << e.line << ": " << e.what;
	return cases;
}

std::vector<std::string> tables()
{
	std::vector<std::string> names;
	for (const auto &e : fs::directory_iterator(kCases))
		if (e.path().extension() == ".tsv")
			names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

class VmCases : public Sim, public ::testing::WithParamInterface<std::string>
{
protected:
	void run_table(const std::string &table, int swap, int speed, int rgmii)
	{
		rtl8363nb_exit();
		host::eth_set_board(swap, speed, rgmii);
		model_power_on();
		ASSERT_EQ(rtl8363nb_init(), 0);
		host::chip_trace_enable(false); // whole-table cases make thousands of calls
		const auto cases = load_table(kCases / table);
		EXPECT_FALSE(cases.empty()) << table;
		for (const vmcase::Case &c : cases) {
			SCOPED_TRACE(table + ":" + std::to_string(c.line) + " " + c.name);
			clear();
			IoctlResult r{};
			switch (c.address) {
			case vmcase::Address::bad:
				r.status = ioctl_bad_address(c.code);
				break;
			case vmcase::Address::kernel:
				r.status = host::eth_ioctl(c.code, host::umem_kernel_address());
				break;
			case vmcase::Address::none:
				r = ioctl(c.code);
				break;
			case vmcase::Address::record:
				r = ioctl(c.code, c.rec);
				break;
			}
			EXPECT_EQ(r.status, c.status);
			if (c.check_rec && c.address == vmcase::Address::record) {
				EXPECT_EQ(r.rec, c.want_rec);
			}
			// The listed lines appear in this order among the case's lines.
			const auto got = log();
			if (c.log == vmcase::Log::nothing) {
				EXPECT_TRUE(got.empty()) << got.front();
			}
			size_t at = 0;
			for (const auto &want : c.lines) {
				while (at < got.size() && got[at] != want)
					at++;
				EXPECT_LT(at, got.size()) << "missing or out of order: " << want;
				if (at < got.size())
					at++;
			}
		}
		host::chip_trace_enable(true);
	}
};

TEST_P(VmCases, HoldOnTheSimulatedSwitch)
{
	run_table(GetParam(), 0, 1000, 1);
}

INSTANTIATE_TEST_SUITE_P(Tables, VmCases, ::testing::ValuesIn(tables()),
                         [](const auto &info) { return info.param.substr(0, info.param.find('.')); });

TEST_F(Sim, EveryFamilyHasAVmCaseTable)
{
	const auto names = tables();
	for (const char *family : {"core.tsv", "defaults.tsv", "l2vlan.tsv", "port.tsv", "rules.tsv", "traffic.tsv"})
		EXPECT_NE(std::find(names.begin(), names.end(), family), names.end()) << family;
}

// The table format itself: typed tokens, continued log columns, and lines
// that are refused with their line number.
TEST(CaseTable, ReadsTypedRecordsAndContinuedLogs)
{
	std::istringstream in("# comment\n"
	                      "a\t0xC0086701\tle32:0x400 le16:7 u8:255 0a0b\t-22\tle32:1\t<3>one\\ttab|<3>two\n"
	                      "\t| <3>three\n"
	                      "  |<3>four|<3>five\n"
	                      "b\t0x00006718\t-\t0\t-\tnone\n"
	                      "c\t30\t@bad\t-14\t-\t-\n");
	std::vector<vmcase::Case> cases;
	std::vector<vmcase::Error> errors;
	vmcase::parse_table(in, cases, errors);
	EXPECT_TRUE(errors.empty());
	ASSERT_EQ(cases.size(), 3u);
	EXPECT_EQ(cases[0].line, 2);
	EXPECT_EQ(cases[0].code, RTL8363NB_IOC_GET_LINK_STATUS);
	EXPECT_EQ(cases[0].rec, (Bytes{0x00, 0x04, 0, 0, 7, 0, 0xff, 0x0a, 0x0b}));
	EXPECT_EQ(cases[0].status, -22);
	EXPECT_EQ(cases[0].want_rec, (Bytes{1, 0, 0, 0}));
	EXPECT_EQ(cases[0].lines,
	          (std::vector<std::string>{"<3>one\ttab", "<3>two", " <3>three", "<3>four", "<3>five"}));
	EXPECT_EQ(cases[1].address, vmcase::Address::none);
	EXPECT_EQ(cases[1].log, vmcase::Log::nothing);
	EXPECT_EQ(cases[2].code, 0x30u);
	EXPECT_EQ(cases[2].address, vmcase::Address::bad);
	EXPECT_FALSE(cases[2].check_rec);
}

TEST(CaseTable, RefusesWhatItCannotRead)
{
	for (const char *line : {
	         "x\t0xC0086701\t0102\t0\t-",        // five columns
	         "x\t0x1C0086701\t0102\t0\t-\t-",    // code above 32 bits
	         "x\t-0x1\t0102\t0\t-\t-",           // negative code
	         "x\t0x30\t010\t0\t-\t-",            // odd hex
	         "x\t0x30\tu8:256\t0\t-\t-",         // token too wide
	         "x\t0x30\tle16:-1\t0\t-\t-",        // negative token
	         "x\t0x30\tle64:1\t0\t-\t-",         // unknown token
	         "x\t0x30\t01\tzero\t-\t-",          // status
	         "x\t0x30\t01\t0\t-\t-\n\t|<3>more", // continuing an unchecked log
	     }) {
		SCOPED_TRACE(line);
		std::istringstream in(line);
		std::vector<vmcase::Case> cases;
		std::vector<vmcase::Error> errors;
		vmcase::parse_table(in, cases, errors);
		EXPECT_EQ(errors.size(), 1u);
		if (!errors.empty()) {
			EXPECT_EQ(errors[0].line, std::string(line).find('\n') == std::string::npos ? 1 : 2);
		}
	}
}

class PortCasesOnEveryBoard : public VmCases
{
};

TEST_F(PortCasesOnEveryBoard, Hold)
{
	for (int swap : {0, 1})
		for (int rgmii : {0, 1, 2})
			for (int speed : {100, 1000}) {
				SCOPED_TRACE("swap " + std::to_string(swap) + " rgmii " + std::to_string(rgmii) +
				             " speed " + std::to_string(speed));
				run_table("port.tsv", swap, speed, rgmii);
			}
}

} // namespace
} // namespace sw_test
