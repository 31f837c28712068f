// SPDX-License-Identifier: LicenseRef-Proprietary
// Commands that ask several getters: show (every port) and caps (every
// capability query).
#include "summaries.h"
#include "parse.h"
#include "send.h"
#include "output.h"
#include "status.h"

namespace swctl
{

// Runs the two commands that query many getters at once and merges the answers into one JSON
// result plus text lines. Both pick entries from the command table, turn each into a parsed
// command with parse_words, and hand it to send. The keys from out_keys are set to null before
// values are merged in, so a getter that fails still leaves its keys in the result. A failure
// doesn't stop the remaining queries; it only turns the final status to -1 and the exit code to
// EXIT_REFUSED. A dry run gathers the command codes and sends nothing.
std::vector<std::string> out_keys(const CommandDef &def)
{
	std::vector<std::string> keys;
	for (const Out &o : def.outs) {
		// One link-state output stands for four values, so it expands to four keys.
		if (o.show == Show::LinkState)
			keys.insert(keys.end(), {"link_up", "speed", "duplex", "autoneg"});
		else
			keys.push_back(o.name);
	}
	return keys;
}

namespace
{

json error_of(const std::string &part, int status)
{
	return json{{"part", part}, {"status", status}, {"status_name", status_name(status)}};
}

} // namespace

// The label of a getter in show's line: the word its line starts with
// after the port ("flow-control", "pvid").
std::string show_label(const CommandDef &def)
{
	// A format "{port}: pvid {vid}" yields "pvid"; without "}: " the first word of the whole text
	// is taken.
	const std::string f = def.format ? def.format : def.path.c_str();
	const size_t colon = f.find("}: ");
	const std::string rest = colon == std::string::npos ? f : f.substr(colon + 3);
	return rest.substr(0, rest.find(' '));
}

// Every getter the table marks as shown, in the table's order, for each
// port it reads: its own line without the port.
int run_show(Backend &backend, const Options &opts, json &out)
{
	std::vector<const CommandDef *> fields;
	for (const CommandDef &c : command_table())
		if (c.shown)
			fields.push_back(&c);
	json ports = json::array();
	json codes = json::array();
	std::vector<std::string> lines;
	bool failed = false;
	for (const char *port : {"pc", "lan", "cpu"}) {
		json pj = json::object();
		pj["port"] = port;
		json errors = json::array();
		std::string line = std::string(port) + ":";
		bool first = true;
		// Each shown entry needs at least one parameter, as at(0) throws on an empty list.
		for (const CommandDef *f : fields) {
			// Asked for the CPU port too when its getter reads the CPU port.
			const bool cpu = f->params.at(0).kind == Kind::Port;
			// Set before the CPU port is skipped, so all three port objects carry the same keys.
			for (const std::string &k : out_keys(*f))
				pj[k] = nullptr;
			if (!cpu && std::string(port) == "cpu")
				continue;
			const Parsed p = parse_words(f->path, {port});
			codes.push_back(hex32(p.def->code));
			if (opts.dry_run)
				continue;
			const Sent r = send(p, backend);
			std::string text;
			if (r.status != 0) {
				failed = true;
				errors.push_back(error_of(f->path, r.status));
				text = show_label(*f) + " " + status_name(r.status);
			} else {
				for (auto it = r.values.begin(); it != r.values.end(); ++it)
					pj[it.key()] = it.value();
				// Drops the port prefix, which the joined line already has: "pc: pvid 1" adds
				// "pvid 1".
				const std::string own = r.lines.at(0);
				text = own.substr(own.find(": ") + 2);
			}
			line += (first ? " " : ", ") + text;
			first = false;
		}
		pj["errors"] = errors;
		ports.push_back(pj);
		lines.push_back(line);
	}
	out["command"] = "show";
	// The port objects and lines built so far hold no readings here and are dropped.
	if (opts.dry_run) {
		out["dry_run"] = true;
		out["codes"] = codes;
		return EXIT_OK;
	}
	out["status"] = failed ? -1 : 0;
	out["ports"] = ports;
	out["output"] = lines;
	return failed ? EXIT_REFUSED : EXIT_OK;
}

int run_caps(Backend &backend, const Options &opts, json &out)
{
	json caps = json::object();
	json codes = json::array();
	std::vector<std::string> lines;
	bool failed = false;
	std::vector<Parsed> queries;
	// Takes only queries without parameters; "caps 1g" needs a port and is added once per port
	// below.
	for (const CommandDef &c : command_table())
		if (c.path.rfind("caps ", 0) == 0 && c.params.empty())
			queries.push_back(parse_words(c.path, {}));
	for (const char *port : {"pc", "lan", "cpu"})
		queries.push_back(parse_words("caps 1g", {port}));
	for (const Parsed &p : queries) {
		codes.push_back(hex32(p.def->code));
		if (opts.dry_run)
			continue;
		const Sent r = send(p, backend);
		// Skips the five characters of "caps "; the port suffix keeps the three "caps 1g" results
		// from overwriting each other.
		std::string key = p.values.empty() ? p.def->path.substr(5) : "gigabit_" + p.values[0].text;
		for (char &c : key)
			if (c == '-')
				c = '_';
		json part = json::object();
		for (const std::string &k : out_keys(*p.def))
			part[k] = nullptr;
		part["error"] = nullptr;
		if (r.status != 0) {
			failed = true;
			part["error"] = error_of(p.def->path, r.status);
			lines.push_back(key + ": " + status_name(r.status));
		} else {
			part.update(r.values);
			lines.insert(lines.end(), r.lines.begin(), r.lines.end());
		}
		caps[key] = part;
	}
	out["command"] = "caps";
	if (opts.dry_run) {
		out["dry_run"] = true;
		out["codes"] = codes;
		return EXIT_OK;
	}
	// Only a summary; each failed query's own status is in its "error" object.
	out["status"] = failed ? -1 : 0;
	out["caps"] = caps;
	out["output"] = lines;
	return failed ? EXIT_REFUSED : EXIT_OK;
}

} // namespace swctl
