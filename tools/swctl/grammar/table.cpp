// SPDX-License-Identifier: LicenseRef-Proprietary
// The named commands. Codes and record sizes come from the module's
// user-space header; offsets are those of its record structures.
#include "table.h"

#include "include/record.h"
#include "include/uapi/rtl8363nb_ioctl.h"

namespace swctl
{

namespace
{

// A record's size, and a field's offset and width, from the one record
// accessor over the ABI structures.
#define REC(s) static_cast<uint16_t>(REC_SIZE(rtl8363nb_##s##_rec))
// Expands to two arguments, an offset and a width, not to one value: arg(0, FLD(mdix, port)) calls
// arg with three arguments. Parentheses around the expansion would turn its comma into an operator
// and lose the offset.
#define FLD(s, f)                                                                                                      \
	static_cast<uint16_t>(REC_FIELD(rtl8363nb_##s##_rec, f)::offset),                                              \
	    static_cast<uint16_t>(REC_FIELD(rtl8363nb_##s##_rec, f)::width)

// ---- value names -------------------------------------------------------
const std::vector<Choice> kLinkModes = {
    {"auto", RTL8363NB_LINK_MODE_AUTO},        {"10half", RTL8363NB_LINK_MODE_10_HALF},
    {"10full", RTL8363NB_LINK_MODE_10_FULL},   {"100half", RTL8363NB_LINK_MODE_100_HALF},
    {"100full", RTL8363NB_LINK_MODE_100_FULL}, {"1000full", RTL8363NB_LINK_MODE_1000_FULL}};
// The setter takes four words, while the getter has names for up and down alone, so the two lists
// are kept apart.
const std::vector<Choice> kLinkStatusSet = {{"up", RTL8363NB_LINK_UP},
                                            {"down", RTL8363NB_LINK_DOWN},
                                            {"stp-forwarding", RTL8363NB_LINK_STP_FORWARDING},
                                            {"stp-disabled", RTL8363NB_LINK_STP_DISABLED}};
// Names for what the link-status getter reads back; the spanning-tree words are for setting only.
const std::vector<Choice> kLinkStatusGet = {{"up", RTL8363NB_LINK_UP}, {"down", RTL8363NB_LINK_DOWN}};
// ethtool's words: auto is automatic crossover, on forces MDI-X (the
// module's mode 0); off (MDI forced) the module cannot set.
const std::vector<Choice> kMdixSet = {{"auto", 1}, {"on", 0}};
// The same pairs as kMdixSet, so that a word printed by the getter is one the setter takes: 0
// reads as on and 1 as auto.
const std::vector<Choice> kMdixGet = {{"on", 0}, {"auto", 1}};
// Shared by the stp setter and getter, which keeps the words printed and the words accepted the
// same.
const std::vector<Choice> kStpStates = {{"disabled", RTL8363NB_STP_DISABLED},
                                        {"blocking", RTL8363NB_STP_BLOCKING},
                                        {"learning", RTL8363NB_STP_LEARNING},
                                        {"forwarding", RTL8363NB_STP_FORWARDING}};
// Shared by both vlan mode rows, so a mode reads back under the word that set it.
const std::vector<Choice> kVlanModes = {{"port-based", RTL8363NB_VLAN_MODE_PORT_BASED},
                                        {"dot1q", RTL8363NB_VLAN_MODE_DOT1Q}};
// Used in two ways: as the values of the learning argument, and as bit names in caps
// vlan-learning, where the value is the number of the bit. A new entry has to make sense in both.
const std::vector<Choice> kLearning = {{"independent", RTL8363NB_LEARNING_INDEPENDENT},
                                       {"shared", RTL8363NB_LEARNING_SHARED}};
// An entry is added as one type or the other; "both" exists only for deleting.
const std::vector<Choice> kEntryAdd = {{"static", RTL8363NB_ENTRY_STATIC}, {"dynamic", RTL8363NB_ENTRY_DYNAMIC}};
// The types for fdb del and fdb flush. The defaults in those rows are plain numbers, so a change
// of these values has to be checked against them.
const std::vector<Choice> kEntryDel = {
    {"static", RTL8363NB_ENTRY_STATIC}, {"dynamic", RTL8363NB_ENTRY_DYNAMIC}, {"both", RTL8363NB_ENTRY_BOTH}};
// Shared by the mcast-unknown setter and getter.
const std::vector<Choice> kMcastDest = {{"flood", 0}, {"router", 1}};
// The two packet classes the rate-limit row offers. They are the same class bits as in
// kClassNames, but here one word is chosen, not a list of classes.
const std::vector<Choice> kRateClass = {{"broadcast", RTL8363NB_PKT_BROADCAST}, {"multicast", RTL8363NB_PKT_MULTICAST}};
// The word for an argument that matches VLANs: the rule rows and fdb flush add it to a numeric
// VLAN id.
const std::vector<Choice> kAnyVlan = {{"any", RTL8363NB_VLAN_ID_ALL}};
// The same value as kAnyVlan under another word, since vlan delete acts on the whole table where
// the other rows match any VLAN.
const std::vector<Choice> kAllVlans = {{"all", RTL8363NB_VLAN_ID_ALL}};
// Names the empty port mask, for arguments where no port is a sensible answer: a rule's
// destination and the untagged members of a VLAN.
const std::vector<Choice> kNoPort = {{"none", 0}};
// The names of both class groups below. Each row narrows them with the mask it hands to classes(),
// so one list serves them all.
const std::vector<Choice> kClassNames = {{"lldp", RTL8363NB_PKT_LLDP},
                                         {"stp", RTL8363NB_PKT_STP},
                                         {"eapol", RTL8363NB_PKT_EAPOL},
                                         {"eapol-unicast", RTL8363NB_PKT_EAPOL_UNICAST},
                                         {"eapol-group", RTL8363NB_PKT_EAPOL_GROUP},
                                         {"tagged", RTL8363NB_PKT_CTAGGED},
                                         {"untagged", RTL8363NB_PKT_UNTAGGED},
                                         {"broadcast", RTL8363NB_PKT_BROADCAST},
                                         {"multicast", RTL8363NB_PKT_MULTICAST},
                                         {"unicast", RTL8363NB_PKT_UNICAST}};
// The classes that rules forward-bpdus offers. None of them is in kFrameClasses; the two masks
// together cover the ten names of kClassNames, which is what rules drop uses.
constexpr uint32_t kBpduClasses = RTL8363NB_PKT_LLDP | RTL8363NB_PKT_STP | RTL8363NB_PKT_EAPOL |
                                  RTL8363NB_PKT_EAPOL_UNICAST | RTL8363NB_PKT_EAPOL_GROUP;
// The classes of rules forward and rules no-redirect. Tagged and untagged stand beside the address
// classes as separate bits, so a mask can hold some of each.
constexpr uint32_t kFrameClasses = RTL8363NB_PKT_CTAGGED | RTL8363NB_PKT_UNTAGGED | RTL8363NB_PKT_BROADCAST |
                                   RTL8363NB_PKT_MULTICAST | RTL8363NB_PKT_UNICAST;

// ---- argument builders -------------------------------------------------
Param ports(const char *name, const char *meta = "PORTS",
            const char *help = "ports: pc, lan, cpu, a list (pc,lan) or all")
{
	// A null key makes the argument positional: synopsis then prints only its meta. keyed() can
	// turn the result into a keyword argument afterwards.
	return Param{.name = name, .key = nullptr, .meta = meta, .kind = Kind::Ports, .help = help};
}
// For settings of the front ports. It has a kind of its own, FrontSet, so that cpu is not among
// its words and "all" means pc and lan.
Param front_ports(const char *name)
{
	return Param{.name = name,
	             .key = nullptr,
	             .meta = "PORTS",
	             .kind = Kind::FrontSet,
	             .help = "front ports: pc, lan, pc,lan or all"};
}
// For a row that works on a single port, such as fdb add. The record field behind it may still be
// a port mask, as the name port_mask there shows.
Param port(const char *name)
{
	return Param{
	    .name = name, .key = nullptr, .meta = "PORT", .kind = Kind::Port, .help = "one port: pc, lan or cpu"};
}
// A getter's port: a list is read one port at a time.
Param read_port(const char *name)
{
	// The same kind as port(); only the meta and the help differ, and they tell the user that a
	// list is read port by port.
	return Param{.name = name,
	             .key = nullptr,
	             .meta = "PORTS",
	             .kind = Kind::Port,
	             .help = "pc, lan, cpu, a list (pc,lan) or all, each port read in turn"};
}
// The front-port form of read_port, with the kind Front where the setters have FrontSet: a
// getter's record names one port, a setter's may name several.
Param read_front(const char *name)
{
	return Param{.name = name,
	             .key = nullptr,
	             .meta = "PORTS",
	             .kind = Kind::Front,
	             .help = "front ports: pc, lan, pc,lan or all, each port read in turn"};
}
// hi is 1 because the record field holds 0 or 1. The words themselves stand in the meta, so
// synopsis shows them without a choices list.
Param onoff(const char *name)
{
	return Param{.name = name, .key = nullptr, .meta = "on|off", .kind = Kind::OnOff, .hi = 1};
}
// lo and hi are both allowed values: the test-mode row passes 0 and 4 and takes five modes.
Param number(const char *name, const char *meta, uint32_t lo, uint32_t hi, const char *help = "")
{
	return Param{
	    .name = name, .key = nullptr, .meta = meta, .kind = Kind::Number, .lo = lo, .hi = hi, .help = help};
}
// The meta has to spell out the words of c by hand, because synopsis does not append the choices
// of this kind. A word added to a list needs the meta of its rows changed too.
Param choice(const char *name, const char *meta, const std::vector<Choice> &c)
{
	return Param{.name = name, .key = nullptr, .meta = meta, .kind = Kind::Choice, .choices = c};
}
// hi is no upper bound here but the mask of the classes this row allows. The full name list goes
// along, so a known name outside the mask can be told from an unknown one.
Param classes(const char *name, uint32_t allowed, const char *help)
{
	return Param{.name = name,
	             .key = nullptr,
	             .meta = "CLASSES",
	             .kind = Kind::Classes,
	             .hi = allowed,
	             .choices = kClassNames,
	             .help = help};
}
// Allows the reserved 4095 as well, for rows that match or delete a VLAN; those that set one up
// use conf_vid.
Param vid(const char *name)
{
	return Param{
	    .name = name, .key = nullptr, .meta = "VID", .kind = Kind::Vid, .hi = 4095, .help = "VLAN id 0 to 4095"};
}
// A VLAN id that sets a VLAN up: the reserved 4095 is refused.
Param conf_vid(const char *name)
{
	// Starts from vid() and changes only the limit and the help, so name, meta and kind stay the
	// same for both sorts of id.
	Param p = vid(name);
	p.hi = kReservedVid - 1;
	p.help = "VLAN id 0 to 4094 (4095 is reserved)";
	return p;
}
// learning shared|independent, shared when left out (the module's 1).
Param learning(const char *help)
{
	// The name differs from the key: name is learning_mode, while the user types the word
	// learning. The default 1 is the shared of kLearning, as the help of each row using it says.
	Param p{.name = "learning_mode",
	        .key = "learning",
	        .meta = "shared|independent",
	        .kind = Kind::Choice,
	        .choices = kLearning,
	        .optional = true,
	        .dflt = 1,
	        .help = help};
	return p;
}
// A keyword argument, "key VALUE", always optional.
Param keyed(Param p, const char *key, uint32_t dflt)
{
	// p is a copy, so the builder's result can be wrapped in place. dflt is the value for a
	// keyword left out, and is given as the number the record takes, not as a word of the choices.
	p.key = key;
	p.optional = true;
	p.dflt = dflt;
	return p;
}
// A keyword without a value: meta repeats the key, and synopsis prints the key alone, as in
// [all-tagged]. No default is set here, in contrast to keyed().
Param flag(const char *name, const char *key, const char *help)
{
	return Param{
	    .name = name, .key = key, .meta = key, .kind = Kind::Flag, .hi = 1, .optional = true, .help = help};
}
// Adds words to an argument of another kind, such as a VLAN id that may also be "any". synopsis
// appends them to the meta: VID becomes VID|any. It replaces the choices already there, so it does
// not suit choice() or classes().
Param with_choices(Param p, const std::vector<Choice> &c)
{
	p.choices = c;
	return p;
}
// Ports where changing the CPU port could cut the host off: all is the
// front ports, and cpu must be named.
Param uplink_safe(Param p)
{
	// Replaces the help as well, since the text from ports() says nothing of the narrower meaning
	// of "all".
	p.all_front = true;
	p.help = "ports: pc, lan, cpu, a list (pc,lan), or all (pc and lan: the CPU uplink only by name)";
	return p;
}
Param refusing(Param p, const char *why)
{
	// The text is for a value the user may well try but the module cannot take. Both uses start it
	// with that value and a colon, as in "off: ...", so it must be kept in that form.
	p.refused = why;
	return p;
}
// Unlike keyed(), this leaves the key null: the argument stays positional and may be left out.
// Such an argument belongs at the end of the list, where nothing after it could be taken for it.
Param optional(Param p, uint32_t dflt)
{
	p.optional = true;
	p.dflt = dflt;
	return p;
}

// param is the index into the row's params, counted from 0. Inserting an argument in front of
// others shifts the indices of the puts after it.
Put arg(int param, uint16_t off, uint16_t width)
{
	return Put{param, off, width, 0, 0};
}
// Differs from arg() only in the last member, 1, which selects the second number of an argument
// that carries two. vlan range uses it for the end of its range.
Put arg_end(int param, uint16_t off, uint16_t width)
{
	return Put{param, off, width, 0, 1};
}
// -1 stands for no argument: the value comes from the row itself. Rows use it for fields the user
// does not choose, such as the enable bit of mirror set.
Put fixed(uint16_t off, uint16_t width, uint32_t value)
{
	return Put{-1, off, width, value, 0};
}

// An output shown as a plain number. Its name is also the placeholder in the row's format.
Out num(const char *name, uint16_t off, uint16_t width)
{
	return Out{name, off, width, Show::Number};
}
// An output shown by the word its value has in c. Passing the setter's list here makes the getter
// print what the setter accepts.
Out named(const char *name, uint16_t off, uint16_t width, const std::vector<Choice> &c)
{
	return Out{name, off, width, Show::Choice, c};
}

// ---- bring-up ---------------------------------------------------
void bringup_commands(std::vector<CommandDef> &t)
{
	// Appends one row; each group function has the same helper. Rows keep the order in which they
	// are added, and a path may occur twice, once as a setter and once as a getter.
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// Left out, auto-mdix writes 1, so a plain early-init turns automatic crossover on. This row
	// and reset-defaults share the Bringup step, the start of a saved batch.
	add({.path = "early-init",
	     .summary = "early initialisation: PC port MDI/MDIX, aging, CPU egress limit, front-port abilities",
	     .code = RTL8363NB_IOC_EARLY_INIT,
	     .size = REC(early_init),
	     .params = {keyed(onoff("auto_mdix"), "auto-mdix", 1)},
	     .puts = {arg(0, FLD(early_init, mdixStatus))},
	     .details = "auto-mdix off gives the PC port a fixed MDI/MDIX; the default is automatic crossover.",
	     .save = {.step = SaveStep::Bringup, .no_getter = "it sets what the port getters read back"}});
	// Has a code but no record: size, params and puts are left at their defaults. The effect text
	// lists what is lost, which matters because settings made before this command do not survive
	// it.
	add({.path = "reset-defaults",
	     .summary = "reset the switch to the module's default settings",
	     .code = RTL8363NB_IOC_RESET_SETTINGS,
	     .save = {.step = SaveStep::Bringup, .no_getter = "it sets what the other getters read back"},
	     .effect = "Clears the rule table (rule counter 0) and the address table, and sets port-based VLAN mode "
	               "with an empty VLAN table, PVID 0 and priority 0 on every port, tags kept as they came and the "
	               "VLAN filters off, aging 300 s, unknown multicast flooded, storm control off and every meter at "
	               "its largest rate, eight output queues with the 802.1p remap to identity and the module's queue "
	               "table all 0, mirroring off and every DoS check off."});
}

// ---- ports ----------------------------------------------------------
void ports_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// Has no getter named in save although link-status can be read: the getter tells the state of
	// the link, and a port that is down there may just have no cable.
	add({.path = "link-status",
	     .summary = "take ports up or down, or set their spanning-tree forwarding",
	     .code = RTL8363NB_IOC_SET_LINK_STATUS,
	     .size = REC(link_status),
	     .params = {uplink_safe(ports("port")),
	                choice("link_status", "up|down|stp-forwarding|stp-disabled", kLinkStatusSet)},
	     .puts = {arg(0, FLD(link_status, port)), arg(1, FLD(link_status, linkstatus))},
	     .save = {.step = SaveStep::PortsDown,
	              .no_getter = "link-status reads the link, not whether the port was taken down (--sim: from the "
	                           "switch model)"}});
	// The same path and record as the setter, but only the port is put in and linkstatus is read
	// out. The format may name arguments as well as outputs: {port} comes from the params.
	add({.path = "link-status",
	     .summary = "link state of a port",
	     .code = RTL8363NB_IOC_GET_LINK_STATUS,
	     .size = REC(link_status),
	     .params = {read_port("port")},
	     .puts = {arg(0, FLD(link_status, port))},
	     .outs = {named("link_status", FLD(link_status, linkstatus), kLinkStatusGet)},
	     .format = "{port}: link {link_status}"});
	// Uses the record link_mode_set, not the getter's link_mode. field is needed because the
	// getter has two outputs: the configured link_mode has to be saved, not the mode the link came
	// up with.
	add({.path = "link-mode",
	     .summary = "speed and duplex of ports",
	     .code = RTL8363NB_IOC_SET_LINK_MODE,
	     .size = REC(link_mode_set),
	     .params = {uplink_safe(ports("port")),
	                choice("link_mode", "auto|10half|10full|100half|100full|1000full", kLinkModes)},
	     .puts = {arg(0, FLD(link_mode_set, port)), arg(1, FLD(link_mode_set, linkmode))},
	     .details =
	         "As ethtool: speed 10|100|1000 [duplex half|full] [autoneg off], or autoneg on, in place of MODE.",
	     .save = {.step = SaveStep::Ports, .getter = "link-mode", .field = "link_mode"}});
	// Two outputs from one record: linkmode is what was asked for and actualmode what the link
	// resolved to. With auto they naturally differ.
	add({.path = "link-mode",
	     .summary = "configured and resolved link mode of a port",
	     .code = RTL8363NB_IOC_GET_LINK_MODE,
	     .size = REC(link_mode),
	     .params = {read_port("port")},
	     .puts = {arg(0, FLD(link_mode, port))},
	     .outs = {named("link_mode", FLD(link_mode, linkmode), kLinkModes),
	              Out{"link", FLD(link_mode, actualmode), Show::LinkState}},
	     .format = "{port}: link {link}, configured {link_mode}",
	     .shown = true});
	// The setter takes a set of front ports, while the getter below reads one port for each
	// record; both use the same structure.
	add({.path = "flow-control",
	     .summary = "flow control (pause) of front ports",
	     .code = RTL8363NB_IOC_SET_FLOW_CONTROL,
	     .size = REC(flow_control),
	     .params = {front_ports("port"), onoff("flow_control")},
	     .puts = {arg(0, FLD(flow_control, port)), arg(1, FLD(flow_control, flow_control))},
	     .save = {.step = SaveStep::Ports, .getter = "flow-control"}});
	// Reads the field that the setter writes, at the same offset, and shows it as on or off, the
	// words the setter takes.
	add({.path = "flow-control",
	     .summary = "flow control of a front port",
	     .code = RTL8363NB_IOC_GET_FLOW_CONTROL,
	     .size = REC(flow_control),
	     .params = {read_front("port")},
	     .puts = {arg(0, FLD(flow_control, port))},
	     .outs = {Out{"flow_control", FLD(flow_control, flow_control), Show::OnOff}},
	     .format = "{port}: flow-control {flow_control}",
	     .shown = true});
	// The refusal names off because ethtool users will try it. It is wrapped around the choice so
	// that the answer says what the module can do in place of a bare bad-word error.
	add({.path = "mdix",
	     .summary = "MDI/MDI-X of front ports: auto (automatic crossover) or on (MDI-X forced)",
	     .code = RTL8363NB_IOC_SET_AUTO_MDIX,
	     .size = REC(mdix),
	     .params = {front_ports("port"),
	                refusing(choice("mdix", "auto|on", kMdixSet),
	                         "off: the module can set automatic crossover (auto) or force MDI-X (on), "
	                         "not force MDI")},
	     .puts = {arg(0, FLD(mdix, port)), arg(1, FLD(mdix, mdixMode))},
	     .details = "auto: automatic MDI/MDI-X crossover; on: MDI-X forced (as ethtool's mdix words).",
	     .save = {.step = SaveStep::Ports, .getter = "mdix"}});
	// Uses kMdixGet, so a port with forced MDI-X reads "on", and that word can go straight back
	// into the setter.
	add({.path = "mdix",
	     .summary = "MDI/MDI-X of a front port: auto, or on (MDI-X forced)",
	     .code = RTL8363NB_IOC_GET_AUTO_MDIX,
	     .size = REC(mdix),
	     .params = {read_front("port")},
	     .puts = {arg(0, FLD(mdix, port))},
	     .outs = {named("mdix", FLD(mdix, mdixMode), kMdixGet)},
	     .format = "{port}: mdix {mdix}",
	     .shown = true});
	// The argument written out here holds what choice() would build from the same name, meta and
	// list.
	add({.path = "stp",
	     .summary = "spanning-tree state of front ports (instance 0)",
	     .code = RTL8363NB_IOC_SET_STP_STATE,
	     .size = REC(stp_state),
	     .params = {front_ports("port"), Param{.name = "stp_state",
	                                           .key = nullptr,
	                                           .meta = "disabled|blocking|learning|forwarding",
	                                           .kind = Kind::Choice,
	                                           .choices = kStpStates}},
	     .puts = {arg(0, FLD(stp_state, port)), arg(1, FLD(stp_state, stp_state))},
	     .save = {.step = SaveStep::Ports, .getter = "stp"}});
	// Prints with kStpStates, the setter's own list, so a state read from a port can be given back
	// as it is.
	add({.path = "stp",
	     .summary = "spanning-tree state of a front port",
	     .code = RTL8363NB_IOC_GET_STP_STATE,
	     .size = REC(stp_state),
	     .params = {read_front("port")},
	     .puts = {arg(0, FLD(stp_state, port))},
	     .outs = {named("stp_state", FLD(stp_state, stp_state), kStpStates)},
	     .format = "{port}: stp {stp_state}",
	     .shown = true});
	// One value goes to each port of the set; the per-port state is read back by the getter of the
	// same path.
	add({.path = "eee",
	     .summary = "Energy Efficient Ethernet of front ports",
	     .code = RTL8363NB_IOC_SET_EEE,
	     .size = REC(eee),
	     .params = {front_ports("port"), onoff("eee_state")},
	     .puts = {arg(0, FLD(eee, port)), arg(1, FLD(eee, eee_state))},
	     .save = {.step = SaveStep::Ports, .getter = "eee"}});
	// The output keeps the record's name eee_state, which has to match the placeholder in the
	// format.
	add({.path = "eee",
	     .summary = "Energy Efficient Ethernet of a front port",
	     .code = RTL8363NB_IOC_GET_EEE,
	     .size = REC(eee),
	     .params = {read_front("port")},
	     .puts = {arg(0, FLD(eee, port))},
	     .outs = {Out{"eee_state", FLD(eee, eee_state), Show::OnOff}},
	     .format = "{port}: eee {eee_state}",
	     .shown = true});
	// No port argument: the state is one for the whole switch, which is why it is saved in the
	// SwitchWide step and not with the ports.
	add({.path = "green",
	     .summary = "green Ethernet, switch-wide",
	     .code = RTL8363NB_IOC_SET_GREEN_ETHERNET,
	     .size = REC(green),
	     .params = {onoff("green_state")},
	     .puts = {arg(0, FLD(green, green_state))},
	     .save = {.step = SaveStep::SwitchWide, .getter = "green"}});
	// Has neither params nor puts, because there is nothing to choose before reading. The record
	// only brings the answer back.
	add({.path = "green",
	     .summary = "green Ethernet state",
	     .code = RTL8363NB_IOC_GET_GREEN_ETHERNET,
	     .size = REC(green),
	     .outs = {Out{"green_state", FLD(green, green_state), Show::OnOff}},
	     .format = "green ethernet {green_state}"});
}

// ---- PHY tests ------------------------------------------------------
void phy_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// Shares the record port_mask with phy restart-autoneg; the code alone tells the two actions
	// apart. No step is set, since replaying an action would not rebuild a setting.
	add({.path = "phy reset",
	     .summary = "reset the PHY of front ports",
	     .code = RTL8363NB_IOC_RESET_LINK_ON_PORT,
	     .size = REC(port_mask),
	     .params = {front_ports("port")},
	     .puts = {arg(0, FLD(port_mask, port))},
	     .save = {.no_getter = "an action, not a setting", .not_saved = "an action on the PHY, not a setting"}});
	// Restarts the negotiation without a change to the link mode, so there is nothing to read back
	// or to save.
	add({.path = "phy restart-autoneg",
	     .summary = "restart auto-negotiation on front ports",
	     .code = RTL8363NB_IOC_RESTART_AUTONEG,
	     .size = REC(port_mask),
	     .params = {front_ports("port")},
	     .puts = {arg(0, FLD(port_mask, port))},
	     .save = {.no_getter = "an action, not a setting", .not_saved = "an action on the PHY, not a setting"}});
	// Mode 0 is the way back to normal operation, so it has to stay in the range beside the four
	// test modes.
	add({.path = "test-mode",
	     .summary = "1000BASE-T test mode of front ports (0 normal operation)",
	     .code = RTL8363NB_IOC_SET_TEST_MODE,
	     .size = REC(test_mode),
	     .params = {front_ports("port"),
	                number("test_mode", "MODE", 0, 4, "0 normal operation, 1 to 4 test modes")},
	     .puts = {arg(0, FLD(test_mode, port)), arg(1, FLD(test_mode, test_mode))},
	     .save = {.step = SaveStep::Ports, .getter = "test-mode"}});
	// Gives the mode as a bare number, the form the setter takes; 0 therefore reads as normal
	// operation.
	add({.path = "test-mode",
	     .summary = "1000BASE-T test mode of a front port",
	     .code = RTL8363NB_IOC_GET_TEST_MODE,
	     .size = REC(test_mode),
	     .params = {read_front("port")},
	     .puts = {arg(0, FLD(test_mode, port))},
	     .outs = {num("test_mode", FLD(test_mode, test_mode))},
	     .format = "{port}: test mode {test_mode}"});
	// The range starts at 1: 0 is refused, and no mode here hands the LED back to normal
	// operation. The numbers are the module's own and differ from the chip's LED codes, as the
	// help tells.
	add({.path = "led-test",
	     .summary = "force the LAN port's LED (modes 1, 2, 3)",
	     .code = RTL8363NB_IOC_ETHERNET_LED_TEST,
	     .size = REC(led_test),
	     .params = {number("led_test_mode", "MODE", 1, 3,
	                       "1, 2 and 3 force the LAN port's LED group 0 to the chip's LED codes 2, 3 and 0")},
	     .puts = {arg(0, FLD(led_test, led_test_mode))},
	     .save = {.no_getter = "the module has no command that reads the LED",
	              .not_saved = "a test of the LED, not a setting"}});
}

// ---- rules ----------------------------------------------------------
void rules_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// Does for the user the same as rules delete-all, an empty table with the counter at 0, but
	// through a command code of its own.
	add({.path = "rules init",
	     .summary = "empty the rule table (rule counter 0)",
	     .code = RTL8363NB_IOC_RULES_INIT,
	     .save = {.no_getter = "the module lists its rules in the kernel log (rules show)",
	              .not_saved = "the saved rules are written from the empty table reset-defaults leaves"}});
	// Takes no argument and is saved as it was given: the batch repeats the command, not the
	// single rules it writes.
	add({.path = "rules default",
	     .summary = "write the default BPDU rule set",
	     .code = RTL8363NB_IOC_ADD_DEFAULT_RULES,
	     .save = {.step = SaveStep::Rules,
	              .no_getter = "the module lists its rules in the kernel log (rules show)"}});
	// Both numbers are required and go to the record separately, so the nine combinations can be
	// asked for. The help of dot1x spells out that its mode 2 depends on DOT1XSTAT.
	add({.path = "rules dot1x",
	     .summary = "write the 802.1X rule set (dot1x and dot1xstat 0 to 2)",
	     .code = RTL8363NB_IOC_ADD_DOT1X_RULES,
	     .size = REC(dot1x_rules),
	     .params =
	         {number("dot1x", "DOT1X", 0, 2,
	                 "1 also copies the PC port's group-addressed EAPOL to the CPU port; 2 stops the PC port's "
	                 "group-addressed EAPOL (with DOT1XSTAT 0, all group-addressed EAPOL on every port)"),
	          number("dot1xstat", "DOT1XSTAT", 0, 2,
	                 "1 lets the CPU port receive unicast EAPOL from the LAN port; 2 group-addressed EAPOL too")},
	     .puts = {arg(0, FLD(dot1x_rules, dot1x)), arg(1, FLD(dot1x_rules, dot1xstat))},
	     .save = {.step = SaveStep::Rules,
	              .no_getter = "the module lists its rules in the kernel log (rules show)"}});
	// The raw flag has no put: it changes how the listing is shown and never reaches the module.
	// There are no outs either, so getter_row does not count this row as a getter.
	add({.path = "rules show",
	     .summary = "list the rules in use, a row a rule (the module prints its listing to the kernel log)",
	     .code = RTL8363NB_IOC_SHOW_ALL_RULES,
	     .params = {flag("raw", "--raw", "the module's listing exactly as it printed it (so does -v)")},
	     .details =
	         "A row: the rule's index, its action (redirect, drop: a redirect to no port, count: no redirect), "
	         "the ports it takes frames from and redirects them to (by name, as swap_port maps them), what it "
	         "matches (the packet classes, or the fields), keep-ctag, and its counter (policing) index.",
	     .listing = true});
	// Needs no confirmation and no argument: the whole table goes at once. It is not saved,
	// because a saved batch starts from an empty table anyway.
	add({.path = "rules delete-all",
	     .summary = "delete all rules (rule counter 0)",
	     .code = RTL8363NB_IOC_DEL_ALL_RULES,
	     .save = {.no_getter = "the module lists its rules in the kernel log (rules show)",
	              .not_saved = "the saved rules are written from the empty table reset-defaults leaves"}});
	// The record holds a mask and a state. The path itself gives the state, so it is a fixed 1
	// here and a fixed 0 in the matching rules off row.
	add({.path = "rules on",
	     .summary = "rule lookup on the given ports",
	     .code = RTL8363NB_IOC_SET_RULES_ON_PORT,
	     .size = REC(rules_on_port),
	     .params = {ports("port_mask")},
	     .puts = {arg(0, FLD(rules_on_port, port_mask)), fixed(FLD(rules_on_port, rule_state), 1)},
	     .save = {.step = SaveStep::RuleLookup,
	              .no_getter = "the module has no command that reads rule lookup (--sim: from the switch model)"}});
	// The same path without an argument: it uses another code and a record with only the state. It
	// is saved through the row with ports, so that one form covers both.
	add({.path = "rules on",
	     .summary = "rule lookup on all three ports",
	     .code = RTL8363NB_IOC_SET_RULES,
	     .size = REC(rule_state),
	     .puts = {fixed(FLD(rule_state, rule_state), 1)},
	     .save = {.no_getter = "the module has no command that reads rule lookup",
	              .not_saved = "saved as rules on with its ports (all)"}});
	// Differs from rules on with ports only in the fixed 0. Ports that are not in the mask are not
	// named to the module.
	add({.path = "rules off",
	     .summary = "no rule lookup on the given ports",
	     .code = RTL8363NB_IOC_SET_RULES_ON_PORT,
	     .size = REC(rules_on_port),
	     .params = {ports("port_mask")},
	     .puts = {arg(0, FLD(rules_on_port, port_mask)), fixed(FLD(rules_on_port, rule_state), 0)},
	     .save = {.step = SaveStep::RuleLookup,
	              .no_getter = "the module has no command that reads rule lookup (--sim: from the switch model)"}});
	// The form without ports, on the record rule_state. Nothing but the fixed 0 goes into it.
	add({.path = "rules off",
	     .summary = "no rule lookup on any port",
	     .code = RTL8363NB_IOC_SET_RULES,
	     .size = REC(rule_state),
	     .puts = {fixed(FLD(rule_state, rule_state), 0)},
	     .save = {.no_getter = "the module has no command that reads rule lookup",
	              .not_saved = "saved as rules off with its ports (all)"}});
	// A destination of none writes mask 0, a redirect to no port, which drops the frames. Source
	// ports do not offer that word.
	add({.path = "rules forward-bpdus",
	     .summary = "redirect BPDU classes from source ports to destination ports",
	     .code = RTL8363NB_IOC_FORWARD_BPDUS,
	     .size = REC(forward_bpdus),
	     .params = {ports("src_port_mask", "SRC", "source ports"),
	                with_choices(ports("dst_port_mask", "DST", "destination ports, or none"), kNoPort),
	                classes("class_flags", kBpduClasses, "lldp, stp, eapol, eapol-unicast, eapol-group"),
	                flag("keep_ctag", "keep-ctag", "keep the C-tag")},
	     .puts = {arg(0, FLD(forward_bpdus, src_port_mask)), arg(1, FLD(forward_bpdus, dst_port_mask)),
	              arg(2, FLD(forward_bpdus, class_flags)), arg(3, FLD(forward_bpdus, keep_ctag))},
	     .save = {.step = SaveStep::Rules,
	              .no_getter = "the module lists its rules in the kernel log (rules show)"}});
	// The VLAN is a keyword with 0xFFFF as its default, so a rule without "vlan" is not tied to
	// one id. That number lies outside the 0 to 4095 the user can type.
	add({.path = "rules forward",
	     .summary = "redirect frame classes from source ports to destination ports",
	     .code = RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     .size = REC(forward_all),
	     .params = {ports("src_port_mask", "SRC", "source ports"),
	                with_choices(ports("dst_port_mask", "DST", "destination ports, or none"), kNoPort),
	                classes("class_flags", kFrameClasses, "tagged, untagged, broadcast, multicast, unicast"),
	                keyed(with_choices(vid("vlan_id"), kAnyVlan), "vlan", 0xFFFF),
	                flag("keep_ctag", "keep-ctag", "keep the C-tag")},
	     .puts = {arg(0, FLD(forward_all, src_port_mask)), arg(1, FLD(forward_all, dst_port_mask)),
	              arg(2, FLD(forward_all, class_flags)), arg(3, FLD(forward_all, vlan_id)),
	              arg(4, FLD(forward_all, keep_ctag))},
	     .save = {.step = SaveStep::Rules,
	              .no_getter = "the module lists its rules in the kernel log (rules show)"}});
	// Has no destination argument, so the classes are index 1 here and not 2 as in rules forward,
	// and the indices after them are one lower too. The puts cannot be copied between the two
	// rows.
	add({.path = "rules no-redirect",
	     .summary = "count frame classes from source ports without redirecting them",
	     .code = RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT,
	     .size = REC(forward_no_redirect),
	     .params = {ports("src_port_mask", "SRC", "source ports"),
	                classes("class_flags", kFrameClasses, "tagged, untagged, broadcast, multicast, unicast"),
	                keyed(with_choices(vid("vlan_id"), kAnyVlan), "vlan", 0xFFFF),
	                flag("keep_ctag", "keep-ctag", "keep the C-tag")},
	     .puts = {arg(0, FLD(forward_no_redirect, src_port_mask)), arg(1, FLD(forward_no_redirect, class_flags)),
	              arg(2, FLD(forward_no_redirect, vlan_id)), arg(3, FLD(forward_no_redirect, keep_ctag))},
	     .save = {.step = SaveStep::Rules,
	              .no_getter = "the module lists its rules in the kernel log (rules show)"}});
	// The one row that allows both class groups, ten names in all. It has no keep-ctag: a frame
	// that is discarded has no tag to keep.
	add({.path = "rules drop",
	     .summary = "discard a packet class entering the source ports",
	     .code = RTL8363NB_IOC_DROP_PACKETS,
	     .size = REC(drop_packets),
	     .params = {ports("src_port_mask", "SRC", "source ports"),
	                classes("class_flags", kBpduClasses | kFrameClasses, "any packet class name"),
	                keyed(with_choices(vid("vlan_id"), kAnyVlan), "vlan", 0xFFFF)},
	     .puts = {arg(0, FLD(drop_packets, src_port_mask)), arg(1, FLD(drop_packets, class_flags)),
	              arg(2, FLD(drop_packets, vlan_id))},
	     .save = {.step = SaveStep::Rules,
	              .no_getter = "the module lists its rules in the kernel log (rules show)"}});
}

// ---- MAC table --------------------------------------------------------
void mac_table_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// The defaults 1 and 0 for vlan and type are raw record values. conf_vid keeps the reserved id
	// out of the table, while the address and the port have to be given.
	add({.path = "fdb add",
	     .summary = "add a unicast address on one port",
	     .code = RTL8363NB_IOC_ADD_MAC,
	     .size = REC(mac),
	     .params =
	         {Param{.name = "mac_addr", .key = nullptr, .meta = "MAC", .kind = Kind::Mac}, port("port_mask"),
	          keyed(conf_vid("vlan_id"), "vlan", 1),
	          keyed(choice("entry_type", "static|dynamic", kEntryAdd), "type", 0),
	          learning(
	              "shared (the default): the entry is looked up in the shared filtering database; independent: "
	              "in its VLAN's own")},
	     .puts = {arg(0, FLD(mac, mac_addr)), arg(1, FLD(mac, port_mask)), arg(2, FLD(mac, vlan_id)),
	              arg(3, FLD(mac, entry_type)), arg(4, FLD(mac, learning_mode))},
	     .save = {.step = SaveStep::Fdb,
	              .no_getter =
	                  "the module has no command that reads the address table (--sim: from the switch model)"}});
	// The same record as fdb add, but learning_mode gets no put. vid() is used in place of
	// conf_vid(), so an entry in VLAN 4095 can still be removed, and the type defaults to 2 where
	// fdb add has 0.
	add({.path = "fdb del",
	     .summary = "delete one address",
	     .code = RTL8363NB_IOC_DEL_MAC,
	     .size = REC(mac),
	     .params = {Param{.name = "mac_addr", .key = nullptr, .meta = "MAC", .kind = Kind::Mac}, port("port_mask"),
	                keyed(vid("vlan_id"), "vlan", 1),
	                keyed(choice("entry_type", "static|dynamic|both", kEntryDel), "type", 2)},
	     .puts = {arg(0, FLD(mac, mac_addr)), arg(1, FLD(mac, port_mask)), arg(2, FLD(mac, vlan_id)),
	              arg(3, FLD(mac, entry_type))},
	     .save = {.no_getter = "the module has no command that reads the address table",
	              .not_saved = "it removes addresses: the saved table holds those left"}});
	// Sends the code of fdb del without a put for mac_addr; that is what makes it act on a port's
	// addresses and not on one. The defaults differ too: any VLAN, and type 1 where fdb del has 2.
	add({.path = "fdb flush",
	     .summary = "delete the addresses of one port (of one VLAN, or any)",
	     .code = RTL8363NB_IOC_DEL_MAC,
	     .size = REC(mac),
	     .params = {port("port_mask"), keyed(with_choices(vid("vlan_id"), kAnyVlan), "vlan", 0xFFFF),
	                keyed(choice("entry_type", "static|dynamic|both", kEntryDel), "type", 1)},
	     .puts = {arg(0, FLD(mac, port_mask)), arg(1, FLD(mac, vlan_id)), arg(2, FLD(mac, entry_type))},
	     .save = {.no_getter = "the module has no command that reads the address table",
	              .not_saved = "it removes addresses: the saved table holds those left"}});
	// The range is that of a 16-bit number, 0 to 65535 seconds, with both ends allowed.
	add({.path = "aging",
	     .summary = "aging time of learned addresses, in seconds",
	     .code = RTL8363NB_IOC_SET_AGE_TIMER,
	     .size = REC(age_time),
	     .params = {number("age_time", "SECONDS", 0, 0xFFFF)},
	     .puts = {arg(0, FLD(age_time, age_time))},
	     .save = {.step = SaveStep::SwitchWide, .getter = "aging"}});
	// The value comes back in seconds, the unit the setter takes, so it can be saved without
	// conversion.
	add({.path = "aging",
	     .summary = "aging time",
	     .code = RTL8363NB_IOC_GET_AGE_TIMER,
	     .size = REC(age_time),
	     .outs = {num("age_time", FLD(age_time, age_time))},
	     .format = "aging time {age_time} s"});
}

// ---- VLANs ------------------------------------------------------------
void vlans_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// resets names the paths whose settings this command wipes. In a batch it has to come before
	// them, and a new row that sets up part of the VLAN table belongs in this list as well.
	add({.path = "vlan init",
	     .summary = "put the VLAN set-up into its initial state",
	     .code = RTL8363NB_IOC_VLAN_INIT,
	     .save = {.step = SaveStep::VlanInit,
	              .no_getter =
	                  "the module has no command that reads the VLAN set-up (--sim: from the switch model)"},
	     .effect = "Also resets the VLAN table to VLAN 0 alone, every port a member, and every PVID to 0: set "
	               "them after it.",
	     .resets = {"vlan create", "vlan add", "vlan range", "vlan no-separation", "vlan pvid"}});
	// vlan_kind is a fixed 0 in the setter and in the getter; the two have to agree, or one would
	// read a mode the other did not set.
	add({.path = "vlan mode",
	     .summary = "VLAN mode of the three ports",
	     .code = RTL8363NB_IOC_VLAN_SET_MODE,
	     .size = REC(vlan_mode),
	     .params = {choice("vlan_mode", "port-based|dot1q", kVlanModes)},
	     .puts = {fixed(FLD(vlan_mode, vlan_kind), 0), arg(0, FLD(vlan_mode, vlan_mode))},
	     .save = {.step = SaveStep::VlanMode, .getter = "vlan mode"}});
	// Even with no argument the record is not left alone: vlan_kind goes in before the mode can be
	// read out.
	add({.path = "vlan mode",
	     .summary = "VLAN mode",
	     .code = RTL8363NB_IOC_VLAN_GET_MODE,
	     .size = REC(vlan_mode),
	     .puts = {fixed(FLD(vlan_mode, vlan_kind), 0)},
	     .outs = {named("vlan_mode", FLD(vlan_mode, vlan_mode), kVlanModes)},
	     .format = "vlan mode {vlan_mode}"});
	// The new VLAN has no ports; vlan add puts them in. The learning mode is chosen here, as vlan
	// add has no argument for it.
	add({.path = "vlan create",
	     .summary = "create an empty VLAN",
	     .code = RTL8363NB_IOC_VLAN_CREATE,
	     .size = REC(vlan_create),
	     .params = {conf_vid("vid"),
	                learning("shared (the default): the VLAN learns addresses in the shared filtering database; "
	                         "independent: in a database of its own")},
	     .puts = {arg(0, FLD(vlan_create, vid)), arg(1, FLD(vlan_create, learning_mode))},
	     .save = {.step = SaveStep::VlanTable,
	              .no_getter =
	                  "the module has no command that reads the VLAN table (--sim: from the switch model)"}});
	// Takes 0 to 4095 or the word all. It uses vid() and not conf_vid(), so that the reserved id
	// can be cleaned up although it cannot be set up.
	add({.path = "vlan delete",
	     .summary = "empty a VLAN's ports; all resets the VLAN table",
	     .code = RTL8363NB_IOC_VLAN_DELETE,
	     .size = REC(vlan_delete),
	     .params = {with_choices(vid("vid"), kAllVlans)},
	     .puts = {arg(0, FLD(vlan_delete, vid))},
	     .save = {.no_getter = "the module has no command that reads the VLAN table",
	              .not_saved = "it removes a VLAN: the saved table holds those left"}});
	// The CPU port with one front port is not sent as one mask: for pc,cpu the first command
	// carries pc and the second cpu. Left out, untagged writes mask 0, so the ports send the VLAN
	// tagged.
	add({.path = "vlan add",
	     .summary = "add ports to a VLAN, some of them untagged",
	     .code = RTL8363NB_IOC_VLAN_ADD_PORT,
	     .size = REC(vlan_add_port),
	     .params = {conf_vid("vid"),
	                ports("member_mask", "PORTS",
	                      "ports: pc, lan, cpu, a list (pc,lan) or all; pc,cpu and lan,cpu go as two commands, the "
	                      "front port first (the module takes the CPU port with one front port only that way)"),
	                keyed(with_choices(ports("untag_mask"), kNoPort), "untagged", 0)},
	     .puts = {arg(0, FLD(vlan_add_port, vid)), arg(1, FLD(vlan_add_port, member_mask)),
	              arg(2, FLD(vlan_add_port, untag_mask))},
	     .split_cpu = 1,
	     .save = {.step = SaveStep::VlanTable,
	              .no_getter =
	                  "the module has no command that reads the VLAN table (--sim: from the switch model)"}});
	// The puts stand in another order than the arguments: the index decides, so pvid takes
	// argument 1 and port_mask argument 0. vlan init and qos init both set the PVIDs back to 0, so
	// this has to follow them.
	add({.path = "vlan pvid",
	     .summary = "port VLAN id of ports",
	     .code = RTL8363NB_IOC_VLAN_SET_PVID,
	     .size = REC(vlan_pvid),
	     .params = {ports("port_mask"), conf_vid("pvid")},
	     .puts = {arg(1, FLD(vlan_pvid, pvid)), arg(0, FLD(vlan_pvid, port_mask))},
	     .save = {.step = SaveStep::Pvid, .getter = "vlan pvid"}});
	// port_mask in the format is the argument's name, although a single port is read at a time.
	add({.path = "vlan pvid",
	     .summary = "port VLAN id of a port",
	     .code = RTL8363NB_IOC_VLAN_GET_PVID,
	     .size = REC(vlan_pvid),
	     .params = {read_port("port_mask")},
	     .puts = {arg(0, FLD(vlan_pvid, port_mask))},
	     .outs = {num("pvid", FLD(vlan_pvid, pvid))},
	     .format = "{port_mask}: pvid {pvid}",
	     .shown = true});
	// The limit 4094 alone would give just a range error; refusing() adds why 4095 is turned down.
	// all-tagged goes to the field phy2Tags as 1, and without it chip port 1 sends the VLANs
	// untagged.
	add({.path = "vlan no-separation",
	     .summary = "VLANs 1 to COUNT with all three ports (chip port 1 untagged unless all-tagged)",
	     .code = RTL8363NB_IOC_VLAN_NO_SEPARATION,
	     .size = REC(vlan_no_separation),
	     .params = {refusing(
	                    number("loop_count", "COUNT", 0, kReservedVid - 1),
	                    "4095: VLAN 4095 is reserved (802.1Q): the switch takes it, but never forwards a frame "
	                    "in it; 4094 at most"),
	                flag("all_tagged", "all-tagged", "every port sends these VLANs tagged")},
	     .puts = {arg(1, FLD(vlan_no_separation, phy2Tags)), arg(0, FLD(vlan_no_separation, loop_count))},
	     .save = {.no_getter = "the module has no command that reads the VLAN table",
	              .not_saved = "its VLAN entries are saved as the VLAN table"}});
	// One argument fills two fields: for 10-20 arg() writes 10 to vlanIDStart and arg_end() writes
	// 20 to vlanIDEnd. learning is argument 3 but is put before the port masks, so go by the index
	// and not by the position.
	add({.path = "vlan range",
	     .summary = "one VLAN entry over a range of VLAN ids",
	     .code = RTL8363NB_IOC_CREATE_VLAN_RANGE,
	     .size = REC(vlan_range),
	     .params = {Param{.name = "vid",
	                      .key = nullptr,
	                      .meta = "VID[-VID]",
	                      .kind = Kind::VidRange,
	                      .hi = kReservedVid - 1,
	                      .help = "a VLAN id or a range 10-20 (up to 4094: 4095 is reserved)"},
	                ports("member_mask"), keyed(with_choices(ports("untag_mask"), kNoPort), "untagged", 0),
	                learning("shared (the default): the VLAN learns addresses in the shared filtering database; "
	                         "independent: in a database of its own")},
	     .puts = {arg(0, FLD(vlan_range, vlanIDStart)), arg_end(0, FLD(vlan_range, vlanIDEnd)),
	              arg(3, FLD(vlan_range, learningMode)), arg(1, FLD(vlan_range, portMember)),
	              arg(2, FLD(vlan_range, portUntagMember))},
	     .save = {.step = SaveStep::VlanTable,
	              .no_getter =
	                  "the module has no command that reads the VLAN table (--sim: from the switch model)"}});
	// Switch-wide in the record: there is no port field, and the LAN port in the summary is simply
	// where the rule applies.
	add({.path = "mcast-unknown",
	     .summary = "unknown IP multicast from the LAN port: flood, or to the router port (CPU)",
	     .code = RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST,
	     .size = REC(mcast_dest),
	     .params = {choice("mcast_dest", "flood|router", kMcastDest)},
	     .puts = {arg(0, FLD(mcast_dest, mcast_dest))},
	     .save = {.step = SaveStep::SwitchWide, .getter = "mcast-unknown"}});
	// Reads with the setter's own list, so it prints flood or router and not a number.
	add({.path = "mcast-unknown",
	     .summary = "where unknown IP multicast from the LAN port goes",
	     .code = RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST,
	     .size = REC(mcast_dest),
	     .outs = {named("mcast_dest", FLD(mcast_dest, mcast_dest), kMcastDest)},
	     .format = "unknown multicast: {mcast_dest}"});
}

// ---- QoS --------------------------------------------------------------
void qos_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// The list in resets reaches beyond QoS: vlan pvid is on it. A batch therefore needs this
	// command before the PVIDs, not just before the priorities, or those would be lost.
	add({.path = "qos init",
	     .summary = "QoS initialisation with the number of output queues",
	     .code = RTL8363NB_IOC_QOS_INIT,
	     .size = REC(qos_init),
	     .params = {number("queue_num", "QUEUES", 1, 8)},
	     .puts = {arg(0, FLD(qos_init, queue_num))},
	     .save = {.step = SaveStep::QosInit,
	              .no_getter =
	                  "the module has no command that reads the number of queues (--sim: from the switch model)"},
	     .effect = "Also resets every PVID to 0, the port priorities to pc 0, lan 4 and cpu 6, the 802.1p remap "
	               "to identity and the queue table to the eight-queue default: set them after it.",
	     .resets = {"vlan pvid", "qos port-priority", "qos remap", "qos queue-map"}});
	// One priority goes to all ports of the mask. qos init gives the ports priorities of its own,
	// so this is set after it.
	add({.path = "qos port-priority",
	     .summary = "port-based priority of ports",
	     .code = RTL8363NB_IOC_SET_PORT_PRIORITY,
	     .size = REC(port_priority),
	     .params = {ports("port_mask"), number("priority", "PRIORITY", 0, 7)},
	     .puts = {arg(0, FLD(port_priority, port_mask)), arg(1, FLD(port_priority, priority))},
	     .save = {.step = SaveStep::Priorities, .getter = "qos port-priority"}});
	// Reads a single port for each record, so a list given by the user yields a line a port.
	add({.path = "qos port-priority",
	     .summary = "port-based priority of a port",
	     .code = RTL8363NB_IOC_GET_PORT_PRIORITY,
	     .size = REC(port_priority),
	     .params = {read_port("port_mask")},
	     .puts = {arg(0, FLD(port_priority, port_mask))},
	     .outs = {num("priority", FLD(port_priority, priority))},
	     .format = "{port_mask}: priority {priority}",
	     .shown = true});
	// Needs no record. The word defaults cannot be mistaken for an argument of qos remap, which
	// takes a number from 0 to 7 there.
	add({.path = "qos remap defaults",
	     .summary = "802.1p priority i to internal priority i, for all eight",
	     .code = RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS,
	     .save = {.no_getter = "qos remap reads each entry", .not_saved = "saved as each qos remap entry"}});
	// Sets one entry of the table: "qos remap 5 6" makes 802.1p priority 5 the internal priority 6
	// and leaves the other seven alone.
	add({.path = "qos remap",
	     .summary = "802.1p priority to internal priority",
	     .code = RTL8363NB_IOC_SET_PRIORITY_REMAP,
	     .size = REC(priority_remap),
	     .params = {number("dot1p_priority", "DOT1P", 0, 7), number("internal_priority", "PRIORITY", 0, 7)},
	     .puts = {arg(0, FLD(priority_remap, dot1p_priority)), arg(1, FLD(priority_remap, internal_priority))},
	     .save = {.step = SaveStep::Priorities, .getter = "qos remap"}});
	// The getter has an argument too: the table is read entry by entry, so a full picture takes
	// eight calls. Giving one number reads and giving two sets.
	add({.path = "qos remap",
	     .summary = "internal priority of an 802.1p priority",
	     .code = RTL8363NB_IOC_GET_PRIORITY_REMAP,
	     .size = REC(priority_remap),
	     .params = {number("dot1p_priority", "DOT1P", 0, 7)},
	     .puts = {arg(0, FLD(priority_remap, dot1p_priority))},
	     .outs = {num("internal_priority", FLD(priority_remap, internal_priority))},
	     .format = "802.1p priority {dot1p_priority}: internal priority {internal_priority}"});
	// The queue range 0 to 7 is fixed and does not follow the number given to qos init, so this
	// row does not refuse a queue beyond that number.
	add({.path = "qos queue-map",
	     .summary = "output queue of an internal priority",
	     .code = RTL8363NB_IOC_SET_PRI_TO_QUEUE,
	     .size = REC(pri_to_queue),
	     .params = {number("priority", "PRIORITY", 0, 7), number("queue_id", "QUEUE", 0, 7)},
	     .puts = {arg(0, FLD(pri_to_queue, priority)), arg(1, FLD(pri_to_queue, queue_id))},
	     .save = {.step = SaveStep::QueueMap, .getter = "qos queue-map"}});
	// As with qos remap, the number of arguments tells this row from the setter: one priority
	// reads its queue.
	add({.path = "qos queue-map",
	     .summary = "output queue of an internal priority",
	     .code = RTL8363NB_IOC_GET_PRI_TO_QUEUE,
	     .size = REC(pri_to_queue),
	     .params = {number("priority", "PRIORITY", 0, 7)},
	     .puts = {arg(0, FLD(pri_to_queue, priority))},
	     .outs = {num("queue_id", FLD(pri_to_queue, queue_id))},
	     .format = "priority {priority}: queue {queue_id}"});
}

