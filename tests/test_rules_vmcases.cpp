// The virtual-machine test's rule cases, run here on the simulated switch so
// that the table stays true to the module between VM runs.
#include <fstream>
#include <sstream>

#include "rules_fixture.h"

namespace sw_test
{
namespace
{

// getline drops an empty last field, so it is added back: "a|" gives "a" and "". The column count
// of a row depends on this. An empty string gives no fields.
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
	// Two digits make a byte; a single digit left at the end is ignored.
	Bytes b;
	for (size_t i = 0; i + 1 < h.size(); i += 2)
		b.push_back(static_cast<uint8_t>(std::stoul(h.substr(i, 2), nullptr, 16)));
	return b;
}

std::string to_hex(const Bytes &b)
{
	std::string s;
	char buf[3];
	for (uint8_t v : b) {
		snprintf(buf, sizeof(buf), "%02x", v);
		s += buf;
	}
	return s;
}

// A real tab separates the columns, so the table writes a tab inside a message as a backslash and
// t.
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

std::string lower(std::string s)
{
	for (char &c : s)
		c = static_cast<char>(tolower(c));
	return s;
}

TEST_F(Sim, VirtualMachineRuleCasesHoldOnTheModel)
{
	// The table is found relative to this source file's path as given to the compiler.
	const std::string here = __FILE__;
	const std::string path = here.substr(0, here.rfind('/')) + "/../kernel/vmtest/cases/rules.tsv";
	std::ifstream in(path);
	ASSERT_TRUE(in.good()) << path;
	std::string line;
	int cases = 0;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		const auto col = split(line, '\t');
		ASSERT_EQ(col.size(), 6u) << line;
		SCOPED_TRACE(col[0]);
		cases++;
		// Only the records are cleared. Rules and counter carry over from row to row, so the order
		// of the rows matters.
		clear();
		const uint32_t code = static_cast<uint32_t>(std::stoul(col[1], nullptr, 16));
		int status;
		Bytes after;
		if (col[2] == "@bad") {
			status = ioctl_bad_address(code);
		} else {
			auto r = ioctl(code, col[2] == "-" ? Bytes{} : from_hex(col[2]));
			status = r.status;
			after = r.rec;
		}
		EXPECT_EQ(status, std::stoi(col[3]));
		// A dash means that the column is not checked.
		if (col[4] != "-") {
			EXPECT_EQ(to_hex(after), lower(col[4]));
		}
		if (col[5] != "-") {
			const auto want = split(col[5], '|');
			const auto got = log();
			size_t at = 0;
			// The wanted lines must appear in this order, but other lines may stand between them.
			for (const auto &g : got)
				if (at < want.size() && g == unescape_tabs(want[at]))
					at++;
			EXPECT_EQ(at, want.size()) << "missing " << (at < want.size() ? want[at] : "");
		}
	}
	// Guards against a nearly empty table passing unnoticed.
	EXPECT_GT(cases, 20);
}

} // namespace
} // namespace sw_test
