// SPDX-License-Identifier: LicenseRef-Proprietary
// The script line parser: what each line means, and the words it refuses.
#include <gmock/gmock.h>

#include <sstream>

#include "script.h"
#include "script_file.h"
#include "swctl_test.h"

namespace swctl
{
namespace
{

using ::testing::HasSubstr;

// Runs each record notation through parse_script_line and compares the whole byte vector, so a
// missing or extra byte fails as surely as a wrong one. Bare hex must come in whole pairs but may
// be split over words at will; the prefixed forms take decimal, hex or negative numbers and give
// little-endian bytes. le16:0x1234 gives 34 12, and le32:-22 is 0xffffffea, so ea ff ff ff.
TEST(ScriptLines, RecordBytesInEveryNotation)
{
	// An empty want stands for an ioctl line with no record words, which is valid and must not be
	// refused.
	struct Case {
		const char *line;
		Bytes want;
	};
	const Case cases[] = {
	    {"ioctl 0xC0086705 01 00 00 00 05 00 00 00", {1, 0, 0, 0, 5, 0, 0, 0}},
	    {"ioctl 0xC0086705 0100000005000000", {1, 0, 0, 0, 5, 0, 0, 0}},
	    {"ioctl 0xC0086705 le32:1 le32:0x5", {1, 0, 0, 0, 5, 0, 0, 0}},
	    {"ioctl 0xC0086705 u8:255 le16:0x1234 le32:-22", {0xff, 0x34, 0x12, 0xea, 0xff, 0xff, 0xff}},
	    {"ioctl 0xC0086705 AB cd", {0xab, 0xcd}},
	    {"ioctl 0xC0086705 u8:-128 le16:-32768 le32:-2147483648", {0x80, 0x00, 0x80, 0, 0, 0, 0x80}},
	    {"ioctl 0x6735", {}},
	    {"  ioctl 0x6735   # trailing comment", {}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.line);
		const ScriptLine l = parse_script_line(c.line);
		EXPECT_EQ(l.kind, LineKind::Ioctl);
		EXPECT_EQ(l.bytes, c.want);
		EXPECT_FALSE(l.bad_address);
	}
	// With the 0x prefix the code is read as hex, without it as decimal, so 48 is 0x30.
	EXPECT_EQ(parse_script_line("ioctl 0xC0086705 01").code, 0xC0086705u) << "hex code";
	EXPECT_EQ(parse_script_line("ioctl 48").code, 0x30u) << "decimal code";
	// @bad takes the place of the record bytes; it may not follow any, as the refusal of "01 @bad"
	// below shows.
	EXPECT_TRUE(parse_script_line("ioctl 0xC002670A @bad").bad_address);
	// The text kept for reports loses its leading blanks but keeps the trailing comment, although
	// the parser ignores that comment for the record.
	EXPECT_EQ(parse_script_line("  ioctl 0x6735   # trailing comment").text, "ioctl 0x6735   # trailing comment");
}

// Each parse result replaces the whole of l, so a field set by one line can't satisfy a check on
// the next.
TEST(ScriptLines, FramesFaultsGlobalsAndModel)
{
	// The hex words before the first option join into one frame. The head length of 14 is larger
	// than these 4 bytes and is still taken: the parser doesn't compare the two.
	ScriptLine l = parse_script_line("rx 0102 0304 nonlinear 14 nomem");
	EXPECT_EQ(l.kind, LineKind::Rx);
	EXPECT_EQ(l.bytes, (Bytes{1, 2, 3, 4}));
	EXPECT_EQ(l.headlen, 14u);
	EXPECT_TRUE(l.nomem);

	// Unlike rx, the first word after tx is the 8-byte info record, here the little-endian words 1
	// and 3; the frame starts at the second word.
	l = parse_script_line("tx 0100000003000000 aabb headroom 5 cloned nomem");
	EXPECT_EQ(l.kind, LineKind::Tx);
	EXPECT_EQ(l.info, (Bytes{1, 0, 0, 0, 3, 0, 0, 0}));
	EXPECT_EQ(l.bytes, (Bytes{0xaa, 0xbb}));
	EXPECT_EQ(l.headroom, 5u);
	EXPECT_TRUE(l.cloned && l.nomem);

	l = parse_script_line("fault rtk_l2_aging_set 2 0x00060001");
	EXPECT_EQ(l.kind, LineKind::Fault);
	EXPECT_EQ(l.function, "rtk_l2_aging_set");
	EXPECT_EQ(l.nth, 2u);
	EXPECT_EQ(l.fault_code, 0x60001);
	EXPECT_EQ(parse_script_line("fault rtk_vlan_set 1 -5").fault_code, -5);
	EXPECT_EQ(parse_script_line("fault rtk_vlan_set 1 -2147483648").fault_code, INT32_MIN);
	// A hex fault code may use all 32 bits and is stored as a signed value, so 0xFFFFFFFF becomes
	// -1. In decimal the lower limit is INT32_MIN, and one below it is refused in the next test.
	EXPECT_EQ(parse_script_line("fault rtk_vlan_set 1 0xFFFFFFFF").fault_code, -1);
	EXPECT_EQ(parse_script_line("fault clear").kind, LineKind::FaultClear);

	l = parse_script_line("set swap_port 1");
	EXPECT_EQ(l.kind, LineKind::Set);
	EXPECT_EQ(l.global, "swap_port");
	EXPECT_EQ(l.value, 1);

	l = parse_script_line("model link 3 up 100 half");
	EXPECT_EQ(l.kind, LineKind::ModelLink);
	EXPECT_EQ(l.port, 3u);
	EXPECT_EQ(l.up, 1u);
	// The speed is stored as a code and not in Mb/s: the word 100 becomes 1.
	EXPECT_EQ(l.speed, 1u);
	EXPECT_EQ(l.duplex, 0u);
	l = parse_script_line("model link 1 down");
	EXPECT_EQ(l.up, 0u);

	l = parse_script_line("model phyreg 1 0 0x1140");
	EXPECT_EQ(l.kind, LineKind::ModelPhyreg);
	EXPECT_EQ(l.reg, 0u);
	EXPECT_EQ(l.regval, 0x1140u);

	l = parse_script_line("model frame 16 ffffffffffff 020000000001 0800");
	EXPECT_EQ(l.kind, LineKind::ModelFrame);
	EXPECT_EQ(l.port, 16u);
	// 6 + 6 + 2 bytes: both addresses and the type, joined from three words.
	EXPECT_EQ(l.bytes.size(), 14u);

	EXPECT_EQ(parse_script_line("load").kind, LineKind::Load);
	EXPECT_EQ(parse_script_line("unload").kind, LineKind::Unload);
	EXPECT_EQ(parse_script_line("stats lan").kind, LineKind::Command);
}

// Each line must throw UsageError with the given text in its message, so that a user can find the
// word at fault. Many cases sit one step past a value accepted above: u8 takes -128 to 255, so
// u8:-129 and u8:256 are both refused.
TEST(ScriptLines, RefusalsNameTheBadWord)
{
	// The line is a std::string, not a char pointer, because one case holds a NUL byte and needs
	// its explicit length of 13 to keep the text after it.
	struct Case {
		std::string line;
		std::string word; // must appear in the message
	};
	const Case cases[] = {
	    {"ioctl", "usage"},
	    {"ioctl C0086705", "'C0086705'"},
	    {"ioctl 0x1FFFFFFFF", "'0x1FFFFFFFF'"},
	    {"ioctl 0x6735 012", "'012'"},
	    {"ioctl 0x6735 zz", "'zz'"},
	    {"ioctl 0x6735 u8:256", "'u8:256'"},
	    {"ioctl 0x6735 le16:70000", "'le16:70000'"},
	    {"ioctl 0x6735 le64:1", "'le64:1'"},
	    // Just past each limit, and numbers too long for 64 bits.
	    {"ioctl 0x6735 u8:-129", "'u8:-129'"},
	    {"ioctl 0x6735 le16:-32769", "'le16:-32769'"},
	    {"ioctl 99999999999999999999", "'99999999999999999999'"},
	    {"ioctl 0x10000000000000000", "'0x10000000000000000'"},
	    {"fault rtk_vlan_set 1 -2147483649", "'-2147483649'"},
	    // '#' starts a comment only at a word's start; DEL is shown escaped.
	    {"ioctl 0x6735 01#02", "'01#02'"},
	    {"ioctl 0x6735 0\x7f", "'0\\x7f'"},
	    // A word of 40 bytes is shown whole, a longer one cut with its length.
	    {"ioctl 0x6735 " + std::string(40, 'z'), "'" + std::string(40, 'z') + "':"},
	    {"ioctl 0x6735 " + std::string(41, 'z'), "'" + std::string(40, 'z') + "...' (41 bytes)"},
	    {"ioctl 0x6735 01 @bad", "'@bad'"},
	    {"fault rtk_vlan_set 0 1", "'0'"},
	    {"fault rtk_vlan_set 1", "usage"},
	    {"fault rtk_vlan_set 1 abc", "'abc'"},
	    // A fault that would arm nothing: a name no chip call has, code 0.
	    {"fault rtk_vlan_sett 1 -1", "unknown chip call 'rtk_vlan_sett' (did you mean 'rtk_vlan_set'?)"},
	    {"fault rtk_switch_init_ 1 -1", "'rtk_switch_init_'"},
	    {"fault rtk_vlan_set 1 0", "arms nothing"},
	    {"fault rtk_vlan_set 1 0x0", "arms nothing"},
	    // A NUL inside a word, and a huge word shown cut short.
	    {std::string("link-mode p\0c", 13), "a NUL byte inside the word 'p\\0c'"},
	    {"rx", "usage"},
	    {"rx 0102 nonlinear", "nonlinear"},
	    {"rx 0102 cloned", "'cloned'"},
	    {"tx 01000000 0102", "'01000000'"},
	    {"tx 0100000003000000", "usage"},
	    {"tx 0100000003000000 0102 headroom x", "'x'"},
	    {"set swap 1", "'swap'"},
	    {"set swap_port", "usage"},
	    {"load now", "usage"},
	    {"model link 1 sideways", "'sideways'"},
	    {"model link 1 up 100", "usage"},
	    {"model link 1 up 50 full", "'50'"},
	    {"model link 1 up 100 quarter", "'quarter'"},
	    {"model link 32 up", "'32'"},
	    {"model phyreg 1 32 0", "'32'"},
	    {"model phyreg 1 0 0x10000", "'0x10000'"},
	    {"model frame 1", "usage"},
	    {"model teleport", "'teleport'"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.line);
		try {
			parse_script_line(c.line);
			// A non-fatal failure, so the remaining cases still run when one line is wrongly
			// accepted.
			ADD_FAILURE() << "accepted";
		} catch (const UsageError &e) {
			EXPECT_THAT(e.what(), HasSubstr(c.word));
		}
	}
}

// A batch keeps its lines with words and their numbers; blank lines and
// comments, however many, are not kept (a boot file of empty lines costs no
// memory).
TEST(ScriptLines, ABatchKeepsOnlyItsLinesWithWords)
{
	// has_words must agree with split_words on what a blank and a comment are: a carriage return
	// separates words, while the # in a#b belongs to the word. If they differed, a batch could
	// drop a real line or keep an empty one.
	for (const char *line :
	     {"", " ", "\t \r", "#", "  # aging 5", "aging", " aging # 5", "\raging", "a#b", "\r \r"})
		EXPECT_EQ(has_words(line), !split_words(line).empty()) << quote_word(line);
	std::string script = "aging 5\n";
	// Each turn adds exactly one newline, whichever text is chosen: i = 1 an empty line, i = 3 a
	// comment, i = 0 only blanks.
	for (int i = 0; i < 100000; i++)
		script += i % 3 ? "\n" : i % 2 ? "  # a comment\n" : " \t\r\n";
	// The last line has no newline and must be kept all the same. Its number is 1 + 100000 + 1 =
	// 100002, since skipped lines still count.
	script += "vlan create 10";
	std::istringstream in(script);
	const Batch b = read_script_stream(in);
	ASSERT_EQ(b.size(), 2u);
	EXPECT_EQ(b[0].number, 1u);
	EXPECT_EQ(b[0].text, "aging 5");
	EXPECT_EQ(b[1].number, 100002u);
	EXPECT_EQ(b[1].text, "vlan create 10");
}

// The limit covers the line without its newline: # and kMaxLineBytes - 1 letters fill it exactly,
// and one more letter throws. Comments are held to it too, even though they are then dropped.
TEST(ScriptLines, ALineMayHoldItsLimitAndNoMore)
{
	std::istringstream full("#" + std::string(kMaxLineBytes - 1, 'x') + "\naging\n");
	const Batch b = read_script_stream(full);
	ASSERT_EQ(b.size(), 1u) << "a comment is no line of the batch";
	EXPECT_EQ(b[0].number, 2u);
	std::istringstream over("#" + std::string(kMaxLineBytes, 'x') + "\n");
	EXPECT_THROW(read_script_stream(over), UsageError);
}

} // namespace
} // namespace swctl
