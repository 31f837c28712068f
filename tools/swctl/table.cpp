// SPDX-License-Identifier: LicenseRef-Proprietary
// The named commands. Codes and record sizes come from the module's
// user-space header; offsets are those of its record structures.
#include "table.h"

#include "include/record.h"
#include "include/rtl8363nb.h"
#include "include/uapi/rtl8363nb_ioctl.h"

namespace swctl
{

namespace
{

// A record's size, and a field's offset and width, from the one record
// accessor over the ABI structures.
#define REC(s) static_cast<uint16_t>(REC_SIZE(rtl8363nb_##s##_rec))
// Expands to two arguments, the offset and then the width, so arg(0, FLD(mac, vlan_id)) passes
// three, and an Out{...} has both members filled at once. Helpers that take a field must keep the
// two next to each other in this order.
#define FLD(s, f)                                                                                                      \
	static_cast<uint16_t>(REC_FIELD(rtl8363nb_##s##_rec, f)::offset),                                              \
	    static_cast<uint16_t>(REC_FIELD(rtl8363nb_##s##_rec, f)::width)

// ---- value names -------------------------------------------------------
const std::vector<Choice> kLinkModes = {
    {"auto", RTL8363NB_LINK_MODE_AUTO},        {"10half", RTL8363NB_LINK_MODE_10_HALF},
    {"10full", RTL8363NB_LINK_MODE_10_FULL},   {"100half", RTL8363NB_LINK_MODE_100_HALF},
    {"100full", RTL8363NB_LINK_MODE_100_FULL}, {"1000full", RTL8363NB_LINK_MODE_1000_FULL}};
// The setter takes four words, but the getter's list below names two of them: the spanning-tree
// words can be set here and are not among the words a read is shown with.
const std::vector<Choice> kLinkStatusSet = {{"up", RTL8363NB_LINK_UP},
                                            {"down", RTL8363NB_LINK_DOWN},
                                            {"stp-forwarding", RTL8363NB_LINK_STP_FORWARDING},
                                            {"stp-disabled", RTL8363NB_LINK_STP_DISABLED}};
// Kept apart from the setter's list so that a state read back is named by the link alone.
const std::vector<Choice> kLinkStatusGet = {{"up", RTL8363NB_LINK_UP}, {"down", RTL8363NB_LINK_DOWN}};
// ethtool's words: auto is automatic crossover, on forces MDI-X (the
// module's mode 0); off (MDI forced) the module cannot set.
const std::vector<Choice> kMdixSet = {{"auto", 1}, {"on", 0}};
// The same pairs as kMdixSet, so a word the getter prints can be given back to the setter.
const std::vector<Choice> kMdixGet = {{"on", 0}, {"auto", 1}};
const std::vector<Choice> kStpStates = {{"disabled", RTL8363NB_STP_DISABLED},
                                        {"blocking", RTL8363NB_STP_BLOCKING},
                                        {"learning", RTL8363NB_STP_LEARNING},
                                        {"forwarding", RTL8363NB_STP_FORWARDING}};
// Serves both directions: the setter turns the word into the value, and the getter turns the value
// back into the word.
const std::vector<Choice> kVlanModes = {{"port-based", RTL8363NB_VLAN_MODE_PORT_BASED},
                                        {"dot1q", RTL8363NB_VLAN_MODE_DOT1Q}};
const std::vector<Choice> kLearning = {{"independent", RTL8363NB_LEARNING_INDEPENDENT},
                                       {"shared", RTL8363NB_LEARNING_SHARED}};
const std::vector<Choice> kEntryAdd = {{"static", RTL8363NB_ENTRY_STATIC}, {"dynamic", RTL8363NB_ENTRY_DYNAMIC}};
// Unlike kEntryAdd this has "both", which makes sense when choosing what to delete but not as the
// type of a new entry.
const std::vector<Choice> kEntryDel = {
    {"static", RTL8363NB_ENTRY_STATIC}, {"dynamic", RTL8363NB_ENTRY_DYNAMIC}, {"both", RTL8363NB_ENTRY_BOTH}};
const std::vector<Choice> kMcastDest = {{"flood", 0}, {"router", 1}};
// Two of the packet class bits under the same words as in kClassNames, for a command that takes
// one class and not a list.
const std::vector<Choice> kRateClass = {{"broadcast", PKT_BROADCAST}, {"multicast", PKT_MULTICAST}};
// The same value as in kAllVlans under another word: "any" reads as a match in rules and flushes,
// "all" as the target of a delete. A command shows and takes the word of the list it is given.
const std::vector<Choice> kAnyVlan = {{"any", RTL8363NB_VLAN_ID_ALL}};
const std::vector<Choice> kAllVlans = {{"all", RTL8363NB_VLAN_ID_ALL}};
// Added to a port set, this lets the empty mask be asked for by name.
const std::vector<Choice> kNoPort = {{"none", 0}};
// The names of both class groups below. classes() hands over this full list and narrows it with a
// mask, so a new class needs its name here and its bit in one of the masks.
const std::vector<Choice> kClassNames = {{"lldp", PKT_LLDP},
                                         {"stp", PKT_STP},
                                         {"eapol", PKT_EAPOL},
                                         {"eapol-unicast", PKT_EAPOL_UNICAST},
                                         {"eapol-group", PKT_EAPOL_GROUP},
                                         {"tagged", PKT_CTAGGED},
                                         {"untagged", PKT_UNTAGGED},
                                         {"broadcast", PKT_BROADCAST},
                                         {"multicast", PKT_MULTICAST},
                                         {"unicast", PKT_UNICAST}};
// What "rules forward-bpdus" may take. "rules drop" takes this group and the next one together, so
// a bit added here reaches both commands.
constexpr uint32_t kBpduClasses = PKT_LLDP | PKT_STP | PKT_EAPOL | PKT_EAPOL_UNICAST | PKT_EAPOL_GROUP;
constexpr uint32_t kFrameClasses = PKT_CTAGGED | PKT_UNTAGGED | PKT_BROADCAST | PKT_MULTICAST | PKT_UNICAST;

// ---- argument builders -------------------------------------------------
Param ports(const char *name, const char *meta = "PORTS",
            const char *help = "ports: pc, lan, cpu, a list (pc,lan) or all")
{
	// Param is filled by position: name, key, meta, kind, two bounds, choices, optional, default,
	// help. A null key makes the argument positional, shown in the synopsis by its meta alone.
	return Param{name, nullptr, meta, Kind::Ports, 0, 0, {}, false, 0, help};
}
// A set sent as one mask in one call. A getter uses read_front() instead, whose kind has the ports
// read one by one.
Param front_ports(const char *name)
{
	return Param{name, nullptr, "PORTS", Kind::FrontSet, 0, 0, {}, false, 0, "front ports: pc, lan, pc,lan or all"};
}
// For records that name a single port, such as the two ends of a mirror. Its meta is PORT and not
// PORTS, so the synopsis tells the user that no list is expected.
Param port(const char *name)
{
	return Param{name, nullptr, "PORT", Kind::Port, 0, 0, {}, false, 0, "one port: pc, lan or cpu"};
}
// A getter's port: a list is read one port at a time.
Param read_port(const char *name)
{
	return Param{
	    name, nullptr, "PORTS", Kind::Port, 0,
	    0,    {},      false,   0,          "pc, lan, cpu, a list (pc,lan) or all, each port read in turn"};
}
// The front-port twin of read_port(), for settings whose setters take front ports too.
Param read_front(const char *name)
{
	return Param{
	    name, nullptr, "PORTS", Kind::Front, 0,
	    0,    {},      false,   0,           "front ports: pc, lan, pc,lan or all, each port read in turn"};
}
// The bounds 0 and 1 are the two values the words stand for, so the field receives a plain flag.
Param onoff(const char *name)
{
	return Param{name, nullptr, "on|off", Kind::OnOff, 0, 1, {}, false, 0, ""};
}
// The bounds are the lowest and the highest value of the argument: number("priority", "PRIORITY",
// 0, 7) describes the eight priorities 0 to 7.
Param number(const char *name, const char *meta, uint32_t lo, uint32_t hi, const char *help = "")
{
	return Param{name, nullptr, meta, Kind::Number, lo, hi, {}, false, 0, help};
}
// The meta text is written by hand and not built from the list, and synopsis() prints it as it is.
// A word added to a Choice list therefore needs adding to the meta of each command that uses it.
Param choice(const char *name, const char *meta, const std::vector<Choice> &c)
{
	return Param{name, nullptr, meta, Kind::Choice, 0, 0, c, false, 0, ""};
}
// The upper bound member carries the mask of allowed class bits here, not a largest number. The
// list of names is the full one whatever the mask, so the help text has to say which names apply.
Param classes(const char *name, uint32_t allowed, const char *help)
{
	return Param{name, nullptr, "CLASSES", Kind::Classes, 0, allowed, kClassNames, false, 0, help};
}
// Takes the whole 12-bit range. Values with a meaning of their own, such as any or all, are not
// numbers in this range and come in as words through with_choices().
Param vid(const char *name)
{
	return Param{name, nullptr, "VID", Kind::Vid, 0, 4095, {}, false, 0, "VLAN id 0 to 4095"};
}
// learning shared|independent, shared when left out (the module's 1).
Param learning(const char *help)
{
	// The second member is the key, so the user types "learning shared" while the argument's name
	// stays learning_mode. The 1 before the help is the value sent when the pair is left out.
	Param p{"learning_mode", "learning", "shared|independent", Kind::Choice, 0, 0, kLearning, true, 1, help};
	return p;
}
// A keyword argument, "key VALUE", always optional.
Param keyed(Param p, const char *key, uint32_t dflt)
{
	// The Param arrives by value, so a helper's result is changed as a copy and passed on.
	// keyed(vid("vlan_id"), "vlan", 1) gives an argument shown as [vlan VID] and worth 1 when
	// absent.
	p.key = key;
	p.optional = true;
	p.dflt = dflt;
	return p;
}
// The key doubles as the meta because a flag has no value to describe. Its default is 0 and its
// upper bound 1, so leaving the word out sends 0: flag("raw", "--raw", ...) is shown as [--raw].
Param flag(const char *name, const char *key, const char *help)
{
	return Param{name, key, key, Kind::Flag, 0, 1, {}, true, 0, help};
}
// Replaces the list instead of adding to it. On a kind that is not itself a choice, the names
// stand beside its usual values: vid() with kAnyVlan is shown as VID|any.
Param with_choices(Param p, const std::vector<Choice> &c)
{
	p.choices = c;
	return p;
}
// Ports where changing the CPU port could cut the host off: all is the
// front ports, and cpu must be named.
Param uplink_safe(Param p)
{
	// The help is overwritten too, so a help text given to ports() inside this call is lost.
	p.all_front = true;
	p.help = "ports: pc, lan, cpu, a list (pc,lan), or all (pc and lan: the CPU uplink only by name)";
	return p;
}
// Attaches the answer for a word that is deliberately not on offer, so that the user learns why
// instead of seeing only the list of accepted words.
Param refusing(Param p, const char *why)
{
	p.refused = why;
	return p;
}
// Unlike keyed() this leaves the key null: the argument stays positional and may simply be
// missing, as in "mirror off [PORT]".
Param optional(Param p, uint32_t dflt)
{
	p.optional = true;
	p.dflt = dflt;
	return p;
}

// param is the zero-based index into the same command's argument list. Inserting or moving an
// argument shifts the indexes after it, so the puts of that command must be renumbered with it.
Put arg(int param, uint16_t off, uint16_t width)
{
	return Put{param, off, width, 0, 0};
}
// The last member, 1 here and 0 in arg(), selects the end of a range argument, so one argument can
// fill two fields.
Put arg_end(int param, uint16_t off, uint16_t width)
{
	return Put{param, off, width, 0, 1};
}
// Index -1 means that no argument feeds the field: value is written whatever the user typed. This
// lets two commands share one request and differ in a constant.
Put fixed(uint16_t off, uint16_t width, uint32_t value)
{
	return Put{-1, off, width, value, 0};
}

// Shows the field as a bare number, for values that have no names.
Out num(const char *name, uint16_t off, uint16_t width)
{
	return Out{name, off, width, Show::Number};
}
// The list is the reverse of a choice argument: the value read is looked up and shown as its word.
Out named(const char *name, uint16_t off, uint16_t width, const std::vector<Choice> &c)
{
	return Out{name, off, width, Show::Choice, c};
}

// ---- bring-up ---------------------------------------------------
void bringup_commands(std::vector<CommandDef> &t)
{
	// Takes the entry by value so that a braced list can be written straight into the call, then
	// moves it in. Members left off the end of a list take their defaults, which is why many
	// setters stop after their puts.
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// Without an argument this sends mdixStatus 1. The empty list and the two nulls stand for the
	// outputs, the format and the summary; they are spelled out only to reach the closing note.
	add({"early-init",
	     "early initialisation: PC port MDI/MDIX, aging, CPU egress limit, front-port abilities",
	     RTL8363NB_IOC_EARLY_INIT,
	     REC(early_init),
	     {keyed(onoff("auto_mdix"), "auto-mdix", 1)},
	     {arg(0, FLD(early_init, mdixStatus))},
	     {},
	     nullptr,
	     nullptr,
	     "auto-mdix off gives the PC port a fixed MDI/MDIX; the default is automatic crossover."});
	// Code and size alone: the request carries no record, so there are no arguments and no puts.
	add({"reset-defaults", "reset the switch to the module's default settings", RTL8363NB_IOC_RESET_SETTINGS, 0});
}

// ---- ports ----------------------------------------------------------
void ports_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// The setter and the getter below share a path and differ in their arguments: "link-status lan
	// down" sets, "link-status lan" reads. Through uplink_safe(), "link-status all down" leaves
	// the CPU port up.
	add({"link-status",
	     "take ports up or down, or set their spanning-tree forwarding",
	     RTL8363NB_IOC_SET_LINK_STATUS,
	     REC(link_status),
	     {uplink_safe(ports("port")), choice("link_status", "up|down|stp-forwarding|stp-disabled", kLinkStatusSet)},
	     {arg(0, FLD(link_status, port)), arg(1, FLD(link_status, linkstatus))}});
	// The names in braces in the format are those of the arguments and outputs: {port} is the
	// argument and {link_status} the field read back. Renaming either one needs the format changed
	// as well.
	add({"link-status",
	     "link state of a port",
	     RTL8363NB_IOC_GET_LINK_STATUS,
	     REC(link_status),
	     {read_port("port")},
	     {arg(0, FLD(link_status, port))},
	     {named("link_status", FLD(link_status, linkstatus), kLinkStatusGet)},
	     "{port}: link {link_status}"});
	// Changing the speed can break the uplink just as taking it down can, so "all" means the front
	// ports here as well. The setter has a record of its own, link_mode_set.
	add({"link-mode",
	     "speed and duplex of ports",
	     RTL8363NB_IOC_SET_LINK_MODE,
	     REC(link_mode_set),
	     {uplink_safe(ports("port")),
	      choice("link_mode", "auto|10half|10full|100half|100full|1000full", kLinkModes)},
	     {arg(0, FLD(link_mode_set, port)), arg(1, FLD(link_mode_set, linkmode))},
	     {},
	     nullptr,
	     nullptr,
	     "As ethtool: speed 10|100|1000 [duplex half|full] [autoneg off], or autoneg on, in place of MODE."});
	// This record has two modes: linkmode is what was asked for, and actualmode is what the link
	// came to, shown as a link state. They can differ, for instance when auto is configured.
	add({"link-mode",
	     "configured and resolved link mode of a port",
	     RTL8363NB_IOC_GET_LINK_MODE,
	     REC(link_mode),
	     {read_port("port")},
	     {arg(0, FLD(link_mode, port))},
	     {named("link_mode", FLD(link_mode, linkmode), kLinkModes),
	      Out{"link", FLD(link_mode, actualmode), Show::LinkState}},
	     "{port}: link {link}, configured {link_mode}"});
	// Front ports only, in the setter and the getter alike, so the CPU port cannot be named in
	// either.
	add({"flow-control",
	     "flow control (pause) of front ports",
	     RTL8363NB_IOC_SET_FLOW_CONTROL,
	     REC(flow_control),
	     {front_ports("port"), onoff("flow_control")},
	     {arg(0, FLD(flow_control, port)), arg(1, FLD(flow_control, flow_control))}});
	add({"flow-control",
	     "flow control of a front port",
	     RTL8363NB_IOC_GET_FLOW_CONTROL,
	     REC(flow_control),
	     {read_front("port")},
	     {arg(0, FLD(flow_control, port))},
	     {Out{"flow_control", FLD(flow_control, flow_control), Show::OnOff}},
	     "{port}: flow-control {flow_control}"});
	// The word off is missing from kMdixSet, and refusing() supplies the explanation for it.
	// Adding off to the list would need a value the module accepts.
	add({"mdix",
	     "MDI/MDI-X of front ports: auto (automatic crossover) or on (MDI-X forced)",
	     RTL8363NB_IOC_SET_AUTO_MDIX,
	     REC(mdix),
	     {front_ports("port"), refusing(choice("mdix", "auto|on", kMdixSet),
	                                    "off: the module can set automatic crossover (auto) or force MDI-X (on), "
	                                    "not force MDI")},
	     {arg(0, FLD(mdix, port)), arg(1, FLD(mdix, mdixMode))},
	     {},
	     nullptr,
	     nullptr,
	     "auto: automatic MDI/MDI-X crossover; on: MDI-X forced (as ethtool's mdix words)."});
	// Reads the same mdixMode field that the setter fills, where 0 is shown as on and 1 as auto.
	add({"mdix",
	     "MDI/MDI-X of a front port: auto, or on (MDI-X forced)",
	     RTL8363NB_IOC_GET_AUTO_MDIX,
	     REC(mdix),
	     {read_front("port")},
	     {arg(0, FLD(mdix, port))},
	     {named("mdix", FLD(mdix, mdixMode), kMdixGet)},
	     "{port}: mdix {mdix}"});
	// This choice is written out member by member; it has the same name, meta, kind and list that
	// choice() would give it.
	add({"stp",
	     "spanning-tree state of front ports (instance 0)",
	     RTL8363NB_IOC_SET_STP_STATE,
	     REC(stp_state),
	     {front_ports("port"),
	      Param{"stp_state", nullptr, "disabled|blocking|learning|forwarding", Kind::Choice, 0, 0, kStpStates}},
	     {arg(0, FLD(stp_state, port)), arg(1, FLD(stp_state, stp_state))}});
	// One list names the states in both directions, so what this prints can be typed back into the
	// setter.
	add({"stp",
	     "spanning-tree state of a front port",
	     RTL8363NB_IOC_GET_STP_STATE,
	     REC(stp_state),
	     {read_front("port")},
	     {arg(0, FLD(stp_state, port))},
	     {named("stp_state", FLD(stp_state, stp_state), kStpStates)},
	     "{port}: stp {stp_state}"});
	// The state is a flag in the record: "eee pc,lan off" sends one request with both ports in the
	// mask and eee_state 0.
	add({"eee",
	     "Energy Efficient Ethernet of front ports",
	     RTL8363NB_IOC_SET_EEE,
	     REC(eee),
	     {front_ports("port"), onoff("eee_state")},
	     {arg(0, FLD(eee, port)), arg(1, FLD(eee, eee_state))}});
	add({"eee",
	     "Energy Efficient Ethernet of a front port",
	     RTL8363NB_IOC_GET_EEE,
	     REC(eee),
	     {read_front("port")},
	     {arg(0, FLD(eee, port))},
	     {Out{"eee_state", FLD(eee, eee_state), Show::OnOff}},
	     "{port}: eee {eee_state}"});
	// The setting belongs to the whole switch, so the record has no port and neither command takes
	// one.
	add({"green",
	     "green Ethernet, switch-wide",
	     RTL8363NB_IOC_SET_GREEN_ETHERNET,
	     REC(green),
	     {onoff("green_state")},
	     {arg(0, FLD(green, green_state))}});
	// With no arguments and no puts, nothing is filled in before the call; the record only brings
	// the answer back.
	add({"green",
	     "green Ethernet state",
	     RTL8363NB_IOC_GET_GREEN_ETHERNET,
	     REC(green),
	     {},
	     {},
	     {Out{"green_state", FLD(green, green_state), Show::OnOff}},
	     "green ethernet {green_state}"});
}

// ---- PHY tests ------------------------------------------------------
void phy_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// Shares the port_mask record with the restart below, so the request code alone tells the two
	// actions apart.
	add({"phy reset",
	     "reset the PHY of front ports",
	     RTL8363NB_IOC_RESET_LINK_ON_PORT,
	     REC(port_mask),
	     {front_ports("port")},
	     {arg(0, FLD(port_mask, port))}});
	add({"phy restart-autoneg",
	     "restart auto-negotiation on front ports",
	     RTL8363NB_IOC_RESTART_AUTONEG,
	     REC(port_mask),
	     {front_ports("port")},
	     {arg(0, FLD(port_mask, port))}});
	// The mode goes through as typed, and 0 is a valid value and not a missing one: "test-mode lan
	// 0" returns the port to normal operation.
	add({"test-mode",
	     "1000BASE-T test mode of front ports (0 normal operation)",
	     RTL8363NB_IOC_SET_TEST_MODE,
	     REC(test_mode),
	     {front_ports("port"), number("test_mode", "MODE", 0, 4, "0 normal operation, 1 to 4 test modes")},
	     {arg(0, FLD(test_mode, port)), arg(1, FLD(test_mode, test_mode))}});
	// Shown as a bare number because the modes have no names in this table.
	add({"test-mode",
	     "1000BASE-T test mode of a front port",
	     RTL8363NB_IOC_GET_TEST_MODE,
	     REC(test_mode),
	     {read_front("port")},
	     {arg(0, FLD(test_mode, port))},
	     {num("test_mode", FLD(test_mode, test_mode))},
	     "{port}: test mode {test_mode}"});
	// The typed number is sent unchanged; turning it into an LED code is not done here. By the
	// help text, mode 1 selects code 2, mode 2 code 3 and mode 3 code 0. The record has no port,
	// since the test concerns the LAN port.
	add({"led-test",
	     "force the LAN port's LED (modes 1, 2, 3)",
	     RTL8363NB_IOC_ETHERNET_LED_TEST,
	     REC(led_test),
	     {number("led_test_mode", "MODE", 1, 3,
	             "1, 2 and 3 force the LAN port's LED group 0 to the chip's LED codes 2, 3 and 0")},
	     {arg(0, FLD(led_test, led_test_mode))}});
}

// ---- rules ----------------------------------------------------------
void rules_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	add({"rules init", "empty the rule table (rule counter 0)", RTL8363NB_IOC_RULES_INIT, 0});
	add({"rules default", "write the default BPDU rule set", RTL8363NB_IOC_ADD_DEFAULT_RULES, 0});
	// Two independent numbers, each 0 to 2, go into one record. Both are required, so the rule set
	// is always written from a full pair and never from a half-given one.
	add({"rules dot1x",
	     "write the 802.1X rule set (dot1x and dot1xstat 0 to 2)",
	     RTL8363NB_IOC_ADD_DOT1X_RULES,
	     REC(dot1x_rules),
	     {number("dot1x", "DOT1X", 0, 2,
	             "1 also copies the PC port's group-addressed EAPOL to the CPU port; 2 stops the PC port's "
	             "group-addressed EAPOL (with DOT1XSTAT 0, all group-addressed EAPOL on every port)"),
	      number("dot1xstat", "DOT1XSTAT", 0, 2,
	             "1 lets the CPU port receive unicast EAPOL from the LAN port; 2 group-addressed EAPOL too")},
	     {arg(0, FLD(dot1x_rules, dot1x)), arg(1, FLD(dot1x_rules, dot1xstat))}});
	// The request has no record and no put refers to raw: the flag does not reach the module and
	// only concerns how its listing is shown.
	add({"rules show",
	     "list the rules in use, a row a rule (the module prints its listing to the kernel log)",
	     RTL8363NB_IOC_SHOW_ALL_RULES,
	     0,
	     {flag("raw", "--raw", "the module's listing exactly as it printed it (so does -v)")},
	     {},
	     {},
	     nullptr,
	     nullptr,
	     "A row: the rule's index, its action (redirect, drop: a redirect to no port, count: no redirect), "
	     "the ports it takes frames from and redirects them to (by name, as swap_port maps them), what it "
	     "matches (the packet classes, or the fields), keep-ctag, and its counter (policing) index."});
	add({"rules delete-all", "delete all rules (rule counter 0)", RTL8363NB_IOC_DEL_ALL_RULES, 0});
	// With ports the request acts on those ports, and without any the next entry uses another
	// request that covers all three. The state is fixed at 1 here; "rules off" repeats both
	// entries with 0.
	add({"rules on",
	     "rule lookup on the given ports",
	     RTL8363NB_IOC_SET_RULES_ON_PORT,
	     REC(rules_on_port),
	     {ports("port_mask")},
	     {arg(0, FLD(rules_on_port, port_mask)), fixed(FLD(rules_on_port, rule_state), 1)}});
	// No argument feeds this record, so its one field is the constant.
	add({"rules on",
	     "rule lookup on all three ports",
	     RTL8363NB_IOC_SET_RULES,
	     REC(rule_state),
	     {},
	     {fixed(FLD(rule_state, rule_state), 1)}});
	// Must keep the same record and mask as its "rules on" counterpart; the constant 0 is the
	// difference.
	add({"rules off",
	     "no rule lookup on the given ports",
	     RTL8363NB_IOC_SET_RULES_ON_PORT,
	     REC(rules_on_port),
	     {ports("port_mask")},
	     {arg(0, FLD(rules_on_port, port_mask)), fixed(FLD(rules_on_port, rule_state), 0)}});
	add({"rules off",
	     "no rule lookup on any port",
	     RTL8363NB_IOC_SET_RULES,
	     REC(rule_state),
	     {},
	     {fixed(FLD(rule_state, rule_state), 0)}});
	// "rules forward-bpdus lan none stp" sends an empty destination mask, while "none" is not
	// offered for the source. keep-ctag is 0 unless typed.
	add({"rules forward-bpdus",
	     "redirect BPDU classes from source ports to destination ports",
	     RTL8363NB_IOC_FORWARD_BPDUS,
	     REC(forward_bpdus),
	     {ports("src_port_mask", "SRC", "source ports"),
	      with_choices(ports("dst_port_mask", "DST", "destination ports, or none"), kNoPort),
	      classes("class_flags", kBpduClasses, "lldp, stp, eapol, eapol-unicast, eapol-group"),
	      flag("keep_ctag", "keep-ctag", "keep the C-tag")},
	     {arg(0, FLD(forward_bpdus, src_port_mask)), arg(1, FLD(forward_bpdus, dst_port_mask)),
	      arg(2, FLD(forward_bpdus, class_flags)), arg(3, FLD(forward_bpdus, keep_ctag))}});
	// With no vlan pair the field gets 0xFFFF, which lies outside the 0 to 4095 of vid() and so
	// cannot be mistaken for a VLAN the user named. vlan_id is argument 3 and keep_ctag argument
	// 4.
	add({"rules forward",
	     "redirect frame classes from source ports to destination ports",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     REC(forward_all),
	     {ports("src_port_mask", "SRC", "source ports"),
	      with_choices(ports("dst_port_mask", "DST", "destination ports, or none"), kNoPort),
	      classes("class_flags", kFrameClasses, "tagged, untagged, broadcast, multicast, unicast"),
	      keyed(with_choices(vid("vlan_id"), kAnyVlan), "vlan", 0xFFFF),
	      flag("keep_ctag", "keep-ctag", "keep the C-tag")},
	     {arg(0, FLD(forward_all, src_port_mask)), arg(1, FLD(forward_all, dst_port_mask)),
	      arg(2, FLD(forward_all, class_flags)), arg(3, FLD(forward_all, vlan_id)),
	      arg(4, FLD(forward_all, keep_ctag))}});
	// There is no destination here, so the arguments after the source sit one index lower than in
	// "rules forward": class_flags is 1, vlan_id 2 and keep_ctag 3. Copying puts between the two
	// entries would mix the fields up.
	add({"rules no-redirect",
	     "count frame classes from source ports without redirecting them",
	     RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT,
	     REC(forward_no_redirect),
	     {ports("src_port_mask", "SRC", "source ports"),
	      classes("class_flags", kFrameClasses, "tagged, untagged, broadcast, multicast, unicast"),
	      keyed(with_choices(vid("vlan_id"), kAnyVlan), "vlan", 0xFFFF),
	      flag("keep_ctag", "keep-ctag", "keep the C-tag")},
	     {arg(0, FLD(forward_no_redirect, src_port_mask)), arg(1, FLD(forward_no_redirect, class_flags)),
	      arg(2, FLD(forward_no_redirect, vlan_id)), arg(3, FLD(forward_no_redirect, keep_ctag))}});
	// Takes both class groups, so frames of any named class can be dropped. It has neither a
	// destination nor keep-ctag, as the frame goes nowhere.
	add({"rules drop",
	     "discard a packet class entering the source ports",
	     RTL8363NB_IOC_DROP_PACKETS,
	     REC(drop_packets),
	     {ports("src_port_mask", "SRC", "source ports"),
	      classes("class_flags", kBpduClasses | kFrameClasses, "any packet class name"),
	      keyed(with_choices(vid("vlan_id"), kAnyVlan), "vlan", 0xFFFF)},
	     {arg(0, FLD(drop_packets, src_port_mask)), arg(1, FLD(drop_packets, class_flags)),
	      arg(2, FLD(drop_packets, vlan_id))}});
}

// ---- MAC table --------------------------------------------------------
void mac_table_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// An address lives on one port, hence port() and not ports(). Only the address and the port
	// are required; "fdb add MAC lan" sends VLAN 1, type 0 and learning mode 1.
	add({"fdb add",
	     "add a unicast address on one port",
	     RTL8363NB_IOC_ADD_MAC,
	     REC(mac),
	     {Param{"mac_addr", nullptr, "MAC", Kind::Mac}, port("port_mask"), keyed(vid("vlan_id"), "vlan", 1),
	      keyed(choice("entry_type", "static|dynamic", kEntryAdd), "type", 0),
	      learning("shared (the default): the entry is looked up in the shared filtering database; independent: "
	               "in its VLAN's own")},
	     {arg(0, FLD(mac, mac_addr)), arg(1, FLD(mac, port_mask)), arg(2, FLD(mac, vlan_id)),
	      arg(3, FLD(mac, entry_type)), arg(4, FLD(mac, learning_mode))}});
	// The default type is 2 here and 0 in "fdb add", so each command needs its own default. VLAN 1
	// is the default in both, so an entry added without a vlan pair is deleted without one.
	add({"fdb del",
	     "delete one address",
	     RTL8363NB_IOC_DEL_MAC,
	     REC(mac),
	     {Param{"mac_addr", nullptr, "MAC", Kind::Mac}, port("port_mask"), keyed(vid("vlan_id"), "vlan", 1),
	      keyed(choice("entry_type", "static|dynamic|both", kEntryDel), "type", 2)},
	     {arg(0, FLD(mac, mac_addr)), arg(1, FLD(mac, port_mask)), arg(2, FLD(mac, vlan_id)),
	      arg(3, FLD(mac, entry_type))}});
	// The same request and record as "fdb del", but no put names mac_addr: that is what turns the
	// deletion of one address into that of a port's addresses. The defaults are wider for the VLAN
	// (0xFFFF, not 1) and differ for the type (1, not 2).
	add({"fdb flush",
	     "delete the addresses of one port (of one VLAN, or any)",
	     RTL8363NB_IOC_DEL_MAC,
	     REC(mac),
	     {port("port_mask"), keyed(with_choices(vid("vlan_id"), kAnyVlan), "vlan", 0xFFFF),
	      keyed(choice("entry_type", "static|dynamic|both", kEntryDel), "type", 1)},
	     {arg(0, FLD(mac, port_mask)), arg(1, FLD(mac, vlan_id)), arg(2, FLD(mac, entry_type))}});
	// The upper bound is the largest 16-bit number, 65535 seconds, a little over 18 hours.
	add({"aging",
	     "aging time of learned addresses, in seconds",
	     RTL8363NB_IOC_SET_AGE_TIMER,
	     REC(age_time),
	     {number("age_time", "SECONDS", 0, 0xFFFF)},
	     {arg(0, FLD(age_time, age_time))}});
	add({"aging",
	     "aging time",
	     RTL8363NB_IOC_GET_AGE_TIMER,
	     REC(age_time),
	     {},
	     {},
	     {num("age_time", FLD(age_time, age_time))},
	     "aging time {age_time} s"});
}

// ---- VLANs ------------------------------------------------------------
void vlans_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	add({"vlan init", "put the VLAN set-up into its initial state", RTL8363NB_IOC_VLAN_INIT, 0});
	// vlan_kind is not offered to the user; both the setter and the getter fix it at 0 and must
	// agree, so that the mode read is the one that was set.
	add({"vlan mode",
	     "VLAN mode of the three ports",
	     RTL8363NB_IOC_VLAN_SET_MODE,
	     REC(vlan_mode),
	     {choice("vlan_mode", "port-based|dot1q", kVlanModes)},
	     {fixed(FLD(vlan_mode, vlan_kind), 0), arg(0, FLD(vlan_mode, vlan_mode))}});
	// A getter with no arguments that still has an input: vlan_kind is filled in before the call.
	add({"vlan mode",
	     "VLAN mode",
	     RTL8363NB_IOC_VLAN_GET_MODE,
	     REC(vlan_mode),
	     {},
	     {fixed(FLD(vlan_mode, vlan_kind), 0)},
	     {named("vlan_mode", FLD(vlan_mode, vlan_mode), kVlanModes)},
	     "vlan mode {vlan_mode}"});
	// Creates the VLAN without members, so ports come from "vlan add" afterwards. Leaving out the
	// learning pair sends 1.
	add({"vlan create",
	     "create an empty VLAN",
	     RTL8363NB_IOC_VLAN_CREATE,
	     REC(vlan_create),
	     {vid("vid"), learning("shared (the default): the VLAN learns addresses in the shared filtering database; "
	                           "independent: in a database of its own")},
	     {arg(0, FLD(vlan_create, vid)), arg(1, FLD(vlan_create, learning_mode))}});
	// One field serves both uses: an id from 0 to 4095 names a VLAN, and the word "all" puts
	// RTL8363NB_VLAN_ID_ALL there instead.
	add({"vlan delete",
	     "empty a VLAN's ports; all resets the VLAN table",
	     RTL8363NB_IOC_VLAN_DELETE,
	     REC(vlan_delete),
	     {with_choices(vid("vid"), kAllVlans)},
	     {arg(0, FLD(vlan_delete, vid))}});
	// Leaving untagged out and typing "untagged none" both send the mask 0. "vlan add 10 lan,pc
	// untagged pc" sends a member mask with both ports and an untag mask with one of them.
	add({"vlan add",
	     "add ports to a VLAN, some of them untagged",
	     RTL8363NB_IOC_VLAN_ADD_PORT,
	     REC(vlan_add_port),
	     {vid("vid"),
	      ports("member_mask", "PORTS",
	            "ports: pc, lan, cpu, a list (pc,lan) or all; pc,cpu and lan,cpu go as two commands, the "
	            "front port first (the module takes the CPU port with one front port only that way)"),
	      keyed(with_choices(ports("untag_mask"), kNoPort), "untagged", 0)},
	     {arg(0, FLD(vlan_add_port, vid)), arg(1, FLD(vlan_add_port, member_mask)),
	      arg(2, FLD(vlan_add_port, untag_mask))}});
	// The puts follow the record and not the command line: pvid, the second argument, comes first.
	// Each put carries its own offset, so the index is what ties it to its argument.
	add({"vlan pvid",
	     "port VLAN id of ports",
	     RTL8363NB_IOC_VLAN_SET_PVID,
	     REC(vlan_pvid),
	     {ports("port_mask"), vid("pvid")},
	     {arg(1, FLD(vlan_pvid, pvid)), arg(0, FLD(vlan_pvid, port_mask))}});
	// The same record read back; the format starts with {port_mask}, the name of this argument,
	// where other getters have {port}.
	add({"vlan pvid",
	     "port VLAN id of a port",
	     RTL8363NB_IOC_VLAN_GET_PVID,
	     REC(vlan_pvid),
	     {read_port("port_mask")},
	     {arg(0, FLD(vlan_pvid, port_mask))},
	     {num("pvid", FLD(vlan_pvid, pvid))},
	     "{port_mask}: pvid {pvid}"});
	// all_tagged is argument 1 and goes to phy2Tags as the plain 0 or 1 of a flag. COUNT is the
	// last VLAN id of the run: 3 covers VLANs 1, 2 and 3.
	add({"vlan no-separation",
	     "VLANs 1 to COUNT with all three ports (chip port 1 untagged unless all-tagged)",
	     RTL8363NB_IOC_VLAN_NO_SEPARATION,
	     REC(vlan_no_separation),
	     {number("loop_count", "COUNT", 0, 4095),
	      flag("all_tagged", "all-tagged", "every port sends these VLANs tagged")},
	     {arg(1, FLD(vlan_no_separation, phy2Tags)), arg(0, FLD(vlan_no_separation, loop_count))}});
	// Argument 0 feeds two fields: arg() takes the start of the range and arg_end() its end, so
	// "10-20" gives vlanIDStart 10 and vlanIDEnd 20. The learning mode is argument 3 although its
	// put comes before those of the port masks.
	add({"vlan range",
	     "one VLAN entry over a range of VLAN ids",
	     RTL8363NB_IOC_CREATE_VLAN_RANGE,
	     REC(vlan_range),
	     {Param{"vid", nullptr, "VID[-VID]", Kind::VidRange, 0, 4095, {}, false, 0, "a VLAN id or a range 10-20"},
	      ports("member_mask"), keyed(with_choices(ports("untag_mask"), kNoPort), "untagged", 0),
	      learning("shared (the default): the VLAN learns addresses in the shared filtering database; "
	               "independent: in a database of its own")},
	     {arg(0, FLD(vlan_range, vlanIDStart)), arg_end(0, FLD(vlan_range, vlanIDEnd)),
	      arg(3, FLD(vlan_range, learningMode)), arg(1, FLD(vlan_range, portMember)),
	      arg(2, FLD(vlan_range, portUntagMember))}});
	// The record holds no port, as the setting concerns the LAN port alone. The values 0 and 1 are
	// named by kMcastDest, which the getter shares.
	add({"mcast-unknown",
	     "unknown IP multicast from the LAN port: flood, or to the router port (CPU)",
	     RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST,
	     REC(mcast_dest),
	     {choice("mcast_dest", "flood|router", kMcastDest)},
	     {arg(0, FLD(mcast_dest, mcast_dest))}});
	add({"mcast-unknown",
	     "where unknown IP multicast from the LAN port goes",
	     RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST,
	     REC(mcast_dest),
	     {},
	     {},
	     {named("mcast_dest", FLD(mcast_dest, mcast_dest), kMcastDest)},
	     "unknown multicast: {mcast_dest}"});
}

// ---- QoS --------------------------------------------------------------
void qos_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// This is a count, so it starts at 1, while queue ids in "qos queue-map" start at 0: with
	// eight queues the ids are 0 to 7.
	add({"qos init",
	     "QoS initialisation with the number of output queues",
	     RTL8363NB_IOC_QOS_INIT,
	     REC(qos_init),
	     {number("queue_num", "QUEUES", 1, 8)},
	     {arg(0, FLD(qos_init, queue_num))}});
	// The priority is required and 0 is a real value, so the range 0 to 7 covers all eight.
	add({"qos port-priority",
	     "port-based priority of ports",
	     RTL8363NB_IOC_SET_PORT_PRIORITY,
	     REC(port_priority),
	     {ports("port_mask"), number("priority", "PRIORITY", 0, 7)},
	     {arg(0, FLD(port_priority, port_mask)), arg(1, FLD(port_priority, priority))}});
	add({"qos port-priority",
	     "port-based priority of a port",
	     RTL8363NB_IOC_GET_PORT_PRIORITY,
	     REC(port_priority),
	     {read_port("port_mask")},
	     {arg(0, FLD(port_priority, port_mask))},
	     {num("priority", FLD(port_priority, priority))},
	     "{port_mask}: priority {priority}"});
	// The path begins with the words of "qos remap", whose first argument is a number from 0 to 7,
	// so "defaults" cannot be meant as a value there.
	add({"qos remap defaults", "802.1p priority i to internal priority i, for all eight",
	     RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS, 0});
	// Sets one entry of the map per call. "qos remap 5 6" sends incoming 802.1p priority 5 to
	// internal priority 6 and leaves the other seven as they were.
	add({"qos remap",
	     "802.1p priority to internal priority",
	     RTL8363NB_IOC_SET_PRIORITY_REMAP,
	     REC(priority_remap),
	     {number("dot1p_priority", "DOT1P", 0, 7), number("internal_priority", "PRIORITY", 0, 7)},
	     {arg(0, FLD(priority_remap, dot1p_priority)), arg(1, FLD(priority_remap, internal_priority))}});
	// The same path with one number instead of two reads the entry. The number typed is also
	// repeated in the output through {dot1p_priority}.
	add({"qos remap",
	     "internal priority of an 802.1p priority",
	     RTL8363NB_IOC_GET_PRIORITY_REMAP,
	     REC(priority_remap),
	     {number("dot1p_priority", "DOT1P", 0, 7)},
	     {arg(0, FLD(priority_remap, dot1p_priority))},
	     {num("internal_priority", FLD(priority_remap, internal_priority))},
	     "802.1p priority {dot1p_priority}: internal priority {internal_priority}"});
	// The second of two mappings: "qos remap" gives the internal priority, and this one takes that
	// priority to an output queue. Several priorities may share a queue.
	add({"qos queue-map",
	     "output queue of an internal priority",
	     RTL8363NB_IOC_SET_PRI_TO_QUEUE,
	     REC(pri_to_queue),
	     {number("priority", "PRIORITY", 0, 7), number("queue_id", "QUEUE", 0, 7)},
	     {arg(0, FLD(pri_to_queue, priority)), arg(1, FLD(pri_to_queue, queue_id))}});
	add({"qos queue-map",
	     "output queue of an internal priority",
	     RTL8363NB_IOC_GET_PRI_TO_QUEUE,
	     REC(pri_to_queue),
	     {number("priority", "PRIORITY", 0, 7)},
	     {arg(0, FLD(pri_to_queue, priority))},
	     {num("queue_id", FLD(pri_to_queue, queue_id))},
	     "priority {priority}: queue {queue_id}"});
}

