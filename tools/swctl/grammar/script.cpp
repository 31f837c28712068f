// SPDX-License-Identifier: LicenseRef-Proprietary
#include "script.h"

#include <algorithm>

#include "simulation.h"

namespace swctl
{

namespace
{

// The first words that parse_script_words handles in branches of their own. The two must agree: a
// word added here without a branch there would come back as a plain Command line.
const char *const kKeywords[] = {"ioctl", "fault", "rx", "tx", "set", "load", "unload", "model", "explain"};

void want_count(const std::vector<std::string> &w, size_t min, size_t max, const std::string &usage)
{
	if (w.size() < min || w.size() > max)
		throw UsageError("usage: " + usage);
}

// Frame options after the bytes: the index of the first option word.
size_t frame_end(const std::vector<std::string> &w, size_t first)
{
	// With no option word the result is the word count, so the bytes run to the end of the line.
	// For "rx AA BB nomem" and first 1 the result is 3.
	size_t i = first;
	while (i < w.size() && w[i] != "nonlinear" && w[i] != "headroom" && w[i] != "cloned" && w[i] != "nomem")
		i++;
	return i;
}

// Starts at the index frame_end gave and takes the options in any order until the words run out.
// Only nomem is common to rx and tx; an option of the other direction ends in the error.
void parse_frame_options(ScriptLine &l, size_t i, bool tx)
{
	const auto &w = l.words;
	while (i < w.size()) {
		const std::string &opt = w[i++];
		if (opt == "nomem") {
			l.nomem = true;
		} else if (tx && opt == "cloned") {
			l.cloned = true;
		} else if (tx && opt == "headroom") {
			// i already stands past the option word, so this checks that a value follows before
			// w[i] is read.
			if (i >= w.size())
				throw UsageError("headroom needs a byte count");
			l.headroom = parse_uint(w[i++], "headroom", 4096);
		} else if (!tx && opt == "nonlinear") {
			if (i >= w.size())
				throw UsageError("nonlinear needs the length of the linear part");
			l.headlen = parse_uint(w[i++], "linear length", 4096);
		} else {
			throw UsageError("unknown frame option " + quote_word(opt) + ": expected " +
			                 (tx ? "headroom N, cloned, nomem" : "nonlinear N, nomem"));
		}
	}
}

// Takes the speed in Mbit/s or its code, so 1000 and 2 both give 2. The match is on the exact
// text: 0100 is refused.
uint32_t parse_speed(const std::string &word)
{
	if (word == "10" || word == "0")
		return 0;
	if (word == "100" || word == "1")
		return 1;
	if (word == "1000" || word == "2")
		return 2;
	throw UsageError("bad speed " + quote_word(word) + ": expected 10, 100 or 1000");
}

// Returns 1 for full and 0 for half, the codes that are also taken as words.
uint32_t parse_duplex(const std::string &word)
{
	if (word == "full" || word == "1")
		return 1;
	if (word == "half" || word == "0")
		return 0;
	throw UsageError("bad duplex " + quote_word(word) + ": expected full or half");
}

void parse_model(ScriptLine &l)
{
	const auto &w = l.words;
	if (w.size() < 2)
		throw UsageError("usage: model link|phyreg|frame|tick ...");
	if (w[1] == "link") {
		want_count(w, 4, 6, "model link PORT up|down [SPEED DUPLEX]");
		l.kind = LineKind::ModelLink;
		l.port = parse_uint(w[2], "chip port", 31);
		if (w[3] != "up" && w[3] != "down")
			throw UsageError("bad link state " + quote_word(w[3]) + ": expected up or down");
		l.up = w[3] == "up";
		// A link line without SPEED and DUPLEX gets what "1000 full" would give: codes 2 and 1.
		l.speed = 2;
		l.duplex = 1;
		// want_count lets 4 to 6 words through, but 5 would be a speed without its duplex.
		if (w.size() == 5)
			throw UsageError("usage: model link PORT up|down [SPEED DUPLEX]");
		if (w.size() == 6) {
			l.speed = parse_speed(w[4]);
			l.duplex = parse_duplex(w[5]);
		}
	} else if (w[1] == "phyreg") {
		want_count(w, 5, 5, "model phyreg PORT REG VALUE");
		l.kind = LineKind::ModelPhyreg;
		l.port = parse_uint(w[2], "chip port", 31);
		l.reg = parse_uint(w[3], "PHY register", 31);
		l.regval = parse_uint(w[4], "register value", 0xFFFF);
	} else if (w[1] == "frame") {
		want_count(w, 4, SIZE_MAX, "model frame PORT BYTES...");
		l.kind = LineKind::ModelFrame;
		// A role name is kept as text and port stays 0; with a number port_role stays empty. An
		// empty port_role therefore means that port holds the chip port.
		if (w[2] == "pc" || w[2] == "lan" || w[2] == "cpu")
			l.port_role = w[2];
		else
			l.port = parse_uint(w[2], "chip port or pc, lan, cpu", 31);
		l.bytes = parse_bytes(w, 3, w.size(), "frame byte");
	} else if (w[1] == "tick") {
		want_count(w, 3, 3, "model tick MS");
		l.kind = LineKind::ModelTick;
		l.ms = parse_uint(w[2], "milliseconds", 0xFFFFFFFF);
	} else {
		throw UsageError("unknown model line " + quote_word(w[1]) + ": expected link, phyreg, frame or tick");
	}
}

// VLAN ids for explain --vlan: ids and ranges (10,20,100-110), 1 to 4094,
// each once, in the order given.
std::vector<uint32_t> parse_vlan_list(const std::string &list)
{
	std::vector<uint32_t> ids;
	const std::string bad = "bad VLAN list " + quote_word(list) +
	                        ": expected ids from 1 to 4094 and ranges, "
	                        "such as 10,20,100-110";
	size_t start = 0;
	// start equal to the size still runs once, so that an empty list or a trailing comma yields an
	// empty item and is refused.
	while (start <= list.size()) {
		const size_t comma = std::min(list.find(',', start), list.size());
		const std::string item = list.substr(start, comma - start);
		const size_t dash = item.find('-');
		const std::string lo_word = item.substr(0, dash);
		// A single id is a range of one. Only the first dash splits: 10-20-30 leaves 20-30 as the
		// upper word, which fails the digit test.
		const std::string hi_word = dash == std::string::npos ? lo_word : item.substr(dash + 1);
		if (lo_word.empty() || hi_word.empty() ||
		    lo_word.find_first_not_of("0123456789") != std::string::npos ||
		    hi_word.find_first_not_of("0123456789") != std::string::npos || lo_word.size() > 4 ||
		    hi_word.size() > 4)
			throw UsageError(bad);
		// The words are one to four digits by now, so stoul cannot throw and the value is at most
		// 9999.
		const uint32_t lo = static_cast<uint32_t>(std::stoul(lo_word));
		const uint32_t hi = static_cast<uint32_t>(std::stoul(hi_word));
		if (lo < 1 || hi > 4094 || lo > hi)
			throw UsageError(bad);
		// Overlaps keep the first place of an id: 10,9-11 gives 10, 9, 11.
		for (uint32_t v = lo; v <= hi; v++)
			if (std::find(ids.begin(), ids.end(), v) == ids.end())
				ids.push_back(v);
		// After the last item comma is the list's size, so start passes it and the loop ends.
		start = comma + 1;
	}
	return ids;
}

void parse_explain(ScriptLine &l)
{
	l.kind = LineKind::Explain;
	const auto &w = l.words;
	const std::string usage = "usage: explain [--live] [--vlan LIST] [--svg FILE]";
	for (size_t i = 1; i < w.size(); i++) {
		// A repeated option is refused by looking at what the first one stored. For --vlan that
		// works because parse_vlan_list returns at least one id or throws.
		if (w[i] == "--live" && !l.live) {
			l.live = true;
		} else if (w[i] == "--vlan" && l.vlans.empty() && i + 1 < w.size()) {
			l.vlans = parse_vlan_list(w[++i]);
		} else if (w[i] == "--svg" && l.svg.empty() && i + 1 < w.size()) {
			l.svg = w[++i];
		} else {
			throw UsageError(usage);
		}
	}
}

} // namespace

bool is_script_keyword(const std::string &word)
{
	return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

ScriptLine parse_script_line(const std::string &text)
{
	return parse_script_words(split_words(text), text);
}

// The first word picks the branch, which checks the word count before it reads by index, and fills
// only the fields of its own line kind.
ScriptLine parse_script_words(const std::vector<std::string> &words, const std::string &text)
{
	ScriptLine l;
	l.words = words;
	for (const std::string &w : l.words)
		if (w.find('\0') != std::string::npos)
			throw UsageError("a NUL byte inside the word " + quote_word(w) + ": lines are text");
	l.text = trim(text);
	const auto &w = l.words;
	if (w.empty())
		throw UsageError("empty line");
	const std::string &k = w[0];

	if (k == "ioctl") {
		want_count(w, 2, SIZE_MAX, "ioctl CODE [BYTES...|@bad]");
		l.kind = LineKind::Ioctl;
		l.code = parse_uint(w[1], "command code");
		// @bad counts only as the sole word after the code; in a longer line it is read as a
		// record byte. A code alone passes an empty byte range.
		if (w.size() == 3 && w[2] == "@bad")
			l.bad_address = true;
		else
			l.bytes = parse_bytes(w, 2, w.size(), "record byte");
	} else if (k == "fault") {
		// Only the exact two words are the clear form. With four words, "clear" is looked up as a
		// function name.
		if (w.size() == 2 && w[1] == "clear") {
			l.kind = LineKind::FaultClear;
		} else {
			want_count(w, 4, 4, "fault FUNCTION NTH CODE | fault clear");
			l.kind = LineKind::Fault;
			l.function = w[1];
			if (!sim_chip_call_known(l.function))
				throw UsageError("unknown chip call " + quote_word(w[1]) +
				                 did_you_mean(w[1], sim_chip_calls()) +
				                 ": expected a chip API function such as rtk_vlan_set");
			l.nth = parse_uint(w[2], "call number", 1000000);
			if (l.nth == 0)
				throw UsageError("bad call number '0': expected 1 (the next call) or more");
			l.fault_code = parse_s32(w[3], "fault code");
			if (l.fault_code == 0)
				throw UsageError("bad fault code '" + w[3] +
				                 "': 0 is success and arms nothing; expected a chip "
				                 "code such as 0x60001, or a negative status");
		}
	} else if (k == "rx") {
		l.kind = LineKind::Rx;
		// An end of 1 means that no byte came before the first option, or nothing came at all.
		const size_t end = frame_end(w, 1);
		if (end == 1)
			throw UsageError("usage: rx BYTES... [nonlinear N] [nomem]");
		l.bytes = parse_bytes(w, 1, end, "frame byte");
		parse_frame_options(l, end, false);
	} else if (k == "tx") {
		l.kind = LineKind::Tx;
		// For a bare "tx" frame_end returns 2 at once, and the size test then throws before w[1]
		// is read.
		const size_t end = frame_end(w, 2);
		if (w.size() < 3 || end < 3)
			throw UsageError("usage: tx INFOBYTES BYTES... [headroom N] [cloned] [nomem]");
		if (!parse_byte_token(w[1], l.info) || l.info.size() != 8)
			throw UsageError("bad port tag info " + quote_word(w[1]) +
			                 ": expected 8 bytes as 16 hex digits");
		l.bytes = parse_bytes(w, 2, end, "frame byte");
		parse_frame_options(l, end, true);
	} else if (k == "set") {
		want_count(w, 3, 3, "set swap_port|link_speed|rgmii_mode N");
		if (w[1] != "swap_port" && w[1] != "link_speed" && w[1] != "rgmii_mode")
			throw UsageError("unknown global " + quote_word(w[1]) +
			                 ": expected swap_port, link_speed or rgmii_mode");
		l.kind = LineKind::Set;
		l.global = w[1];
		l.value = parse_s32(w[2], w[1]);
	} else if (k == "load" || k == "unload") {
		want_count(w, 1, 1, k);
		l.kind = k == "load" ? LineKind::Load : LineKind::Unload;
	} else if (k == "model") {
		parse_model(l);
	} else if (k == "explain") {
		parse_explain(l);
	} else {
		// A first word that is no keyword is no error here: the words go back as they are, for the
		// named commands.
		l.kind = LineKind::Command;
	}
	return l;
}

} // namespace swctl
