// SPDX-License-Identifier: LicenseRef-Proprietary
#include "output.h"

#include "codec.h"
#include "counters.h"
#include "ports.h"

namespace swctl
{

namespace
{

// Words a command's answer and its arguments for the user. format_output fills the command's
// format string from the returned texts and the given arguments, then adds a line for each
// counter. args_json picks a JSON form for each argument by its kind. Both rely on the parsed
// values standing in the same order as the definition's params.
std::string choice_name(const std::vector<Choice> &c, uint32_t v)
{
	for (const Choice &x : c)
		if (x.value == v)
			return x.name;
	return std::to_string(v);
}

// A choice's value is a mask here, tested against the flags, whereas the codec's Bits fields treat
// it as a bit number.
json class_list(const std::vector<Choice> &c, uint32_t flags)
{
	json a = json::array();
	for (const Choice &x : c)
		if (flags & x.value)
			a.push_back(x.name);
	return a;
}

std::string put_text(const Value &v, const Param &p)
{
	return p.kind == Kind::Flag ? (v.n ? "yes" : "no") : v.text;
}

} // namespace

std::string value_text(const json &v)
{
	return v.is_string() ? v.get<std::string>() : v.dump();
}

namespace
{

// {name} placeholders: a returned field, else an argument as given.
std::string fill(const std::string &format, const Parsed &p, const json &texts)
{
	std::string s;
	for (size_t i = 0; i < format.size(); i++) {
		// An opening brace with no closing one is copied as ordinary text.
		const size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
		if (close == std::string::npos) {
			s += format[i];
			continue;
		}
		// For {port} at index 0, close is 5 and the name is the four characters from index 1.
		const std::string name = format.substr(i + 1, close - i - 1);
		// A returned field wins over an argument of the same name; a name that is neither leaves
		// nothing in the output.
		if (texts.contains(name)) {
			s += value_text(texts.at(name));
		} else {
			for (size_t k = 0; k < p.def->params.size(); k++)
				if (name == p.def->params[k].name)
					s += put_text(p.values[k], p.def->params[k]);
		}
		// The loop's own increment then steps past the closing brace.
		i = close;
	}
	return s;
}

} // namespace

// values must come from decode with the same definition, since at() throws on a missing counter.
std::vector<std::string> format_output(const Parsed &p, const json &values, const json &texts)
{
	std::vector<std::string> lines;
	if (p.def->format)
		lines.push_back(fill(p.def->format, p, texts));
	for (const Out &o : p.def->outs)
		if (o.show == Show::Counters)
			for (const Counter &k : port_counters())
				lines.push_back("  " + std::string(k.name) + " " +
				                values.at(o.name).at(counter_key(k.name)).dump());
	return lines;
}

// The arguments as given, by name, as JSON.
json args_json(const Parsed &p)
{
	json args = json::object();
	for (size_t i = 0; i < p.def->params.size(); i++) {
		const Param &q = p.def->params[i];
		const Value &v = p.values[i];
		// A MAC without bytes falls through to the plain number at the end. For ports, v.n & (v.n
		// - 1) is zero with at most one bit set, so mask 0x4 goes to port_names and 0x6 to
		// port_list.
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
	return args;
}

} // namespace swctl
