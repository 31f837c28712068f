// The virtual-machine test's case tables of the traffic and default-settings
// commands, run here on the simulated switch, so that a table that no longer
// matches the module fails before it reaches the virtual machine.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"

namespace sw_test
{
namespace
{

// Replays tab-separated case tables on the simulated switch. read_cases splits each row into six
// text columns, and the parameterised test turns them into an ioctl and compares status, returned
// record and log lines. A "-" in the record column sends no record, while in the after or lines
// column it skips that check.
struct VmCase {
	std::string name, code, record, status, after, lines;
};

std::vector<std::string> split(const std::string &s, char sep)
{
	std::vector<std::string> out;
	std::string cur;
	std::istringstream in(s);
	while (std::getline(in, cur, sep))
		out.push_back(cur);
	// getline yields no empty field after a final separator, so "a\t" would give one field; this
	// adds the second and keeps an empty last column countable.
	if (!s.empty() && s.back() == sep)
		out.emplace_back();
	return out;
}

Bytes hex_bytes(const std::string &h)
{
	Bytes b;
	for (size_t i = 0; i + 1 < h.size(); i += 2)
		b.push_back(static_cast<uint8_t>(std::stoul(h.substr(i, 2), nullptr, 16)));
	return b;
}

std::string unescape_tabs(std::string s)
{
	// Each pass removes one backslash, so the search from the start ends.
	for (size_t p; (p = s.find("\\t")) != std::string::npos;)
		s.replace(p, 2, "\t");
	return s;
}

std::vector<VmCase> read_cases(const std::string &file)
{
	const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "kernel/vmtest/cases" / file;
	std::ifstream in(path);
	EXPECT_TRUE(in.good()) << path;
	std::vector<VmCase> cases;
	for (std::string line; std::getline(in, line);) {
		if (line.empty() || line[0] == '#')
			continue;
		const auto f = split(line, '\t');
		EXPECT_EQ(f.size(), 6u) << line;
		// EXPECT_EQ does not stop the function, so this guard keeps a short row from being indexed
		// past its end.
		if (f.size() == 6)
			cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
	}
	return cases;
}

class VmCases : public Sim, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(VmCases, HoldOnTheSimulatedSwitch)
{
	const auto cases = read_cases(GetParam());
	EXPECT_FALSE(cases.empty());
	for (const VmCase &c : cases) {
		SCOPED_TRACE(c.name);
		clear();
		const uint32_t code = static_cast<uint32_t>(std::stoul(c.code, nullptr, 16));
		int status;
		Bytes rec;
		if (c.record == "@bad") {
			status = ioctl_bad_address(code);
		} else {
			auto r = c.record == "-" ? ioctl(code) : ioctl(code, hex_bytes(c.record));
			status = r.status;
			rec = r.rec;
		}
		EXPECT_EQ(status, std::stoi(c.status));
		if (c.after != "-") {
			EXPECT_EQ(rec, hex_bytes(c.after));
		}
		if (c.lines != "-") {
			// The lines in order, other lines between them allowed.
			const auto got = log();
			size_t at = 0;
			for (const std::string &want : split(c.lines, '|')) {
				const std::string line = unescape_tabs(want);
				// The position carries over between wanted lines and moves past each match, so a
				// line wanted twice must be logged twice. After one miss it stands at the end, and
				// the later wanted lines fail too.
				while (at < got.size() && got[at] != line)
					at++;
				EXPECT_LT(at, got.size()) << "missing: " << line;
				if (at < got.size())
					at++;
			}
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Tables, VmCases, ::testing::Values("traffic.tsv", "defaults.tsv"), [](const auto &info) {
	return std::string(info.param).substr(0, std::string(info.param).find('.'));
});

} // namespace
} // namespace sw_test
