// SPDX-License-Identifier: LicenseRef-Proprietary
#include "codec.h"

#include <cstdio>

#include "counters.h"
#include "ports.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "words.h"

namespace swctl
{

// Carries a command across the ABI in both directions. encode lays the parsed arguments into a
// zero-filled record, and decode and decode_texts read a returned record, one as JSON values and
// the other as wording for people. The command table's entries drive this, giving each field's
// offset, width and way of showing. Numbers are stored least significant byte first, while MAC
// addresses keep their byte order.
std::string mac_text(const Bytes &b, size_t off)
{
	// Seventeen characters and the terminator; the caller must have six bytes from off on.
	char s[18];
	snprintf(s, sizeof(s), "%02x:%02x:%02x:%02x:%02x:%02x", b[off], b[off + 1], b[off + 2], b[off + 3], b[off + 4],
	         b[off + 5]);
	return s;
}

namespace
{

// Bytes 34 12 at width 2 give 0x1234. Bytes beyond the end of the record count as zero, so a short
// record yields a smaller number and no out-of-range read.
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

// The resolved link: 0 down, 1 up (speed not known), 2 to 6 up at
// 10half ... 1000full.
void link_state(uint32_t v, json &values)
{
	static const int speeds[] = {0, 0, 10, 10, 100, 100, 1000};
	values["link_up"] = v != 0;
	// A value of 4 gives speed 100 and half duplex; 1 gives link_up true with speed and duplex
	// null, as does any value above 6.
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
		for (const Counter &k : port_counters())
			c[counter_key(k.name)] = get_le(rec, o.off + k.off, 8);
		values[o.name] = c;
		return;
	}
	const uint32_t v = static_cast<uint32_t>(get_le(rec, o.off, o.width));
	json &out = values[o.name];
	switch (o.show) {
	case Show::OnOff:
	case Show::Supported:
		// A value other than 0 or 1 stays a number, so an unexpected answer is not passed off as
		// true.
		out = v == 0 ? json(false) : v == 1 ? json(true) : json(v);
		break;
	case Show::Choice:
		// The plain number stands unless a choice matches it.
		out = v;
		for (const Choice &c : o.choices)
			if (c.value == v)
				out = c.name;
		break;
	case Show::Ports:
		out = port_list(v);
		break;
	case Show::Bits:
		out = json::array();
		for (uint32_t bit = 0; bit < 32; bit++) {
			if (!(v & (1u << bit)))
				continue;
			// A set bit without a name is listed by its number: 0x5 with just bit 0 named gives
			// that name and then 2.
			json name = bit;
			for (const Choice &c : o.choices)
				if (c.value == bit)
					name = c.name;
			out.push_back(name);
		}
		break;
	case Show::LinkState:
		// Taking the reference above already created this key. It is removed so that the three
		// link fields stand in its place, and out must not be used after this.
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
		// Going through decode_field keeps the names, and the numbers of unnamed bits, the same as
		// in the JSON.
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
		return v <= 6 ? modes[v] : std::to_string(v);
	}
	default:
		return std::to_string(v);
	}
}

} // namespace

Bytes encode(const Parsed &p)
{
	Bytes rec(p.def->size, 0);
	for (const Put &f : p.def->puts) {
		// A negative param marks a constant from the table; otherwise it is an index into the
		// parsed values.
		if (f.param < 0) {
			put_le(rec, f.off, f.width, f.value);
			continue;
		}
		const Value &v = p.values[static_cast<size_t>(f.param)];
		// Width 6 means a MAC address, copied as bytes because put_le would treat it as a number.
		if (f.width == 6) {
			for (size_t i = 0; i < 6 && i < v.bytes.size(); i++)
				rec[f.off + i] = v.bytes[i];
		} else {
			put_le(rec, f.off, f.width, f.part ? v.n2 : v.n);
		}
	}
	return rec;
}

// The autoneg field is worked out after the loop, when both fields it depends on have been decoded
// whatever their order in the table.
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

// Counters are left out here; format_output prints them from the decoded values.
json decode_texts(const CommandDef &def, const Bytes &rec)
{
	json texts = json::object();
	for (const Out &o : def.outs)
		if (o.show != Show::Counters)
			texts[o.name] = field_text(o, rec);
	return texts;
}

} // namespace swctl