// ---- rate limits, mirroring, DoS, counters ----------------------------
void traffic_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// The class comes before the ports, as in the record. The upper bound is kMeterKbitMax, but
	// the help text spells the figure out, so a change to the constant needs the text changed too.
	add({"rate-limit",
	     "broadcast or multicast ingress limit of front ports",
	     RTL8363NB_IOC_RATE_LIMIT,
	     REC(rate_limit),
	     {choice("packet_mask", "broadcast|multicast", kRateClass), front_ports("port_mask"),
	      Param{"rate",
	            nullptr,
	            "RATE|off",
	            Kind::Rate,
	            0,
	            kMeterKbitMax,
	            {},
	            false,
	            0,
	            "the limit: 500kbit, 10mbit, 1gbit (a bare number is kbit/s, the meter's unit), up to 4194296kbit; "
	            "off switches it off"}},
	     {arg(0, FLD(rate_limit, packet_mask)), arg(1, FLD(rate_limit, port_mask)),
	      arg(2, FLD(rate_limit, rate))}});
	// The user never types mirror_enable: it is fixed at 1 here and at 0 in "mirror off", which
	// uses the same request.
	add({"mirror set",
	     "copy the traffic of one port to a monitor port",
	     RTL8363NB_IOC_SET_PORT_MIRROR,
	     REC(mirror),
	     {port("mirrored_port"), port("monitor_port")},
	     {arg(0, FLD(mirror, mirrored_port)), arg(1, FLD(mirror, monitor_port)),
	      fixed(FLD(mirror, mirror_enable), 1)}});
	// The monitor port may be left out and then is the CPU port, so after mirroring to another
	// port that port has to be named. No put fills mirrored_port.
	add({"mirror off",
	     "stop mirroring (the monitor port, cpu unless given)",
	     RTL8363NB_IOC_SET_PORT_MIRROR,
	     REC(mirror),
	     {optional(port("monitor_port"), RTL8363NB_PORT_CPU)},
	     {arg(0, FLD(mirror, monitor_port)), fixed(FLD(mirror, mirror_enable), 0)}});
	// Both ports come back as values shown by port name, and the enable flag as on or off, all
	// from one request.
	add({"mirror show",
	     "port mirroring",
	     RTL8363NB_IOC_GET_PORT_MIRROR,
	     REC(mirror),
	     {},
	     {},
	     {Out{"mirrored_port", FLD(mirror, mirrored_port), Show::Ports},
	      Out{"monitor_port", FLD(mirror, monitor_port), Show::Ports},
	      Out{"mirror_enable", FLD(mirror, mirror_enable), Show::OnOff}},
	     "mirroring {mirror_enable}: {mirrored_port} to {monitor_port}"});
	// Setter and getter share their path and differ by the on|off word alone.
	add({"mirror isolation",
	     "mirror isolation",
	     RTL8363NB_IOC_SET_MIRROR_ISOLATION,
	     REC(mirror_isolation),
	     {onoff("mirror_isolation")},
	     {arg(0, FLD(mirror_isolation, mirror_isolation))}});
	add({"mirror isolation",
	     "mirror isolation",
	     RTL8363NB_IOC_GET_MIRROR_ISOLATION,
	     REC(mirror_isolation),
	     {},
	     {},
	     {Out{"mirror_isolation", FLD(mirror_isolation, mirror_isolation), Show::OnOff}},
	     "mirror isolation {mirror_isolation}"});
	// The check is chosen by number because the table has no names for the types; both the type
	// and the new state are required.
	add({"dos set",
	     "switch a DoS check (type 0 to 5) on or off",
	     RTL8363NB_IOC_SET_DOS,
	     REC(dos),
	     {number("dos_type", "TYPE", 0, 5, "the chip's DoS check number, passed through as it is"),
	      onoff("dos_state")},
	     {arg(0, FLD(dos, dos_type)), arg(1, FLD(dos, dos_state))}});
	// Reads one type per call. "dos show" without a number is a separate entry, among the
	// summaries, that covers each type.
	add({"dos show",
	     "state of a DoS check",
	     RTL8363NB_IOC_GET_DOS,
	     REC(dos),
	     {number("dos_type", "TYPE", 0, 5, "the chip's DoS check number, passed through as it is")},
	     {arg(0, FLD(dos, dos_type))},
	     {Out{"dos_state", FLD(dos, dos_state), Show::OnOff}},
	     "dos type {dos_type}: {dos_state}"});
	// The size field is an input like the port: the module gets it before it fills the counters.
	// With no port typed, "stats" means the summary entry further down.
	add({"stats",
	     "every hardware counter of a port",
	     RTL8363NB_IOC_GET_STAT_COUNTERS,
	     REC(stat_counters),
	     {read_port("port")},
	     {arg(0, FLD(stat_counters, port)), fixed(FLD(stat_counters, size), 264)},
	     {Out{"counters", FLD(stat_counters, counters), Show::Counters}},
	     "{port}:"});
}

