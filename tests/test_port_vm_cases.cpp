// The port family's virtual-machine case table, run on the simulated switch
// from a fresh load under several boards, as the VM test runs it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"

namespace sw_test
{
namespace
{

// One row of the table. In rec, "-" sends an empty record and "@bad" uses the bad address call; in
// want_rec, "-" means the returned record is not compared.
struct VmCase {
	int line;
	std::string name;
	uint32_t code;
	std::string rec; // hex, "-" or "@bad"
	int status;
	std::string want_rec;
	std::vector<std::string> lines;
};

Bytes from_hex(const std::string &h)
{
	Bytes b;
	// Takes two digits at a time; a lone last digit is dropped.
	for (size_t i = 0; i + 1 < h.size(); i += 2)
		b.push_back(static_cast<uint8_t>(std::stoul(h.substr(i, 2), nullptr, 16)));
	return b;
}

std::vector<std::string> split(const std::string &s, char sep)
{
	std::vector<std::string> out;
	std::string cur;
	std::istringstream in(s);
	// getline yields nothing after a trailing separator, so a row with an empty last column counts
	// five fields and is reported. That is why the table writes "-" there.
	while (std::getline(in, cur, sep))
		out.push_back(cur);
	return out;
}

std::string unescape_tabs(const std::string &s)
{
	std::string out;
	for (size_t i = 0; i < s.size(); i++) {
		// Tabs separate the columns, so a log line that contains one is written with a backslash
		// and a t. Other backslashes pass unchanged.
		if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 't') {
			out += '\t';
			i++;
		} else {
			out += s[i];
		}
	}
	return out;
}

std::vector<VmCase> load_cases(const std::filesystem::path &file)
{
	std::ifstream in(file);
	std::vector<VmCase> cases;
	std::string text;
	// n also counts blank and comment lines, so it matches the line number in the file.
	for (int n = 1; std::getline(in, text); n++) {
		if (text.empty() || text[0] == '#')
			continue;
		const auto f = split(text, '\t');
		if (f.size() != 6) {
			ADD_FAILURE() << file << ":" << n << ": expected 6 columns, got " << f.size();
			continue;
		}
		VmCase c{n,    f[0], static_cast<uint32_t>(std::stoul(f[1], nullptr, 16)), f[2], std::stoi(f[3]),
		         f[4], {}};
		if (f[5] != "-")
			for (const auto &l : split(f[5], '|'))
				c.lines.push_back(unescape_tabs(l));
		cases.push_back(c);
	}
	return cases;
}

const std::filesystem::path TABLE =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "kernel/vmtest/cases/port.tsv";

class VmCases : public Sim
{
protected:
	void run_table(int swap, int speed, int rgmii)
	{
		rtl8363nb_exit();
		host::eth_set_board(swap, speed, rgmii);
		model_power_on();
		ASSERT_EQ(rtl8363nb_init(), 0);
		const auto cases = load_cases(TABLE);
		// A file that cannot be opened gives an empty list, and the loop below would then pass
		// without testing a single case.
		ASSERT_GT(cases.size(), 40u);
		// Rows share one load, so state left by a row is seen by the next.
		for (const VmCase &c : cases) {
			SCOPED_TRACE("port.tsv:" + std::to_string(c.line) + " " + c.name);
			clear();
			IoctlResult r{};
			if (c.rec == "@bad")
				r.status = ioctl_bad_address(c.code);
			else
				r = ioctl(c.code, c.rec == "-" ? Bytes{} : from_hex(c.rec));
			EXPECT_EQ(r.status, c.status);
			if (c.want_rec != "-") {
				EXPECT_EQ(r.rec, from_hex(c.want_rec));
			}
			// The listed lines appear in this order among the case's lines.
			const auto got = log();
			// at moves past each match, so a line listed twice must be logged twice. Other lines
			// may stand in between.
			size_t at = 0;
			for (const auto &want : c.lines) {
				while (at < got.size() && got[at] != want)
					at++;
				EXPECT_LT(at, got.size()) << "missing or out of order: " << want;
				if (at < got.size())
					at++;
			}
		}
	}
};

TEST_F(VmCases, HoldOnEveryBoard)
{
	for (int swap : {0, 1})
		for (int rgmii : {0, 1, 2})
			for (int speed : {100, 1000}) {
				SCOPED_TRACE("swap " + std::to_string(swap) + " rgmii " + std::to_string(rgmii) +
				             " speed " + std::to_string(speed));
				run_table(swap, speed, rgmii);
			}
}

} // namespace
} // namespace sw_test
