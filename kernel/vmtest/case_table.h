/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The command case tables (kernel/vmtest/cases/*.tsv), read once for both of
// their runners: the VM runner against the real module and the unit tests on
// the simulated switch. cases/README.md describes the format.
//
// Tab-separated columns: name, code, record, status, record after, log.
// Records are hex bytes ("0100000005000000") or typed little-endian tokens
// separated by blanks ("le32:0x400 le32:5", "le16:4095 le16:0 u8:1"), or
// both mixed. A line that starts with blanks and then '|' continues the log
// column of the case above it with one more line.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <string>
#include <vector>

namespace vmcase
{

enum class Address {
	record, // the caller's record, placed before an inaccessible page
	none,   // "-": no record
	bad,    // "@bad": an address that faults in the copy
	kernel, // "@kernel": a kernel-space address, refused by the range check
};

enum class Log {
	unchecked, // "-"
	nothing,   // "none": the case logs nothing
	lines,     // these lines, in this order, among the case's lines
};

struct Case {
	int line = 0; // of the case's first line in its file
	std::string name;
	uint32_t code = 0;
	Address address = Address::none;
	std::vector<uint8_t> rec;
	int status = 0;
	bool check_rec = false;
	std::vector<uint8_t> want_rec;
	Log log = Log::unchecked;
	std::vector<std::string> lines; // "\t" in the table is a tab here
};

struct Error {
	int line;
	std::string what;
};

inline std::vector<std::string> split(const std::string &s, char sep)
{
	std::vector<std::string> out;
	std::string cur;
	for (char c : s) {
		if (c == sep) {
			out.push_back(cur);
			cur.clear();
		} else {
			cur += c;
		}
	}
	out.push_back(cur);
	return out;
}

// A command code: 32-bit unsigned hex, whatever the width of long.
inline bool parse_code(const std::string &s, uint32_t &v)
{
	char *end = nullptr;
	errno = 0;
	const unsigned long long n = std::strtoull(s.c_str(), &end, 16);
	if (s.empty() || *end != '\0' || errno != 0 || s[0] == '-' || n > 0xffffffffull)
		return false;
	v = static_cast<uint32_t>(n);
	return true;
}

inline bool parse_int(const std::string &s, long long &v, int base)
{
	char *end = nullptr;
	errno = 0;
	v = std::strtoll(s.c_str(), &end, base);
	return !s.empty() && *end == '\0' && errno == 0;
}

inline bool is_hex_digit(char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Record bytes: hex pairs or typed tokens le32:V, le16:V, u8:V (V decimal or
// 0x hex, within the width), separated by blanks.
inline bool parse_bytes(const std::string &s, std::vector<uint8_t> &out, std::string &why)
{
	out.clear();
	bool any = false;
	for (const std::string &tok : split(s, ' ')) {
		if (tok.empty())
			continue;
		any = true;
		const size_t colon = tok.find(':');
		if (colon == std::string::npos) {
			if (tok.size() % 2) {
				why = "odd number of hex digits in '" + tok + "'";
				return false;
			}
			for (size_t i = 0; i < tok.size(); i += 2) {
				if (!is_hex_digit(tok[i]) || !is_hex_digit(tok[i + 1])) {
					why = "not hex: '" + tok + "'";
					return false;
				}
				out.push_back(
				    static_cast<uint8_t>(std::strtoul(tok.substr(i, 2).c_str(), nullptr, 16)));
			}
			continue;
		}
		const std::string type = tok.substr(0, colon), value = tok.substr(colon + 1);
		const int width = type == "le32" ? 4 : type == "le16" ? 2 : type == "u8" ? 1 : 0;
		long long v = 0;
		if (!width) {
			why = "unknown token type '" + type + "'";
			return false;
		}
		if (value.empty() || value[0] == '-' || !parse_int(value, v, 0) ||
		    static_cast<unsigned long long>(v) >> (8 * width) != 0) {
			why = "'" + tok + "' is not an unsigned value of " + std::to_string(8 * width) + " bits";
			return false;
		}
		for (int i = 0; i < width; i++)
			out.push_back(static_cast<uint8_t>(static_cast<unsigned long long>(v) >> (8 * i)));
	}
	if (!any) {
		why = "no bytes";
		return false;
	}
	return true;
}

// A line the module leaves open (no newline) ends in "\\c" in the table, and
// in the unit tests' log; the VM's /dev/kmsg records do not show a line's
// end, so its runner compares such a line's text only.
constexpr char kNoNewline[] = "\\c";

inline bool left_open(const std::string &line)
{
	return line.size() >= 2 && line.compare(line.size() - 2, 2, kNoNewline) == 0;
}

inline std::string text_of(const std::string &line)
{
	return left_open(line) ? line.substr(0, line.size() - 2) : line;
}

inline std::string unescape_tabs(const std::string &s)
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

inline bool parse_case(int line, const std::vector<std::string> &col, Case &c, std::string &why)
{
	c = Case{};
	c.line = line;
	c.name = col[0];
	long long status = 0;
	if (!parse_code(col[1], c.code)) {
		why = "bad code '" + col[1] + "'";
		return false;
	}
	if (col[2] == "-") {
		c.address = Address::none;
	} else if (col[2] == "@bad") {
		c.address = Address::bad;
	} else if (col[2] == "@kernel") {
		c.address = Address::kernel;
	} else {
		c.address = Address::record;
		if (!parse_bytes(col[2], c.rec, why)) {
			why = "record: " + why;
			return false;
		}
	}
	if (!parse_int(col[3], status, 10) || status < -4095 || status > 0x7fffffff) {
		why = "bad status '" + col[3] + "'";
		return false;
	}
	c.status = static_cast<int>(status);
	if (col[4] != "-") {
		c.check_rec = true;
		if (!parse_bytes(col[4], c.want_rec, why)) {
			why = "record after: " + why;
			return false;
		}
	}
	if (col[5] == "-") {
		c.log = Log::unchecked;
	} else if (col[5] == "none") {
		c.log = Log::nothing;
	} else {
		c.log = Log::lines;
		for (const std::string &l : split(col[5], '|'))
			c.lines.push_back(unescape_tabs(l));
	}
	return true;
}

// Every case of a table, in order; a line that cannot be read is an error
// and yields no case.
inline void parse_table(std::istream &in, std::vector<Case> &cases, std::vector<Error> &errors)
{
	std::string text;
	bool last_ok = false;
	for (int n = 1; std::getline(in, text); n++) {
		if (!text.empty() && text.back() == '\r')
			text.pop_back();
		if (text.empty() || text[0] == '#')
			continue;
		if (text[0] == ' ' || text[0] == '\t') {
			const size_t bar = text.find_first_not_of(" \t");
			if (bar == std::string::npos)
				continue;
			if (text[bar] != '|') {
				errors.push_back({n, "a continuation line starts with '|'"});
			} else if (!last_ok || cases.back().log != Log::lines) {
				errors.push_back({n, "a continuation line follows a case with lines to log"});
			} else {
				for (const std::string &l : split(text.substr(bar + 1), '|'))
					cases.back().lines.push_back(unescape_tabs(l));
			}
			continue;
		}
		const std::vector<std::string> col = split(text, '\t');
		last_ok = false;
		if (col.size() != 6) {
			errors.push_back({n, std::to_string(col.size()) + " columns, expected 6"});
			continue;
		}
		Case c;
		std::string why;
		if (!parse_case(n, col, c, why)) {
			errors.push_back({n, col[0] + ": " + why});
			continue;
		}
		cases.push_back(c);
		last_ok = true;
	}
}

} // namespace vmcase
