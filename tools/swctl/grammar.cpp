#include "grammar.h"

#include <algorithm>
#include <cstdio>

#include "include/rtl8363nb.h"
#include "platform/chip_api.h"

namespace swctl
{

namespace
{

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

std::string choice_names(const std::vector<Choice> &c)
{
	std::string s;
	for (size_t i = 0; i < c.size(); i++)
		s += (i ? (i + 1 == c.size() ? " or " : ", ") : "") + std::string(c[i].name);
	return s;
}

const Choice *find_choice(const std::vector<Choice> &c, const std::string &w)
{
	for (const Choice &x : c)
		if (w == x.name)
			return &x;
	return nullptr;
}

[[noreturn]] void bad(const Param &p, const std::string &word, const std::string &allowed)
{
	const std::string what = std::string(p.meta).find('|') == std::string::npos ? p.meta : p.name;
	throw UsageError("bad " + what + " " + quote_word(word) + ": expected " + allowed);
}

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

uint32_t parse_port_list(const Param &p, const std::string &w)
{
	const bool front_only = p.kind == Kind::FrontSet || p.kind == Kind::Front;
	const bool single = p.kind == Kind::Port || p.kind == Kind::Front;
	const std::string allowed =
	    single ? (front_only ? "pc or lan" : "pc, lan or cpu")
	           : (front_only ? "pc, lan, pc,lan or all" : "pc, lan, cpu, a list such as pc,lan, or all");
	const std::string extra = p.choices.empty() ? "" : ", or " + choice_names(p.choices);
	if (const Choice *c = find_choice(p.choices, w))
		return c->value;
	if (!single && w == "all")
		return front_only ? SEL_FRONT : SEL_ALL;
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
	if (!p.masks.empty() && std::find(p.masks.begin(), p.masks.end(), mask) == p.masks.end()) {
		std::string combos;
		for (size_t i = 0; i < p.masks.size(); i++)
			combos += (i ? (i + 1 == p.masks.size() ? " or " : ", ") : "") +
			          (p.masks[i] == SEL_ALL ? std::string("all") : port_names(p.masks[i]));
		bad(p, w, combos);
	}
	return mask;
}

uint32_t parse_number(const Param &p, const std::string &w)
{
	if (const Choice *c = find_choice(p.choices, w))
		return c->value;
	const std::string allowed = "a number from " + std::to_string(p.lo) + " to " + std::to_string(p.hi) +
	                            (p.choices.empty() ? "" : ", or " + choice_names(p.choices));
	uint32_t v = 0;
	try {
		v = parse_uint(w, p.meta, p.hi);
	} catch (const UsageError &) {
		bad(p, w, allowed);
	}
	if (v < p.lo)
		bad(p, w, allowed);
	return v;
}

Value parse_value(const Param &p, const std::string &w)
{
	Value v;
	v.text = w;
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
			if (ends.size() > 2)
				throw UsageError("");
			v.n = parse_uint(ends[0], p.meta, 4095);
			v.n2 = ends.size() == 2 ? parse_uint(ends[1], p.meta, 4095) : v.n;
		} catch (const UsageError &) {
			bad(p, w, "a VLAN id (0 to 4095) or a range such as 10-20");
		}
		if (v.n2 < v.n)
			bad(p, w, "a range whose end is not below its start");
		break;
	}
	case Kind::Classes: {
		std::string allowed;
		for (const Choice &c : p.choices)
			if (c.value & p.hi)
				allowed += (allowed.empty() ? "" : ", ") + std::string(c.name);
		for (const std::string &n : split_on(w, ',')) {
			const Choice *c = find_choice(p.choices, n);
			if (!c || !(c->value & p.hi))
				bad(p, w, "packet classes, comma-separated: " + allowed);
			v.n |= c->value;
		}
		break;
	}
	case Kind::Flag:
		v.n = 1;
		break;
	}
	return v;
}

