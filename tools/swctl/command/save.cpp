// SPDX-License-Identifier: LicenseRef-Proprietary
// save: the configuration as a batch of setters, walked from the command
// table. Each setter row says where in the batch it goes (its step) and
// what reads it back: its getter, asked once per port or index it takes, or
// a part of save that reads the switch model on the simulated switch and
// names in a comment on the device what it cannot read. The steps run in an
// order where no line undoes an earlier one: the bring-up (early-init,
// reset-defaults) first, so that the batch recreates the configuration
// whatever ran before, QoS initialisation before the PVIDs, priorities and
// queue table it resets. Nothing is sent but getters.
//
// On the simulated switch the batch is proven before it is printed: run on
// a switch powered on in place of this one, it must read back the same
// (every line save writes, and the settings no getter reads); else save
// names the setting and prints no batch.
#include <algorithm>

#include "parse.h"
#include "output.h"
#include "send.h"
#include "save.h"
#include "batch.h"

#include "include/uapi/rtl8363nb_ioctl.h"
#include "words.h"
#include "status.h"

namespace swctl
{

namespace
{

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
	json admin_;             // the ports' administrative state and rule lookup (null on the device)
	json queues_;            // the number of queues and the queue tables (null on the device)
	bool vlan_init_ = false; // vlan init is written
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

const CommandDef &getter_of(const CommandDef &setter)
{
	const CommandDef *g = getter_row(setter.save.getter);
	if (!g)
		throw std::logic_error("'" + setter.path + "' names the getter '" + setter.save.getter +
		                       "', which the table does not have");
	return *g;
}

// The arguments the getter is asked with for the setter, one a line of the
// batch: nothing, each port it reads (the front ports only where the
// setter's all leaves the CPU uplink out), or each index.
std::vector<std::string> domain(const CommandDef &setter, const CommandDef &getter)
{
	if (getter.params.empty())
		return {""};
	const Param &g = getter.params[0];
	const bool front_only = g.kind == Kind::Front || setter.params.empty() || setter.params[0].all_front ||
	                        setter.params[0].kind == Kind::FrontSet;
	if (g.kind == Kind::Port || g.kind == Kind::Front)
		return front_only ? std::vector<std::string>{"pc", "lan"}
		                  : std::vector<std::string>{"pc", "lan", "cpu"};
	std::vector<std::string> d;
	for (uint32_t i = g.lo; i <= g.hi; i++)
		d.push_back(std::to_string(i));
	return d;
}

// "SETTER [ARG] VALUE", the value read by the setter's getter.
void from_getter(Saver &s, const CommandDef &setter, const std::string &arg)
{
	const CommandDef &g = getter_of(setter);
	const std::string field = setter.save.field ? setter.save.field : g.outs.at(0).name;
	const std::vector<std::string> args = arg.empty() ? std::vector<std::string>{} : std::vector<std::string>{arg};
	const std::string v = s.get(g.path, args, field);
	if (!v.empty())
		s.line(setter.path + (arg.empty() ? "" : " " + arg) + " " + v);
}

std::vector<const CommandDef *> rows_of(SaveStep step)
{
	std::vector<const CommandDef *> rows;
	for (const CommandDef &c : command_table())
		if (c.save.step == step && c.outs.empty() && !c.special)
			rows.push_back(&c);
	return rows;
}

// Every row of the step, each through its getter.
void from_getters(Saver &s, SaveStep step)
{
	for (const CommandDef *c : rows_of(step))
		for (const std::string &a : domain(*c, getter_of(*c)))
			from_getter(s, *c, a);
}

// early-init and reset-defaults. On the simulated switch, early-init only
// where the switch ran it (no command undoes it), and after reset-defaults
// where it ran last (reset-defaults puts its CPU egress meter back).
void write_bringup(Saver &s, SaveStep)
{
	const json early = s.read("save early-init");
	const std::string ran = early.is_string() ? early.get<std::string>() : "before reset-defaults";
	if (ran == "not run")
		s.note("early-init not written: this switch has not run it (the CPU port's egress limit is off, and no "
		       "command turns it off)");
	if (ran == "before reset-defaults")
		s.line("early-init");
	s.line("reset-defaults");
	if (ran == "after reset-defaults")
		s.line("early-init");
}

// Each front port's settings together, port by port.
void write_ports(Saver &s, SaveStep step)
{
	for (const char *port : {"pc", "lan"})
		for (const CommandDef *c : rows_of(step))
			from_getter(s, *c, port);
	const std::string cpu = s.get("link-status", {"cpu"}, "link_status");
	if (cpu == "down")
		s.note("cpu: link down; not saved (the batch would cut the host off)");
	s.note("cpu: link mode as the board options set it at load; not saved");
}

void write_ports_down(Saver &s, SaveStep)
{
	if (!s.admin_.is_array()) {
		s.note("pc, lan: whether a port was taken down (link-status down) cannot be read on the device; "
		       "not saved");
		return;
	}
	for (const json &a : s.admin_)
		if (a.contains("admin_up") && !a.at("admin_up").get<bool>())
			s.line("link-status " + a.at("port").get<std::string>() + " down");
}

// Each port's VLAN id, but the reserved 4095 (only an ioctl line sets it).
void write_pvids(Saver &s, SaveStep step)
{
	for (const CommandDef *c : rows_of(step)) {
		const CommandDef &g = getter_of(*c);
		for (const std::string &port : domain(*c, g)) {
			const std::string pvid = s.get(g.path, {port}, g.outs.at(0).name);
			if (pvid == std::to_string(kReservedVid))
				s.note(port + ": pvid 4095 (reserved) not saved");
			else if (!pvid.empty())
				s.line(c->path + " " + port + " " + pvid);
		}
	}
}

void write_qos_init(Saver &s, SaveStep)
{
	if (!s.queues_.is_object()) {
		s.note("the number of output queues (qos init) cannot be read on the device; not saved");
		return;
	}
	const uint32_t queues = s.queues_.at("queues").get<uint32_t>();
	// reset-defaults leaves eight queues.
	if (queues != RTL8363NB_CAP_PRIORITY_QUEUES)
		s.line("qos init " + std::to_string(queues));
}

// vlan init where the simulated switch shows it ran: it sets how frames of
// the reserved VLAN ids go, which nothing else sets (its VLAN 0 and PVIDs
// are written after it, with the table and the PVIDs).
void write_vlan_init(Saver &s, SaveStep)
{
	const json init = s.read("save vlan init");
	s.vlan_init_ = init.is_boolean() && init.get<bool>();
	if (s.vlan_init_)
		s.line("vlan init");
}

void write_vlan_table(Saver &s, SaveStep)
{
	json vlans = s.read("vlans");
	if (!vlans.is_array()) {
		s.note("the VLAN table cannot be read on the device (the module has no command for it); not saved");
		return;
	}
	// The reserved VLAN 4095 takes no frame, and the grammar refuses it:
	// only an ioctl line can have set it up.
	if (!vlans.empty() && vlans.back().at("vid") == kReservedVid) {
		vlans.erase(vlans.size() - 1);
		s.note("vlan 4095: reserved (802.1Q): the switch forwards no frame in it; not saved");
	}
	// vlan init's VLAN 0, since emptied.
	if (s.vlan_init_ && (vlans.empty() || vlans[0].at("vid") != 0))
		s.line("vlan delete 0");
	for (size_t i = 0; i < vlans.size();) {
		const json &v = vlans[i];
		const std::string vid = v.at("vid").dump();
		const json &members = v.at("members");
		const json &untagged = v.at("untagged");
		const std::string learning = v.at("learning").get<std::string>();
		// A run of VLAN ids with the same entry: one range, written whole.
		size_t end = i + 1;
		while (end < vlans.size() && vlans[end].at("vid") == vlans[end - 1].at("vid").get<int>() + 1 &&
		       vlans[end].at("members") == members && vlans[end].at("untagged") == untagged &&
		       vlans[end].at("learning") == v.at("learning") && vlans[end].at("fid") == 0)
			end++;
		if (v.at("fid") == 0 && !members.empty() && end - i > 1) {
			std::string line =
			    "vlan range " + vid + "-" + vlans[end - 1].at("vid").dump() + " " + port_words(members);
			if (!untagged.empty())
				line += " untagged " + port_words(untagged);
			s.line(line + " learning " + learning);
			i = end;
			continue;
		}
		s.line("vlan create " + vid + " learning " + learning);
		// One port at a time: adding never removes a port, and every single
		// port is a member set the module takes.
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

// The queue table's entries where they differ from what the initialisation
// written above leaves (reset-defaults: all 0; qos init: its own table).
// An entry written sends the module's whole table to the switch's
// eight-queue table, so when only that table differs one entry is written.
void write_queue_map(Saver &s, SaveStep step)
{
	std::vector<uint32_t> init(8, 0);
	const bool sim = s.queues_.is_object() && s.queues_.contains("init");
	if (sim)
		init = s.queues_.at("init").at("module").get<std::vector<uint32_t>>();
	const CommandDef *row = rows_of(step).at(0);
	const CommandDef &g = getter_of(*row);
	bool wrote = false;
	std::string first;
	for (int i = 0; i < 8; i++) {
		const std::string v = s.get(g.path, {std::to_string(i)}, g.outs.at(0).name);
		if (i == 0)
			first = v;
		if (!v.empty() && v != std::to_string(init[static_cast<size_t>(i)])) {
			s.line(row->path + " " + std::to_string(i) + " " + v);
			wrote = true;
		}
	}
	if (sim && !wrote && !first.empty() && s.queues_.at("now").at("switch") != s.queues_.at("init").at("switch") &&
	    s.queues_.at("now").at("switch") == s.queues_.at("now").at("module"))
		s.line(row->path + " 0 " + first);
}

void write_rates(Saver &s, SaveStep)
{
	const json rate = s.read("rate");
	if (!rate.is_array()) {
		s.note("the rate limits cannot be read on the device (the module has no command for them); not saved");
		return;
	}
	for (const json &l : rate) {
		if (!l.at("enabled").get<bool>())
			continue;
		if (l.at("rate_kbit").is_number())
			s.line("rate-limit " + l.at("class").get<std::string>() + " " +
			       l.at("port").get<std::string>() + " " + rate_word(l.at("rate_kbit").get<uint32_t>()));
		else
			s.note(l.at("port").get<std::string>() + " " + l.at("class").get<std::string>() +
			       ": limit on, its meter unreadable; not saved");
	}
}

void write_mirror_set(Saver &s, SaveStep)
{
	const std::string on = s.get("mirror show", {}, "mirror_enable");
	if (on != "on")
		return;
	const std::string from = s.get("mirror show", {}, "mirrored_port");
	const std::string to = s.get("mirror show", {}, "monitor_port");
	if (!from.empty() && !to.empty())
		s.line("mirror set " + from + " " + to);
}

// Static addresses and those added dynamic; the learned ones are counted.
void write_fdb(Saver &s, SaveStep)
{
	const json fdb = s.read("fdb");
	if (!fdb.is_array()) {
		s.note("the address table cannot be read on the device (the module has no command for it); not saved");
		return;
	}
	size_t learned = 0;
	for (const json &e : fdb) {
		if (e.at("vid") == kReservedVid) {
			s.note(e.at("mac").get<std::string>() + " in the reserved VLAN 4095: not saved");
			continue;
		}
		const bool st = e.at("static").get<bool>();
		if (!st && !e.value("added", false)) {
			learned++;
			continue;
		}
		s.line("fdb add " + e.at("mac").get<std::string>() + " " + e.at("port").get<std::string>() + " vlan " +
		       e.at("vid").dump() + " type " + (st ? "static" : "dynamic") + " learning " +
		       e.at("learning").get<std::string>());
	}
	if (learned)
		s.note(std::to_string(learned) + " learned (dynamic) address" + (learned == 1 ? "" : "es") +
		       " not saved: the switch learns them again");
}

void write_rules(Saver &s, SaveStep)
{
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
		return;
	}
	for (const json &c : rules.at("commands"))
		s.line(c.get<std::string>());
}

void write_rule_lookup(Saver &s, SaveStep)
{
	if (!s.admin_.is_array())
		return;
	std::string on, off;
	for (const json &p : s.admin_) {
		std::string &set = p.at("rules").get<bool>() ? on : off;
		set += (set.empty() ? "" : ",") + p.at("port").get<std::string>();
	}
	if (!on.empty())
		s.line("rules on " + (on == "pc,lan,cpu" ? std::string("all") : on));
	if (!off.empty())
		s.line("rules off " + (off == "pc,lan,cpu" ? std::string("all") : off));
}

// The batch's steps in order: a comment starting a part, and the writer
// (null: each row through its getter).
struct Step {
	SaveStep step;
	const char *part;
	void (*write)(Saver &, SaveStep);
};
const Step kSteps[] = {
    {SaveStep::Bringup, "the bring-up every configuration starts from", write_bringup},
    {SaveStep::Ports, "ports", write_ports},
    {SaveStep::PortsDown, nullptr, write_ports_down},
    {SaveStep::SwitchWide, "switch-wide", nullptr},
    {SaveStep::QosInit,
     "QoS initialisation (it resets the PVIDs, the port priorities and the queue table: "
     "before them)",
     write_qos_init},
    {SaveStep::VlanInit, "VLANs", write_vlan_init},
    {SaveStep::VlanMode, nullptr, nullptr},
    {SaveStep::VlanTable, nullptr, write_vlan_table},
    {SaveStep::Pvid, nullptr, write_pvids},
    {SaveStep::Priorities, "priorities and queues", nullptr},
    {SaveStep::QueueMap, nullptr, write_queue_map},
    {SaveStep::Rates, "rate limits", write_rates},
    {SaveStep::MirrorSet, "mirroring and DoS checks", write_mirror_set},
    {SaveStep::Mirror, nullptr, nullptr},
    {SaveStep::Dos, nullptr, nullptr},
    {SaveStep::Fdb, "addresses", write_fdb},
    {SaveStep::Rules, "rules", write_rules},
    {SaveStep::RuleLookup, nullptr, write_rule_lookup},
};

// The batch, read through the backend.
void build(Saver &s)
{
	s.admin_ = s.read("save ports");
	s.queues_ = s.read("save queue tables");
	const bool sim = s.backend_.simulated();
	// On the device the tables come from swctl's record of what it applied;
	// without it the batch is a part, and must not look like a whole.
	const bool whole = s.admin_.is_array();
	if (whole)
		s.note(std::string("swctl save: the configuration of the ") +
		       (sim ? "simulated switch" : "device, its tables from swctl's record of what it applied") +
		       ", as setters; swctl -f FILE recreates it");
	else
		s.note("swctl save: INCOMPLETE: only the part of the device's configuration that can be known (what "
		       "is missing is named below), without the bring-up; not a configuration to boot from");
	bool first = whole;
	for (const Step &st : kSteps) {
		if (st.step == SaveStep::Bringup && !whole)
			continue;
		if (st.part) {
			if (!first)
				s.blank();
			s.note(st.part);
			first = false;
		}
		if (st.write)
			st.write(s, st.step);
		else
			from_getters(s, st.step);
	}
}

bool setter_line(const std::string &l)
{
	return !l.empty() && l[0] != '#';
}

// A setter line's setting: its words but the last ("vlan pvid pc").
std::string setting_of(const std::string &l)
{
	const size_t sp = l.rfind(' ');
	return sp == std::string::npos ? l : l.substr(0, sp);
}

// The batch run on a switch powered on in place of this one: what differs
// from this one, a setting a row ({setting, here, rebuilt}); null when the
// backend has no switch to power on.
json rebuild_check(Backend &backend, const std::vector<std::string> &batch, std::string &failure)
{
	if (!backend.simulated())
		return nullptr;
	const json want = backend.model_read("save config");
	if (!backend.replay_begin())
		return nullptr;
	json diff = json::array();
	std::vector<std::string> again;
	json got;
	{
		std::string said;
		const int rc = run_batch_quietly(backend, batch, said);
		if (rc != EXIT_OK) {
			// What it said of the line that failed, and its last words.
			while (!said.empty() && said.back() == '\n')
				said.pop_back();
			const size_t nl = said.find('\n');
			failure = "exit status " + std::to_string(rc) + (said.empty() ? "" : ": " + said.substr(0, nl));
			if (nl != std::string::npos)
				failure += "; " + said.substr(said.rfind('\n') + 1);
		} else {
			Saver s(backend);
			build(s);
			again = s.lines_;
			got = backend.model_read("save config");
		}
	}
	backend.replay_end();
	if (!failure.empty())
		return diff;
	std::vector<std::string> here, there;
	for (const std::string &l : batch)
		if (setter_line(l))
			here.push_back(l);
	for (const std::string &l : again)
		if (setter_line(l))
			there.push_back(l);
	std::sort(here.begin(), here.end());
	std::sort(there.begin(), there.end());
	std::vector<std::string> only_here, only_there;
	std::set_difference(here.begin(), here.end(), there.begin(), there.end(), std::back_inserter(only_here));
	std::set_difference(there.begin(), there.end(), here.begin(), here.end(), std::back_inserter(only_there));
	for (const std::string &l : only_here) {
		const auto same = std::find_if(only_there.begin(), only_there.end(),
		                               [&](const std::string &t) { return setting_of(t) == setting_of(l); });
		diff.push_back(json{{"setting", setting_of(l)},
		                    {"line", true},
		                    {"here", l},
		                    {"rebuilt", same == only_there.end() ? json(nullptr) : json(*same)}});
	}
	for (const std::string &t : only_there)
		if (std::none_of(only_here.begin(), only_here.end(),
		                 [&](const std::string &l) { return setting_of(t) == setting_of(l); }))
			diff.push_back(
			    json{{"setting", setting_of(t)}, {"line", true}, {"here", nullptr}, {"rebuilt", t}});
	if (want.is_object())
		for (const auto &[k, v] : want.items())
			if (!got.contains(k) || got.at(k) != v)
				diff.push_back(json{{"setting", k}, {"here", v}, {"rebuilt", got.value(k, json())}});
	return diff;
}

// A difference as people read it.
std::string difference_text(const json &d)
{
	if (!d.contains("line"))
		return d.at("setting").get<std::string>() + " differs from this switch's";
	const auto text = [](const json &v, const char *none) {
		return v.is_string() ? "'" + v.get<std::string>() + "'" : std::string(none);
	};
	return text(d.at("here"), "no line") + " here, " + text(d.at("rebuilt"), "no line") + " after it";
}

// What save says on standard error when the device's configuration
// cannot be known whole: why, and what to do.
std::string incomplete_save_warning(Backend &backend)
{
	return "save: the device's configuration cannot be known whole: " + backend.model_unknown() +
	       ". What was printed is only the part the module reads back, without early-init and reset-defaults "
	       "(as a boot file it would leave the VLANs, addresses, rate limits and rules unset): apply the "
	       "configuration with swctl -f FILE after the module is loaded and save again, or save it on the "
	       "simulated switch (swctl --sim --sim-state FILE)";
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
	build(s);
	const bool sim = backend.simulated();
	const bool whole = s.admin_.is_array();
	out["status"] = s.errors_.empty() ? 0 : -1;
	out["source"] = sim ? "module and switch model" : whole ? "module and swctl's record" : "module";
	out["errors"] = s.errors_;
	if (!s.errors_.empty()) {
		out["output"] = s.lines_;
		return EXIT_REFUSED;
	}
	if (!whole) {
		out["output"] = s.lines_;
		out["complete"] = false;
		out["warnings"].push_back(incomplete_save_warning(backend));
		return EXIT_INCOMPLETE;
	}
	std::string failure;
	const json diff = rebuild_check(backend, s.lines_, failure);
	if (!diff.is_null()) {
		out["rebuilt"] = failure.empty() && diff.empty();
		if (!failure.empty() || !diff.empty()) {
			// Nothing that reads as a configuration.
			out["status"] = -1;
			out["output"] = json::array();
			out["not_rebuilt"] = diff;
			std::string why;
			if (!failure.empty())
				why = "the batch fails on a switch from power-on (" + failure + ")";
			else {
				const json &d = diff.at(0);
				why = difference_text(d);
				if (diff.size() > 1)
					why += ", and " + std::to_string(diff.size() - 1) + " more";
			}
			out["hint"] = "not saved: the batch, run on a switch from power-on, does not rebuild this "
			              "configuration: " +
			              why;
			return EXIT_NOT_REBUILT;
		}
	}
	out["output"] = s.lines_;
	return EXIT_OK;
}

} // namespace swctl