// ---- rate limits, mirroring, DoS, counters ----------------------------
void traffic_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// hi is the largest rate the meter takes, in kbit/s. The limit belongs to a class and a port
	// together, so broadcast and multicast on one port are two settings and two commands.
	add({.path = "rate-limit",
	     .summary = "broadcast or multicast ingress limit of front ports",
	     .code = RTL8363NB_IOC_RATE_LIMIT,
	     .size = REC(rate_limit),
	     .params = {choice("packet_mask", "broadcast|multicast", kRateClass), front_ports("port_mask"),
	                Param{.name = "rate",
	                      .key = nullptr,
	                      .meta = "RATE|off",
	                      .kind = Kind::Rate,
	                      .hi = kMeterKbitMax,
	                      .help = "the limit: 500kbit, 10mbit, 1gbit (a bare number is kbit/s, the meter's unit), "
	                              "up to 4194296kbit; "
	                              "off switches it off"}},
	     .puts = {arg(0, FLD(rate_limit, packet_mask)), arg(1, FLD(rate_limit, port_mask)),
	              arg(2, FLD(rate_limit, rate))},
	     .save = {.step = SaveStep::Rates,
	              .no_getter =
	                  "the module has no command that reads the rate limits (--sim: from the switch model)"}});
	// The two ports are written out in place of port(), because their help has to say which side
	// is copied and which side the copies leave on. Swapping the two puts would mirror the wrong
	// way round.
	add({.path = "mirror set",
	     .summary = "copy the traffic of one port to a monitor port",
	     .code = RTL8363NB_IOC_SET_PORT_MIRROR,
	     .size = REC(mirror),
	     .params = {Param{.name = "mirrored_port",
	                      .key = nullptr,
	                      .meta = "MIRRORED",
	                      .kind = Kind::Port,
	                      .help = "the port whose traffic is copied (what it receives and sends): pc, lan or cpu"},
	                Param{.name = "monitor_port",
	                      .key = nullptr,
	                      .meta = "MONITOR",
	                      .kind = Kind::Port,
	                      .help = "the port the copies leave on, where a capture sees them: pc, lan or cpu"}},
	     .puts = {arg(0, FLD(mirror, mirrored_port)), arg(1, FLD(mirror, monitor_port)),
	              fixed(FLD(mirror, mirror_enable), 1)},
	     .details = "mirror set pc cpu: what the PC port receives and sends is copied to the CPU port.",
	     .save = {.step = SaveStep::MirrorSet, .getter = "mirror show"}});
	// Shares the code of mirror set; only the fixed 0 in mirror_enable turns it into a stop.
	// mirrored_port has no put, so the user is not asked for it. The monitor port is the one
	// optional positional argument of the table.
	add({.path = "mirror off",
	     .summary = "stop mirroring (the monitor port, cpu unless given)",
	     .code = RTL8363NB_IOC_SET_PORT_MIRROR,
	     .size = REC(mirror),
	     .params = {optional(port("monitor_port"), RTL8363NB_PORT_CPU)},
	     .puts = {arg(0, FLD(mirror, monitor_port)), fixed(FLD(mirror, mirror_enable), 0)},
	     .save = {.getter = "mirror show", .not_saved = "mirroring off is what reset-defaults leaves"}});
	// A path of its own, so mirror set has to name it in save: looking for a getter under "mirror
	// set" would find none.
	add({.path = "mirror show",
	     .summary = "port mirroring",
	     .code = RTL8363NB_IOC_GET_PORT_MIRROR,
	     .size = REC(mirror),
	     .outs = {Out{"mirrored_port", FLD(mirror, mirrored_port), Show::Ports},
	              Out{"monitor_port", FLD(mirror, monitor_port), Show::Ports},
	              Out{"mirror_enable", FLD(mirror, mirror_enable), Show::OnOff}},
	     .format = "mirroring {mirror_enable}: {mirrored_port} to {monitor_port}"});
	// A switch of its own beside mirror set: it has its own code and record, so stopping the
	// mirror does not write to it.
	add({.path = "mirror isolation",
	     .summary = "mirror isolation",
	     .code = RTL8363NB_IOC_SET_MIRROR_ISOLATION,
	     .size = REC(mirror_isolation),
	     .params = {onoff("mirror_isolation")},
	     .puts = {arg(0, FLD(mirror_isolation, mirror_isolation))},
	     .save = {.step = SaveStep::Mirror, .getter = "mirror isolation"}});
	// Setter and getter have the same path; the setter needs its on or off, and this row takes no
	// argument.
	add({.path = "mirror isolation",
	     .summary = "mirror isolation",
	     .code = RTL8363NB_IOC_GET_MIRROR_ISOLATION,
	     .size = REC(mirror_isolation),
	     .outs = {Out{"mirror_isolation", FLD(mirror_isolation, mirror_isolation), Show::OnOff}},
	     .format = "mirror isolation {mirror_isolation}"});
	// TYPE is not translated into a name, so the six numbers are the user's only handle on the
	// checks. Each call switches one check and leaves the other five.
	add({.path = "dos set",
	     .summary = "switch a DoS check (type 0 to 5) on or off",
	     .code = RTL8363NB_IOC_SET_DOS,
	     .size = REC(dos),
	     .params = {number("dos_type", "TYPE", 0, 5, "the chip's DoS check number, passed through as it is"),
	                onoff("dos_state")},
	     .puts = {arg(0, FLD(dos, dos_type)), arg(1, FLD(dos, dos_state))},
	     .save = {.step = SaveStep::Dos, .getter = "dos show"}});
	// With a TYPE this reads one check. The summary row of the same path further down has no
	// argument and stands for all six.
	add({.path = "dos show",
	     .summary = "state of a DoS check",
	     .code = RTL8363NB_IOC_GET_DOS,
	     .size = REC(dos),
	     .params = {number("dos_type", "TYPE", 0, 5, "the chip's DoS check number, passed through as it is")},
	     .puts = {arg(0, FLD(dos, dos_type))},
	     .outs = {Out{"dos_state", FLD(dos, dos_state), Show::OnOff}},
	     .format = "dos type {dos_type}: {dos_state}"});
	// Besides the port the record needs its size field filled in before the call, which the fixed
	// put does. The format holds only the heading; the counters come after it through
	// Show::Counters.
	add({.path = "stats",
	     .summary = "every hardware counter of a port",
	     .code = RTL8363NB_IOC_GET_STAT_COUNTERS,
	     .size = REC(stat_counters),
	     .params = {read_port("port")},
	     .puts = {arg(0, FLD(stat_counters, port)), fixed(FLD(stat_counters, size), 264)},
	     .outs = {Out{"counters", FLD(stat_counters, counters), Show::Counters}},
	     .format = "{port}:"});
}

