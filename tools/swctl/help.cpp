// Help text and the manual page, both from the command table.
#include <set>

#include "grammar.h"

namespace swctl
{

namespace
{

// Shared by the help text and the manual's synopsis. It is plain text, and man_page escapes it for
// roff; markup put here would show up in both.
const char *const kUsage =
    "swctl [--device PATH | --sim [--swap-port N] [--link-speed N] [--rgmii-mode N] [--pcap FILE]]\n"
    "      [--json] [--dry-run] [--force] [-v] [-f FILE | COMMAND]";

// Commands of one object, in table order.
std::vector<const CommandDef *> commands_of(const std::string &object)
{
	std::vector<const CommandDef *> out;
	// The loop variable must stay a reference, since the addresses of the table's own rows are
	// handed out. The added space keeps "link" from matching "link-mode", while a full path such
	// as "vlan add" still matches its own row.
	for (const CommandDef &c : command_table())
		if (c.path == object || c.path.rfind(object + " ", 0) == 0)
			out.push_back(&c);
	return out;
}

std::string param_help(const CommandDef &c)
{
	std::string s;
	// Parameters without help text are left out. A keyword argument is listed by its key and a
	// positional one by its `meta`, so a positional row with help needs a `meta`.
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
		// A bare '-' may be set as a hyphen, which breaks copying an option from the page; "\-"
		// gives a real minus sign. "\e" prints one backslash.
		if (ch == '\\')
			s += "\\e";
		else if (ch == '-')
			s += "\\-";
		else
			s += ch;
	}
	// A dot or quote at the start of a line would be read as a roff request, and "\&" is an empty
	// character that prevents it. It goes in after the loop, which would otherwise escape its
	// backslash. Only the start of the text is guarded, so text with line breaks must not begin a
	// later line that way.
	if (!s.empty() && (s[0] == '.' || s[0] == '\''))
		s = "\\&" + s;
	return s;
}

} // namespace

std::string help_text(const std::string &object)
{
	std::string s;
	// With an object, its commands are listed with their arguments and details. An empty object
	// gives the usage line, the grouped synopses and the script lines.
	if (!object.empty()) {
		const auto cmds = commands_of(object);
		// A word that matches no row is a usage error, so the caller gets an exception and never
		// an empty text.
		if (cmds.empty())
			throw UsageError("no help for '" + object + "': swctl help lists every command");
		for (const CommandDef *c : cmds) {
			s += "  " + synopsis(*c) + "\n      " + c->summary + "\n" + param_help(*c);
			if (c->details && *c->details)
				s += std::string("      ") + c->details + "\n";
		}
		return s;
	}
	s = std::string("usage: ") + kUsage + "\n\nCommands (swctl help OBJECT for their arguments):\n";
	std::string group;
	// The overview walks the topics, not the table: a command whose object has no topic is missing
	// here and in the manual, though help for that object by name still finds it.
	for (const Topic &t : command_topics()) {
		// Topics that follow each other with the same summary share one heading. They must stand
		// next to each other in the topic list, or the heading is printed again.
		if (group != t.summary) {
			group = t.summary;
			s += "\n " + group + ":\n";
		}
		for (const CommandDef *c : commands_of(t.object))
			s += "  " + synopsis(*c) + "\n";
	}
	// Script lines are not rows of the command table, so this text is kept by hand, as is its
	// longer form under SCRIPT LINES in man_page.
	s += "\nScript lines (--sim): ioctl CODE [BYTES...|@bad], fault FUNCTION NTH CODE, fault clear,\n"
	     "  rx BYTES... [nonlinear N] [nomem], tx INFO BYTES... [headroom N] [cloned] [nomem],\n"
	     "  set swap_port|link_speed|rgmii_mode N, load, unload, model link|phyreg|frame ...\n"
	     "swctl commands [--json] lists the module's command index.\n";
	return s;
}

