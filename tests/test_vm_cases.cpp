// The virtual machine's case tables (kernel/vmtest/cases/*.tsv), run here on
// the simulated switch, so that every table stays true to the module between
// VM runs. Each table runs on a freshly loaded module; the port table also
// on every board, since its cases must hold whatever the board globals say.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"

namespace sw_test
{
namespace
{

namespace fs = std::filesystem;

const fs::path kCases = fs::path(__FILE__).parent_path().parent_path() / "kernel/vmtest/cases";

struct VmCase {
	int line;
	std::string name;
	uint32_t code;
	std::string rec; // hex, "-" none, "@bad"
	int status;
	std::string want_rec; // hex or "-"
	bool no_lines;        // "none": the case logs nothing
	std::vector<std::string> lines;
};

std::vector<std::string> split(const std::string &s, char sep)
{
	std::vector<std::string> out;
	std::string cur;
	std::istringstream in(s);
	while (std::getline(in, cur, sep))
		out.push_back(cur);
	if (!s.empty() && s.back() == sep)
		out.push_back("");
	return out;
}

Bytes from_hex(const std::string &h)
{
	Bytes b;
	for (size_t i = 0; i + 1 < h.size(); i += 2)
		b.push_back(static_cast<uint8_t>(std::stoul(h.substr(i, 2), nullptr, 16)));
	return b;
}

std::string unescape_tabs(const std::string &s)
{
	std::string out;
	for (size_t i = 0; i < s.size(); i++) {
		if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 't') {
			out += '\t';
			i++;
		} else {
			out += s[i];
		}
	}
	return out;
}

std::vector<VmCase> load_table(const fs::path &file)
{
	std::ifstream in(file);
	std::vector<VmCase> cases;
	std::string text;
	for (int n = 1; std::getline(in, text); n++) {
		if (text.empty() || text[0] == '#')
			continue;
		const auto f = split(text, '\t');
		if (f.size() != 6) {
			ADD_FAILURE() << file << ":" << n << ": expected 6 columns, got " << f.size();
			continue;
		}
		// A code is 32-bit unsigned, whatever the width of long.
		const unsigned long long code = std::stoull(f[1], nullptr, 16);
		if (code > 0xffffffffull) {
			ADD_FAILURE() << file << ":" << n << ": code " << f[1] << " is wider than 32 bits";
			continue;
		}
		VmCase c{n, f[0], static_cast<uint32_t>(code), f[2], std::stoi(f[3]), f[4], f[5] == "none", {}};
		if (f[5] != "-" && f[5] != "none")
			for (const auto &l : split(f[5], '|'))
				c.lines.push_back(unescape_tabs(l));
		cases.push_back(c);
	}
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
		for (const VmCase &c : cases) {
			SCOPED_TRACE(table + ":" + std::to_string(c.line) + " " + c.name);
			clear();
			IoctlResult r{};
			if (c.rec == "@bad") {
				r.status = ioctl_bad_address(c.code);
			} else if (c.rec == "@kernel") {
				r.status = host::eth_ioctl(c.code, host::umem_kernel_address());
			} else {
				Bytes in;
				if (c.rec != "-")
					in = from_hex(c.rec);
				r = ioctl(c.code, in);
			}
			EXPECT_EQ(r.status, c.status);
			if (c.want_rec != "-" && c.rec[0] != '@') {
				EXPECT_EQ(r.rec, from_hex(c.want_rec));
			}
			// The listed lines appear in this order among the case's lines.
			const auto got = log();
			if (c.no_lines) {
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
