// SPDX-License-Identifier: LicenseRef-Proprietary
// The named commands: every code reachable by name, records encoded at the
// module's offsets, and every kind of bad argument refused before sending.
#include <gmock/gmock.h>

#include "commands/index.h"
#include "codec.h"
#include "help.h"
#include "parse.h"
#include "words.h"
#include "table.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "swctl_test.h"

namespace swctl
{
namespace
{

using ::testing::HasSubstr;

using swctl_test::example_word;

// Walks the module's index on the outside and the command table on the inside, so a code without a
// named command fails, as does a command whose own words lead to another one.
TEST(Grammar, EveryIndexCodeIsReachableByName)
{
	u32 count = 0;
	const cmd_row *rows = rtl8363nb_command_index(&count);
	ASSERT_EQ(count, RTL8363NB_COMMAND_COUNT);
	for (u32 i = 0; i < count; i++) {
		SCOPED_TRACE(hex32(rows[i].code) + " " + rows[i].op);
		bool reached = false;
		for (const CommandDef &c : command_table()) {
			// Several commands may send the same code, so the loop goes on after the first match
			// and checks each of them.
			if (c.code != rows[i].code)
				continue;
			// The command's own words with an example for each positional
			// argument lead back to this very command.
			std::vector<std::string> words = split_words(c.path);
			// Only positional arguments are filled in. Those with a key word are left out, which
			// also checks that a command parses without them.
			for (const Param &p : c.params)
				if (!p.key)
					words.push_back(example_word(p));
			const Parsed parsed = parse_command(words);
			// Compares addresses, not contents: the parser has to return this very entry of the
			// table, and not another that shares its path or code.
			EXPECT_EQ(parsed.def, &c) << synopsis(c);
			// One buffer carries the request in and the answer out, so the record is as long as
			// the larger of the two.
			EXPECT_EQ(encode(parsed).size(), std::max(rows[i].in, rows[i].out)) << synopsis(c);
			reached = reached || parsed.def == &c;
		}
		// Reached only if some entry with this code was also the one the parser chose.
		EXPECT_TRUE(reached) << "no named command sends this code";
	}
}

// Compares whole records as hex, so a field at the wrong offset, a wrong width or a wrong default
// shows up. A command that takes no record, such as "qos remap defaults", is expected to encode to
// nothing.
TEST(Grammar, RecordsAreEncodedAtTheModulesOffsets)
{
	// Numbers are little-endian. "aging 300" is 0x012c in two bytes, so "2c01"; "10mbit" is 10000
	// kbit, 0x2710, so "10270000". Port lists are bit masks with pc 0x1, lan 0x2 and cpu 0x400, so
	// "pc,lan,cpu" is 0x403, written "03040000".
	struct Case {
		const char *line;
		uint32_t code;
		const char *record;
	};
	// Frame classes are bits that add up: broadcast 0x1000, unicast 0x4000 and untagged 0x0200
	// make 0x5200, written "00520000". In the ioctl codes the record's length can be read from the
	// upper half: 0xC00C6716 has 0x00C, so 12 bytes or 24 digits. The code 0x30 of "vlan range"
	// carries no length, though its record has 16 bytes.
	const Case cases[] = {
	    {"early-init", 0xC0046700, "01000000"},
	    {"early-init auto-mdix off", 0xC0046700, "00000000"},
	    {"link-mode pc,lan 100full", 0xC0086705, "0300000005000000"},
	    {"link-mode cpu", 0xC00C6706, "000400000000000000000000"},
	    // all leaves the CPU uplink out where a change could cut the host off.
	    {"link-status all stp-disabled", 0xC0086702, "0300000004000000"},
	    {"link-status pc,lan,cpu stp-disabled", 0xC0086702, "0304000004000000"},
	    {"link-mode all 100full", 0xC0086705, "0300000005000000"},
	    {"link-mode pc speed 100 duplex half", 0xC0086705, "0100000004000000"},
	    {"link-mode lan speed 1000", 0xC0086705, "0200000006000000"},
	    {"link-mode pc speed 10 duplex full autoneg off", 0xC0086705, "0100000003000000"},
	    {"link-mode pc autoneg on", 0xC0086705, "0100000001000000"},
	    {"stp lan blocking", 0xC0086736, "0200000001000000"},
	    {"fdb add 00:11:22:33:44:55 lan vlan 10 type dynamic learning independent", 0xC0186707,
	     "001122334455000002000000"
	     "0a0000000100000000000000"},
	    {"fdb del 00:11:22:33:44:55 cpu", 0xC0186708,
	     "001122334455000000040000"
	     "010000000200000000000000"},
	    {"fdb flush pc", 0xC0186708,
	     "000000000000000001000000"
	     "ffff00000100000000000000"},
	    {"aging 300", 0xC0026709, "2c01"},
	    {"qos remap 3", 0xC008670E, "0300000000000000"},
	    {"qos remap 3 5", 0xC008670F, "0300000005000000"},
	    {"qos remap defaults", 0x6710, ""},
	    {"qos queue-map 7 2", 0xC0046711, "07000200"},
	    {"qos port-priority lan 4", 0xC008670C, "0200000004000000"},
	    {"rate-limit multicast all off", 0xC00C6715, "002000000300000000000000"},
	    {"rate-limit broadcast pc 256", 0xC00C6715, "001000000100000000010000"},
	    {"rate-limit broadcast pc 256kbit", 0xC00C6715, "001000000100000000010000"},
	    {"rate-limit broadcast lan 10mbit", 0xC00C6715, "001000000200000010270000"},
	    {"mdix pc auto", 0xC0086703, "0100000001000000"},
	    {"mdix pc on", 0xC0086703, "0100000000000000"},
	    {"mirror set lan cpu", 0xC00C6716, "020000000004000001000000"},
	    {"mirror off", 0xC00C6716, "000000000004000000000000"},
	    {"rules on", 0xC004671D, "01000000"},
	    {"rules off pc", 0xC008671E, "0100000000000000"},
	    {"rules dot1x 1 2", 0xC008671A, "0100000002000000"},
	    {"rules forward-bpdus lan cpu lldp,stp keep-ctag", 0xC010671F, "02000000000400000300000001000000"},
	    {"rules forward lan none broadcast,multicast,tagged vlan 5", 0xC0146720,
	     "0200000000000000003100000500000000000000"},
	    {"rules no-redirect pc,lan tagged", 0xC0106721, "0300000000010000ffff000000000000"},
	    {"rules drop pc eapol-group", 0xC00C6722, "0100000010000000ffff0000"},
	    {"rules drop pc broadcast,unicast,untagged", 0xC00C6722, "0100000000520000ffff0000"},
	    {"rules drop lan stp,lldp,eapol", 0xC00C6722, "0200000007000000ffff0000"},
	    {"vlan mode dot1q", 0xC0086728, "0000000001000000"},
	    {"vlan create 4094", 0xC008672A, "fe0f000001000000"},
	    {"vlan delete all", 0xC002672B, "ffff"},
	    {"vlan add 10 all untagged pc", 0xC00C672C, "0a0000000304000001000000"},
	    {"vlan pvid pc,cpu 100", 0xC008672D, "6400000001040000"},
	    {"vlan no-separation 4094 all-tagged", 0xC008672F, "01000000fe0f0000"},
	    {"vlan no-separation 2", 0xC008672F, "0000000002000000"},
	    {"vlan range 10-20 all untagged pc learning independent", 0x30, "0a001400000000000304000001000000"},
	    {"vlan range 7 lan", 0x30, "07000700010000000200000000000000"},
	    {"mcast-unknown router", 0xC0046731, "01000000"},
	    {"dos show 5", 0xC008673F, "0500000000000000"},
	    {"caps 1g cpu", 0xC0086723, "0004000000000000"},
	    {"test-mode lan 4", 0xC0086725, "0200000004000000"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.line);
		// A line that is refused throws UsageError here, which gtest reports as a failure of the
		// whole test.
		const Parsed p = parse_command(split_words(c.line));
		// The code is checked as well as the record, because the same words can lead to different
		// commands: "link-mode cpu" shows a mode and "link-mode pc,lan 100full" sets one.
		EXPECT_EQ(p.def->code, c.code);
		EXPECT_EQ(hex(encode(p)), c.record);
	}
	// Checked apart from the list, since most of its 272 bytes are room for the answer. Only the
	// header is compared: the mask of the LAN port, then 264, which is 0x108 and so "08010000".
	const Parsed stats = parse_command({"stats", "lan"});
	const Bytes rec = encode(stats);
	ASSERT_EQ(rec.size(), 272u);
	EXPECT_EQ(hex(Bytes(rec.begin(), rec.begin() + 8)), "0200000008010000") << "size 264 asks for every counter";
}

// A refusal has to name the offending word and, where there is a choice, what would be accepted.
// The cases hold fragments of the message, so its other wording may change freely.
TEST(Grammar, BadArgumentsNameTheWordAndWhatIsAllowed)
{
	struct Case {
		const char *line;
		std::vector<const char *> says;
	};
	// Many cases sit just past a limit: 65536 for a two-byte aging time, 4194297 kbit, priority 8,
	// VLAN 4095. Units are converted before the check, so "5gbit" is refused as 5000000 kbit,
	// above 4194296. A prefix that fits two words, such as "lin", is refused with both named and
	// not settled by picking one.
	const Case cases[] = {
	    {"frobnicate", {"unknown object 'frobnicate'", "link-mode"}},
	    {"link-mode pc fast", {"'fast'", "auto, 10half, 10full, 100half, 100full or 1000full"}},
	    {"link-mode pcc", {"'pcc'", "pc, lan, cpu, a list such as pc,lan, or all"}},
	    {"link-mode pc 100full extra", {"usage: link-mode PORTS"}},
	    {"link-mode pc,wan", {"'pc,wan'", "pc, lan, cpu, a list"}},
	    {"flow-control cpu on", {"'cpu'", "pc, lan, pc,lan or all"}},
	    {"stp pc,cpu", {"'pc,cpu'", "pc, lan, pc,lan or all"}},
	    {"mdix pc maybe", {"'maybe'", "auto or on"}},
	    {"mdix pc off", {"cannot set mdix 'off'", "not force MDI"}},
	    {"qos port-priority pc 8", {"'8'", "from 0 to 7"}},
	    {"qos init 0", {"'0'", "from 1 to 8"}},
	    {"aging 65536", {"'65536'"}},
	    {"rate-limit unicast pc 10", {"'unicast'", "broadcast or multicast"}},
	    {"rate-limit broadcast pc slow", {"'slow'", "off, or a rate from 1kbit to 4194296kbit"}},
	    {"rate-limit broadcast pc 4194297", {"'4194297'", "to 4194296kbit"}},
	    {"rate-limit broadcast pc 5gbit", {"'5gbit'"}},
	    {"rate-limit broadcast pc 100pps", {"'100pps'", "count bits, not packets"}},
	    {"rate-limit broadcast pc 0", {"'0'", "off, or"}},
	    {"link-mode pc speed 1000 duplex half", {"full duplex only"}},
	    {"link-mode pc autoneg on speed 100", {"autoneg on advertises every speed"}},
	    {"link-mode pc speed 2500", {"'2500'", "10, 100 or 1000"}},
	    {"link-mode pc duplex full", {"needs its speed"}},
	    {"mirror set pc pc", {"must differ"}},
	    {"rules forward lan lan tagged", {"overlap"}},
	    {"rules forward-bpdus pc,cpu cpu lldp", {"overlap"}},
	    {"fdb add 01:00:5e:00:00:01 pc", {"'01:00:5e:00:00:01'", "multicast"}},
	    {"fdb add 00:00:00:00:00:00 pc", {"zero address"}},
	    // Object and verb words: prefixes, ambiguity, did-you-mean; and argument words.
	    {"link-mode pc 100ful", {"'100ful' (did you mean '100full'?)"}},
	    {"stp lan blockign", {"(did you mean 'blocking'?)"}},
	    {"flow-control lna on", {"'lna' (did you mean 'lan'?)"}},
	    {"fdb add 00:11:22:33:44:55 lan vlan 10 typ static", {"unknown word 'typ' (did you mean 'type'?)"}},
	    {"vlan add 10 pc untaged pc", {"(did you mean 'untagged'?)"}},
	    {"vlna create 10", {"unknown object 'vlna' (did you mean 'vlan'?)"}},
	    {"lin pc", {"ambiguous object 'lin': link-status or link-mode"}},
	    {"vlan craete 10", {"unknown verb 'craete' for vlan (did you mean 'create'?)", "init, mode, create"}},
	    {"rules d", {"ambiguous verb 'd' for rules: default, dot1x, delete-all or drop"}},
	    {"vlan create 4096", {"'4096'", "0 to 4094"}},
	    // The reserved VLAN, which the switch takes and never forwards in.
	    {"vlan create 4095", {"VID '4095': VLAN 4095 is reserved", "use a VLAN id from 1 to 4094"}},
	    {"vlan add 4095 pc", {"VLAN 4095 is reserved"}},
	    {"vlan range 4000-4095 pc", {"'4000-4095': VLAN 4095 is reserved"}},
	    {"vlan pvid pc 4095", {"VLAN 4095 is reserved"}},
	    {"fdb add 00:11:22:33:44:55 lan vlan 4095", {"VLAN 4095 is reserved"}},
	    {"vlan no-separation 4095", {"VLAN 4095 is reserved", "4094 at most"}},
	    {"vlan delete every", {"'every'", "or all"}},
	    {"vlan range 10-5 pc", {"'10-5'", "not below its start"}},
	    {"vlan range 1-2-3 pc", {"'1-2-3'", "range such as 10-20"}},
	    {"vlan add 10", {"usage: vlan add VID PORTS"}},
	    {"vlan add 10 pc,cpu untagged lan,cpu",
	     {"vlan add 10 pc,cpu untagged lan,cpu: lan is not among the ports added"}},
	    {"vlan add 10 untagged lan pc", {"vlan add 10 untagged lan pc: lan is not among the ports added"}},
	    {"fdb add 00:11:22:33:44:55 vlan 3", {"usage: fdb add MAC PORT"}},
	    {"fdb add 00:11:22:33:44 pc", {"'00:11:22:33:44'", "MAC address"}},
	    {"fdb add 00:11:22:33:44:gg pc", {"'00:11:22:33:44:gg'"}},
	    {"fdb add 00:11:22:33:44:55 pc vlan", {"'vlan' needs a value"}},
	    {"fdb add 00:11:22:33:44:55 pc type static type dynamic", {"'type' given twice"}},
	    {"fdb add 00:11:22:33:44:55 pc type both", {"'both'", "static or dynamic"}},
	    {"rules forward-bpdus pc lan broadcast", {"'broadcast'", "lldp, stp, eapol, eapol-unicast, eapol-group"}},
	    {"rules forward pc lan lldp", {"'lldp'", "tagged, untagged"}},
	    {"rules dot1x 3 0", {"'3'", "from 0 to 2"}},
	    // Class lists the module would serve in part or not at all.
	    {"rules drop pc tagged,untagged",
	     {"cannot combine the classes 'tagged,untagged'", "tagged or untagged alone"}},
	    {"rules forward pc lan tagged,untagged", {"'tagged,untagged'", "write no rule alone"}},
	    {"rules no-redirect pc broadcast,tagged,untagged", {"only the tagged one"}},
	    {"rules drop pc stp,broadcast", {"'stp,broadcast'", "ignore the frame classes", "lldp, stp, eapol"}},
	    {"rules drop pc untagged vlan 10", {"cannot narrow 'untagged' to vlan 10", "tagged frames only"}},
	    {"rules drop pc lldp vlan 10", {"tagged frames only"}},
	    {"rules forward pc lan broadcast vlan 10", {"tagged frames only"}},
	    {"rules on pc lan", {"usage: rules on PORTS | rules on"}},
	    {"dos set 6 on", {"'6'", "from 0 to 5"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.line);
		try {
			parse_command(split_words(c.line));
			// Reached only if the parser let the line through. The failure is recorded and the
			// loop goes on, so one run shows all such lines.
			ADD_FAILURE() << "accepted";
		} catch (const UsageError &e) {
			// Every fragment has to be in the message. An exception of another type is not caught
			// here and fails the test.
			for (const char *s : c.says)
				EXPECT_THAT(e.what(), HasSubstr(s));
		}
	}
}

// Objects and verbs may be cut short as long as one word fits. Argument words may not: the
// refusals above include "100ful" and "typ", each with a suggestion.
TEST(Grammar, UnambiguousPrefixesStandForTheirWords)
{
	// "caps" is a full word and has to keep standing for itself. Lines whose command needs
	// arguments carry them, because without them the parser would refuse the line before its path
	// could be compared.
	for (const auto &[typed, full] : std::vector<std::pair<std::string, std::string>>{
	         {"vl cr 10", "vlan create"},
	         {"link-m pc", "link-mode"},
	         {"ru def", "rules default"},
	         {"mir sh", "mirror show"},
	         {"q remap 3", "qos remap"},
	         {"caps", "caps"},
	     }) {
		SCOPED_TRACE(typed);
		// Only the path is compared, the object and verb in full as the table spells them.
		EXPECT_EQ(parse_command(split_words(typed)).def->path, full);
	}
}

// The help and the manual are searched for each command's synopsis or code, so an entry added to
// the table is covered here without a change to the test.
TEST(Grammar, HelpAndManualComeFromTheTable)
{
	const std::string help = help_text("");
	const std::string man = man_page();
	for (const CommandDef &c : command_table()) {
		EXPECT_NE(help.find(synopsis(c)), std::string::npos) << synopsis(c);
		// A command whose code is 0 has no code to print, so the manual is not searched for one.
		if (c.code) {
			EXPECT_NE(man.find("(code " + hex32(c.code) + ")"), std::string::npos) << synopsis(c);
		}
	}
	// Help for one object spells out optional parts in brackets, here the end of the VLAN range
	// and the untagged ports.
	EXPECT_THAT(help_text("vlan"), HasSubstr("vlan range VID[-VID] PORTS [untagged PORTS|none]"));
	// An empty topic gives the help for everything, but a topic that does not exist is a usage
	// error and not an empty text.
	EXPECT_THROW(help_text("nothing"), UsageError);
}

} // namespace
} // namespace swctl
