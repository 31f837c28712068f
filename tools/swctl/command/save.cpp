// SPDX-License-Identifier: LicenseRef-Proprietary
// save: the configuration as a batch of setters. It starts with the
// bring-up (early-init, reset-defaults), so that the batch recreates the
// same configuration whatever ran before, then sets each part in a fixed
// order: ports, switch-wide settings, VLANs, QoS, rate limits, mirroring,
// DoS checks, static addresses, rules and rule lookup. What the module can
// read comes from its getters; what it has no command to read comes from
// the switch model on the simulated switch and is named in a comment on the
// device. Nothing is sent but getters.
#include <algorithm>

#include "parse.h"
#include "output.h"
#include "send.h"
#include "save.h"
#include "applied.h"

#include "include/uapi/rtl8363nb_ioctl.h"
#include "words.h"
#include "status.h"

namespace swctl
{

namespace
{

const char *const kFront[] = {"pc", "lan"};
const char *const kPorts[] = {"pc", "lan", "cpu"};

class Saver
{
public:
	explicit Saver(Backend &backend) : backend_(backend)
	{
	}

	// One getter's field as text ("100full", "on"); empty when it failed.
	std::string get(const std::string &path, const std::vector<std::string> &args, const std::string &field)
	{
		const Parsed p = parse_words(path, args);
		const Sent r = send(p, backend_);
		if (r.status != 0) {
			std::string part = path;
			for (const std::string &a : args)
				part += " " + a;
			errors_.push_back(
			    json{{"part", part}, {"status", r.status}, {"status_name", status_name(r.status)}});
			note(part + ": not read (" + status_name(r.status) + ")");
			return "";
		}
		return value_text(r.texts.at(field));
	}

	// A setter from a getter: `set` followed by the value read.
	void from_get(const std::string &set, const std::string &path, const std::vector<std::string> &args,
	              const std::string &field)
	{
		const std::string v = get(path, args, field);
		if (!v.empty())
			line(set + " " + v);
	}

	void line(const std::string &l)
	{
		lines_.push_back(l);
	}
	void note(const std::string &l)
	{
		lines_.push_back("# " + l);
	}
	void blank()
	{
		lines_.push_back("");
	}
	json read(const std::string &what)
	{
		return backend_.model_read(what);
	}

