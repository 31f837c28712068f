// SPDX-License-Identifier: LicenseRef-Proprietary
#include "parse.h"

#include <algorithm>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "ports.h"
#include "words.h"

namespace swctl
{

namespace
{

// Splits at every separator and keeps empty pieces, so "pc," gives "pc" and "" and an empty string
// gives one empty piece. The result is never empty, which is why parse_value can read ends[0]
// without checking; the empty pieces let callers refuse stray commas or colons.
std::vector<std::string> split_on(const std::string &s, char sep)
{
	std::vector<std::string> parts;
	size_t start = 0;
	for (;;) {
		const size_t i = s.find(sep, start);
		parts.push_back(s.substr(start, i == std::string::npos ? std::string::npos : i - start));
		if (i == std::string::npos)
			return parts;
		start = i + 1;
	}
}

// Joins the names for an error message, with a comma between them and "or" before the last: three
// names read "a, b or c", two read "a or b".
std::string choice_names(const std::vector<Choice> &c)
{
	std::string s;
	for (size_t i = 0; i < c.size(); i++)
		s += (i ? (i + 1 == c.size() ? " or " : ", ") : "") + std::string(c[i].name);
	return s;
}

// Exact match only, with no prefixes here. The pointer is into the caller's vector, so it lives as
// long as that does; null means that the word is no choice of this parameter.
const Choice *find_choice(const std::vector<Choice> &c, const std::string &w)
{
	for (const Choice &x : c)
		if (w == x.name)
			return &x;
	return nullptr;
}

// VLAN 4095 is reserved (802.1Q): the switch takes it in its table, but
// never forwards or learns a frame in it. Where a command would set it up,
// it is refused.
void refuse_reserved_vid(const Param &p, const std::string &word, uint32_t vid)
{
	// A parameter whose upper limit reaches 4095 still takes the reserved id; only those with a
	// lower limit refuse it.
	if (vid > p.hi && vid == kReservedVid)
		throw UsageError(std::string(p.meta) + " " + quote_word(word) +
		                 ": VLAN 4095 is reserved (802.1Q): the switch takes it, but never forwards a frame in "
		                 "it; use a VLAN id from 1 to 4094");
}

// Throws in every case. Callers rely on that: they go on to use a value or a pointer that would be
// unset or null if this returned.
[[noreturn]] void bad(const Param &p, const std::string &word, const std::string &allowed)
{
	// A meta text with '|' in it spells out alternatives and would read badly after "bad", so the
	// parameter's name is used there.
	const std::string what = std::string(p.meta).find('|') == std::string::npos ? p.meta : p.name;
	// The nearest word this argument takes, for a likely typo.
	std::vector<std::string> words;
	for (const Choice &c : p.choices)
		words.push_back(c.name);
	// Port names are no Choice entries, so they are added by hand for the suggestion; the same
	// goes for on and off below.
	if (p.kind == Kind::Ports || p.kind == Kind::FrontSet || p.kind == Kind::Port || p.kind == Kind::Front)
		words.insert(words.end(), {"pc", "lan", "cpu", "all"});
	if (p.kind == Kind::OnOff)
		words.insert(words.end(), {"on", "off"});
	// A comma list is not compared, since as a whole it resembles no single word.
	const std::string near = word.find(',') == std::string::npos ? did_you_mean(word, words) : "";
	throw UsageError("bad " + what + " " + quote_word(word) + near + ": expected " + allowed);
}

// Turns port words into a bit mask. The parameter's own choice words are tried first, then "all",
// then the comma-separated names. The kind decides two things: whether cpu is allowed and whether
// more than one port is.
uint32_t parse_port_list(const Param &p, const std::string &w)
{
	const bool front_only = p.kind == Kind::FrontSet || p.kind == Kind::Front;
	const bool single = p.kind == Kind::Port || p.kind == Kind::Front;
	const std::string allowed =
	    single ? (front_only ? "pc or lan" : "pc, lan or cpu")
	           : (front_only ? "pc, lan, pc,lan or all" : "pc, lan, cpu, a list such as pc,lan, or all");
	const std::string extra = p.choices.empty() ? "" : ", or " + choice_names(p.choices);
	// A choice word returns its value as it stands; the value need not be a port mask and skips
	// the mask check at the end.
	if (const Choice *c = find_choice(p.choices, w))
		return c->value;
	// For a single-port kind "all" falls through to the loop below, where it is refused as an
	// unknown name.
	if (!single && w == "all")
		return front_only || p.all_front ? RTL8363NB_PORT_FRONT : RTL8363NB_PORT_ALL;
	const std::vector<std::string> names = split_on(w, ',');
	if (single && names.size() != 1)
		bad(p, w, "one port: " + allowed + extra);
	uint32_t mask = 0;
	// Bits are ORed together, so "pc,pc" means the same as "pc" and the order of names does not
	// matter. An empty name, as in "pc,", matches no port and is refused.
	for (const std::string &n : names) {
		if (n == "pc")
			mask |= RTL8363NB_PORT_PC;
		else if (n == "lan")
			mask |= RTL8363NB_PORT_LAN;
		else if (n == "cpu" && !front_only)
			mask |= RTL8363NB_PORT_CPU;
		else
			bad(p, w, allowed + extra);
	}
	// A parameter may list the only port combinations it takes; an empty list of masks accepts any
	// combination. The error then names the listed combinations instead of the general form.
	if (!p.masks.empty() && std::find(p.masks.begin(), p.masks.end(), mask) == p.masks.end()) {
		std::string combos;
		for (size_t i = 0; i < p.masks.size(); i++)
			combos += (i ? (i + 1 == p.masks.size() ? " or " : ", ") : "") +
			          (p.masks[i] == RTL8363NB_PORT_ALL ? std::string("all") : port_names(p.masks[i]));
		bad(p, w, combos);
	}
	return mask;
}

// Takes a choice word or a number from p.lo to p.hi. Choice words are looked up first, and their
// values are not held to that range.
uint32_t parse_number(const Param &p, const std::string &w)
{
	if (const Choice *c = find_choice(p.choices, w))
		return c->value;
	const std::string allowed = "a number from " + std::to_string(p.lo) + " to " + std::to_string(p.hi) +
	                            (p.choices.empty() ? "" : ", or " + choice_names(p.choices));
	uint32_t v = 0;
	// The error of parse_uint is replaced by one that also names the lower limit and the choice
	// words.
	try {
		v = parse_uint(w, p.meta, p.hi);
	} catch (const UsageError &) {
		bad(p, w, allowed);
	}
	// parse_uint is given only the upper limit, so the lower one is checked here.
	if (v < p.lo)
		bad(p, w, allowed);
	return v;
}

// "10mbit" -> 10000 (kbit/s); a bare number is in kbit/s.
uint32_t parse_rate(const Param &p, const std::string &w)
{
	// Zero is the encoding of "off", which is why a typed rate of 0 is refused further down: it
	// would otherwise switch the meter off unannounced.
	if (w == "off")
		return 0;
	const std::string allowed = "off, or a rate from 1kbit to " + std::to_string(kMeterKbitMax) +
	                            "kbit (units kbit, mbit, gbit; a bare number is kbit/s)";
	// The word is cut after its leading digits: "10mbit" gives 2 digits and the unit "mbit". The
	// cast is needed because isdigit is undefined for negative char values.
	size_t digits = 0;
	while (digits < w.size() && isdigit(static_cast<unsigned char>(w[digits])))
		digits++;
	const std::string unit = w.substr(digits);
	// Packets per second gets its own message, since the unit is a plausible one and the general
	// text would not say why it fails.
	if (unit == "pps")
		bad(p, w, "a bit rate: the storm meters count bits, not packets (" + allowed + ")");
	// A scale of 0 marks an unknown unit. That covers fractions too: "1.5mbit" leaves the unit
	// ".5mbit".
	const uint64_t scale = unit.empty() || unit == "kbit" ? 1
	                       : unit == "mbit"               ? 1000
	                       : unit == "gbit"               ? 1000000
	                                                      : 0;
	// Ten digits at most keep the arithmetic below in range: 9999999999 times 1000000 is about
	// 10^16, well within 64 bits, and stoull cannot throw for overflow. It must come before the
	// conversion, which also throws when there are no digits.
	if (digits == 0 || digits > 10 || scale == 0)
		bad(p, w, allowed);
	// The limit is compared in 64 bits, before the cast to 32 bits could cut a large rate down to
	// an acceptable one.
	const uint64_t kbit = std::stoull(w.substr(0, digits)) * scale;
	if (kbit == 0 || kbit > kMeterKbitMax)
		bad(p, w, allowed);
	return static_cast<uint32_t>(kbit);
}

// Checks one word against its parameter's kind and encodes it: a MAC address goes to bytes, a VLAN
// range to n and n2, every other kind to n alone. Rules that involve several arguments are left to
// check_together.
Value parse_value(const Param &p, const std::string &w)
{
	Value v;
	v.text = w;
	// The refused text holds a word, a colon and the reason. The test comes before the switch so
	// that this word gets its reason and not the general list of what is allowed.
	if (p.refused) {
		const std::string r = p.refused;
		const size_t colon = r.find(':');
		if (w == r.substr(0, colon))
			throw UsageError("cannot set " + std::string(p.name) + " " + quote_word(w) + ":" +
			                 r.substr(colon + 1));
	}
	switch (p.kind) {
	case Kind::Ports:
	case Kind::FrontSet:
	case Kind::Port:
	case Kind::Front:
		v.n = parse_port_list(p, w);
		break;
	case Kind::OnOff:
		if (w != "on" && w != "off")
			bad(p, w, "on or off");
		v.n = w == "on";
		break;
	case Kind::Number:
		v.n = parse_number(p, w);
		break;
	case Kind::Choice: {
		const Choice *c = find_choice(p.choices, w);
		if (!c)
			bad(p, w, choice_names(p.choices));
		v.n = c->value;
		break;
	}
	// Needs six parts of exactly two characters, so a shortened part such as "0" is refused. Once
	// one part fails, ok stays false and the rest are not parsed; b[0] is read only after a
	// successful parse.
	case Kind::Mac: {
		const std::vector<std::string> parts = split_on(w, ':');
		bool ok = parts.size() == 6;
		for (const std::string &x : parts) {
			Bytes b;
			ok = ok && x.size() == 2 && parse_byte_token(x, b);
			if (ok)
				v.bytes.push_back(b[0]);
		}
		if (!ok)
			bad(p, w, "a MAC address such as 00:11:22:33:44:55");
		break;
	}
	case Kind::Vid:
		// A choice word may stand for a number above 4095, which is no VLAN id; check_classes
		// tests for that.
		if (const Choice *c = find_choice(p.choices, w)) {
			v.n = c->value;
			break;
		}
		try {
			// The limit here is 4095 and not p.hi, so that the reserved id gets through to
			// refuse_reserved_vid and its fuller explanation.
			v.n = parse_uint(w, p.meta, 4095);
		} catch (const UsageError &) {
			bad(p, w,
			    "a VLAN id from 0 to " + std::to_string(p.hi) +
			        (p.choices.empty() ? "" : ", or " + choice_names(p.choices)));
		}
		refuse_reserved_vid(p, w, v.n);
		break;
	// "10-20" gives n = 10 and n2 = 20; a lone "10" gives 10 for both, so users of the range need
	// no special case for one id.
	case Kind::VidRange: {
		const std::vector<std::string> ends = split_on(w, '-');
		try {
			// Thrown only to reach the catch just below, which gives the same message for a third
			// part as for a bad number.
			if (ends.size() > 2)
				throw UsageError("");
			v.n = parse_uint(ends[0], p.meta, 4095);
			v.n2 = ends.size() == 2 ? parse_uint(ends[1], p.meta, 4095) : v.n;
		} catch (const UsageError &) {
			bad(p, w, "a VLAN id (0 to " + std::to_string(p.hi) + ") or a range such as 10-20");
		}
		// Checking the end is enough: if the start is 4095, the end is either 4095 too and refused
		// here, or lower and refused by the next test.
		refuse_reserved_vid(p, w, v.n2);
		if (v.n2 < v.n)
			bad(p, w, "a range whose end is not below its start");
		break;
	}
	// For this kind p.hi is a bit mask of the classes the parameter takes, not a highest value. A
	// name that is in the choices but outside the mask is refused, and is left out of the allowed
	// list.
	case Kind::Classes: {
		std::string allowed;
		for (const Choice &c : p.choices)
			if (c.value & p.hi)
				allowed += (allowed.empty() ? "" : ", ") + std::string(c.name);
		for (const std::string &n : split_on(w, ',')) {
			const Choice *c = find_choice(p.choices, n);
			if (!c || !(c->value & p.hi))
				bad(p, w, "packet classes, comma-separated: " + allowed);
			// Classes add up as bits, so a repeated name changes nothing.
			v.n |= c->value;
		}
		break;
	}
	// The keyword's presence is the whole value; parse_command passes the keyword itself as the
	// word.
	case Kind::Flag:
		v.n = 1;
		break;
	case Kind::Rate:
		v.n = parse_rate(p, w);
		break;
	}
	return v;
}

// Candidates of the same words differ in the number of positional
// arguments (a getter has one fewer than its setter).
bool positional_fits(const CommandDef &c, const std::vector<std::string> &rest)
{
	// Counts the words that are neither a keyword nor a keyword's value, and compares that with
	// the number of required and of all positional parameters. It must recognise keywords just as
	// the binding loop in parse_command does, or a chosen command could fail to take its words.
	size_t given = 0;
	for (size_t i = 0; i < rest.size(); i++) {
		const Param *kw = nullptr;
		for (const Param &p : c.params)
			if (p.key && rest[i] == p.key)
				kw = &p;
		if (kw) {
			// A keyword other than a flag uses up the next word: with a key "vlan", the words "pc
			// vlan 10" count as one positional. A missing value is not noticed here; parse_command
			// reports it.
			if (kw->kind != Kind::Flag)
				i++;
			continue;
		}
		given++;
	}
	// Only positional parameters are counted. A required keyword that was left out does not rule a
	// command out here and is reported later as missing.
	size_t min = 0, max = 0;
	for (const Param &p : c.params) {
		if (p.key)
			continue;
		max++;
		if (!p.optional)
			min++;
	}
	return given >= min && given <= max;
}

// Counts spaces, so it relies on table paths having exactly one space between words.
size_t path_length(const std::string &path)
{
	return static_cast<size_t>(std::count(path.begin(), path.end(), ' ')) + 1;
}

// Compares whole words from the start; words beyond the path do not matter, as they are the
// arguments.
bool path_matches(const std::string &path, const std::vector<std::string> &words)
{
	const size_t n = path_length(path);
	if (words.size() < n)
		return false;
	std::string w;
	for (size_t i = 0; i < n; i++)
		w += (i ? " " : "") + words[i];
	return w == path;
}

std::string names_list(const std::vector<std::string> &names)
{
	std::string s;
	for (size_t i = 0; i < names.size(); i++)
		s += (i ? (i + 1 == names.size() ? " or " : ", ") : "") + names[i];
	return s;
}

// The object and verb words as the table spells them: an unambiguous
// prefix stands for the whole word ("vl sh" is "vlan show"). Where the words
// so far already make a command, the next word may be its argument and is
// left alone.
std::vector<std::string> resolve_words(std::vector<std::string> w)
{
	// Works from left to right and writes each expansion back into w, so the words before this
	// level are already spelt as in the table and can be compared exactly. In "vl sh", "vl"
	// becomes "vlan" first, and "sh" is then looked up among the words that follow "vlan".
	for (size_t level = 0; level < w.size(); level++) {
		std::vector<std::string> next; // the words that may follow here
		bool complete = false;         // the words so far make a command
		for (const CommandDef &c : command_table()) {
			const std::vector<std::string> p = split_words(c.path);
			if (p.size() < level || !std::equal(p.begin(), p.begin() + static_cast<long>(level), w.begin()))
				continue;
			if (p.size() == level)
				complete = true;
			else if (std::find(next.begin(), next.end(), p[level]) == next.end())
				next.push_back(p[level]);
		}
		// Either no path goes on from here, so that the remaining words are arguments, or the word
		// is already spelt in full. The exact match comes before the prefix test, so a word that
		// is also the start of a longer one is not called ambiguous.
		if (next.empty() || std::find(next.begin(), next.end(), w[level]) != next.end())
			continue;
		// The word may be an argument of the shorter command, so neither it nor anything after it
		// is expanded or refused here.
		if (complete)
			break;
		std::vector<std::string> fits;
		for (const std::string &n : next)
			if (n.rfind(w[level], 0) == 0)
				fits.push_back(n);
		// The first word is called an object and every later one a verb, with the words before it
		// named in the message.
		std::string what = level == 0 ? "object" : "verb";
		std::string of;
		for (size_t i = 0; i < level; i++)
			of += " " + w[i];
		if (fits.size() == 1) {
			w[level] = fits[0];
			continue;
		}
		if (fits.size() > 1)
			throw UsageError("ambiguous " + what + " " + quote_word(w[level]) + (level ? " for" + of : "") +
			                 ": " + names_list(fits));
		throw UsageError("unknown " + what + " " + quote_word(w[level]) + (level ? " for" + of : "") +
		                 did_you_mean(w[level], next) + ": expected " + names_list(next) +
		                 (level == 0 ? " (swctl help lists them all)" : ""));
	}
	return w;
}

} // namespace

// link-mode PORTS speed S [duplex D] [autoneg off] | autoneg on: ethtool's
// words for the mode word.
std::vector<std::string> link_mode_words(std::vector<std::string> w)
{
	// Needs the expanded words from resolve_words, since it compares with the full "link-mode".
	// Other commands come back unchanged.
	if (w.size() < 3 || w[0] != "link-mode")
		return w;
	std::string speed, duplex, autoneg;
	// Starts after the command word and the ports. The pairs may come in any order, and an empty
	// slot means that its keyword has not been seen yet.
	size_t i = 2;
	while (i < w.size()) {
		std::string *slot = w[i] == "speed"     ? &speed
		                    : w[i] == "duplex"  ? &duplex
		                    : w[i] == "autoneg" ? &autoneg
		                                        : nullptr;
		if (!slot)
			break;
		if (i + 1 >= w.size())
			throw UsageError(quote_word(w[i]) + " needs a value");
		if (!slot->empty())
			throw UsageError(quote_word(w[i]) + " given twice");
		*slot = w[i + 1];
		i += 2;
	}
	// No keyword at the first place: the words are left for the table's own parameters to check,
	// so "link-mode pc 100full" still works.
	if (i == 2)
		return w;
	if (i != w.size())
		throw UsageError("unexpected word " + quote_word(w[i]) +
		                 ": usage: link-mode PORTS speed 10|100|1000 "
		                 "[duplex half|full] [autoneg off] | link-mode PORTS autoneg on");
	if (!autoneg.empty() && autoneg != "on" && autoneg != "off")
		throw UsageError("bad autoneg " + quote_word(autoneg) + ": expected on or off");
	std::string mode;
	// What remains is one of two forms: autonegotiation, which takes no speed or duplex, or a
	// forced mode, which needs a speed. "autoneg off" alone therefore fails for want of a speed.
	if (autoneg == "on") {
		if (!speed.empty() || !duplex.empty())
			throw UsageError(
			    "autoneg on advertises every speed and duplex: the module cannot also take speed or "
			    "duplex (give speed S duplex D autoneg off to force one)");
		mode = "auto";
	} else {
		if (speed.empty())
			throw UsageError("a forced link needs its speed: speed 10|100|1000 [duplex half|full]");
		if (speed != "10" && speed != "100" && speed != "1000")
			throw UsageError("bad speed " + quote_word(speed) + ": expected 10, 100 or 1000");
		// Must come before the checks below, which expect a duplex to be set.
		if (duplex.empty())
			duplex = "full";
		if (duplex != "half" && duplex != "full")
			throw UsageError("bad duplex " + quote_word(duplex) + ": expected half or full");
		if (speed == "1000" && duplex == "half")
			throw UsageError("speed 1000 duplex half: the module forces 1000 Mbit/s at full duplex only");
		mode = speed + duplex;
	}
	// The pairs are replaced by the one mode word: "link-mode pc speed 100" becomes "link-mode pc
	// 100full", which is then parsed like any typed command.
	w.resize(2);
	w.push_back(mode);
	return w;
}

// The class lists the module's rule builders serve as asked. BPDU classes
// go to one builder and frame classes to another, so a list mixing them
// loses the frame classes; tagged and untagged together write no rule alone
// and only tagged rules with an address class; a VLAN id narrows tagged
// frames only.
void check_classes(const Parsed &p)
{
	const std::string &path = p.def->path;
	// The number of values serves as "not found" for both positions, as no index can equal it. A
	// command without a class list has nothing to check.
	size_t ci = p.values.size(), vi = p.values.size();
	for (size_t i = 0; i < p.def->params.size(); i++) {
		if (p.def->params[i].kind == Kind::Classes)
			ci = i;
		if (p.def->params[i].key && std::string(p.def->params[i].key) == "vlan")
			vi = i;
	}
	if (ci == p.values.size())
		return;
	const uint32_t flags = p.values[ci].n;
	const std::string line = path + ": cannot combine the classes " + quote_word(p.values[ci].text);
	const std::string combine =
	    "; classes that combine: lldp, stp, eapol, eapol-unicast and eapol-group in any list; tagged or "
	    "untagged alone; broadcast, multicast and unicast in any list, narrowed by tagged or by untagged (one "
	    "of the two)";
	// True only when the list has bits on both sides of the mask, as "lldp,broadcast" has; a list
	// wholly within one side passes.
	if ((flags & RTL8363NB_PKT_BPDU_MASK) && (flags & ~RTL8363NB_PKT_BPDU_MASK))
		throw UsageError(line +
		                 ": the module writes BPDU-class rules (lldp, stp, eapol...) and frame-class rules "
		                 "apart and would ignore the frame classes of this list; give two rules" +
		                 combine);
	if ((flags & RTL8363NB_PKT_CTAGGED) && (flags & RTL8363NB_PKT_UNTAGGED))
		throw UsageError(line +
		                 ": tagged and untagged together write no rule alone, and with broadcast, multicast "
		                 "or unicast only the tagged one; give two rules, or neither for every frame" +
		                 combine);
	// Only an n up to 4095 is a VLAN id; a larger number, from a default or a choice word, narrows
	// nothing and is let through.
	if (vi < p.values.size() && p.values[vi].n <= 4095 && !(flags & RTL8363NB_PKT_CTAGGED))
		throw UsageError(path + ": cannot narrow " + quote_word(p.values[ci].text) + " to vlan " +
		                 p.values[vi].text +
		                 ": a VLAN id narrows tagged frames only, and the module ignores it without tagged "
		                 "in the classes");
}

std::string join_words(const std::vector<std::string> &words)
{
	std::string s;
	for (const std::string &w : words)
		s += (s.empty() ? "" : " ") + w;
	return s;
}

// What a single argument cannot show: the words together (`words` as typed).
void check_together(const Parsed &p, const std::vector<std::string> &words)
{
	// The values are read by position, so these checks depend on the parameter order in the
	// command table: reordering a command's parameters there means changing the indexes here. For
	// "vlan add" the untagged ports are masked with those not added; with pc added and pc,lan
	// untagged, lan is left over and named in the error.
	const std::string &path = p.def->path;
	if (path.rfind("rules ", 0) == 0)
		check_classes(p);
	// untagged all: every port added.
	if (path == "vlan add" && p.values[2].text != "all" && (p.values[2].n & ~p.values[1].n))
		throw UsageError(join_words(words) + ": " + port_names(p.values[2].n & ~p.values[1].n) +
		                 " is not among the ports added, and the module makes only those untagged");
	if (path == "mirror set" && p.values[0].n == p.values[1].n)
		throw UsageError("mirror set " + p.values[0].text + " " + p.values[1].text +
		                 ": the mirrored port and the monitor port must differ");
	// One shared port is enough to refuse the rule, since the masks are ANDed.
	if ((path == "rules forward" || path == "rules forward-bpdus") && (p.values[0].n & p.values[1].n))
		throw UsageError(path + " " + p.values[0].text + " " + p.values[1].text +
		                 ": the source and destination ports overlap, which the module refuses");
	// The lowest bit of the first byte marks a group address: 01:... is refused, 02:... is not.
	if ((path == "fdb add" || path == "fdb del") && !p.values[0].bytes.empty() && (p.values[0].bytes[0] & 1))
		throw UsageError("bad MAC " + quote_word(p.values[0].text) +
		                 ": a multicast address (the first byte is odd); the table holds unicast addresses");
	// The zero address passes the multicast test, as its low bit is clear, so it needs its own.
	// Only adding is refused; "fdb del" still takes it.
	if (path == "fdb add" && !p.values[0].bytes.empty() &&
	    std::all_of(p.values[0].bytes.begin(), p.values[0].bytes.end(), [](uint8_t b) { return b == 0; }))
		throw UsageError("bad MAC '00:00:00:00:00:00': no station has the zero address");
}

int getter_port_param(const CommandDef &def)
{
	// A command that returns no fields is no getter, and special commands are left out even if
	// they do.
	if (def.outs.empty() || def.special)
		return -1;
	for (size_t i = 0; i < def.params.size(); i++)
		if (!def.params[i].key && (def.params[i].kind == Kind::Port || def.params[i].kind == Kind::Front))
			return static_cast<int>(i);
	return -1;
}

// Expands the words, picks the command with the longest matching path and a fitting number of
// positional arguments, binds each word to a parameter, fills in defaults and checks the arguments
// together. The result's def points into the command table, which must outlive it.
Parsed parse_command(const std::vector<std::string> &typed)
{
	if (typed.empty())
		throw UsageError("no command");
	const std::vector<std::string> words = link_mode_words(resolve_words(typed));
	// The longest path wins: where both a one-word and a two-word command match, the second word
	// belongs to the command and is not an argument. If nothing matches, best stays 0.
	size_t best = 0;
	for (const CommandDef &c : command_table())
		if (path_matches(c.path, words))
			best = std::max(best, path_length(c.path));
	const std::vector<std::string> rest(words.begin() + static_cast<long>(best), words.end());
	const CommandDef *def = nullptr;
	std::string usages;
	for (const CommandDef &c : command_table()) {
		if (!path_matches(c.path, words) || path_length(c.path) != best)
			continue;
		// Usages are gathered from every candidate of this path, while the first one that fits in
		// table order is taken; a failure can then show the getter and the setter side by side.
		usages += (usages.empty() ? "" : " | ") + synopsis(c);
		if (!def && positional_fits(c, rest))
			def = &c;
	}
	// The object is known by now, since resolve_words throws for an unknown one, so what is
	// missing is the rest of the path.
	if (!def && usages.empty()) {
		// An object alone ("vlan"): its commands.
		std::string of;
		for (const CommandDef &c : command_table())
			if (c.path.rfind(words[0] + " ", 0) == 0)
				of += "\n  " + synopsis(c);
		throw UsageError(quote_word(words[0]) + " needs a verb (swctl help " + words[0] +
		                 " explains each):" + of);
	}
	if (!def) {
		// A misspelt keyword reads as one word too many: name it.
		std::vector<std::string> keys, known = {"pc", "lan", "cpu", "all", "on", "off"};
		for (const CommandDef &c : command_table())
			if (path_matches(c.path, words) && path_length(c.path) == best)
				for (const Param &q : c.params) {
					if (q.key)
						keys.push_back(q.key);
					for (const Choice &ch : q.choices)
						known.push_back(ch.name);
				}
		// Words that are valid somewhere in these commands are not suspects, even if they look
		// like a keyword; otherwise a correct "on" or "pc" could be blamed for the failure.
		known.insert(known.end(), keys.begin(), keys.end());
		for (const std::string &w : rest) {
			const std::string near = did_you_mean(w, keys);
			if (!near.empty() && std::find(known.begin(), known.end(), w) == known.end())
				throw UsageError("unknown word " + quote_word(w) + near + ": usage: " + usages);
		}
		throw UsageError("usage: " + usages);
	}

	Parsed p;
	p.def = def;
	// Values and given run parallel to the command's parameters; check_together and the callers
	// index them the same way.
	p.values.resize(def->params.size());
	std::vector<bool> given(def->params.size(), false);
	size_t next_positional = 0;
	for (size_t i = 0; i < rest.size(); i++) {
		const std::string &w = rest[i];
		// Every word is tried as a keyword first, so keywords can stand before, between or after
		// the positional arguments.
		int k = -1;
		for (size_t j = 0; j < def->params.size(); j++)
			if (def->params[j].key && w == def->params[j].key)
				k = static_cast<int>(j);
		if (k >= 0) {
			const Param &kp = def->params[static_cast<size_t>(k)];
			if (given[static_cast<size_t>(k)])
				throw UsageError(quote_word(w) + " given twice");
			if (kp.kind == Kind::Flag) {
				p.values[static_cast<size_t>(k)] = parse_value(kp, w);
			} else {
				if (i + 1 >= rest.size())
					throw UsageError(quote_word(w) + " needs a value: " + std::string(kp.meta));
				p.values[static_cast<size_t>(k)] = parse_value(kp, rest[++i]);
			}
			given[static_cast<size_t>(k)] = true;
			continue;
		}
		// Keyword parameters may be declared between positional ones; they are passed over to find
		// the next slot.
		while (next_positional < def->params.size() && def->params[next_positional].key)
			next_positional++;
		if (next_positional >= def->params.size()) {
			std::vector<std::string> keys;
			for (const Param &q : def->params)
				if (q.key)
					keys.push_back(q.key);
			throw UsageError("unexpected word " + quote_word(w) + did_you_mean(w, keys) +
			                 ": usage: " + synopsis(*def));
		}
		// The parameter is copied and its kind widened to the list form, leaving the table as it
		// is. Front becomes FrontSet, so cpu stays refused; "pc,lan" then gives a mask of both
		// ports.
		if (static_cast<int>(next_positional) == getter_port_param(*def)) {
			// A getter reads a list of ports one at a time.
			Param list = def->params[next_positional];
			list.kind = list.kind == Kind::Front ? Kind::FrontSet : Kind::Ports;
			p.values[next_positional] = parse_value(list, w);
		} else {
			p.values[next_positional] = parse_value(def->params[next_positional], w);
		}
		given[next_positional] = true;
		next_positional++;
	}
	// A parameter left out gets its default in n and keeps an empty text, which tells it apart
	// from a typed one. Required keywords are caught here, since positional_fits does not count
	// them.
	for (size_t j = 0; j < def->params.size(); j++) {
		if (given[j])
			continue;
		const Param &q = def->params[j];
		if (!q.optional)
			throw UsageError("missing " + std::string(q.meta) + ": usage: " + synopsis(*def));
		p.values[j].n = q.dflt;
	}
	// Gets the words as typed, not as expanded, so that an error repeats what the user wrote.
	check_together(p, typed);
	return p;
}

// Goes through parse_command, so commands built inside the program meet the same checks, and the
// same UsageError, as typed ones. The arguments are kept as separate words and are not split at
// spaces.
Parsed parse_words(const std::string &path, const std::vector<std::string> &args)
{
	std::vector<std::string> words = split_words(path);
	words.insert(words.end(), args.begin(), args.end());
	return parse_command(words);
}

} // namespace swctl