// ---- capabilities -----------------------------------------------------
void capabilities_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// The one capability that depends on the port, so it has an argument and a record of its own.
	add({.path = "caps 1g",
	     .summary = "whether a port supports 1000 Mbit/s",
	     .code = RTL8363NB_IOC_IS_PORT_SUPPORT_1G,
	     .size = REC(port_1g),
	     .params = {read_port("port_mask")},
	     .puts = {arg(0, FLD(port_1g, port_mask))},
	     .outs = {Out{"supported", FLD(port_1g, supported), Show::Supported}},
	     .format = "{port_mask}: 1000 Mbit/s {supported}"});
	// For the queries that answer with a count and a yes or no. It leaves the format empty, so the
	// caller has to fill it in afterwards.
	auto count_cap = [&](const char *path, const char *what, uint32_t code) {
		add({.path = path,
		     .summary = what,
		     .code = code,
		     .size = REC(capability_count),
		     .outs = {num("count", FLD(capability_count, count)),
		              Out{"supported", FLD(capability_count, supported), Show::Supported}}});
	};
	count_cap("caps priority-queues", "priority queues", RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q);
	count_cap("caps rules", "packet rules", RTL8363NB_IOC_IS_SUPPORT_L2_RULES);
	// Reaches the two rows just added by their distance from the end: -2 is caps priority-queues
	// and -1 is caps rules. A row added between the calls above and these lines would give the
	// texts to the wrong commands.
	t[t.size() - 2].format = "priority queues: {count}, {supported}";
	t[t.size() - 1].format = "packet rules: {count}, {supported}";
	// For the queries that answer with a single number. show decides whether that number is a yes
	// or no or a set of flags; bits names the flags and is dropped for the other kinds.
	auto cap = [&](const char *path, const char *what, uint32_t code, Show show, const char *format,
	               const std::vector<Choice> &bits = {}) {
		add({.path = path,
		     .summary = what,
		     .code = code,
		     .size = REC(capability),
		     .outs = {Out{"capability_value", FLD(capability, capability_value), show,
		                  show == Show::Bits ? bits : std::vector<Choice>{}}},
		     .format = format});
	};
	// Shown as supported or not: the number itself is not printed.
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
	// No names are passed for the bits, so bits is its default, an empty list.
	cap("caps vlan-separation", "VLAN separation modes", RTL8363NB_IOC_SUPPORTED_VLAN_SEPARATION, Show::Bits,
	    "VLAN separation modes: {capability_value}");
	// Again a flag word without names for its bits.
	cap("caps rule-fields", "rule fields", RTL8363NB_IOC_SUPPORTED_ACL_FIELDS, Show::Bits,
	    "rule fields: {capability_value}");
}