// ---- capabilities -----------------------------------------------------
void capabilities_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// The record carries the question and the answer: port_mask goes in and supported comes out,
	// for one port at a time.
	add({"caps 1g",
	     "whether a port supports 1000 Mbit/s",
	     RTL8363NB_IOC_IS_PORT_SUPPORT_1G,
	     REC(port_1g),
	     {read_port("port_mask")},
	     {arg(0, FLD(port_1g, port_mask))},
	     {Out{"supported", FLD(port_1g, supported), Show::Supported}},
	     "{port_mask}: 1000 Mbit/s {supported}"});
	// For the two capabilities that answer with a count as well as a yes or no. The format is left
	// null here and must be filled in after the call, as is done just below.
	auto count_cap = [&](const char *path, const char *what, uint32_t code) {
		add({path,
		     what,
		     code,
		     REC(capability_count),
		     {},
		     {},
		     {num("count", FLD(capability_count, count)),
		      Out{"supported", FLD(capability_count, supported), Show::Supported}},
		     nullptr});
	};
	count_cap("caps priority-queues", "priority queues", RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q);
	count_cap("caps rules", "packet rules", RTL8363NB_IOC_IS_SUPPORT_L2_RULES);
	// Counts back from the end of the table, so these two lines must directly follow the two
	// count_cap() calls, in the same order. An entry added in between would shift them, and the
	// text about priority queues would land on the rules entry.
	t[t.size() - 2].format = "priority queues: {count}, {supported}";
	t[t.size() - 1].format = "packet rules: {count}, {supported}";
	// For capabilities that answer with one value. show decides whether it is read as a yes or no
	// or as a flag word, and bits names the flags of such a word.
	auto cap = [&](const char *path, const char *what, uint32_t code, Show show, const char *format,
	               const std::vector<Choice> &bits = {}) {
		// The bit names are kept only for Show::Bits; for another way of showing, the list would
		// mean nothing and is dropped.
		add({path,
		     what,
		     code,
		     REC(capability),
		     {},
		     {},
		     {Out{"capability_value", FLD(capability, capability_value), show,
		          show == Show::Bits ? bits : std::vector<Choice>{}}},
		     format});
	};
	cap("caps bpdu-redirect", "BPDU redirect rules", RTL8363NB_IOC_IS_SUPPORT_BPDU_REDIRECT, Show::Supported,
	    "BPDU redirect rules: {capability_value}");
	// A flag word: bit n stands for learning mode n (independent 0, shared 1).
	cap("caps vlan-learning", "VLAN learning modes", RTL8363NB_IOC_VLAN_LEARNING_MODE, Show::Bits,
	    "VLAN learning modes: {capability_value}", kLearning);
	cap("caps vlan-port-based", "port-based VLAN mode", RTL8363NB_IOC_SUPPORT_VLAN_PORT_BASED, Show::Supported,
	    "port-based VLAN mode: {capability_value}");
	cap("caps vlan-dot1q", "802.1Q VLAN mode", RTL8363NB_IOC_SUPPORT_VLAN_DOT1Q, Show::Supported,
	    "802.1Q VLAN mode: {capability_value}");
	cap("caps eee", "Energy Efficient Ethernet", RTL8363NB_IOC_SUPPORT_EEE, Show::Supported,
	    "Energy Efficient Ethernet: {capability_value}");
	cap("caps green", "green Ethernet", RTL8363NB_IOC_SUPPORT_GREEN_ETHERNET, Show::Supported,
	    "green Ethernet: {capability_value}");
	// Shown as a flag word, but no names are given here, so the table supplies no words for its
	// bits.
	cap("caps vlan-separation", "VLAN separation modes", RTL8363NB_IOC_SUPPORTED_VLAN_SEPARATION, Show::Bits,
	    "VLAN separation modes: {capability_value}");
	cap("caps rule-fields", "rule fields", RTL8363NB_IOC_SUPPORTED_ACL_FIELDS, Show::Bits,
	    "rule fields: {capability_value}");
}

