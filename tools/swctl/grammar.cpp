// SPDX-License-Identifier: LicenseRef-Proprietary
#include "grammar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "include/rtl8363nb.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "platform/chip_api.h"

namespace swctl
{

namespace
{

// Turns typed command words into the binary record of an ioctl, and the record that comes back
// into JSON and text, following the command table. parse_command completes shortened words, picks
// the table entry, converts the arguments with parse_value and then checks them against one
// another. encode lays the values out as bytes; send passes them to the backend and, on status 0,
// decodes that same buffer. run_command sits on top: it hands special commands to their own
// runners, splits some port lists into several sends, and fills the answer object. The code keeps
// no state of its own between calls.
std::vector<std::string> split_on(const std::string &s, char sep)
{
	std::vector<std::string> parts;
	size_t start = 0;
	// Empty parts are kept: "pc,,lan" gives "pc", "" and "lan", and an empty string gives one
	// empty part. The result therefore has at least one element, which lets the VLAN range parser
	// read ends[0] without a check.
	for (;;) {
		const size_t i = s.find(sep, start);
		parts.push_back(s.substr(start, i == std::string::npos ? std::string::npos : i - start));
		if (i == std::string::npos)
			return parts;
		start = i + 1;
	}
}

// Joins the names for an error message: three of them read "a, b or c", a single one stands alone,
// and an empty list gives an empty string.
std::string choice_names(const std::vector<Choice> &c)
{
	std::string s;
	for (size_t i = 0; i < c.size(); i++)
		s += (i ? (i + 1 == c.size() ? " or " : ", ") : "") + std::string(c[i].name);
	return s;
}

// The match is exact and case-sensitive. The pointer returned points into `c`, so it must not
// outlive that vector; null means no such word.
const Choice *find_choice(const std::vector<Choice> &c, const std::string &w)
{
	for (const Choice &x : c)
		if (w == x.name)
			return &x;
	return nullptr;
}

// Never returns: callers depend on the throw, for instance parse_value dereferences a Choice
// pointer right after calling this for the null case.
[[noreturn]] void bad(const Param &p, const std::string &word, const std::string &allowed)
{
	// A meta that holds '|' is a list of alternatives and would not read as a noun in "bad X", so
	// the parameter's name takes its place.
	const std::string what = std::string(p.meta).find('|') == std::string::npos ? p.meta : p.name;
	// The nearest word this argument takes, for a likely typo.
	std::vector<std::string> words;
	for (const Choice &c : p.choices)
		words.push_back(c.name);
	if (p.kind == Kind::Ports || p.kind == Kind::FrontSet || p.kind == Kind::Port || p.kind == Kind::Front)
		words.insert(words.end(), {"pc", "lan", "cpu", "all"});
	if (p.kind == Kind::OnOff)
		words.insert(words.end(), {"on", "off"});
	// A word with a comma is a list, and comparing the whole list with single names would give a
	// useless suggestion, so none is made.
	const std::string near = word.find(',') == std::string::npos ? did_you_mean(word, words) : "";
	throw UsageError("bad " + what + " " + quote_word(word) + near + ": expected " + allowed);
}

// Bits outside the three known ports are not lost: they are appended together as one hex number.
// With pc and cpu set the text is "pc,cpu".
std::string port_names(uint32_t mask)
{
	if (mask == 0)
		return "none";
	std::string s;
	if (mask & SEL_PC)
		s += "pc";
	if (mask & SEL_LAN)
		s += std::string(s.empty() ? "" : ",") + "lan";
	if (mask & SEL_CPU)
		s += std::string(s.empty() ? "" : ",") + "cpu";
	if (mask & ~SEL_ALL)
		s += std::string(s.empty() ? "" : ",") + hex32(mask & ~SEL_ALL);
	return s;
}

// Falls back to the decimal number, so a value the table does not name can still be shown.
std::string choice_name(const std::vector<Choice> &c, uint32_t v)
{
	for (const Choice &x : c)
		if (x.value == v)
			return x.name;
	return std::to_string(v);
}

// Here the choice values are bit masks: a name is listed as soon as one of its bits is set in
// `flags`, and bits that belong to no choice leave no trace.
json class_list(const std::vector<Choice> &c, uint32_t flags)
{
	json a = json::array();
	for (const Choice &x : c)
		if (flags & x.value)
			a.push_back(x.name);
	return a;
}

// A port selection mask as names, for JSON.
json port_list(uint32_t mask)
{
	json a = json::array();
	if (mask & SEL_PC)
		a.push_back("pc");
	if (mask & SEL_LAN)
		a.push_back("lan");
	if (mask & SEL_CPU)
		a.push_back("cpu");
	if (mask & ~SEL_ALL)
		a.push_back(hex32(mask & ~SEL_ALL));
	return a;
}

// Turns a port word into a SEL_ mask. Port and Front take exactly one name, while the front-only
// kinds refuse "cpu". An empty name, as in "pc,", matches no port and is refused.
uint32_t parse_port_list(const Param &p, const std::string &w)
{
	const bool front_only = p.kind == Kind::FrontSet || p.kind == Kind::Front;
	const bool single = p.kind == Kind::Port || p.kind == Kind::Front;
	const std::string allowed =
	    single ? (front_only ? "pc or lan" : "pc, lan or cpu")
	           : (front_only ? "pc, lan, pc,lan or all" : "pc, lan, cpu, a list such as pc,lan, or all");
	const std::string extra = p.choices.empty() ? "" : ", or " + choice_names(p.choices);
	// Named choices come first, so they win over "all" and port names and their value skips the
	// `masks` test below.
	if (const Choice *c = find_choice(p.choices, w))
		return c->value;
	// What "all" covers depends on the parameter: just the front ports when the kind is front-only
	// or `all_front` is set, otherwise the CPU port as well. It returns before the `masks` test.
	if (!single && w == "all")
		return front_only || p.all_front ? SEL_FRONT : SEL_ALL;
	const std::vector<std::string> names = split_on(w, ',');
	if (single && names.size() != 1)
		bad(p, w, "one port: " + allowed + extra);
	uint32_t mask = 0;
	for (const std::string &n : names) {
		if (n == "pc")
			mask |= SEL_PC;
		else if (n == "lan")
			mask |= SEL_LAN;
		else if (n == "cpu" && !front_only)
			mask |= SEL_CPU;
		else
			bad(p, w, allowed + extra);
	}
	// A non-empty `masks` lists the exact combinations allowed. The test is on the combined mask,
	// so "lan,pc" and "pc,lan,pc" count the same as "pc,lan".
	if (!p.masks.empty() && std::find(p.masks.begin(), p.masks.end(), mask) == p.masks.end()) {
		std::string combos;
		for (size_t i = 0; i < p.masks.size(); i++)
			combos += (i ? (i + 1 == p.masks.size() ? " or " : ", ") : "") +
			          (p.masks[i] == SEL_ALL ? std::string("all") : port_names(p.masks[i]));
		bad(p, w, combos);
	}
	return mask;
}

// Named choices are returned as they are, without the range test, so a choice may stand for a
// value outside lo to hi.
uint32_t parse_number(const Param &p, const std::string &w)
{
	if (const Choice *c = find_choice(p.choices, w))
		return c->value;
	const std::string allowed = "a number from " + std::to_string(p.lo) + " to " + std::to_string(p.hi) +
	                            (p.choices.empty() ? "" : ", or " + choice_names(p.choices));
	uint32_t v = 0;
	try {
		// parse_uint is given the upper bound alone; its error is swapped for one that also tells
		// the lower bound and the named choices.
		v = parse_uint(w, p.meta, p.hi);
	} catch (const UsageError &) {
		bad(p, w, allowed);
	}
	if (v < p.lo)
		bad(p, w, allowed);
	return v;
}

// "10mbit" -> 10000 (kbit/s); a bare number is in kbit/s.
uint32_t parse_rate(const Param &p, const std::string &w)
{
	// Zero is the value for "off", which is why a typed rate of 0 is refused further down rather
	// than quietly switching the meter off.
	if (w == "off")
		return 0;
	const std::string allowed = "off, or a rate from 1kbit to " + std::to_string(kMeterKbitMax) +
	                            "kbit (units kbit, mbit, gbit; a bare number is kbit/s)";
	size_t digits = 0;
	while (digits < w.size() && isdigit(static_cast<unsigned char>(w[digits])))
		digits++;
	const std::string unit = w.substr(digits);
	if (unit == "pps")
		bad(p, w, "a bit rate: the storm meters count bits, not packets (" + allowed + ")");
	// The scale converts to kbit/s; 0 marks a unit that is not known. Units are case-sensitive,
	// and "1.5mbit" fails because its unit would be ".5mbit".
	const uint64_t scale = unit.empty() || unit == "kbit" ? 1
	                       : unit == "mbit"               ? 1000
	                       : unit == "gbit"               ? 1000000
	                                                      : 0;
	// The limit of ten digits must stay ahead of the conversion: at most 9999999999 times 1000000
	// is just under 10^16, which fits 64 bits, so neither stoull nor the product can overflow.
	if (digits == 0 || digits > 10 || scale == 0)
		bad(p, w, allowed);
	const uint64_t kbit = std::stoull(w.substr(0, digits)) * scale;
	// The range is tested in 64 bits, before the cast, so a huge rate cannot wrap into a small
	// valid one. "10mbit" arrives here as 10 * 1000 = 10000.
	if (kbit == 0 || kbit > kMeterKbitMax)
		bad(p, w, allowed);
	return static_cast<uint32_t>(kbit);
}

// Converts one word by the kind of its parameter: most kinds fill `n`, a VLAN range also fills
// `n2`, and a MAC fills `bytes` instead. `text` keeps the word as typed for messages and for the
// output format.
Value parse_value(const Param &p, const std::string &w)
{
	Value v;
	v.text = w;
	// `refused` has the form "word:reason". The word before the colon is turned down with that
	// reason before the ordinary parsing, so the user learns why instead of seeing a list of
	// allowed values.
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
	case Kind::Mac: {
		// Six parts of exactly two characters are required, so "0:1:2:3:4:5" is refused. Once a
		// part fails, `ok` stays false and no further byte is stored.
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
		// A named choice may carry a number above 4095; check_classes later takes only values up
		// to 4095 as a real VLAN id.
		if (const Choice *c = find_choice(p.choices, w)) {
			v.n = c->value;
			break;
		}
		try {
			v.n = parse_uint(w, p.meta, 4095);
		} catch (const UsageError &) {
			bad(p, w,
			    "a VLAN id from 0 to 4095" + (p.choices.empty() ? "" : ", or " + choice_names(p.choices)));
		}
		break;
	case Kind::VidRange: {
		const std::vector<std::string> ends = split_on(w, '-');
		try {
			// Thrown just to reach the catch below, so that too many dashes give the same message
			// as a bad id.
			if (ends.size() > 2)
				throw UsageError("");
			v.n = parse_uint(ends[0], p.meta, 4095);
			// A single id becomes a range of one: "7" gives n = 7 and n2 = 7, "10-20" gives 10 and
			// 20. The record can then be filled the same way for both forms.
			v.n2 = ends.size() == 2 ? parse_uint(ends[1], p.meta, 4095) : v.n;
		} catch (const UsageError &) {
			bad(p, w, "a VLAN id (0 to 4095) or a range such as 10-20");
		}
		if (v.n2 < v.n)
			bad(p, w, "a range whose end is not below its start");
		break;
	}
	// For this kind `hi` is not an upper limit but the mask of classes this command accepts;
	// choices outside it are left out of the message and refused below.
	case Kind::Classes: {
		std::string allowed;
		for (const Choice &c : p.choices)
			if (c.value & p.hi)
				allowed += (allowed.empty() ? "" : ", ") + std::string(c.name);
		for (const std::string &n : split_on(w, ',')) {
			const Choice *c = find_choice(p.choices, n);
			if (!c || !(c->value & p.hi))
				bad(p, w, "packet classes, comma-separated: " + allowed);
			// The classes are combined by OR, so order and repeats in the list make no difference.
			v.n |= c->value;
		}
		break;
	}
	// A flag has no value word: the caller passes the key itself, and being present is what sets
	// it to 1.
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
	// Counts the words that are not keywords or their values, and compares the count with what the
	// command can take. The arguments are not parsed here, so a bad value still selects the
	// command and gets a precise error later.
	size_t given = 0;
	for (size_t i = 0; i < rest.size(); i++) {
		const Param *kw = nullptr;
		for (const Param &p : c.params)
			if (p.key && rest[i] == p.key)
				kw = &p;
		if (kw) {
			// A keyword other than a flag owns the next word, so that word is skipped and not
			// counted as positional.
			if (kw->kind != Kind::Flag)
				i++;
			continue;
		}
		given++;
	}
	// Optional positional arguments raise the maximum only. With a getter taking one argument and
	// a setter taking two, one word picks the getter and two pick the setter.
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

// Counts words by their separators, so a path must be written with single spaces: "vlan show" has
// one space and gives 2.
size_t path_length(const std::string &path)
{
	return static_cast<size_t>(std::count(path.begin(), path.end(), ' ')) + 1;
}

// Compares whole words from the start, so further words after the path are allowed but a shortened
// word does not match. resolve_words must have completed the words first.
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

// A flag shows as yes or no, since its text would be the key or nothing. For other kinds an
// argument left out prints as empty text, because parse_command fills in only its number.
std::string put_text(const Value &v, const Param &p)
{
	return p.kind == Kind::Flag ? (v.n ? "yes" : "no") : v.text;
}

// The caller must make sure that six bytes exist from `off`, as the length is not checked here.
std::string mac_text(const Bytes &b, size_t off)
{
	// Six pairs of digits and five colons are 17 characters, plus the closing zero byte.
	char s[18];
	snprintf(s, sizeof(s), "%02x:%02x:%02x:%02x:%02x:%02x", b[off], b[off + 1], b[off + 2], b[off + 3], b[off + 4],
	         b[off + 5]);
	return s;
}

// Reads the low byte first: bytes 34 12 give 0x1234. Bytes past the end of the record count as
// zero. `width` must not exceed 8, or the shift would reach the size of the type.
uint64_t get_le(const Bytes &b, size_t off, size_t width)
{
	uint64_t v = 0;
	for (size_t i = 0; i < width && off + i < b.size(); i++)
		v |= static_cast<uint64_t>(b[off + i]) << (8 * i);
	return v;
}

// The inverse of get_le: bits of `v` above `width` bytes are dropped, and writing stops at the end
// of the record.
void put_le(Bytes &b, size_t off, size_t width, uint64_t v)
{
	for (size_t i = 0; i < width && off + i < b.size(); i++)
		b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Makes the printed name and the offset from the same field name, so that the two cannot drift
// apart.
#define CNTR(f)                                                                                                        \
	{                                                                                                              \
#f, __builtin_offsetof(rtk_stat_port_cntr_t, f)                                                        \
	}
struct Counter {
	const char *name;
	// Counted from the start of the counter block; decode_field adds the block's own offset in the
	// record.
	size_t off;
};
// The order here is the order of the lines format_output prints and of the names counter_names
// returns.
const Counter kCounters[] = {
    CNTR(ifInOctets),
    CNTR(ifOutOctets),
    CNTR(etherStatsOctets),
    CNTR(dot3StatsFCSErrors),
    CNTR(dot3StatsSymbolErrors),
    CNTR(dot3InPauseFrames),
    CNTR(dot3ControlInUnknownOpcodes),
    CNTR(etherStatsFragments),
    CNTR(etherStatsJabbers),
    CNTR(ifInUcastPkts),
    CNTR(etherStatsDropEvents),
    CNTR(etherStatsUndersizePkts),
    CNTR(etherStatsOversizePkts),
    CNTR(etherStatsPkts64Octets),
    CNTR(etherStatsPkts65to127Octets),
    CNTR(etherStatsPkts128to255Octets),
    CNTR(etherStatsPkts256to511Octets),
    CNTR(etherStatsPkts512to1023Octets),
    CNTR(etherStatsPkts1024to1518Octets),
    CNTR(etherStatsMcastPkts),
    CNTR(etherStatsBcastPkts),
    CNTR(dot3StatsSingleCollisionFrames),
    CNTR(dot3StatsMultipleCollisionFrames),
    CNTR(dot3StatsDeferredTransmissions),
    CNTR(dot3StatsLateCollisions),
    CNTR(etherStatsCollisions),
    CNTR(dot3StatsExcessiveCollisions),
    CNTR(dot3OutPauseFrames),
    CNTR(ifOutUcastPkts),
    CNTR(ifOutMulticastPkts),
    CNTR(ifOutBrocastPkts),
    CNTR(inOampduPkts),
    CNTR(outOampduPkts),
};
#undef CNTR
// Each entry stands for 8 bytes, so the 33 entries must add up to 264. A change in the size of the
// block stops the build here until the table follows; the check is on the total, not on which
// fields are listed.
static_assert(sizeof(kCounters) / sizeof(kCounters[0]) * 8 == STAT_PORT_CNTR_SIZE, "every counter is named");

} // namespace

// "dot3StatsFCSErrors" -> "dot3_stats_fcs_errors": the counter's key in JSON.
std::string counter_key(const std::string &mib)
{
	std::string k;
	for (size_t i = 0; i < mib.size(); i++) {
		const char c = mib[i];
		const bool upper = isupper(static_cast<unsigned char>(c));
		const bool next_lower = i + 1 < mib.size() && islower(static_cast<unsigned char>(mib[i + 1]));
		const bool prev_upper = i > 0 && isupper(static_cast<unsigned char>(mib[i - 1]));
		// An underscore goes before a capital that starts a word: one after a non-capital, or the
		// last capital of a run when a small letter follows. In "FCSErrors" the C and S get none,
		// while the E does because "r" follows, giving "fcs_errors". Digits count as non-capitals.
		if (upper && i > 0 && (!prev_upper || next_lower))
			k += '_';
		k += static_cast<char>(tolower(static_cast<unsigned char>(c)));
	}
	return k;
}

// These are the names as printed in text output; the JSON keys come from passing them through
// counter_key.
std::vector<std::string> counter_names()
{
	std::vector<std::string> n;
	for (const Counter &k : kCounters)
		n.push_back(k.name);
	return n;
}

namespace
{

// The resolved link: 0 down, 1 up (speed not known), 2 to 6 up at
// 10half ... 1000full.
void link_state(uint32_t v, json &values)
{
	// Indexed by the link value, which is why the range test must guard the lookup. Value 4 gives
	// 100 and half, 5 gives 100 and full. A value above 6 still counts as up, with speed and
	// duplex null.
	static const int speeds[] = {0, 0, 10, 10, 100, 100, 1000};
	values["link_up"] = v != 0;
	values["speed"] = v >= 2 && v <= 6 ? json(speeds[v]) : json(nullptr);
	values["duplex"] = v >= 2 && v <= 6 ? json(v == 2 || v == 4 ? "half" : "full") : json(nullptr);
}

// A field of the returned record by name into `values`: numbers as
// numbers, on/off and supported as booleans, ports by name.
void decode_field(const Out &o, const Bytes &rec, json &values)
{
	if (o.show == Show::Mac) {
		values[o.name] = mac_text(rec, o.off);
		return;
	}
	if (o.show == Show::Counters) {
		json c = json::object();
		// Counters are read as 8 bytes each, unlike the other numeric fields, which are cut to 32
		// bits below.
		for (const Counter &k : kCounters)
			c[counter_key(k.name)] = get_le(rec, o.off + k.off, 8);
		values[o.name] = c;
		return;
	}
	const uint32_t v = static_cast<uint32_t>(get_le(rec, o.off, o.width));
	// This creates the key at once, so a case that wants other keys has to remove it again.
	json &out = values[o.name];
	switch (o.show) {
	case Show::OnOff:
	case Show::Supported:
		// Only 0 and 1 become booleans; another value is passed on as a number so that an
		// unexpected answer stays visible.
		out = v == 0 ? json(false) : v == 1 ? json(true) : json(v);
		break;
	case Show::Choice:
		// The number is set first and stays when no choice has that value.
		out = v;
		for (const Choice &c : o.choices)
			if (c.value == v)
				out = c.name;
		break;
	case Show::Ports:
		out = port_list(v);
		break;
	case Show::Bits:
		// Here a choice's value is a bit number, not a mask as in class_list. A value of 5 has
		// bits 0 and 2 set and gives two entries, each a name if the table has one and the bit
		// number if not.
		out = json::array();
		for (uint32_t bit = 0; bit < 32; bit++) {
			if (!(v & (1u << bit)))
				continue;
			json name = bit;
			for (const Choice &c : o.choices)
				if (c.value == bit)
					name = c.name;
			out.push_back(name);
		}
		break;
	case Show::LinkState:
		// The field turns into link_up, speed and duplex, so its own key is removed. `out` refers
		// to the erased entry and must not be used after this.
		values.erase(o.name);
		link_state(v, values);
		break;
	default:
		out = v;
		break;
	}
}

// The same field as people read it.
std::string field_text(const Out &o, const Bytes &rec)
{
	// Counter blocks do not come through here: decode_texts skips them, as one line of text could
	// not hold them.
	const uint32_t v = static_cast<uint32_t>(get_le(rec, o.off, o.width));
	switch (o.show) {
	case Show::Mac:
		return mac_text(rec, o.off);
	case Show::OnOff:
		return v == 0 ? "off" : v == 1 ? "on" : std::to_string(v);
	case Show::Supported:
		return v == 0 ? "not supported" : v == 1 ? "supported" : std::to_string(v);
	case Show::Choice:
		for (const Choice &c : o.choices)
			if (c.value == v)
				return c.name;
		return std::to_string(v);
	case Show::Ports:
		return port_names(v);
	case Show::Bits: {
		// Goes through decode_field with a scratch object, so that the text and the JSON name the
		// bits alike.
		json names = json::object();
		decode_field(o, rec, names);
		std::string t;
		for (const json &n : names.at(o.name))
			t += (t.empty() ? "" : ", ") + (n.is_string() ? n.get<std::string>() : n.dump());
		return t.empty() ? "none" : t;
	}
	case Show::LinkState: {
		static const char *const modes[] = {"down",       "up (auto)",  "up 10half",  "up 10full",
		                                    "up 100half", "up 100full", "up 1000full"};
		// The table has seven entries, 0 to 6, so the test keeps the index inside it; a higher
		// value is shown as its number.
		return v <= 6 ? modes[v] : std::to_string(v);
	}
	default:
		return std::to_string(v);
	}
}

} // namespace

std::string value_text(const json &v)
{
	// dump() would put quotes around a string, so strings are taken out as they are; other values
	// use their JSON form.
	return v.is_string() ? v.get<std::string>() : v.dump();
}

namespace
{

// {name} placeholders: a returned field, else an argument as given.
std::string fill(const std::string &format, const Parsed &p, const json &texts)
{
	std::string s;
	for (size_t i = 0; i < format.size(); i++) {
		// A '{' with no '}' after it is copied as an ordinary character.
		const size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
		if (close == std::string::npos) {
			s += format[i];
			continue;
		}
		const std::string name = format.substr(i + 1, close - i - 1);
		// A returned field hides an argument of the same name. A name that is neither adds nothing
		// to the line.
		if (texts.contains(name)) {
			s += value_text(texts.at(name));
		} else {
			for (size_t k = 0; k < p.def->params.size(); k++)
				if (name == p.def->params[k].name)
					s += put_text(p.values[k], p.def->params[k]);
		}
		// Moves to the '}', and the loop's own step then passes it.
		i = close;
	}
	return s;
}

} // namespace

namespace
{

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
	// Works from left to right and replaces each word in place, so by the time a level is reached
	// the earlier words are in full and can be compared exactly with the table.
	for (size_t level = 0; level < w.size(); level++) {
		std::vector<std::string> next; // the words that may follow here
		bool complete = false;         // the words so far make a command
		for (const CommandDef &c : command_table()) {
			const std::vector<std::string> p = split_words(c.path);
			// The size test comes first because std::equal reads `level` words from `p`, which a
			// shorter path does not have.
			if (p.size() < level || !std::equal(p.begin(), p.begin() + static_cast<long>(level), w.begin()))
				continue;
			if (p.size() == level)
				complete = true;
			else if (std::find(next.begin(), next.end(), p[level]) == next.end())
				next.push_back(p[level]);
		}
		// An exact word is accepted before prefixes are tried, so a word that is also the start of
		// a longer one is not ambiguous. An empty `next` means that no command goes deeper and the
		// rest are arguments.
		if (next.empty() || std::find(next.begin(), next.end(), w[level]) != next.end())
			continue;
		if (complete)
			break;
		std::vector<std::string> fits;
		// rfind with position 0 matches only at the start of the name, which makes this a prefix
		// test.
		for (const std::string &n : next)
			if (n.rfind(w[level], 0) == 0)
				fits.push_back(n);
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
	// Rewrites the keyword form into the two-argument form the table knows: "link-mode pc speed
	// 100 duplex half" becomes "link-mode pc 100half". Word 1 is taken as the ports and is checked
	// later, in parse_command.
	if (w.size() < 3 || w[0] != "link-mode")
		return w;
	std::string speed, duplex, autoneg;
	size_t i = 2;
	while (i < w.size()) {
		// Points at the variable the keyword fills, so the missing-value and given-twice checks
		// are written once for the three of them.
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
	// No keyword followed the ports, so this is already the plain form, or a mistake that
	// parse_value will report.
	if (i == 2)
		return w;
	// Stopping early after at least one keyword means a word that is not part of this form; it is
	// refused here because the rewrite below would silently drop it.
	if (i != w.size())
		throw UsageError("unexpected word " + quote_word(w[i]) +
		                 ": usage: link-mode PORTS speed 10|100|1000 "
		                 "[duplex half|full] [autoneg off] | link-mode PORTS autoneg on");
	if (!autoneg.empty() && autoneg != "on" && autoneg != "off")
		throw UsageError("bad autoneg " + quote_word(autoneg) + ": expected on or off");
	std::string mode;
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
		// Only the speed is required: "speed 100" alone becomes "100full".
		if (duplex.empty())
			duplex = "full";
		if (duplex != "half" && duplex != "full")
			throw UsageError("bad duplex " + quote_word(duplex) + ": expected half or full");
		if (speed == "1000" && duplex == "half")
			throw UsageError("speed 1000 duplex half: the module forces 1000 Mbit/s at full duplex only");
		mode = speed + duplex;
	}
	// Keeps the command and the ports and replaces the keywords with the single mode word.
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
	// The number of values serves as "not found" for both indexes, since a real index is always
	// below it.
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
	if ((flags & PKT_BPDU_MASK) && (flags & ~PKT_BPDU_MASK))
		throw UsageError(line +
		                 ": the module writes BPDU-class rules (lldp, stp, eapol...) and frame-class rules "
		                 "apart and would ignore the frame classes of this list; give two rules" +
		                 combine);
	if ((flags & PKT_CTAGGED) && (flags & PKT_UNTAGGED))
		throw UsageError(line +
		                 ": tagged and untagged together write no rule alone, and with broadcast, multicast "
		                 "or unicast only the tagged one; give two rules, or neither for every frame" +
		                 combine);
	// A value above 4095 is not taken as a VLAN id, so it does not count as narrowing.
	if (vi < p.values.size() && p.values[vi].n <= 4095 && !(flags & PKT_CTAGGED))
		throw UsageError(path + ": cannot narrow " + quote_word(p.values[ci].text) + " to vlan " +
		                 p.values[vi].text +
		                 ": a VLAN id narrows tagged frames only, and the module ignores it without tagged "
		                 "in the classes");
}

// What a single argument cannot show: the words together.
void check_together(const Parsed &p)
{
	// Arguments are picked by position, so the indexes below must follow the parameter order in
	// the command table. It runs after defaults are filled in, so each parameter has an entry.
	const std::string &path = p.def->path;
	if (path.rfind("rules ", 0) == 0)
		check_classes(p);
	// untagged all: every port added.
	if (path == "vlan add" && p.values[2].text != "all" && (p.values[2].n & ~p.values[1].n))
		throw UsageError("vlan add " + p.values[1].text + " untagged " + p.values[2].text + ": " +
		                 port_names(p.values[2].n & ~p.values[1].n) +
		                 " is not among the ports added, and the module makes only those untagged");
	// Compares the masks rather than the words, since the spelling of a port does not matter.
	if (path == "mirror set" && p.values[0].n == p.values[1].n)
		throw UsageError("mirror set " + p.values[0].text + " " + p.values[1].text +
		                 ": the mirrored port and the monitor port must differ");
	if ((path == "rules forward" || path == "rules forward-bpdus") && (p.values[0].n & p.values[1].n))
		throw UsageError(path + " " + p.values[0].text + " " + p.values[1].text +
		                 ": the source and destination ports overlap, which the module refuses");
	// The lowest bit of the first byte marks a group address: 01 has it set and is refused, 02
	// does not and passes. `bytes` is empty when no MAC was given, so that is tested before
	// looking at byte 0.
	if ((path == "fdb add" || path == "fdb del") && !p.values[0].bytes.empty() && (p.values[0].bytes[0] & 1))
		throw UsageError("bad MAC " + quote_word(p.values[0].text) +
		                 ": a multicast address (the first byte is odd); the table holds unicast addresses");
	if (path == "fdb add" && !p.values[0].bytes.empty() &&
	    std::all_of(p.values[0].bytes.begin(), p.values[0].bytes.end(), [](uint8_t b) { return b == 0; }))
		throw UsageError("bad MAC '00:00:00:00:00:00': no station has the zero address");
}

// Finds the port argument that may be widened to a list, or gives -1. Commands that return nothing
// and special ones have none. parse_command uses this to accept the list and run_command to split
// it, so both must go by the same answer.
int getter_port_param(const CommandDef &def)
{
	if (def.outs.empty() || def.special)
		return -1;
	for (size_t i = 0; i < def.params.size(); i++)
		if (!def.params[i].key && (def.params[i].kind == Kind::Port || def.params[i].kind == Kind::Front))
			return static_cast<int>(i);
	return -1;
}

Parsed parse_command(const std::vector<std::string> &typed)
{
	if (typed.empty())
		throw UsageError("no command");
	// The order matters: link_mode_words looks for the full word "link-mode", so shortened words
	// have to be completed first.
	const std::vector<std::string> words = link_mode_words(resolve_words(typed));
	// The longest matching path wins, so that a second word belonging to a longer command is not
	// taken as an argument of a shorter one.
	size_t best = 0;
	for (const CommandDef &c : command_table())
		if (path_matches(c.path, words))
			best = std::max(best, path_length(c.path));
	const std::vector<std::string> rest(words.begin() + static_cast<long>(best), words.end());
	const CommandDef *def = nullptr;
	std::string usages;
	// Entries can share a path, so the first in table order whose argument count fits is taken.
	// The usages of all entries with that path are collected for the error messages.
	for (const CommandDef &c : command_table()) {
		if (!path_matches(c.path, words) || path_length(c.path) != best)
			continue;
		usages += (usages.empty() ? "" : " | ") + synopsis(c);
		if (!def && positional_fits(c, rest))
			def = &c;
	}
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
		known.insert(known.end(), keys.begin(), keys.end());
		for (const std::string &w : rest) {
			const std::string near = did_you_mean(w, keys);
			// Words that are valid somewhere in these commands are not blamed, even if they
			// resemble a keyword; the plain usage text follows instead.
			if (!near.empty() && std::find(known.begin(), known.end(), w) == known.end())
				throw UsageError("unknown word " + quote_word(w) + near + ": usage: " + usages);
		}
		throw UsageError("usage: " + usages);
	}

	Parsed p;
	p.def = def;
	p.values.resize(def->params.size());
	// Needed because a value of 0 cannot tell "not given" from "given as 0". It drives both the
	// given-twice check and the filling in of defaults.
	std::vector<bool> given(def->params.size(), false);
	size_t next_positional = 0;
	for (size_t i = 0; i < rest.size(); i++) {
		const std::string &w = rest[i];
		int k = -1;
		// Keywords are looked for before positions, so they may stand between positional arguments
		// in any order.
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
				// The step of `i` consumes the value word, so a value that looks like a keyword is
				// not read as one.
				p.values[static_cast<size_t>(k)] = parse_value(kp, rest[++i]);
			}
			given[static_cast<size_t>(k)] = true;
			continue;
		}
		// This is an index into the parameters, not a count of words, so keyword parameters in
		// between have to be stepped over.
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
		if (static_cast<int>(next_positional) == getter_port_param(*def)) {
			// A getter reads a list of ports one at a time.
			Param list = def->params[next_positional];
			// Changes a copy, so the table keeps the single-port kind and getter_port_param still
			// recognises the parameter later.
			list.kind = list.kind == Kind::Front ? Kind::FrontSet : Kind::Ports;
			p.values[next_positional] = parse_value(list, w);
		} else {
			p.values[next_positional] = parse_value(def->params[next_positional], w);
		}
		given[next_positional] = true;
		next_positional++;
	}
	for (size_t j = 0; j < def->params.size(); j++) {
		if (given[j])
			continue;
		const Param &q = def->params[j];
		if (!q.optional)
			throw UsageError("missing " + std::string(q.meta) + ": usage: " + synopsis(*def));
		// Only the number gets the default; `bytes` is not filled, which is why the MAC checks ask
		// whether it is empty.
		p.values[j].n = q.dflt;
	}
	check_together(p);
	return p;
}

Bytes encode(const Parsed &p)
{
	// The record starts as zeros, so bytes that no field covers go out as 0.
	Bytes rec(p.def->size, 0);
	for (const Put &f : p.def->puts) {
		// A negative parameter index marks a constant from the table, not something the user
		// typed.
		if (f.param < 0) {
			put_le(rec, f.off, f.width, f.value);
			continue;
		}
		const Value &v = p.values[static_cast<size_t>(f.param)];
		// A width of 6 means a MAC address, copied in the order it was typed and not as a
		// little-endian number. Without a MAC the six bytes stay zero.
		if (f.width == 6) {
			for (size_t i = 0; i < 6 && i < v.bytes.size(); i++)
				rec[f.off + i] = v.bytes[i];
		} else {
			// `part` selects the end of a range. For "10-20" in two-byte fields the start is
			// stored as 0a 00 and the end as 14 00.
			put_le(rec, f.off, f.width, f.part ? v.n2 : v.n);
		}
	}
	return rec;
}

json decode(const CommandDef &def, const Bytes &rec)
{
	json values = json::object();
	for (const Out &o : def.outs)
		decode_field(o, rec, values);
	// The configured mode tells whether the port negotiates.
	if (values.contains("link_mode") && values.contains("link_up"))
		values["autoneg"] = values.at("link_mode") == "auto";
	return values;
}

json decode_texts(const CommandDef &def, const Bytes &rec)
{
	json texts = json::object();
	// Counters are left out because format_output prints them straight from the JSON values, one
	// per line.
	for (const Out &o : def.outs)
		if (o.show != Show::Counters)
			texts[o.name] = field_text(o, rec);
	return texts;
}

// Both forms of the answer are needed: `texts` fills the format line, `values` supplies the
// counters. A command without a format and without counters gives no lines.
std::vector<std::string> format_output(const Parsed &p, const json &values, const json &texts)
{
	std::vector<std::string> lines;
	if (p.def->format)
		lines.push_back(fill(p.def->format, p, texts));
	for (const Out &o : p.def->outs)
		if (o.show == Show::Counters)
			for (const Counter &k : kCounters)
				lines.push_back("  " + std::string(k.name) + " " +
				                values.at(o.name).at(counter_key(k.name)).dump());
	return lines;
}

Sent send(const Parsed &p, Backend &backend)
{
	Sent r;
	// The ioctl's answer is read from the buffer that carried the request. On a non-zero status
	// nothing is decoded, but the record is still returned so that callers can show it.
	r.rec = encode(p);
	r.status = backend.ioctl(p.def->code, r.rec);
	if (r.status == 0) {
		r.values = decode(*p.def, r.rec);
		r.texts = decode_texts(*p.def, r.rec);
		r.lines = format_output(p, r.values, r.texts);
	}
	return r;
}

Parsed parse_words(const std::string &path, const std::vector<std::string> &args)
{
	// Goes through parse_command, so a command built by the program gets the same checks and
	// defaults as a typed one.
	std::vector<std::string> words = split_words(path);
	words.insert(words.end(), args.begin(), args.end());
	return parse_command(words);
}

namespace
{

// A getter given several ports: asked once per port, in the order pc, lan,
// cpu. Each port's object has its record, its values (null when refused),
// its status and an error per refusal; the output has a line per port.
int run_per_port(const Parsed &p, size_t param, Backend &backend, const Options &opts, json &out)
{
	const uint32_t mask = p.values[param].n;
	json ports = json::array();
	json codes = json::array();
	std::vector<std::string> lines;
	// Only the first refusal sets the overall status; later ports are still asked, and their own
	// status goes into their object.
	int first_failure = 0;
	for (const uint32_t bit : {uint32_t(SEL_PC), uint32_t(SEL_LAN), uint32_t(SEL_CPU)}) {
		if (!(mask & bit))
			continue;
		Parsed one = p;
		// The number and the text are narrowed together: encode uses the one, and the output line
		// prints the other.
		one.values[param].n = bit;
		one.values[param].text = port_names(bit);
		json port = json{{"port", port_names(bit)}};
		if (opts.dry_run) {
			port["record"] = hex(encode(one));
			codes.push_back(hex32(p.def->code));
			ports.push_back(port);
			continue;
		}
		const Sent r = send(one, backend);
		port["status"] = r.status;
		port["record"] = hex(r.rec);
		json errors = json::array();
		if (r.status == 0) {
			for (const auto &[k, v] : r.values.items())
				port[k] = v;
			lines.insert(lines.end(), r.lines.begin(), r.lines.end());
		} else {
			port["status_name"] = status_name(r.status);
			// A refused port has the same keys as one that answered, set to null, so a reader of
			// the JSON need not test for them.
			for (const std::string &k : out_keys(*p.def))
				port[k] = nullptr;
			errors.push_back(json{{"part", p.def->path + " " + port_names(bit)},
			                      {"status", r.status},
			                      {"status_name", status_name(r.status)}});
			lines.push_back(port_names(bit) + ": refused: " + status_name(r.status) + " (" +
			                std::to_string(r.status) + ")");
			if (first_failure == 0)
				first_failure = r.status;
		}
		port["errors"] = errors;
		ports.push_back(port);
	}
	if (opts.dry_run) {
		out["dry_run"] = true;
		out["codes"] = codes;
		out["ports"] = ports;
		return EXIT_OK;
	}
	out["status"] = first_failure;
	if (const std::string h = refusal_hint(first_failure, backend.simulated()); !h.empty())
		out["hint"] = h;
	out["ports"] = ports;
	out["output"] = lines;
	return first_failure == 0 ? EXIT_OK : EXIT_REFUSED;
}

// vlan add with a front port and the CPU port, which the module takes only
// one at a time: the front port, then the CPU port. Adding never removes a
// member or an untagged bit, so the two leave what one would. `sent` holds
// each command's record and status; the status is the first refusal's.
int run_split_vlan_add(const Parsed &p, Backend &backend, const Options &opts, json &out)
{
	json sent = json::array();
	json codes = json::array();
	int status = 0;
	// Clearing the CPU bit leaves the front port for the first send. Only the member ports are
	// narrowed; the untagged argument goes out unchanged in both.
	for (const uint32_t part : {p.values[1].n & ~uint32_t(SEL_CPU), uint32_t(SEL_CPU)}) {
		Parsed one = p;
		one.values[1].n = part;
		one.values[1].text = port_names(part);
		json s = json{{"member_mask", port_list(part)}};
		if (opts.dry_run) {
			s["record"] = hex(encode(one));
			codes.push_back(hex32(p.def->code));
			sent.push_back(s);
			continue;
		}
		const Sent r = send(one, backend);
		s["status"] = r.status;
		s["record"] = hex(r.rec);
		sent.push_back(s);
		if (r.status != 0) {
			status = r.status;
			// A refusal of the front port means the CPU port is not tried, so `sent` then has one
			// entry. If the second is refused, the first addition stays in place.
			break;
		}
	}
	if (opts.dry_run) {
		out["dry_run"] = true;
		out["codes"] = codes;
		out["sent"] = sent;
		return EXIT_OK;
	}
	out["status"] = status;
	if (status != 0)
		out["status_name"] = status_name(status);
	if (const std::string h = refusal_hint(status, backend.simulated()); !h.empty())
		out["hint"] = h;
	out["values"] = json::object();
	out["output"] = json::array();
	out["sent"] = sent;
	return status == 0 ? EXIT_OK : EXIT_REFUSED;
}

} // namespace

int run_command(const std::vector<std::string> &words, Backend &backend, const Options &opts, json &out)
{
	const Parsed p = parse_command(words);
	if (p.def->special) {
		// These commands gather their answer from elsewhere and have no single record, so they
		// return before the code, arguments and record are filled in.
		const std::string special = p.def->special;
		const int rc = special == "show"   ? run_show(backend, opts, out)
		               : special == "caps" ? run_caps(backend, opts, out)
		                                   : run_read_back(special, backend, opts, out);
		// A part refused with ENODEV: the module is not there to ask.
		bool nodev = false;
		// The runners report refusals in different places: in the top-level lists, in an "errors"
		// list inside such an entry, or under a capability's "error". One -19 in these is enough
		// to set the hint.
		for (const char *list : {"errors", "ports"})
			if (out.contains(list) && out.at(list).is_array())
				for (const json &e : out.at(list)) {
					nodev = nodev || (e.contains("status") && e.at("status") == -19);
					if (e.contains("errors") && e.at("errors").is_array())
						for (const json &pe : e.at("errors"))
							nodev =
							    nodev || (pe.contains("status") && pe.at("status") == -19);
				}
		if (out.contains("caps") && out.at("caps").is_object())
			for (const auto &[k, v] : out.at("caps").items())
				nodev = nodev || (v.contains("error") && v.at("error").is_object() &&
				                  v.at("error").value("status", json(0)) == -19);
		// Replaces a hint that the runner may already have set.
		if (nodev)
			out["hint"] = refusal_hint(-19, backend.simulated());
		return rc;
	}
	out["command"] = p.def->path;
	out["code"] = hex32(p.def->code);
	json args = json::object();
	for (size_t i = 0; i < p.def->params.size(); i++) {
		const Param &q = p.def->params[i];
		const Value &v = p.values[i];
		// Writes the arguments as they were understood, not as typed. For a port argument, n & (n
		// - 1) is zero with at most one bit set, which gives a plain name; several bits give a
		// list.
		if (q.kind == Kind::Mac && !v.bytes.empty())
			args[q.name] = mac_text(v.bytes, 0);
		else if (q.kind == Kind::VidRange)
			args[q.name] = json::array({v.n, v.n2});
		else if ((q.kind == Kind::Port || q.kind == Kind::Front) && !(v.n & (v.n - 1)))
			args[q.name] = port_names(v.n);
		else if (q.kind == Kind::Port || q.kind == Kind::Front)
			args[q.name] = port_list(v.n);
		else if (q.kind == Kind::Ports || q.kind == Kind::FrontSet)
			args[q.name] = port_list(v.n);
		else if (q.kind == Kind::OnOff || q.kind == Kind::Flag)
			args[q.name] = v.n != 0;
		else if (q.kind == Kind::Choice)
			args[q.name] = choice_name(q.choices, v.n);
		else if (q.kind == Kind::Classes)
			args[q.name] = class_list(q.choices, v.n);
		else
			args[q.name] = v.n;
	}
	out["args"] = args;
	// Only one front port together with the CPU port is split; other combinations go on as a
	// single record.
	if (p.def->code == RTL8363NB_IOC_VLAN_ADD_PORT &&
	    (p.values[1].n == (SEL_PC | SEL_CPU) || p.values[1].n == (SEL_LAN | SEL_CPU)))
		return run_split_vlan_add(p, backend, opts, out);
	const int lp = getter_port_param(*p.def);
	// Clearing the lowest set bit leaves something only if more were set: 6 & 5 = 4 is a list to
	// split, 2 & 1 = 0 is a single port that takes the ordinary path below.
	if (lp >= 0 && (p.values[static_cast<size_t>(lp)].n & (p.values[static_cast<size_t>(lp)].n - 1)))
		return run_per_port(p, static_cast<size_t>(lp), backend, opts, out);
	// Returns before the backend is used, so the record shown is the one that would be sent.
	if (opts.dry_run) {
		out["dry_run"] = true;
		out["record"] = hex(encode(p));
		return EXIT_OK;
	}
	const Sent r = send(p, backend);
	out["status"] = r.status;
	out["record"] = hex(r.rec);
	if (r.status != 0) {
		out["status_name"] = status_name(r.status);
		if (const std::string h = refusal_hint(r.status, backend.simulated()); !h.empty())
			out["hint"] = h;
		// The same keys as when it is done, nothing read.
		json none = json::object();
		for (const std::string &k : out_keys(*p.def))
			none[k] = nullptr;
		out["values"] = none;
		out["output"] = json::array();
		return EXIT_REFUSED;
	}
	out["values"] = r.values;
	out["output"] = r.lines;
	if (p.def->code == RTL8363NB_IOC_SHOW_ALL_RULES) {
		// The listing goes to the kernel log: its lines are the output.
		const json log = backend.log_since_mark();
		// Must come before rules_table is called, which reads these lines back from `out`.
		out["output"] = log_texts(log);
		// A null log leaves the source null, so that an empty listing can be told from a log that
		// could not be had.
		out["source"] = log.is_null() ? json(nullptr) : json("kernel log");
		// The rows are added to the JSON only when the log is a list; otherwise there is no
		// "rules" key.
		if (log.is_array()) {
			json rows;
			const std::vector<std::string> table =
			    rules_table(out["output"].get<std::vector<std::string>>(), backend.board_swap_port(), rows);
			out["rules"] = rows;
			// People read the table; the JSON output keeps the listing.
			if (!opts.json && !opts.verbose && !p.values[0].n)
				out["output"] = table;
		}
	}
	return EXIT_OK;
}

} // namespace swctl