std::string man_page()
{
	std::string m;
	m += ".TH SWCTL 1 \"\" \"rtl8363nb\" \"User Commands\"\n";
	m += ".SH NAME\nswctl \\- control the rtl8363nb switch module\n";
	// Between .nf and .fi roff does not refill lines, which keeps the line breaks and indentation
	// of kUsage.
	m += ".SH SYNOPSIS\n.nf\n" + roff(kUsage) + "\n.fi\n";
	// The literal sections are already roff, with minus signs and font changes written out. They
	// must not go through roff(), which would turn the backslash of "\fB" into printed text. Only
	// text from the table and kUsage is escaped.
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
	     ".PP\nEvery argument is checked before anything is sent.\n";
	// After .TP the next line is the tag and the lines after it are the indented text, so each
	// entry needs its line breaks exactly there. The options are not in the command table and have
	// to be updated here by hand.
	m += ".SH OPTIONS\n"
	     ".TP\n\\fB\\-\\-device\\fR \\fIPATH\\fR\nthe control device (default: \\fB$SWCTL_DEVICE\\fR, else "
	     "\\fI/dev/rtl8363nb_ctl\\fR)\n"
	     ".TP\n\\fB\\-\\-sim\\fR\nload the module on the simulated switch in this process; the load is the "
	     "first line of the output\n"
	     ".TP\n\\fB\\-\\-swap\\-port\\fR, \\fB\\-\\-link\\-speed\\fR, \\fB\\-\\-rgmii\\-mode\\fR \\fIN\\fR\n"
	     "board globals of the host driver before the load (\\-\\-sim)\n"
	     ".TP\n\\fB\\-\\-pcap\\fR \\fIFILE\\fR\nwrite every frame that passes a hook, before and after it, "
	     "to a pcap file (\\-\\-sim)\n"
	     ".TP\n\\fB\\-\\-json\\fR\none JSON object per line (see JSON OUTPUT)\n"
	     ".TP\n\\fB\\-\\-dry\\-run\\fR\nprint the code and the encoded record; send nothing\n"
	     ".TP\n\\fB\\-f\\fR \\fIFILE\\fR\nrun the lines of FILE (\\fB\\-\\fR: standard input); \\fB#\\fR "
	     "starts a comment\n"
	     ".TP\n\\fB\\-\\-force\\fR\ngo on after a failed line of a batch\n"
	     ".TP\n\\fB\\-v\\fR, \\fB\\-\\-verbose\\fR\nthe transcript shows KERN_DEBUG lines and chip calls\n";
	m += ".SH COMMANDS\n";
	std::string group;
	for (const Topic &t : command_topics()) {
		// The same grouping as in help_text, so both list the commands in the same order under the
		// same headings.
		if (group != t.summary) {
			group = t.summary;
			m += ".SS " + roff(group) + "\n";
		}
		for (const CommandDef *c : commands_of(t.object)) {
			// The code is shown only when it is not zero; rows served by `special` can have none
			// of their own. The full stop is added here, so a summary in the table should not end
			// with one.
			m += ".TP\n\\fB" + roff(synopsis(*c)) + "\\fR\n" + roff(c->summary) +
			     (c->code ? " (code " + hex32(c->code) + ")" : "") + ".\n";
			// .br starts a new line inside the same .TP entry. A new paragraph request would lose
			// the indentation under the command.
			for (const Param &p : c->params)
				if (p.help && *p.help)
					m +=
					    ".br\n\\fI" + roff(p.key ? p.key : p.meta) + "\\fR: " + roff(p.help) + "\n";
			if (c->details && *c->details)
				m += ".br\n" + roff(c->details) + "\n";
		}
	}
	// Each new text line in these literals must not begin with a dot or a single quote unless a
	// request is meant, since nothing escapes them.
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
	     ".TP\n\\fBexplain\\fR [\\-\\-svg \\fIFILE\\fR]\nwhere a frame of each class goes from each port, "
	     "each sent through the switch model and the model's state put back; also after \\-f \\fICONFIG\\fR "
	     "on the command line\n";
	// The key names are literal text and not taken from the code that prints the JSON, so a
	// renamed or added key has to be entered here as well.
	m += ".SH JSON OUTPUT\nOne object per line. Every object has \\fBline\\fR; \\fBlog\\fR, the printk calls "
	     "of the line ([{\"level\": 0\\-7 or null, \"text\": ...}]); and \\fBchip\\fR, the chip API calls "
	     "([{\"call\", \"args\", \"result\"}]; null with \\-\\-device).\n"
	     ".TP\nnamed commands\n\\fBcommand\\fR, \\fBcode\\fR (hex text), \\fBargs\\fR (each argument as "
	     "encoded), \\fBstatus\\fR, \\fBstatus_name\\fR (when nonzero), \\fBrecord\\fR (hex of the record "
	     "after the call), \\fBvalues\\fR (the returned fields by name) and \\fBoutput\\fR (the lines "
	     "printed); \\fBshow\\fR and \\fBcaps\\fR give \\fBports\\fR or \\fBcaps\\fR instead of values; with "
	     "\\-\\-dry\\-run \\fBdry_run\\fR and \\fBrecord\\fR (or \\fBcodes\\fR) and no status\n"
	     ".TP\nioctl\n\\fBstatus\\fR, \\fBrecord\\fR (the caller's whole buffer after the call; null for "
	     "@bad)\n"
	     ".TP\nrx, tx\n\\fBresult\\fR, \\fBframe\\fR (hex after the hook), \\fBinfo\\fR (the 8 port tag info "
	     "bytes), \\fBgrew\\fR (head growth passed to pskb_expand_head, or null)\n"
	     ".TP\nmodel frame\n\\fBstatus\\fR, \\fBingress\\fR, \\fBrule\\fR, \\fBdropped\\fR, \\fBreason\\fR "
	     "(nolink, disabled, blocking, learning, storm, vlan, rule, cputag, known, sameport, flood, mcast, "
	     "nodest, egress), \\fBegress\\fR ([{\"port\", \"role\", \"frame\", \"host\", \"tagged\", "
	     "\"mirror\"}]), \\fBvid\\fR, \\fBlearned\\fR, \\fBclock_ms\\fR\n"
	     ".TP\nmodel tick\n\\fBstatus\\fR, \\fBclock_ms\\fR\n"
	     ".TP\nexplain\n\\fBstatus\\fR, \\fBexplain\\fR ({\"ports\", \"classes\", \"cells\"}), "
	     "\\fBsvg\\fR (the picture's file, when written)\n"
	     ".TP\nbad lines\n\\fBerror\\fR, the message; nothing was sent\n";
	// Status 2 belongs to words refused before sending, status 1 to commands the module itself
	// refused. Scripts may rely on that split, so keep the text in step with the exit codes.
	m += ".SH EXIT STATUS\n0 success; 1 the module refused a command (its status is printed by name: EINVAL, "
	     "EIO, EOPNOTSUPP, EFAULT, or the chip code in hex; \\fBshow\\fR and \\fBcaps\\fR when any of their "
	     "queries was refused); 2 a bad word, nothing sent. A batch exits with the status of its first failed line "
	     "(with \\-\\-force, the worst).\n";
	m += ".SH ENVIRONMENT\n.TP\n\\fBSWCTL_DEVICE\\fR\nthe control device when \\-\\-device is not given\n";
	// The examples are literal too: a command renamed in the table changes the COMMANDS section by
	// itself but not these lines.
	m += ".SH EXAMPLES\n.nf\n"
	     "swctl link\\-mode pc 100full\n"
	     "swctl link\\-mode pc\n"
	     "swctl vlan add 10 pc,lan untagged pc\n"
	     "swctl rules dot1x 1 2\n"
	     "swctl \\-\\-sim \\-\\-json stats lan\n"
	     "swctl \\-\\-sim \\-f examples/bring\\-up.swctl\n"
	     ".fi\n";
	return m;
}

} // namespace swctl