// Candidates of the same words differ in the number of positional
// arguments (a getter has one fewer than its setter).
bool positional_fits(const CommandDef &c, const std::vector<std::string> &rest)
{
	size_t given = 0;
	for (size_t i = 0; i < rest.size(); i++) {
		const Param *kw = nullptr;
		for (const Param &p : c.params)
			if (p.key && rest[i] == p.key)
				kw = &p;
		if (kw) {
			if (kw->kind != Kind::Flag)
				i++;
			continue;
		}
		given++;
	}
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

size_t path_length(const std::string &path)
{
	return static_cast<size_t>(std::count(path.begin(), path.end(), ' ')) + 1;
}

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

std::string put_text(const Value &v, const Param &p)
{
	return p.kind == Kind::Flag ? (v.n ? "yes" : "no") : v.text;
}

std::string mac_text(const Bytes &b, size_t off)
{
	char s[18];
	snprintf(s, sizeof(s), "%02x:%02x:%02x:%02x:%02x:%02x", b[off], b[off + 1], b[off + 2], b[off + 3], b[off + 4],
	         b[off + 5]);
	return s;
}

uint64_t get_le(const Bytes &b, size_t off, size_t width)
{
	uint64_t v = 0;
	for (size_t i = 0; i < width && off + i < b.size(); i++)
		v |= static_cast<uint64_t>(b[off + i]) << (8 * i);
	return v;
}

void put_le(Bytes &b, size_t off, size_t width, uint64_t v)
{
	for (size_t i = 0; i < width && off + i < b.size(); i++)
		b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

#define CNTR(f)                                                                                                        \
	{                                                                                                              \
#f, __builtin_offsetof(rtk_stat_port_cntr_t, f)                                                        \
	}
struct Counter {
	const char *name;
	size_t off;
};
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
static_assert(sizeof(kCounters) / sizeof(kCounters[0]) * 8 == STAT_PORT_CNTR_SIZE, "every counter is named");

json decode_field(const Out &o, const Bytes &rec)
{
	if (o.show == Show::Mac)
		return mac_text(rec, o.off);
	if (o.show == Show::Counters) {
		json c = json::object();
		for (const Counter &k : kCounters)
			c[k.name] = get_le(rec, o.off + k.off, 8);
		return c;
	}
	const uint32_t v = static_cast<uint32_t>(get_le(rec, o.off, o.width));
	switch (o.show) {
	case Show::OnOff:
		return v == 0 ? json("off") : v == 1 ? json("on") : json(v);
	case Show::Choice:
		for (const Choice &c : o.choices)
			if (c.value == v)
				return c.name;
		return v;
	case Show::Ports:
		return port_names(v);
	case Show::Hex:
		return hex32(v);
	default:
		return v;
	}
}

} // namespace

std::string value_text(const json &v)
{
	return v.is_string() ? v.get<std::string>() : v.dump();
}

namespace
{

// {name} placeholders: a returned field, else an argument as given.
std::string fill(const std::string &format, const Parsed &p, const json &values)
{
	std::string s;
	for (size_t i = 0; i < format.size(); i++) {
		const size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
		if (close == std::string::npos) {
			s += format[i];
			continue;
		}
		const std::string name = format.substr(i + 1, close - i - 1);
		if (values.contains(name)) {
			s += value_text(values.at(name));
		} else {
			for (size_t k = 0; k < p.def->params.size(); k++)
				if (name == p.def->params[k].name)
					s += put_text(p.values[k], p.def->params[k]);
		}
		i = close;
	}
	return s;
}

} // namespace

Parsed parse_command(const std::vector<std::string> &words)
{
	if (words.empty())
		throw UsageError("no command");
	size_t best = 0;
	for (const CommandDef &c : command_table())
		if (path_matches(c.path, words))
			best = std::max(best, path_length(c.path));
	if (best == 0) {
		std::string objects;
		for (const Topic &t : command_topics())
			objects += (objects.empty() ? "" : ", ") + std::string(t.object);
		throw UsageError("unknown command " + quote_word(words[0]) + ": expected one of " + objects +
		                 " (swctl help for all)");
	}
	const std::vector<std::string> rest(words.begin() + static_cast<long>(best), words.end());
	const CommandDef *def = nullptr;
	std::string usages;
	for (const CommandDef &c : command_table()) {
		if (!path_matches(c.path, words) || path_length(c.path) != best)
			continue;
		usages += (usages.empty() ? "" : " | ") + synopsis(c);
		if (!def && positional_fits(c, rest))
			def = &c;
	}
	if (!def)
		throw UsageError("usage: " + usages);

	Parsed p;
	p.def = def;
	p.values.resize(def->params.size());
	std::vector<bool> given(def->params.size(), false);
	size_t next_positional = 0;
	for (size_t i = 0; i < rest.size(); i++) {
		const std::string &w = rest[i];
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
		while (next_positional < def->params.size() && def->params[next_positional].key)
			next_positional++;
		if (next_positional >= def->params.size())
			throw UsageError("unexpected word " + quote_word(w) + ": usage: " + synopsis(*def));
		p.values[next_positional] = parse_value(def->params[next_positional], w);
		given[next_positional] = true;
		next_positional++;
	}
	for (size_t j = 0; j < def->params.size(); j++) {
		if (given[j])
			continue;
		const Param &q = def->params[j];
		if (!q.optional)
			throw UsageError("missing " + std::string(q.meta) + ": usage: " + synopsis(*def));
		p.values[j].n = q.dflt;
	}
	return p;
}

Bytes encode(const Parsed &p)
{
	Bytes rec(p.def->size, 0);
	for (const Put &f : p.def->puts) {
		if (f.param < 0) {
			put_le(rec, f.off, f.width, f.value);
			continue;
		}
		const Value &v = p.values[static_cast<size_t>(f.param)];
		if (f.width == 6) {
			for (size_t i = 0; i < 6 && i < v.bytes.size(); i++)
				rec[f.off + i] = v.bytes[i];
		} else {
			put_le(rec, f.off, f.width, f.part ? v.n2 : v.n);
		}
	}
	return rec;
}

json decode(const CommandDef &def, const Bytes &rec)
{
	json values = json::object();
	for (const Out &o : def.outs)
		values[o.name] = decode_field(o, rec);
	return values;
}

std::vector<std::string> format_output(const Parsed &p, const json &values)
{
	std::vector<std::string> lines;
	if (p.def->format)
		lines.push_back(fill(p.def->format, p, values));
	for (const Out &o : p.def->outs)
		if (o.show == Show::Counters)
			for (auto it = values.at(o.name).begin(); it != values.at(o.name).end(); ++it)
				lines.push_back("  " + it.key() + " " + it.value().dump());
	return lines;
}

Sent send(const Parsed &p, Backend &backend)
{
	Sent r;
	r.rec = encode(p);
	r.status = backend.ioctl(p.def->code, r.rec);
	if (r.status == 0) {
		r.values = decode(*p.def, r.rec);
		r.lines = format_output(p, r.values);
	}
	return r;
}

Parsed parse_words(const std::string &path, const std::vector<std::string> &args)
{
	std::vector<std::string> words = split_words(path);
	words.insert(words.end(), args.begin(), args.end());
	return parse_command(words);
}

int run_command(const std::vector<std::string> &words, Backend &backend, const Options &opts, json &out)
{
	const Parsed p = parse_command(words);
	if (p.def->special) {
		if (std::string(p.def->special) == "show")
			return run_show(backend, opts, out);
		return run_caps(backend, opts, out);
	}
	out["command"] = p.def->path;
	out["code"] = hex32(p.def->code);
	json args = json::object();
	for (size_t i = 0; i < p.def->params.size(); i++) {
		const Param &q = p.def->params[i];
		const Value &v = p.values[i];
		if (q.kind == Kind::Mac && !v.bytes.empty())
			args[q.name] = mac_text(v.bytes, 0);
		else if (q.kind == Kind::VidRange)
			args[q.name] = json::array({v.n, v.n2});
		else
			args[q.name] = v.n;
	}
	out["args"] = args;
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
		return EXIT_REFUSED;
	}
	out["values"] = r.values;
	out["output"] = r.lines;
	return EXIT_OK;
}

} // namespace swctl