	std::vector<std::string> lines_;
	json errors_ = json::array();

private:
	Backend &backend_;
};

bool has(const json &ports, const std::string &port)
{
	return std::find(ports.begin(), ports.end(), json(port)) != ports.end();
}

// Port names as one word: pc,lan or all.
std::string port_words(const json &ports)
{
	std::string w;
	for (const json &p : ports)
		w += (w.empty() ? "" : ",") + p.get<std::string>();
	return w == "pc,lan,cpu" ? "all" : w;
}

void save_ports(Saver &s, const json &admin)
{
	s.note("ports");
	for (const char *port : kFront) {
		const std::string p = port;
		s.from_get("link-mode " + p, "link-mode", {p}, "link_mode");
		s.from_get("flow-control " + p, "flow-control", {p}, "flow_control");
		s.from_get("mdix " + p, "mdix", {p}, "mdix");
		s.from_get("eee " + p, "eee", {p}, "eee_state");
		s.from_get("test-mode " + p, "test-mode", {p}, "test_mode");
		s.from_get("stp " + p, "stp", {p}, "stp_state");
		if (admin.is_array()) {
			for (const json &a : admin)
				if (a.at("port") == p && a.contains("admin_up") && !a.at("admin_up").get<bool>())
					s.line("link-status " + p + " down");
		}
	}
	if (!admin.is_array())
		s.note("pc, lan: whether a port was taken down (link-status down) cannot be read on the device; "
		       "not saved");
	const std::string cpu = s.get("link-status", {"cpu"}, "link_status");
	if (cpu == "down")
		s.note("cpu: link down; not saved (the batch would cut the host off)");
	s.note("cpu: link mode as the board options set it at load; not saved");
}

void save_switch(Saver &s)
{
	s.blank();
	s.note("switch-wide");
	s.from_get("green", "green", {}, "green_state");
	s.from_get("aging", "aging", {}, "age_time");
	s.from_get("mcast-unknown", "mcast-unknown", {}, "mcast_dest");
}

void save_vlans(Saver &s)
{
	s.blank();
	s.note("VLANs");
	s.from_get("vlan mode", "vlan mode", {}, "vlan_mode");
	json vlans = s.read("vlans");
	// The reserved VLAN 4095 takes no frame, and the grammar refuses it:
	// only an ioctl line can have set it up.
	if (vlans.is_array() && !vlans.empty() && vlans.back().at("vid") == kReservedVid) {
		vlans.erase(vlans.size() - 1);
		s.note("vlan 4095: reserved (802.1Q): the switch forwards no frame in it; not saved");
	}
	if (!vlans.is_array()) {
		s.note("the VLAN table cannot be read on the device (the module has no command for it); not saved");
	} else {
		for (size_t i = 0; i < vlans.size();) {
			const json &v = vlans[i];
			const std::string vid = v.at("vid").dump();
			const json &members = v.at("members");
			const json &untagged = v.at("untagged");
			const std::string learning = v.at("learning").get<std::string>();
			// A run of VLAN ids with the same entry: one range, written
			// whole.
			size_t end = i + 1;
			while (end < vlans.size() && vlans[end].at("vid") == vlans[end - 1].at("vid").get<int>() + 1 &&
			       vlans[end].at("members") == members && vlans[end].at("untagged") == untagged &&
			       vlans[end].at("learning") == v.at("learning") && vlans[end].at("fid") == 0)
				end++;
			if (v.at("fid") == 0 && !members.empty() && end - i > 1) {
				std::string line = "vlan range " + vid + "-" + vlans[end - 1].at("vid").dump() + " " +
				                   port_words(members);
				if (!untagged.empty())
					line += " untagged " + port_words(untagged);
				s.line(line + " learning " + learning);
				i = end;
				continue;
			}
			s.line("vlan create " + vid + " learning " + learning);
			// One port at a time: adding never removes a port, and every
			// single port is a member set the module takes.
			for (const char *port : kPorts)
				if (has(members, port))
					s.line("vlan add " + vid + " " + port +
					       (has(untagged, port) ? " untagged " + std::string(port) : ""));
			if (v.at("fid") != 0)
				s.note("vlan " + vid + ": filtering id " + v.at("fid").dump() +
				       " not saved (no command sets it)");
			i++;
		}
	}
	for (const char *port : kPorts) {
		const std::string pvid = s.get("vlan pvid", {port}, "pvid");
		if (pvid == std::to_string(kReservedVid))
			s.note(std::string(port) + ": pvid 4095 (reserved) not saved");
		else if (!pvid.empty())
			s.line("vlan pvid " + std::string(port) + " " + pvid);
	}
}

void save_qos(Saver &s)
{
	s.blank();
	s.note("QoS");
	// reset-defaults leaves eight output queues; qos init sets the
	// priorities and the remap afresh, so it comes first.
	const json queues = s.read("save queues");
	if (!queues.is_number())
		s.note("the number of output queues (qos init) cannot be read on the device; not saved");
	else if (queues.get<uint32_t>() != RTL8363NB_CAP_PRIORITY_QUEUES)
		s.line("qos init " + queues.dump());
	for (const char *port : kPorts)
		s.from_get("qos port-priority " + std::string(port), "qos port-priority", {port}, "priority");
	for (int i = 0; i < 8; i++)
		s.from_get("qos remap " + std::to_string(i), "qos remap", {std::to_string(i)}, "internal_priority");
	for (int i = 0; i < 8; i++)
		s.from_get("qos queue-map " + std::to_string(i), "qos queue-map", {std::to_string(i)}, "queue_id");
}

void save_rates(Saver &s)
{
	s.blank();
	s.note("rate limits");
	const json rate = s.read("rate");
	if (!rate.is_array()) {
		s.note("the rate limits cannot be read on the device (the module has no command for them); not saved");
		return;
	}
	for (const json &l : rate)
		if (l.at("enabled").get<bool>()) {
			if (l.at("rate_kbit").is_number())
				s.line("rate-limit " + l.at("class").get<std::string>() + " " +
				       l.at("port").get<std::string>() + " " +
				       rate_word(l.at("rate_kbit").get<uint32_t>()));
			else
				s.note(l.at("port").get<std::string>() + " " + l.at("class").get<std::string>() +
				       ": limit on, its meter unreadable; not saved");
		}
}

void save_mirror(Saver &s)
{
	s.blank();
	s.note("mirroring and DoS checks");
	const std::string on = s.get("mirror show", {}, "mirror_enable");
	if (on == "on") {
		const std::string from = s.get("mirror show", {}, "mirrored_port");
		const std::string to = s.get("mirror show", {}, "monitor_port");
		if (!from.empty() && !to.empty())
			s.line("mirror set " + from + " " + to);
	}
	s.from_get("mirror isolation", "mirror isolation", {}, "mirror_isolation");
	for (int t = 0; t <= 5; t++)
		s.from_get("dos set " + std::to_string(t), "dos show", {std::to_string(t)}, "dos_state");
}

void save_fdb(Saver &s)
{
	s.blank();
	s.note("static addresses");
	const json fdb = s.read("fdb");
	if (!fdb.is_array()) {
		s.note("the address table cannot be read on the device (the module has no command for it); not saved");
		return;
	}
	size_t learned = 0;
	for (const json &e : fdb) {
		if (!e.at("static").get<bool>()) {
			learned++;
			continue;
		}
		if (e.at("vid") == kReservedVid) {
			s.note(e.at("mac").get<std::string>() + " in the reserved VLAN 4095: not saved");
			continue;
		}
		s.line("fdb add " + e.at("mac").get<std::string>() + " " + e.at("port").get<std::string>() + " vlan " +
		       e.at("vid").dump() + " type static learning " + e.at("learning").get<std::string>());
	}
	if (learned)
		s.note(std::to_string(learned) + " learned (dynamic) address" + (learned == 1 ? "" : "es") +
		       " not saved: the switch learns them again");
}

void save_rules(Saver &s, const json &ports)
{
	s.blank();
	s.note("rules");
	const json rules = s.read("save rules");
	if (!rules.is_object()) {
		s.note("the rule table and rule lookup cannot be read on the device (the module has no command for "
		       "them; rules show lists them in the kernel log); not saved");
		return;
	}
	if (!rules.at("rebuilt").get<bool>()) {
		std::string which;
		for (const json &i : rules.at("unexpressed"))
			which += (which.empty() ? "" : ", ") + i.dump();
		s.note("the rule table (" + rules.at("counter").dump() +
		       " entries) is not one that rule commands write" +
		       (which.empty() ? "" : " (entries " + which + ")") + "; not saved");
	} else {
		for (const json &c : rules.at("commands"))
			s.line(c.get<std::string>());
	}
	std::string on, off;
	for (const json &p : ports) {
		std::string &set = p.at("rules").get<bool>() ? on : off;
		set += (set.empty() ? "" : ",") + p.at("port").get<std::string>();
	}
	if (!on.empty())
		s.line("rules on " + (on == "pc,lan,cpu" ? std::string("all") : on));
	if (!off.empty())
		s.line("rules off " + (off == "pc,lan,cpu" ? std::string("all") : off));
}

} // namespace

int run_save(Backend &backend, const Options &opts, json &out)
{
	out["command"] = "save";
	if (opts.dry_run) {
		out["dry_run"] = true;
		out["codes"] = json::array();
		return EXIT_OK;
	}
	Saver s(backend);
	const json admin = s.read("save ports");
	const bool sim = backend.simulated();
	// On the device the tables come from swctl's record of what it applied;
	// without it the batch is a part, and must not look like a whole.
	const bool whole = admin.is_array();
	if (whole) {
		s.note(std::string("swctl save: the configuration of the ") +
		       (sim ? "simulated switch" : "device, its tables from swctl's record of what it applied") +
		       ", as setters; swctl -f FILE recreates it");
		s.note("the bring-up every configuration starts from");
		s.line("early-init");
		s.line("reset-defaults");
	} else {
		s.note("swctl save: INCOMPLETE: only the part of the device's configuration that can be known (what "
		       "is missing is named below), without the bring-up; not a configuration to boot from");
	}
	s.blank();
	save_ports(s, admin);
	save_switch(s);
	save_vlans(s);
	save_qos(s);
	save_rates(s);
	save_mirror(s);
	save_fdb(s);
	save_rules(s, admin);
	out["status"] = s.errors_.empty() ? 0 : -1;
	out["source"] = sim ? "module and switch model" : whole ? "module and swctl's record" : "module";
	out["errors"] = s.errors_;
	out["output"] = s.lines_;
	if (!s.errors_.empty())
		return EXIT_REFUSED;
	if (!whole) {
		out["complete"] = false;
		out["warnings"].push_back(incomplete_save_warning(backend));
		return EXIT_INCOMPLETE;
	}
	return EXIT_OK;
}

} // namespace swctl