// ---- summaries of several commands -----------------------------------
void summaries_commands(std::vector<CommandDef> &t)
{
	auto add = [&t](CommandDef c) { t.push_back(std::move(c)); };
	// Rows of this group have no code, record or outputs. special holds the same text as the path,
	// and getter_row passes over them because their code is 0.
	add({.path = "caps", .summary = "every capability query", .special = "caps"});
	add({.path = "show", .summary = "summary of all ports from the getters", .special = "show"});
	// Shares its first word with the vlan rows above, so command_topics puts it under VLANs
	// without an entry of its own.
	add({.path = "vlan show",
	     .summary = "the VLAN mode, every port's VLAN id, and the VLAN table (--sim: from the switch model; on "
	                "the device: from swctl's record of what it applied)",
	     .special = "vlan show"});
	// The module has no command that reads the address table, so this cannot be a getter row with
	// a code.
	add({.path = "fdb show",
	     .summary = "the address table (--sim: from the switch model; on the device: its static entries, from "
	                "swctl's record of what it applied)",
	     .special = "fdb show"});
	// A longer path than the setter's. The word show is no packet class, so it does not clash with
	// the first argument of rate-limit.
	add({.path = "rate-limit show",
	     .summary = "the broadcast and multicast limits (--sim: from the switch model; on the device: from "
	                "swctl's record of what it applied)",
	     .special = "rate-limit show"});
	// The form without TYPE. The getter with the same path remains the one that getter_row finds,
	// since this row has no code.
	add({.path = "dos show", .summary = "every DoS check", .special = "dos show"});
	// Gathers what three getters read piece by piece: qos port-priority, qos remap and qos
	// queue-map.
	add({.path = "qos show",
	     .summary = "port priorities, the 802.1p remap and the queue of each priority",
	     .special = "qos show"});
	// The same path as the getter of one port, but without an argument.
	add({.path = "stats", .summary = "every counter of every port, as one table", .special = "stats"});
	// Depends on the save member of the rows above: step places a setter in the batch, getter and
	// field say where its value is read, and not_saved says why a row is left out. A new setter
	// needs that member to take part.
	add({.path = "save",
	     .summary = "print the configuration as a batch of setters (swctl -f FILE recreates it)",
	     .special = "save",
	     .details =
	         "Only getters are sent. The batch starts with early-init and reset-defaults. On the device what the "
	         "module cannot read (the VLAN table, the address table, the rate limits, the rules) comes from "
	         "swctl's record of what it applied since the module was loaded (/run/swctl/applied); where that "
	         "record is missing or stale, save says why on standard error, prints only what the module reads, "
	         "headed INCOMPLETE and without the bring-up, naming what is missing, and exits 7. No line undoes an "
	         "earlier one (QoS initialisation before the PVIDs and priorities). On "
	         "--sim the batch is run on a switch powered on in place of this one before it is printed; where it "
	         "does not rebuild the configuration, the setting is named and save exits 6 printing no batch."});
}

