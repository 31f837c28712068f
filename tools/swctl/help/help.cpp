// SPDX-License-Identifier: LicenseRef-Proprietary
// Help text and the manual page, both from the command table.
#include <set>

#include "help.h"
#include "table.h"
#include "words.h"

namespace swctl
{

namespace
{

const char *const kUsage =
    "swctl [--device PATH | --sim [--sim-state FILE] [--swap-port N] [--link-speed N] [--rgmii-mode N]\n"
    "      [--pcap FILE]] [-j|--json [-p]] [--dry-run] [--force] [-v] [--trace] [-f FILE | COMMAND]\n"
    "swctl --sim reset | help [OBJECT | --man | --completion] | commands [--json] | -V|--version";

// Commands of one object, in table order.
std::vector<const CommandDef *> commands_of(const std::string &object)
{
	std::vector<const CommandDef *> out;
	for (const CommandDef &c : command_table())
		if (c.path == object || c.path.rfind(object + " ", 0) == 0)
			out.push_back(&c);
	return out;
}

std::string param_help(const CommandDef &c)
{
	std::string s;
	for (const Param &p : c.params)
		if (p.help && *p.help)
			s += std::string("      ") + (p.key ? p.key : p.meta) + ": " + p.help + "\n";
	return s;
}

// Roff needs its backslashes and leading dots escaped.
std::string roff(const std::string &text)
{
	std::string s;
	for (char ch : text) {
		if (ch == '\\')
			s += "\\e";
		else if (ch == '-')
			s += "\\-";
		else
			s += ch;
	}
	if (!s.empty() && (s[0] == '.' || s[0] == '\''))
		s = "\\&" + s;
	return s;
}

// The script lines of the simulated switch, which the command table does
// not hold.
struct ScriptHelp {
	const char *word;
	const char *text;
};
const ScriptHelp kScriptHelp[] = {
    {"explain", "  explain [--json] [--live] [--vlan LIST] [--svg FILE]   (--sim; also swctl --sim -f CONFIG explain)\n"
                "      where a frame of each class goes from each port (pc, lan, cpu): the ports it leaves on,\n"
                "      or dropped and why, and the rule that decided; each frame is sent through the switch\n"
                "      model and the model's state put back, so explaining changes nothing.\n"
                "      --live: into the switch's dynamic state as it is (learned addresses, meters);\n"
                "      --vlan LIST: the tagged rows for these VLAN ids (10,20,100-110);\n"
                "      --svg FILE: the same as a picture; --json: the matrix as data.\n"},
    {"model", "  model link PORT up|down [SPEED DUPLEX]      the link partner of a chip port\n"
              "  model phyreg PORT REG VALUE                 a PHY register of a chip port\n"
              "  model frame PORT BYTES...                   a frame entering a port (a chip port, or pc, lan,\n"
              "      cpu): where it goes and why, which rule sent it, and what the host sees of a copy for\n"
              "      the CPU port\n"
              "  model tick MS                               advance the switch's virtual clock (learned\n"
              "      addresses age, storm meters refill)\n"
              "      (--sim; PORT of link and phyreg is a chip port number: 1, 3, 16; a port the switch\n"
              "      does not have, or for link and phyreg one without a PHY, fails the line)\n"},
    {"ioctl", "  ioctl CODE [BYTES...|@bad]                  the command CODE with the caller's buffer exactly as\n"
              "      given (hex bytes, or u8:V le16:V le32:V); @bad passes an unmapped address (--sim)\n"},
    {"fault", "  fault FUNCTION NTH CODE | fault clear       the NTH next call of a chip API function returns\n"
              "      CODE and changes nothing (--sim)\n"},
    {"rx", "  rx BYTES... [nonlinear N] [nomem]           a frame through the receive hook (--sim)\n"},
    {"tx", "  tx INFO BYTES... [headroom N] [cloned] [nomem]  a frame through the transmit hook, INFO the 8\n"
           "      port tag info bytes (--sim)\n"},
    {"set", "  set swap_port|link_speed|rgmii_mode N      a board global of the host driver (--sim)\n"},
    {"load", "  load, unload                                load or unload the module (--sim)\n"},
    {"unload", "  load, unload                                load or unload the module (--sim)\n"},
};

} // namespace

std::string help_text(const std::string &object)
{
	std::string s;
	for (const ScriptHelp &h : kScriptHelp)
		if (object == h.word)
			return h.text;
	if (!object.empty()) {
		const auto cmds = commands_of(object);
		if (cmds.empty())
			throw UsageError("no help for " + quote_word(object) +
			                 ": swctl help lists every command and script line");
		for (const CommandDef *c : cmds) {
			s += "  " + synopsis(*c) + "\n      " + c->summary + "\n" + param_help(*c);
			if (c->details && *c->details)
				s += std::string("      ") + c->details + "\n";
			if (c->effect)
				s += std::string("      ") + c->effect + "\n";
		}
		return s;
	}
	s = std::string("usage: ") + kUsage + "\n\nCommands (swctl help OBJECT for their arguments):\n";
	std::string group;
	for (const Topic &t : command_topics()) {
		if (group != t.summary) {
			group = t.summary;
			s += "\n " + group + ":\n";
		}
		for (const CommandDef *c : commands_of(t.object))
			s += "  " + synopsis(*c) + "\n";
	}
	s += "\nScript lines (--sim): ioctl CODE [BYTES...|@bad], fault FUNCTION NTH CODE, fault clear,\n"
	     "  rx BYTES... [nonlinear N] [nomem], tx INFO BYTES... [headroom N] [cloned] [nomem],\n"
	     "  set swap_port|link_speed|rgmii_mode N, load, unload, model link|phyreg|frame|tick ...,\n"
	     "  explain [--json] [--live] [--vlan LIST] [--svg FILE] (swctl help explain, swctl help model)\n"
	     "swctl commands [--json] lists the module's command index; swctl --sim reset powers the simulated\n"
	     "switch off and on. Exit status: 0 done, 1 refused, 2 bad usage, 3 no device, 4 capture not\n"
	     "written, 5 --sim state not written, 6 save's batch does not rebuild the configuration, 7 save\n"
	     "cannot know the whole configuration on the device (swctl help --man).\n";
	return s;
}

std::string man_page()
{
	std::string m;
	m += ".TH SWCTL 1 \"\" \"rtl8363nb\" \"User Commands\"\n";
	m += ".SH NAME\nswctl \\- control the rtl8363nb switch module\n";
	m += ".SH SYNOPSIS\n.nf\n" + roff(kUsage) + "\n.fi\n";
	m += ".SH DESCRIPTION\n"
	     "swctl sends the switch module's control commands. With \\fB\\-\\-device\\fR it issues them as ioctls "
	     "on the host Ethernet driver's control device; with \\fB\\-\\-sim\\fR it loads the module on the "
	     "simulated switch inside the process and runs the same commands there, together with script lines "
	     "that drive frames, faults and the switch model.\n"
	     ".PP\nCommands are an object, a verb and arguments. Ports are named \\fBpc\\fR, \\fBlan\\fR, "
	     "\\fBcpu\\fR, as lists (\\fBpc,lan\\fR) or \\fBall\\fR; switches are \\fBon\\fR|\\fBoff\\fR; link "
	     "modes \\fBauto\\fR, \\fB10half\\fR, \\fB10full\\fR, \\fB100half\\fR, \\fB100full\\fR, "
	     "\\fB1000full\\fR; MAC addresses \\fBaa:bb:cc:dd:ee:ff\\fR; VLAN ids \\fB10\\fR and ranges "
	     "\\fB10\\-20\\fR; packet classes \\fBlldp\\fR, \\fBstp\\fR, \\fBeapol\\fR, \\fBeapol\\-unicast\\fR, "
	     "\\fBeapol\\-group\\fR, \\fBtagged\\fR, \\fBuntagged\\fR, \\fBbroadcast\\fR, \\fBmulticast\\fR, "
	     "\\fBunicast\\fR, comma-separated. A command given its last value sets it; without it, reads it.\n"
	     ".PP\nEvery argument is checked before anything is sent, against the ranges the module and the "
	     "chip accept; a bad word is named with what is allowed and, for a misspelt object or verb, the "
	     "nearest one. Objects and verbs may be shortened to any unambiguous prefix (\\fBvl sh\\fR is "
	     "\\fBvlan show\\fR). \\fBall\\fR is every port a command takes, but for \\fBlink\\-status\\fR and "
	     "\\fBlink\\-mode\\fR the front ports only: the CPU uplink is changed only when named as \\fBcpu\\fR. "
	     "Setters print nothing when they succeed. A getter of one port given a list or \\fBall\\fR (every "
	     "port it reads, the CPU port included unless it reads front ports only) asks each port in turn, in "
	     "the order pc, lan, cpu, and prints a line per port, a refused port as \\fIport\\fB: refused: "
	     "\\fIname\\fR (\\fIstatus\\fR); it exits 1 when any port was refused.\n"
	     ".PP\nethtool's words: \\fBmdix auto\\fR (automatic crossover) and \\fBmdix on\\fR (MDI\\-X forced); "
	     "the module cannot force MDI, so \\fBmdix off\\fR is refused. \\fBlink\\-mode\\fR also takes "
	     "\\fBspeed\\fR 10|100|1000 [\\fBduplex\\fR half|full] [\\fBautoneg off\\fR] or \\fBautoneg on\\fR. Rates "
	     "take units: \\fB500kbit\\fR, \\fB10mbit\\fR, \\fB1gbit\\fR (a bare number is kbit/s, the unit of the "
	     "storm meters, which count bits; \\fBpps\\fR is refused).\n"
	     ".PP\nThe show forms read tables back: \\fBvlan show\\fR, \\fBfdb show\\fR, \\fBrate\\-limit show\\fR, "
	     "\\fBmirror show\\fR, \\fBdos show\\fR, \\fBqos show\\fR, \\fBrules show\\fR and \\fBstats\\fR (every "
	     "port). "
	     "What the module has no command to read (the VLAN table, the address table, the rate limits) is "
	     "read from the switch model with \\-\\-sim, and on the device from swctl's record of what it "
	     "applied since the module was loaded (see FILES), which the output says; where that record is "
	     "missing or stale (the module was loaded again, the machine rebooted, a raw \\fBioctl\\fR line or "
	     "a setter refused part way changed the switch, or a setting reads back other than the record leads "
	     "to) swctl says it cannot read them, and why. On the device "
	     "swctl reads the kernel log a command produced from \\fI/dev/kmsg\\fR: \\fBrules show\\fR reads the "
	     "module's listing back into a row a rule (index, action, the ports by name as swap_port maps them, "
	     "what it matches, keep\\-ctag, counter; \\fB\\-\\-raw\\fR or \\fB\\-v\\fR print the listing as it "
	     "stands, and so does the JSON \\fBoutput\\fR), and a refusal shows the module's reason.\n";

	m += ".SH OPTIONS\n"
	     ".TP\n\\fB\\-\\-device\\fR \\fIPATH\\fR\nthe control device (default: \\fB$SWCTL_DEVICE\\fR, else "
	     "\\fI/dev/rtl8363nb_ctl\\fR)\n"
	     ".TP\n\\fB\\-\\-sim\\fR\nload the module on the simulated switch in this process; with \\-\\-json the "
	     "load is the first object of every run (a switch resumed from a state file gives the load of its "
	     "power-on, with \\fBresumed\\fR true); a transcript shows it when it fails\n"
	     ".TP\n\\fB\\-\\-sim\\-state\\fR \\fIFILE\\fR\nkeep the simulated switch in FILE between runs (default: "
	     "\\fB$SWCTL_SIM_STATE\\fR). The file holds the state, not the history (first line "
	     "\\fBswctl-sim-state 2\\fR): the board options of power-on, the module's parameters and variables, "
	     "whether it is loaded, the switch model's state with its clock, and the pending faults. Runs on one file "
	     "take turns (flock); a run that changed the state replaces the file whole (a new file in its directory, "
	     "flushed, renamed over it). Only a regular file of the caller's or root's is used, never through a "
	     "symbolic link; a file that holds no state this swctl reads is refused by name and left alone, and so "
	     "is \\-\\-pcap or \\fBexplain \\-\\-svg\\fR naming it. A read-only state file serves reads. A journal "
	     "of version 1 is read (its lines run again, explain lines not) and written as version 2 by the next "
	     "run. \\fBswctl \\-\\-sim reset\\fR powers the switch off and on, on any state file without reading "
	     "it, keeping its board options unless new ones are given. Without a state file every run starts from "
	     "power-on.\n"
	     ".TP\n\\fB\\-\\-swap\\-port\\fR, \\fB\\-\\-link\\-speed\\fR (10, 100, 1000), \\fB\\-\\-rgmii\\-mode\\fR "
	     "\\fIN\\fR\n"
	     "board globals of the host driver at power-on (\\-\\-sim)\n"
	     ".TP\n\\fB\\-\\-pcap\\fR \\fIFILE\\fR\nwrite every frame that passes a hook, before and after it, "
	     "and every frame a switch port takes in or sends during \\fBmodel frame\\fR, to a pcapng file "
	     "(\\-\\-sim): interfaces \\fBrx\\-hook\\fR, \\fBtx\\-hook\\fR, \\fBpc\\fR, \\fBlan\\fR and "
	     "\\fBcpu\\fR, each port's description naming its chip port as swap_port maps it\n"
	     ".TP\n\\fB\\-j\\fR, \\fB\\-\\-json\\fR\none JSON object per line (see JSON OUTPUT); \\fB\\-p\\fR, "
	     "\\fB\\-\\-pretty\\fR indents it\n"
	     ".TP\n\\fB\\-\\-dry\\-run\\fR\ncheck everything, print the code and the encoded record; send nothing\n"
	     ".TP\n\\fB\\-f\\fR \\fIFILE\\fR\nrun the lines of FILE (\\fB\\-\\fR: standard input); \\fB#\\fR "
	     "starts a comment. The whole file is read and every line checked before the first is sent: a bad "
	     "word anywhere sends nothing. A line may be at most 65536 bytes, a script 64 MiB.\n"
	     ".TP\n\\fB\\-\\-force\\fR\ngo on after a failed line of a batch (bad lines are skipped)\n"
	     ".TP\n\\fB\\-v\\fR, \\fB\\-\\-verbose\\fR\nsetters say ok; the transcript shows the whole kernel log "
	     "(KERN_DEBUG lines too) and the chip calls\n"
	     ".TP\n\\fB\\-\\-trace\\fR\nwith \\-\\-json, a named command's object carries its \\fBlog\\fR and "
	     "\\fBchip\\fR (a refused one always carries its log)\n"
	     ".TP\n\\fB\\-V\\fR, \\fB\\-\\-version\\fR\nprint the version\n";
	m += ".SH COMMANDS\n";
	std::string group;
	for (const Topic &t : command_topics()) {
		if (group != t.summary) {
			group = t.summary;
			m += ".SS " + roff(group) + "\n";
		}
		for (const CommandDef *c : commands_of(t.object)) {
			m += ".TP\n\\fB" + roff(synopsis(*c)) + "\\fR\n" + roff(c->summary) +
			     (c->code ? " (code " + hex32(c->code) + ")" : "") + ".\n";
			for (const Param &p : c->params)
				if (p.help && *p.help)
					m +=
					    ".br\n\\fI" + roff(p.key ? p.key : p.meta) + "\\fR: " + roff(p.help) + "\n";
			if (c->details && *c->details)
				m += ".br\n" + roff(c->details) + "\n";
			if (c->effect)
				m += ".br\n" + roff(c->effect) + "\n";
		}
	}
	m += ".SH SCRIPT LINES\nWith \\fB\\-\\-sim\\fR a line may also be:\n"
	     ".TP\n\\fBioctl\\fR \\fICODE\\fR [\\fIBYTES\\fR...|\\fB@bad\\fR]\nthe command with the caller's "
	     "buffer exactly as given (hex bytes \\fB01 00\\fR or \\fB0100\\fR, or \\fBu8:\\fRV, \\fBle16:\\fRV, "
	     "\\fBle32:\\fRV), surrounded by unmapped memory; \\fB@bad\\fR passes an unmapped address\n"
	     ".TP\n\\fBfault\\fR \\fIFUNCTION NTH CODE\\fR | \\fBfault clear\\fR\nthe NTH next call of the chip "
	     "API function returns CODE and changes nothing\n"
	     ".TP\n\\fBrx\\fR \\fIBYTES\\fR... [\\fBnonlinear\\fR \\fIN\\fR] [\\fBnomem\\fR]\na frame through the "
	     "receive hook (N bytes linear; nomem: the pull fails)\n"
	     ".TP\n\\fBtx\\fR \\fIINFO BYTES\\fR... [\\fBheadroom\\fR \\fIN\\fR] [\\fBcloned\\fR] [\\fBnomem\\fR]\n"
	     "a frame through the transmit hook with the 8 port tag info bytes INFO (16 hex digits)\n"
	     ".TP\n\\fBset\\fR \\fBswap_port\\fR|\\fBlink_speed\\fR|\\fBrgmii_mode\\fR \\fIN\\fR, \\fBload\\fR, "
	     "\\fBunload\\fR\nboard globals, loading and unloading the module\n"
	     ".TP\n\\fBmodel link\\fR \\fIPORT\\fR \\fBup\\fR|\\fBdown\\fR [\\fISPEED DUPLEX\\fR], \\fBmodel "
	     "phyreg\\fR \\fIPORT REG VALUE\\fR, \\fBmodel frame\\fR \\fIPORT BYTES\\fR..., \\fBmodel tick\\fR "
	     "\\fIMS\\fR\nthe switch model, by chip port number (a frame also by pc, lan or cpu): link partner, PHY "
	     "registers, a frame entering a port (where it goes and why, which rule sent it, and what the host sees "
	     "of a copy for the CPU port), and the virtual clock, on which learned addresses age and storm control "
	     "meters refill\n"
	     ".TP\n\\fBexplain\\fR [\\-\\-live] [\\-\\-vlan \\fILIST\\fR] [\\-\\-svg \\fIFILE\\fR]\nwhere a "
	     "frame of each class goes from each port, each sent through the switch model and the model's state put "
	     "back: on the configuration alone (full meters, no learned address), or with \\-\\-live on the "
	     "switch's learned addresses and meters as they are; a row per configured VLAN, or for the ids of "
	     "\\fILIST\\fR (10,20,100\\-110); also after \\-f \\fICONFIG\\fR on the command line\n";
	m +=
	    ".SH JSON OUTPUT\nSchema version 1, shipped as \\fIswctl.schema.json\\fR (JSON Schema 2020\\-12). One "
	    "object per line; every object has \\fBline\\fR. Keys are snake_case, numbers are numbers, booleans "
	    "booleans, and ports are named (\\fBpc\\fR, \\fBlan\\fR, \\fBcpu\\fR; a set of ports is a list).\n"
	    ".TP\nnamed commands\n\\fBcommand\\fR, \\fBcode\\fR (hex text), \\fBargs\\fR (each argument by name), "
	    "\\fBstatus\\fR, \\fBstatus_name\\fR (when nonzero), \\fBhint\\fR (with ENODEV: how to load the module), "
	    "\\fBrecord\\fR (hex of the record after the call), \\fBsent\\fR (a command sent as several: each "
	    "one's \\fBmember_mask\\fR, \\fBstatus\\fR and \\fBrecord\\fR), \\fBrules\\fR (\\fBrules show\\fR: a "
	    "row a rule, \\fBindex\\fR, \\fBvalid\\fR, \\fBaction\\fR, \\fBfrom\\fR, \\fBto\\fR, \\fBmatch\\fR, "
	    "\\fBkeep_ctag\\fR, \\fBcounter\\fR), "
	    "\\fBvalues\\fR (the returned fields by name; a link as \\fBlink_up\\fR, \\fBspeed\\fR, \\fBduplex\\fR, "
	    "\\fBautoneg\\fR; counters by snake_case MIB name) and \\fBoutput\\fR (the lines printed). \\fBlog\\fR "
	    "and \\fBchip\\fR only with \\-\\-trace or \\-v (\\fBlog\\fR also when refused). Summaries and show forms "
	    "give their tables (\\fBports\\fR, \\fBcaps\\fR, \\fBvlans\\fR, \\fBpvids\\fR, \\fBentries\\fR, "
	    "\\fBlimits\\fR, "
	    "\\fBchecks\\fR, \\fBport_priority\\fR, \\fBremap\\fR, \\fBqueue_map\\fR), \\fBsource\\fR (where they were "
	    "read), and \\fBerrors\\fR: one object (\\fBpart\\fR, \\fBstatus\\fR, \\fBstatus_name\\fR, "
	    "\\fBmessage\\fR) "
	    "per part that failed, whose keys are then null. A getter given several ports has no "
	    "\\fBvalues\\fR and no \\fBrecord\\fR but \\fBports\\fR, one object per port in the order "
	    "pc, lan, cpu: \\fBport\\fR, \\fBstatus\\fR, \\fBstatus_name\\fR (when nonzero), \\fBrecord\\fR, the "
	    "values by name (null when refused) and \\fBerrors\\fR (the refusal, as above); its \\fBstatus\\fR "
	    "is 0 when every port was read, otherwise the first refused port's, and \\fBargs\\fR names the "
	    "ports as a list. With \\-\\-dry\\-run \\fBdry_run\\fR and \\fBrecord\\fR "
	    "(or \\fBcodes\\fR) and no status\n"
	    ".TP\nscript lines (the machine interface, unchanged)\n\\fBlog\\fR, the printk calls of the line "
	    "([{\"level\": 0\\-7 or null, \"text\": ...}]) and \\fBchip\\fR, the chip API calls ([{\"call\", "
	    "\"args\", \"result\"}]); \\fBioctl\\fR: \\fBstatus\\fR, \\fBrecord\\fR (the caller's whole buffer after "
	    "the call; null for @bad); \\fBrx\\fR, \\fBtx\\fR: \\fBresult\\fR, \\fBframe\\fR, \\fBinfo\\fR, "
	    "\\fBgrew\\fR; "
	    "\\fBmodel frame\\fR: \\fBstatus\\fR, \\fBingress\\fR (the port by name), \\fBingress_port\\fR (its chip "
	    "port), \\fBrule\\fR, \\fBdropped\\fR, \\fBreason\\fR "
	    "(nolink, disabled, undersize, oversize, pause, stp-disabled, blocking, learning, storm, vlan, "
	    "vid4095, rule, cputag, known, sameport, flood, mcast, nodest, egress, egress-rate), \\fBegress\\fR "
	    "([{\"port\", "
	    "\"role\", \"frame\", \"host\", \"tagged\", \"mirror\"}]), \\fBvid\\fR, \\fBlearned\\fR, "
	    "\\fBpriority\\fR, \\fBqueue\\fR, \\fBclock_ms\\fR; \\fBmodel tick\\fR: \\fBstatus\\fR, "
	    "\\fBclock_ms\\fR; \\fBexplain\\fR: \\fBstatus\\fR, \\fBexplain\\fR ({\"ports\", \"classes\", "
	    "\"cells\", \"live\"}: a class has \\fBname\\fR, \\fBlabel\\fR and for the tagged classes "
	    "\\fBvid\\fR and \\fBlast_vid\\fR (a run of VLAN ids that went alike), and \\fBnone\\fR true when "
	    "no VLAN id is of the class's kind (vid, of the other kind, was sent in its place); one cell per ingress "
	    "port "
	    "and class, each with \\fBingress\\fR, \\fBclass\\fR, "
	    "\\fBframe\\fR, \\fBsent_vid\\fR (the tagged classes: the VLAN id sent), \\fBpeer_learned\\fR and "
	    "\\fBpeer_frame\\fR (known unicast: whether the switch knows the peer's station in the frame's VLAN, "
	    "and the frame that station sent first), "
	    "\\fBdropped\\fR, \\fBreason\\fR, "
	    "\\fBrule\\fR, \\fBvid\\fR and \\fBegress\\fR ([{\"port\", \"role\", \"tagged\", \"vid\", "
	    "\"mirror\"}])), \\fBsvg\\fR (the picture's file, when written); \\fBset\\fR, \\fBload\\fR: \\fBboard\\fR "
	    "(\\fBload\\fR "
	    "also \\fBresumed\\fR)\n"
	    ".TP\nbad lines\n\\fBerror\\fR, the message, and in a batch \\fBline_number\\fR; nothing was sent\n";
	m += ".SH EXIT STATUS\n.TP\n0\ndone\n.TP\n1\nthe module refused a command (its status is printed by "
	     "name: EINVAL, EIO, EOPNOTSUPP, EFAULT, ENODEV (no switch module behind the host driver: swctl names the "
	     "modprobe line), or the chip code in hex with the chip API's name; chip codes in the module's log lines "
	     "are named beneath them); a summary or show form with a part "
	     "that failed or cannot be read; a fault that did not fit the simulation's 16\\-entry table; a "
	     "\\fBmodel\\fR "
	     "line for a port the switch does not have (or, for link and phyreg, a port without a PHY)\n.TP\n2\n"
	     "bad usage: a bad word or option, a script that cannot be read, a line too long, a fault that "
	     "names no chip call or arms nothing; nothing was sent\n.TP\n3\nthe control device cannot be opened "
	     "(is the module loaded? \\-\\-sim runs on the simulated switch)\n.TP\n4\nthe capture file of "
	     "\\-\\-pcap cannot be written (named in the message); before the first line runs when it cannot be "
	     "opened, else at the frame that could not be written\n.TP\n5\nthe commands ran, but the "
	     "state file of \\-\\-sim could not be written (read-only, or its directory); it keeps the state from "
	     "before the run\n.TP\n6\n\\fBsave\\fR on \\-\\-sim: its batch, run on a switch powered on in place "
	     "of this one, does not rebuild the configuration; the setting that differs is named on standard error "
	     "(and in \\fBnot_rebuilt\\fR with \\-\\-json), and no batch is printed\n.TP\n7\n\\fBsave\\fR on the "
	     "device: part of the configuration cannot be known "
	     "(swctl's record of what it applied is missing or stale; standard error says why). What is printed "
	     "is then only what the module reads back, headed INCOMPLETE and without \\fBearly\\-init\\fR and "
	     "\\fBreset\\-defaults\\fR, so that it cannot pass for a whole configuration\n.PP\nA batch exits "
	     "with the status "
	     "of its first failed line (with \\-\\-force, the worst) and names that line on standard error. A "
	     "command given alone that the module refuses prints what it read on standard output and its refusal "
	     "(\\fBswctl: refused:\\fR \\fIname\\fR (\\fIstatus\\fR), for a getter given several ports one "
	     "such line per refused port) with the module's reason on standard error; with \\-\\-json its object "
	     "stays on standard output and the refusal line goes to standard error.\n";
	m += ".SH ENVIRONMENT\n.TP\n\\fBSWCTL_DEVICE\\fR\nthe control device when \\-\\-device is not given\n"
	     ".TP\n\\fBSWCTL_SIM_STATE\\fR\nthe state file of \\-\\-sim when \\-\\-sim\\-state is not given\n"
	     ".TP\n\\fBSWCTL_RECORD\\fR\nswctl's record of what it applied on the device, in place of "
	     "\\fI/run/swctl/applied\\fR\n"
	     ".TP\n\\fBSWCTL_BOOT_CONF\\fR\nthe configuration swctl\\-boot applies, in place of "
	     "\\fI/etc/swctl/switch.swctl\\fR\n";
	m += ".SH FILES\n"
	     ".TP\n\\fI/dev/rtl8363nb_ctl\\fR\nthe host Ethernet driver's control device (root only)\n"
	     ".TP\n\\fI/etc/swctl/switch.swctl\\fR\nthe configuration applied at boot by "
	     "\\fI/usr/libexec/swctl/swctl\\-boot\\fR (the init script and the systemd unit run it; "
	     "\\fBSWCTL_BOOT_CONF\\fR names another): a batch such as \\fBswctl save\\fR prints\n"
	     ".TP\n\\fI/etc/modprobe.d/rtl8363nb-dkms.conf\\fR (the package), \\fI/etc/modprobe.d/rtl8363nb.conf\\fR "
	     "(make firmware\\-root)\nthe board options of the host Ethernet driver (\\fBswap_port\\fR, "
	     "\\fBlink_speed\\fR, \\fBrgmii_mode\\fR), read by the module at load\n"
	     ".TP\n\\fI/run/swctl/applied\\fR\nswctl's record of what it applied on the device since the "
	     "module was loaded: each command that succeeded and changed the switch, in order, under the module's "
	     "load identity (the boot id, the module's size and address in /proc/modules, the inode of "
	     "/sys/module/kelto_switch_specific_rtl8363nb). \\fBsave\\fR, \\fBvlan show\\fR, "
	     "\\fBfdb show\\fR and \\fBrate\\-limit show\\fR run it on the simulated switch to answer what the "
	     "module cannot read. It starts afresh at the first command after the module was loaded again, is gone "
	     "at a reboot (/run is in memory), and stops growing at 1 MiB. Commands sent by other programs are "
	     "not in it\n";
	m += ".SH EXAMPLES\n.nf\n"
	     "swctl link\\-mode pc 100full\n"
	     "swctl link\\-mode pc\n"
	     "swctl vlan add 10 pc,lan untagged pc\n"
	     "swctl rules dot1x 1 2\n"
	     "export SWCTL_SIM_STATE=/tmp/switch.state\n"
	     "swctl \\-\\-sim vlan create 100\n"
	     "swctl \\-\\-sim vlan show\n"
	     "swctl \\-\\-sim \\-\\-json stats lan\n"
	     "swctl \\-\\-sim \\-f examples/bring\\-up.swctl\n"
	     "swctl \\-\\-sim \\-f /usr/share/doc/swctl/examples/vlan\\-separation.swctl\n"
	     "swctl \\-\\-sim save > switch.swctl      # with SWCTL_SIM_STATE: the state the batch left\n"
	     "swctl \\-f /usr/share/doc/swctl/examples/access\\-trunk.swctl   # on the device, as root\n"
	     ".fi\n"
	     ".PP\nThe example scripts for the device (access\\-trunk: an access port, a trunk, the CPU port "
	     "tagged, 802.1X pass\\-through, QoS and a static address; bring\\-up, dot1x, vlan\\-separation, "
	     "mirroring, rate\\-limit), and those for the simulated switch, named \\fINAME\\-sim.swctl\\fR "
	     "(the same configurations with frames through the switch model, and forwarding\\-sim, "
	     "demo\\-sim), are installed in /usr/share/doc/swctl/examples (under the prefix: "
	     "share/doc/swctl/examples). At boot the packages apply /etc/swctl/switch.swctl, a batch such as "
	     "\\fBswctl save\\fR prints, with /usr/libexec/swctl/swctl\\-boot: a file with a bad line is not "
	     "applied, and the failure is logged to the kernel log.\n";
	return m;
}

} // namespace swctl