// ---- summaries of several commands -----------------------------------
void summaries_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// A summary has neither a request code nor a record: code and size are 0 and the lists are
	// empty. The last string is what names the summary to run, so here it matters where other
	// entries leave it null.
	add({"caps", "every capability query", 0, 0, {}, {}, {}, nullptr, "caps"});
	add({"show", "summary of all ports from the getters", 0, 0, {}, {}, {}, nullptr, "show"});
	add({"vlan show",
	     "the VLAN mode, every port's VLAN id, and the VLAN table (--sim: from the switch model)",
	     0,
	     0,
	     {},
	     {},
	     {},
	     nullptr,
	     "vlan show"});
	add({"fdb show",
	     "the address table (--sim: from the switch model; the device cannot read it)",
	     0,
	     0,
	     {},
	     {},
	     {},
	     nullptr,
	     "fdb show"});
	// The first argument of "rate-limit" is broadcast or multicast, so the word show does not
	// clash with it. The limits have no getter in this table.
	add({"rate-limit show",
	     "the broadcast and multicast limits (--sim: from the switch model)",
	     0,
	     0,
	     {},
	     {},
	     {},
	     nullptr,
	     "rate-limit show"});
	add({"dos show", "every DoS check", 0, 0, {}, {}, {}, nullptr, "dos show"});
	add({"qos show",
	     "port priorities, the 802.1p remap and the queue of each priority",
	     0,
	     0,
	     {},
	     {},
	     {},
	     nullptr,
	     "qos show"});
	// Shares its path with the per-port entry in the traffic group; the missing port argument is
	// what distinguishes this one.
	add({"stats", "every counter of every port, as one table", 0, 0, {}, {}, {}, nullptr, "stats"});
}