// Joins the groups in a fixed order. Searches such as getter_row walk the table from the front, so
// this order decides which of two fitting rows is found first.
std::vector<CommandDef> build()
{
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

// Built on the first call and kept until the program ends, so pointers to its rows stay good. It
// copies the choice lists above, which are set up at program start, so it must not be called from
// a static initialiser in another file.
const std::vector<CommandDef> &command_table()
{
	static const std::vector<CommandDef> table = build();
	return table;
}

// Goes by the first word of a path, so one entry covers a family: "vlan" stands for vlan add, vlan
// pvid and the rest. A command whose first word is new needs an entry here; the present rows are
// all covered.
const std::vector<Topic> &command_topics()
{
	static const std::vector<Topic> topics = {
	    {"early-init", "bring-up"}, {"reset-defaults", "bring-up"}, {"link-status", "ports"},
	    {"link-mode", "ports"},     {"flow-control", "ports"},      {"mdix", "ports"},
	    {"stp", "ports"},           {"eee", "energy saving"},       {"green", "energy saving"},
	    {"phy", "PHY tests"},       {"test-mode", "PHY tests"},     {"led-test", "PHY tests"},
	    {"rules", "packet rules"},  {"fdb", "MAC address table"},   {"aging", "MAC address table"},
	    {"vlan", "VLANs"},          {"mcast-unknown", "VLANs"},     {"qos", "priorities and queues"},
	    {"rate-limit", "traffic"},  {"mirror", "traffic"},          {"dos", "traffic"},
	    {"stats", "traffic"},       {"caps", "capabilities"},       {"show", "summary"},
	    {"save", "summary"},
	};
	return topics;
}

// Finds the row that reads the setting at path. For link-status the setter comes first but has no
// outs, so the second row is returned. For mirror set the answer is null, which callers have to
// expect; the pointer is into the table and must not be freed.
const CommandDef *getter_row(const std::string &path)
{
	for (const CommandDef &c : command_table())
		if (c.path == path && c.code != 0 && !c.outs.empty())
			return &c;
	return nullptr;
}

// Writes a row's usage line from its params, in their order. vlan add gives "vlan add VID PORTS
// [untagged PORTS|none]", and phy reset gives "phy reset PORTS".
std::string synopsis(const CommandDef &c)
{
	std::string s = c.path;
	for (const Param &p : c.params) {
		std::string meta = p.meta;
		// Choice and Classes are left out because their meta already stands for the words. The
		// test for a bar keeps a meta that lists its alternatives itself, such as RATE|off, from
		// being extended.
		if (p.kind != Kind::Choice && p.kind != Kind::Classes &&
		    std::string(p.meta).find('|') == std::string::npos)
			for (const Choice &ch : p.choices)
				meta += std::string("|") + ch.name;
		// Three forms: a flag is its key alone, a keyword is key and meta, and a positional
		// argument is the meta alone. The test of p.key comes first because a string must not be
		// built from a null pointer.
		std::string w =
		    p.key ? (p.kind == Kind::Flag ? std::string(p.key) : std::string(p.key) + " " + meta) : meta;
		// Brackets enclose the key together with its value, so "[vlan VID|any]" is left out or
		// given as a whole.
		s += " " + (p.optional ? "[" + w + "]" : w);
	}
	return s;
}

} // namespace swctl
