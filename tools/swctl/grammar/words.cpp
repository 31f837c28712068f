// SPDX-License-Identifier: LicenseRef-Proprietary
#include "words.h"

#include <cctype>
#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace swctl
{

namespace
{

// True when every character from `from` to the end is a hex digit. An empty rest gives false, so
// the callers need no test for an empty word.
bool all_hex(const std::string &s, size_t from)
{
	if (s.size() <= from)
		return false;
	// isxdigit is defined only for values an unsigned char can hold and EOF; a plain char may be
	// negative from 0x80 up, hence the cast.
	for (size_t i = from; i < s.size(); i++)
		if (!isxdigit(static_cast<unsigned char>(s[i])))
			return false;
	return true;
}

bool all_digits(const std::string &s, size_t from)
{
	if (s.size() <= from)
		return false;
	for (size_t i = from; i < s.size(); i++)
		if (!isdigit(static_cast<unsigned char>(s[i])))
			return false;
	return true;
}

// Decimal or 0x hex into *v; false when the word is neither or overflows.
bool to_u64(const std::string &s, uint64_t *v)
{
	// A bare "0x" is too short to count as hex and then fails the decimal test at its x. A leading
	// zero does not mean octal: "010" is ten.
	const bool is_hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
	if (is_hex ? !all_hex(s, 2) : !all_digits(s, 0))
		return false;
	const std::string digits = is_hex ? s.substr(2) : s;
	// Sixteen hex digits fill 64 bits exactly and nineteen nines stay below 2^64, so stoull cannot
	// overflow and throw. Leading zeros count towards the length.
	if (digits.size() > (is_hex ? 16u : 19u))
		return false;
	*v = std::stoull(digits, nullptr, is_hex ? 16 : 10);
	return true;
}

} // namespace

std::string quote_word(const std::string &word, size_t kShown)
{
	std::string q = "'";
	// The limit counts bytes of the word itself, so escapes can make the quoted text longer than
	// `kShown`.
	for (size_t i = 0; i < word.size() && i < kShown; i++) {
		const unsigned char c = static_cast<unsigned char>(word[i]);
		if (c == 0) {
			q += "\\0";
		} else if (c < 0x20 || c == 0x7F) {
			char esc[8];
			snprintf(esc, sizeof(esc), "\\x%02x", c);
			q += esc;
		} else {
			q += static_cast<char>(c);
		}
	}
	if (word.size() > kShown)
		return q + "...' (" + std::to_string(word.size()) + " bytes)";
	return q + "'";
}

namespace
{

// Edits (insert, delete, change, swap of neighbours) from a to b.
size_t edit_distance(const std::string &a, const std::string &b)
{
	// d[i][j] is the cost of turning the first i characters of a into the first j of b. Row and
	// column 0 are pure deletions and insertions.
	std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
	for (size_t i = 0; i <= a.size(); i++)
		d[i][0] = i;
	for (size_t j = 0; j <= b.size(); j++)
		d[0][j] = j;
	for (size_t i = 1; i <= a.size(); i++)
		for (size_t j = 1; j <= b.size(); j++) {
			d[i][j] = std::min(
			    {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
			// Two neighbours swapped cost one edit, not two changes: "lna" to "lan" is 1.
			if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
				d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
		}
	return d[a.size()][b.size()];
}

} // namespace

std::string did_you_mean(const std::string &word, const std::vector<std::string> &choices)
{
	// The table grows with the product of both lengths, so a very long word is dropped before any
	// comparison.
	if (word.size() > 64)
		return "";
	size_t best = SIZE_MAX;
	std::string pick;
	for (const std::string &c : choices) {
		const size_t d = edit_distance(word, c);
		// The strict comparison keeps the earliest of equally near choices, so the order of
		// `choices` decides ties.
		if (d < best) {
			best = d;
			pick = c;
		}
	}
	// A typo: a few edits, and fewer than half the word.
	if (pick.empty() || best == 0 || best > 3 || best * 2 > std::max(word.size(), pick.size()))
		return "";
	return " (did you mean " + quote_word(pick) + "?)";
}

std::string trim(const std::string &line)
{
	const size_t b = line.find_first_not_of(" \t\r\n");
	if (b == std::string::npos)
		return "";
	// Here the line has at least one character that is not blank, so find_last_not_of finds one as
	// well.
	return line.substr(b, line.find_last_not_of(" \t\r\n") - b + 1);
}

std::vector<std::string> split_words(const std::string &line)
{
	// The line's end (a newline, and the carriage return of CRLF) ends it;
	// any other control byte belongs to its word, which then parses as
	// nothing the grammar knows.
	size_t end = line.size();
	while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
		end--;
	std::vector<std::string> words;
	std::string cur;
	for (size_t i = 0; i < end; i++) {
		const char c = line[i];
		if (c == ' ' || c == '\t') {
			if (!cur.empty())
				words.push_back(cur);
			cur.clear();
		} else if (c == '#' && cur.empty()) {
			// Only a '#' that begins a word starts a comment; "a#b" stays one word.
			break;
		} else {
			cur += c;
		}
	}
	if (!cur.empty())
		words.push_back(cur);
	return words;
}

bool has_words(const std::string &line)
{
	size_t end = line.size();
	while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
		end--;
	// A line of only blanks and its line end gives b equal to `end` or npos, and both fail the
	// test below. The end must be cut by the same rule as in split_words, or the two would
	// disagree.
	const size_t b = line.find_first_not_of(" \t");
	return b < end && line[b] != '#';
}

uint32_t parse_uint(const std::string &word, const std::string &what, uint64_t max)
{
	uint64_t v = 0;
	// The result is narrowed to 32 bits after this check, so a caller's `max` must itself fit in
	// 32 bits.
	if (!to_u64(word, &v) || v > max)
		throw UsageError("bad " + what + " " + quote_word(word) + ": expected a number from 0 to " +
		                 std::to_string(max) + " (decimal or 0x hex)");
	return static_cast<uint32_t>(v);
}

int32_t parse_s32(const std::string &word, const std::string &what)
{
	uint64_t v = 0;
	if (!word.empty() && word[0] == '-') {
		// The magnitude may reach 2^31, one more than a positive int32_t holds, so the sign is
		// applied in 64 bits. "-0x10" is accepted too and gives -16.
		if (to_u64(word.substr(1), &v) && v <= 0x80000000ull)
			return static_cast<int32_t>(-static_cast<int64_t>(v));
	} else if (to_u64(word, &v) && v <= UINT32_MAX) {
		// Values above 0x7FFFFFFF keep their bit pattern: 0xFFFFFFFF and 4294967295 both become
		// -1.
		return static_cast<int32_t>(static_cast<uint32_t>(v));
	}
	throw UsageError("bad " + what + " " + quote_word(word) +
	                 ": expected a 32-bit number (decimal, negative, or 0x hex)");
}

bool parse_byte_token(const std::string &word, Bytes &out)
{
	const size_t colon = word.find(':');
	if (colon != std::string::npos) {
		const std::string type = word.substr(0, colon);
		const std::string val = word.substr(colon + 1);
		unsigned width = type == "u8" ? 1 : type == "le16" ? 2 : type == "le32" ? 4 : 0;
		if (!width)
			return false;
		uint64_t v = 0;
		bool neg = !val.empty() && val[0] == '-';
		if (!to_u64(neg ? val.substr(1) : val, &v))
			return false;
		// Signed and unsigned values share the width: u8 takes -128 to 255. A negative one becomes
		// its two's complement, so le16:-2 is 65536 - 2 = 0xFFFE and goes out as fe ff.
		const uint64_t limit = 1ull << (8 * width);
		if (neg ? v > limit / 2 : v >= limit)
			return false;
		if (neg)
			v = limit - v;
		for (unsigned i = 0; i < width; i++)
			out.push_back(static_cast<uint8_t>(v >> (8 * i)));
		return true;
	}
	// Hex needs whole bytes, so "1" is refused and "01" taken. As in the typed form, `out` is
	// touched only once the whole word has passed.
	if (word.size() % 2 || !all_hex(word, 0))
		return false;
	for (size_t i = 0; i < word.size(); i += 2)
		out.push_back(static_cast<uint8_t>(std::stoul(word.substr(i, 2), nullptr, 16)));
	return true;
}

Bytes parse_bytes(const std::vector<std::string> &words, size_t first, size_t last, const std::string &what)
{
	Bytes b;
	for (size_t i = first; i < last && i < words.size(); i++)
		if (!parse_byte_token(words[i], b))
			throw UsageError("bad " + what + " " + quote_word(words[i]) +
			                 ": expected hex bytes (01 or 01000000) or u8:V, le16:V, le32:V");
	return b;
}

std::string hex(const Bytes &b)
{
	static const char digits[] = "0123456789abcdef";
	std::string s;
	s.reserve(b.size() * 2);
	for (uint8_t c : b) {
		s += digits[c >> 4];
		s += digits[c & 15];
	}
	return s;
}

std::string hex_grouped(const Bytes &b)
{
	std::string s;
	for (size_t i = 0; i < b.size(); i += 4) {
		if (i)
			s += ' ';
		// The last group is cut at the end of the data, so six bytes read as four and then two.
		s += hex(
		    Bytes(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(std::min(i + 4, b.size()))));
	}
	return s;
}

std::string hex32(uint32_t v)
{
	char buf[16];
	snprintf(buf, sizeof(buf), "0x%X", v);
	return buf;
}

std::string rate_word(uint32_t kbit)
{
	// The largest unit that divides evenly wins, so nothing is rounded: 1000000 is "1gbit", 10000
	// is "10mbit" and 1500 stays "1500kbit".
	if (kbit % 1000000 == 0)
		return std::to_string(kbit / 1000000) + "gbit";
	if (kbit % 1000 == 0)
		return std::to_string(kbit / 1000) + "mbit";
	return std::to_string(kbit) + "kbit";
}

} // namespace swctl
