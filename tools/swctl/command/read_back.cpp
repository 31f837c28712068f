// SPDX-License-Identifier: LicenseRef-Proprietary
// The show forms of tables: VLANs, addresses, rate limits, DoS checks, QoS,
// every port's counters, and the rule listing. What the module has a
// command for is asked through it; what it has none for is read from the
// switch model on the simulated switch, and on the device from swctl's
// record of what it applied (or said to be unreadable, and why).
#include <algorithm>
#include <cstdio>

#include "read_back.h"
#include "counters.h"
#include "parse.h"
#include "send.h"
#include "host/log.h"
#include "status.h"

namespace swctl
{

namespace
{

// Used both as the port word given to the getters and as the name in the output. The order fixes
// the order of rows and columns.
const char *const kPorts[] = {"pc", "lan", "cpu"};

// Asks one getter; its values, or null with an error recorded.
json ask(Backend &backend, const std::string &path, const std::vector<std::string> &args, json &errors, bool &failed)
{
	// A refusal does not stop the caller: it gets null for this part and goes on, so one refused
	// getter costs one cell of the table. `failed` is only ever set here, not cleared, so one flag
	// can serve a whole run of calls.
	const Parsed p = parse_words(path, args);
	const Sent r = send(p, backend);
	if (r.status == 0)
		return r.values;
	failed = true;
	std::string part = path;
	for (const std::string &a : args)
		part += " " + a;
	errors.push_back(json{{"part", part}, {"status", r.status}, {"status_name", status_name(r.status)}});
	return nullptr;
}

// The part of a read the device cannot give, and why.
json unreadable(Backend &backend, const std::string &part, const std::string &what)
{
	// The status is null because no command was sent that could have returned one; the message
	// gives the reason instead. finish() still reports the command as failed when the caller says
	// so.
	return json{{"part", part},
	            {"status", nullptr},
	            {"status_name", nullptr},
	            {"message", "the module has no command that reads " + what + ", and " + backend.model_unknown() +
	                            "; on the simulated switch (--sim) swctl reads it from the switch model"}};
}

// "(the VLAN table as the switch model holds it)", "(the VLAN table from
// swctl's record of what it applied since the module was loaded)".
std::string from_where(Backend &backend, const std::string &what)
{
	return backend.simulated()
	           ? "(" + what + " as the switch model holds it)"
	           : "(" + what + " from swctl's record of what it applied since the module was loaded)";
}

// The JSON source of a table read beside the module's getters.
json source_of(Backend &backend, bool read, bool with_module)
{
	// `read` tells whether the table was had, `with_module` whether getters gave the rest. On the
	// simulated switch, both true gives "module and switch model"; with the table missing it is
	// "module", or null when there were no getters.
	if (!read)
		return with_module ? json("module") : json(nullptr);
	const std::string where = backend.simulated() ? "switch model" : "swctl's record";
	return with_module ? "module and " + where : where;
}

// Closes each show form the same way. The overall status is -1 on failure and not a part's own,
// since several parts may have failed differently; their statuses are in `errors`.
int finish(json &out, const std::string &command, const json &errors, bool failed,
           const std::vector<std::string> &lines)
{
	out["command"] = command;
	out["status"] = failed ? -1 : 0;
	out["errors"] = errors;
	out["output"] = lines;
	return failed ? EXIT_REFUSED : EXIT_OK;
}

// Joins port names with commas, or gives "-" for an empty list so that the column is not left
// blank.
std::string names(const json &ports)
{
	std::string s;
	for (const json &p : ports)
		s += (s.empty() ? "" : ",") + p.get<std::string>();
	return s.empty() ? "-" : s;
}

// Fills with blanks up to `w` and cuts nothing: "10" at width 6 gets four blanks, while a longer
// text pushes the columns after it to the right.
std::string pad(std::string s, size_t w)
{
	if (s.size() < w)
		s.append(w - s.size(), ' ');
	return s;
}

// Joins two sources: the mode and the PVIDs come from the module's getters, the VLAN table from
// the backend's model. They fail separately, so a missing table still leaves the mode and PVIDs in
// the answer.
int vlan_show(Backend &backend, json &out)
{
	json errors = json::array();
	bool failed = false;
	std::vector<std::string> lines;
	const json mode = ask(backend, "vlan mode", {}, errors, failed);
	out["vlan_mode"] = mode.is_object() ? mode.at("vlan_mode") : json(nullptr);
	json pvids = json::array();
	for (const char *port : kPorts) {
		const json v = ask(backend, "vlan pvid", {port}, errors, failed);
		// A refused getter leaves a null PVID in the JSON, which the text line prints as "?".
		pvids.push_back(json{{"port", port}, {"pvid", v.is_object() ? v.at("pvid") : json(nullptr)}});
	}
	out["pvids"] = pvids;
	const json vlans = backend.model_read("vlans");
	out["source"] = source_of(backend, !vlans.is_null(), true);
	out["vlans"] = vlans;
	if (vlans.is_null()) {
		failed = true;
		errors.push_back(unreadable(backend, "vlans", "the VLAN table"));
	}
	lines.push_back("vlan mode " + (out["vlan_mode"].is_string() ? out["vlan_mode"].get<std::string>() : "?"));
	std::string pv = "pvid:";
	for (const json &p : pvids)
		pv +=
		    " " + p.at("port").get<std::string>() + " " + (p.at("pvid").is_null() ? "?" : p.at("pvid").dump());
	lines.push_back(pv);
	if (vlans.is_array()) {
		lines.push_back(from_where(backend, "the VLAN table"));
		// These widths have to match those of the rows below. "pc,lan,cpu" is 10 characters, so a
		// full port list fits in 16.
		lines.push_back(pad("vid", 6) + pad("members", 16) + pad("untagged", 16) + "learning");
		for (const json &v : vlans)
			lines.push_back(pad(v.at("vid").dump(), 6) + pad(names(v.at("members")), 16) +
			                pad(names(v.at("untagged")), 16) + v.at("learning").get<std::string>());
	} else {
		lines.push_back("vlans: cannot be read on the device (the module has no command for it, and " +
		                backend.model_unknown() + "; try --sim)");
	}
	return finish(out, "vlan show", errors, failed, lines);
}

// No getter is asked here, so without the model's table there is nothing else to show and the
// command ends early as failed.
int fdb_show(Backend &backend, json &out)
{
	json errors = json::array();
	std::vector<std::string> lines;
	const json fdb = backend.model_read("fdb");
	out["source"] = source_of(backend, !fdb.is_null(), false);
	out["entries"] = fdb;
	if (fdb.is_null()) {
		errors.push_back(unreadable(backend, "entries", "the address table"));
		lines.push_back("the address table cannot be read on the device (the module has no command for it, "
		                "and " +
		                backend.model_unknown() + "; try --sim)");
		return finish(out, "fdb show", errors, true, lines);
	}
	lines.push_back(from_where(backend, "the address table"));
	if (!backend.simulated())
		lines.push_back(
		    "(its static entries only: the addresses the switch learned cannot be read on the device)");
	// An entry belongs to its VLAN under independent learning, to the
	// VLAN's filtering database (fid) under shared learning, where a learned
	// entry keeps no VLAN id.
	lines.push_back(pad("mac", 19) + pad("vlan/fid", 20) + pad("port", 6) + pad("type", 9) + "learning");
	for (const json &e : fdb) {
		// Three forms of the key: an entry that is not shared, in VLAN 20, gives "vlan 20"; a
		// shared one in database 3 gives "fid 3 (vlan 20)", or just "fid 3" when its VLAN id is 0.
		// A missing fid is printed as 0.
		const bool shared = e.at("learning") == "shared";
		const uint32_t vid = e.at("vid").get<uint32_t>();
		const std::string where =
		    !shared ? "vlan " + std::to_string(vid)
		    : vid   ? "fid " + e.value("fid", json(0)).dump() + " (vlan " + std::to_string(vid) + ")"
		            : "fid " + e.value("fid", json(0)).dump();
		lines.push_back(
		    pad(e.at("mac").get<std::string>(), 19) + pad(where, 20) + pad(e.at("port").get<std::string>(), 6) +
		    pad(e.at("static").get<bool>() ? "static" : "dynamic", 9) + e.at("learning").get<std::string>());
	}
	return finish(out, "fdb show", errors, false, lines);
}

// Like the address table, this rests on the model alone, so a null answer fails the whole command.
int rate_show(Backend &backend, json &out)
{
	json errors = json::array();
	std::vector<std::string> lines;
	const json rate = backend.model_read("rate");
	out["source"] = source_of(backend, !rate.is_null(), false);
	out["limits"] = rate;
	if (rate.is_null()) {
		errors.push_back(unreadable(backend, "limits", "the rate limits"));
		lines.push_back("rate limits cannot be read on the device (the module has no command for them, and " +
		                backend.model_unknown() + "; try --sim)");
		return finish(out, "rate-limit show", errors, true, lines);
	}
	lines.push_back(from_where(backend, "the storm control"));
	for (const json &l : rate)
		lines.push_back(l.at("port").get<std::string>() + " " + l.at("class").get<std::string>() + ": " +
		                (l.at("enabled").get<bool>() && l.at("rate_kbit").is_number()
		                     ? rate_word(l.at("rate_kbit").get<uint32_t>())
		                     : "off"));
	return finish(out, "rate-limit show", errors, false, lines);
}

// Asks for the types 0 to 5 one at a time. A refused type becomes null in the JSON and "?" in the
// text, and the types after it are still asked.
int dos_all(Backend &backend, json &out)
{
	json errors = json::array();
	bool failed = false;
	std::vector<std::string> lines;
	json checks = json::array();
	for (int t = 0; t <= 5; t++) {
		const json v = ask(backend, "dos show", {std::to_string(t)}, errors, failed);
		checks.push_back(json{{"type", t}, {"enabled", v.is_object() ? v.at("dos_state") : json(nullptr)}});
		lines.push_back("dos type " + std::to_string(t) + ": " +
		                (v.is_object() ? (v.at("dos_state") == true ? "on" : "off") : "?"));
	}
	out["checks"] = checks;
	return finish(out, "dos show", errors, failed, lines);
}

// Sends 19 getters: one for each of the 3 ports, then two for each of the 8 priorities. What is
// refused shows as "?" in its place, so the lines keep their shape.
int qos_show(Backend &backend, json &out)
{
	json errors = json::array();
	bool failed = false;
	std::vector<std::string> lines;
	json prio = json::array();
	std::string pl = "port priority:";
	for (const char *port : kPorts) {
		const json v = ask(backend, "qos port-priority", {port}, errors, failed);
		const json n = v.is_object() ? v.at("priority") : json(nullptr);
		prio.push_back(json{{"port", port}, {"priority", n}});
		pl += std::string(" ") + port + " " + (n.is_null() ? "?" : n.dump());
	}
	lines.push_back(pl);
	json remap = json::array(), queues = json::array();
	// The two lists are read as a chain: with 5>4 in the first and 4>2 in the second, a frame of
	// 802.1p priority 5 gets internal priority 4 and so goes to queue 2.
	std::string rl = "802.1p to internal priority:", ql = "internal priority to queue:";
	for (int i = 0; i < 8; i++) {
		const json r = ask(backend, "qos remap", {std::to_string(i)}, errors, failed);
		const json q = ask(backend, "qos queue-map", {std::to_string(i)}, errors, failed);
		const json rn = r.is_object() ? r.at("internal_priority") : json(nullptr);
		const json qn = q.is_object() ? q.at("queue_id") : json(nullptr);
		remap.push_back(json{{"dot1p_priority", i}, {"internal_priority", rn}});
		queues.push_back(json{{"priority", i}, {"queue_id", qn}});
		rl += " " + std::to_string(i) + ">" + (rn.is_null() ? "?" : rn.dump());
		ql += " " + std::to_string(i) + ">" + (qn.is_null() ? "?" : qn.dump());
	}
	lines.push_back(rl);
	lines.push_back(ql);
	out["port_priority"] = prio;
	out["remap"] = remap;
	out["queue_map"] = queues;
	return finish(out, "qos show", errors, failed, lines);
}

// Reads all the ports before it writes a line, because the column width depends on the longest
// value of any port. A refused port keeps its column, filled with "?".
int stats_all(Backend &backend, json &out)
{
	json errors = json::array();
	bool failed = false;
	json ports = json::array();
	std::vector<json> counters;
	for (const char *port : kPorts) {
		const json v = ask(backend, "stats", {port}, errors, failed);
		counters.push_back(v.is_object() ? v.at("counters") : json(nullptr));
		ports.push_back(json{{"port", port}, {"counters", counters.back()}});
	}
	out["ports"] = ports;
	// One row a counter (by its MIB name), one column a port.
	std::vector<std::string> lines;
	// Starting widths: 7 is the length of the heading "counter", and 5 keeps the port columns from
	// getting too narrow when the values are short.
	size_t w = 7, cw = 5;
	for (const std::string &n : counter_names()) {
		w = std::max(w, n.size());
		for (const json &c : counters)
			if (c.is_object())
				cw = std::max(cw, c.at(counter_key(n)).dump().size());
	}
	// Right-aligns a cell in cw + 2 characters: with cw 5, "pc" gets five blanks before it.
	// std::min keeps the unsigned subtraction from wrapping round for a text wider than the
	// column.
	auto right = [&](const std::string &s) { return std::string(cw + 2 - std::min(cw + 2, s.size()), ' ') + s; };
	std::string head = pad("counter", w);
	for (const char *port : kPorts)
		head += right(port);
	lines.push_back(head);
	for (const std::string &n : counter_names()) {
		std::string row = pad(n, w);
		for (const json &c : counters)
			row += right(c.is_object() ? c.at(counter_key(n)).dump() : "?");
		lines.push_back(row);
	}
	return finish(out, "stats", errors, failed, lines);
}

} // namespace

// Picks the show form by its full name and returns its exit status. A name that matches none of
// the five tests falls through to the counters of all ports, so a new form needs its test before
// the last line.
int run_read_back(const std::string &which, Backend &backend, const Options &opts, json &out)
{
	// A dry run asks nothing of the backend and lists no codes, not even for the forms that use
	// getters.
	if (opts.dry_run) {
		out["command"] = which;
		out["dry_run"] = true;
		out["codes"] = json::array();
		return EXIT_OK;
	}
	if (which == "vlan show")
		return vlan_show(backend, out);
	if (which == "fdb show")
		return fdb_show(backend, out);
	if (which == "rate-limit show")
		return rate_show(backend, out);
	if (which == "dos show")
		return dos_all(backend, out);
	if (which == "qos show")
		return qos_show(backend, out);
	return stats_all(backend, out);
}

// Turns log entries into whole lines of text. Anything but an array gives an empty list.
std::vector<std::string> log_texts(const json &log)
{
	std::vector<std::string> lines;
	if (!log.is_array())
		return lines;
	std::vector<host::LogPiece> pieces;
	// A piece without a level is passed on as -1, so it cannot be mistaken for a real level, which
	// starts at 0.
	for (const json &p : log)
		pieces.push_back(host::LogPiece{p.at("level").is_null() ? -1 : p.at("level").get<int>(),
		                                p.at("text").get<std::string>()});
	for (const host::LogLine &l : host::assemble(pieces))
		if (l.level != 7)
			lines.push_back(l.text);
	return lines;
}

} // namespace swctl