std::vector<CommandDef> build()
{
	// Each group appends to the same vector, so the table keeps the order of these calls, and
	// entries that share a path keep their relative order: the per-port "stats" comes before the
	// summary.
	std::vector<CommandDef> t;
	bringup_commands(t);
	ports_commands(t);
	phy_commands(t);
	rules_commands(t);
	mac_table_commands(t);
	vlans_commands(t);
	qos_commands(t);
	traffic_commands(t);
	capabilities_commands(t);
	summaries_commands(t);
	return t;
}

} // namespace

const std::vector<CommandDef> &command_table()
{
	// Built on the first call and once only, even with several threads, and then constant. The
	// reference returned stays valid until the program ends, so callers may hold on to entries.
	static const std::vector<CommandDef> table = build();
	return table;
}

const std::vector<Topic> &command_topics()
{
	// Keyed by the first word of a command's path, so "vlan" covers "vlan create" and "vlan pvid"
	// alike. A command with a new first word needs a line here, while one under an existing word
	// does not.
	static const std::vector<Topic> topics = {
	    {"early-init", "bring-up"}, {"reset-defaults", "bring-up"}, {"link-status", "ports"},
	    {"link-mode", "ports"},     {"flow-control", "ports"},      {"mdix", "ports"},
	    {"stp", "ports"},           {"eee", "energy saving"},       {"green", "energy saving"},
	    {"phy", "PHY tests"},       {"test-mode", "PHY tests"},     {"led-test", "PHY tests"},
	    {"rules", "packet rules"},  {"fdb", "MAC address table"},   {"aging", "MAC address table"},
	    {"vlan", "VLANs"},          {"mcast-unknown", "VLANs"},     {"qos", "priorities and queues"},
	    {"rate-limit", "traffic"},  {"mirror", "traffic"},          {"dos", "traffic"},
	    {"stats", "traffic"},       {"caps", "capabilities"},       {"show", "summary"},
	};
	return topics;
}

// Builds the usage line from the same arguments the command is defined by. For "fdb flush" it
// gives: fdb flush PORT [vlan VID|any] [type static|dynamic|both].
std::string synopsis(const CommandDef &c)
{
	std::string s = c.path;
	for (const Param &p : c.params) {
		std::string meta = p.meta;
		// Special words are added to the meta only where it does not list them yet. Choice metas
		// already spell out their words, class metas would grow by the full class list, and a meta
		// with a bar in it is taken as complete. "vlan delete" has VID and the choice all, so it
		// becomes VID|all.
		if (p.kind != Kind::Choice && p.kind != Kind::Classes &&
		    std::string(p.meta).find('|') == std::string::npos)
			for (const Choice &ch : p.choices)
				meta += std::string("|") + ch.name;
		// A flag shows its key alone, a keyword argument its key and meta, and a positional one
		// just the meta.
		std::string w =
		    p.key ? (p.kind == Kind::Flag ? std::string(p.key) : std::string(p.key) + " " + meta) : meta;
		// The brackets go around key and value together, since the pair is left out as a whole.
		s += " " + (p.optional ? "[" + w + "]" : w);
	}
	return s;
}

} // namespace swctl
