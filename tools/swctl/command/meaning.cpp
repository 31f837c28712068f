// SPDX-License-Identifier: LicenseRef-Proprietary
// Settings that cannot work as written (meaning.h).
#include "meaning.h"

#include <algorithm>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "output.h"
#include "ports.h"
#include "send.h"

namespace swctl
{

namespace
{

// Matches only the form of a command that returns nothing. A getter can share its path with a
// setter, as vlan pvid does, and the empty `outs` tells them apart. `p.def` must not be null.
bool is(const Parsed &p, const char *path)
{
	return p.def->path == path && p.def->outs.empty();
}

// The set-up commands that change no frame's way until the mode is dot1q. Reading a PVID does not
// count, because is() turns away forms with outputs.
bool vlan_setup(const Parsed &p)
{
	for (const char *c : {"vlan create", "vlan add", "vlan range", "vlan no-separation", "vlan pvid"})
		if (is(p, c))
			return true;
	return false;
}

// Whether a later line makes `port` (a selection bit) a member of `vid`,
// or gives it another PVID.
bool fixed_later(std::span<const Parsed> later, uint32_t port, uint32_t vid)
{
	for (const Parsed &l : later) {
		// This test has to come first: is() reads through `def`, which such a line leaves null.
		if (!l.def)
			continue;
		if (is(l, "vlan add") && l.values[0].n == vid && (l.values[1].n & port))
			return true;
		// Both ends of the range belong to it: vlan range 10-20 covers VLAN 10 and VLAN 20, but
		// not 21.
		if (is(l, "vlan range") && l.values[0].n <= vid && vid <= l.values[0].n2 && (l.values[1].n & port))
			return true;
		// The command's number is the highest VLAN it fills, counted from 1, so with 100 it covers
		// VLANs 1 to 100 and not VLAN 0.
		if (is(l, "vlan no-separation") && vid >= 1 && vid <= l.values[0].n)
			return true;
		// The VLAN of the later line does not matter: it replaces the PVID being checked, so a
		// warning about this one would be out of date.
		if (is(l, "vlan pvid") && (l.values[0].n & port))
			return true;
	}
	return false;
}

// One such line anywhere in the rest of the batch is enough, so set-up may be written before the
// mode is switched.
bool dot1q_later(std::span<const Parsed> later)
{
	return std::any_of(later.begin(), later.end(), [](const Parsed &l) {
		return l.def && is(l, "vlan mode") && l.values[0].n == RTL8363NB_VLAN_MODE_DOT1Q;
	});
}

// "port-based", "dot1q", or "" when it cannot be read.
std::string vlan_mode(Backend &backend)
{
	// Sends a real getter to the backend ahead of the command being checked. An empty answer
	// matches neither mode name in the callers, so an unreadable mode gives no warning.
	const Sent r = send(parse_words("vlan mode", {}), backend);
	return r.status == 0 ? value_text(r.texts.at("vlan_mode")) : "";
}

// Adds one warning for each selected port that would have its untagged frames dropped. It applies
// when the switch is in dot1q mode now, or is port-based and a later line changes that. `mode` is
// passed in so that the caller's single read serves both checks.
void check_pvid(const Parsed &p, Backend &backend, std::span<const Parsed> later, const std::string &mode,
                std::vector<std::string> &warnings)
{
	if (mode != "dot1q" && !(mode == "port-based" && dot1q_later(later)))
		return;
	const json vlans = backend.model_read("vlans");
	if (!vlans.is_array())
		return;
	const uint32_t vid = p.values[1].n;
	// Stays empty both when the VLAN is not in the table and when it is there without members. The
	// message treats the two alike, as a VLAN that does not exist.
	json members = json::array();
	for (const json &v : vlans)
		if (v.at("vid") == vid)
			members = v.at("members");
	// Ports are judged one by one. With vlan pvid pc,lan 20 and only pc in VLAN 20, the warning
	// names lan alone, unless a later line settles lan.
	for (const uint32_t bit : {RTL8363NB_PORT_PC, RTL8363NB_PORT_LAN, RTL8363NB_PORT_CPU}) {
		if (!(p.values[0].n & bit) || fixed_later(later, bit, vid))
			continue;
		const std::string port = port_names(bit), v = std::to_string(vid);
		if (std::find(members.begin(), members.end(), json(port)) != members.end())
			continue;
		warnings.push_back("vlan pvid " + port + " " + v + ": " +
		                   (members.empty() ? "VLAN " + v + " does not exist (no port is a member of it)"
		                                    : port + " is not a member of VLAN " + v) +
		                   ", so in dot1q mode the switch drops the untagged frames " + port +
		                   " receives; add it first: vlan add " + v + " " + port + " untagged " + port);
	}
}

} // namespace

namespace
{

// Declared here so that the public functions can wrap the bodies below: those use throwing JSON
// access freely and leave the catching to the wrappers.
MeaningCheck check_meaning_of(const Parsed &p, Backend &backend, std::span<const Parsed> later);
void check_meaning_after_of(const Parsed &p, Backend &backend, int status, MeaningCheck &c);

} // namespace

// A check that cannot be made (the switch's state cannot be read) gives no
// warning and never stops the command.
MeaningCheck check_meaning(const Parsed &p, Backend &backend, std::span<const Parsed> later)
{
	try {
		return check_meaning_of(p, backend, later);
	} catch (const std::exception &) {
		// Warnings gathered before the throw are dropped as well. The fresh result has
		// `rule_builder` false, so check_meaning_after does nothing for this command either.
		return MeaningCheck{};
	}
}

void check_meaning_after(const Parsed &p, Backend &backend, int status, MeaningCheck &c)
{
	// The body adds its warning as its last step, so a throw on the way leaves `c` as it was.
	try {
		check_meaning_after_of(p, backend, status, c);
	} catch (const std::exception &) {
	}
}

namespace
{

MeaningCheck check_meaning_of(const Parsed &p, Backend &backend, std::span<const Parsed> later)
{
	MeaningCheck c;
	// Picks out the commands that write entries into the rule table. The listing is told by its
	// code, and the commands that switch, initialise or empty the table by their paths. A new
	// rules command that writes no entries has to be excluded here too.
	const bool rules = p.def->path.rfind("rules ", 0) == 0 && p.def->outs.empty() &&
	                   p.def->code != RTL8363NB_IOC_SHOW_ALL_RULES && p.def->path != "rules on" &&
	                   p.def->path != "rules off" && p.def->path != "rules init" &&
	                   p.def->path != "rules delete-all";
	c.rule_builder = rules;
	if (rules) {
		// The count has to be taken before sending: afterwards only the difference shows how many
		// entries this command wrote. If it cannot be read, `rules_before` stays -1 and the later
		// message says less.
		const json r = backend.model_read("save rules");
		if (r.is_object() && r.contains("counter"))
			c.rules_before = r.at("counter").get<long>();
	}
	if (vlan_setup(p)) {
		const std::string mode = vlan_mode(backend);
		if (mode == "port-based" && !dot1q_later(later))
			c.warnings.push_back(
			    "the VLAN mode is port-based: the switch neither filters nor tags by VLAN, so "
			    "VLAN set-up changes no frame's way until vlan mode dot1q; set vlan mode dot1q "
			    "(before the VLAN lines, or after them in the same batch)");
		if (is(p, "vlan pvid"))
			check_pvid(p, backend, later, mode, c.warnings);
	}
	if (is(p, "qos queue-map")) {
		// The answer is the number of queues in use. With 1 the text reads "1 output queue (qos
		// init 1)"; with 8 or more there is no warning. An answer that is no number is passed
		// over.
		const json q = backend.model_read("save queues");
		if (q.is_number() && q.get<uint32_t>() < RTL8363NB_CAP_PRIORITY_QUEUES) {
			const std::string n = q.dump();
			c.warnings.push_back(
			    "the switch uses " + n + " output queue" + (n == "1" ? "" : "s") + " (qos init " + n +
			    "), and the module writes the queue map of the 8-queue configuration, which "
			    "the switch does not use then: this changes no frame's queue; to choose queues, "
			    "run qos init 8 first and the queue-map lines after it (qos init also resets the "
			    "PVIDs and port priorities: set those after it too)");
		}
	}
	return c;
}

// Explains a refused rule builder when the table ran full. Any other refusal adds nothing, and the
// wording depends on which of the two rule counts could be read.
void check_meaning_after_of(const Parsed &p, Backend &backend, int status, MeaningCheck &c)
{
	if (!c.rule_builder || status == 0)
		return;
	// Room, not a bad argument: the chip refused an entry past the table's
	// end (CHIP_ERR_INDEX, in the module's log line).
	const json log = backend.log_since_mark();
	// The code is searched for in the dumped text of the whole log, so it is found whichever entry
	// holds it.
	if (!log.is_array() || log.dump().find("0x00060006") == std::string::npos)
		return;
	const long size = RTL8363NB_CAP_RULES;
	std::string line = p.def->path;
	// Rebuilds the command line from the values' texts; a value without text adds no word.
	for (const Value &v : p.values)
		if (!v.text.empty())
			line += " " + v.text;
	const json r = backend.model_read("save rules");
	std::string what;
	if (c.rules_before >= 0 && r.is_object() && r.contains("counter")) {
		// New count less old count. With 90 before and 96 after, 6 rules were written as entries
		// 90 to 95, and it stopped at entry 96. With none written the entry range is left out, as
		// it would read "90 to 89".
		const long n = r.at("counter").get<long>() - c.rules_before;
		what = std::to_string(n) + " of its rules " + (n == 1 ? "was" : "were") + " written" +
		       (n > 0 ? " (entries " + std::to_string(c.rules_before) + " to " +
		                    std::to_string(c.rules_before + n - 1) + ")"
		              : "") +
		       ", then it stopped at entry " + std::to_string(c.rules_before + n) + ", the end of the " +
		       std::to_string(size) + "-entry rule table";
	} else if (c.rules_before >= 0) {
		// Only the count before is known, so the free room gives an upper bound and not a count.
		what = "the rule table held " + std::to_string(c.rules_before) + " of its " + std::to_string(size) +
		       " entries before, so at most " + std::to_string(size - c.rules_before) +
		       " of its rules were written before it stopped at the end of the table (rules show lists them)";
	} else {
		what =
		    "it stopped at the end of the " + std::to_string(size) +
		    "-entry rule table; how many of its rules were written is not known here (rules show lists them)";
	}
	c.warnings.push_back("the rule set does not fit: " + line + ": " + what +
	                     "; the rest were not written: delete the rules (rules delete-all) and write fewer rule "
	                     "sets");
}

} // namespace

} // namespace swctl
