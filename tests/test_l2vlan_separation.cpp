// SPDX-License-Identifier: LicenseRef-Proprietary
// The VLAN separation modes: raw writes to the VLAN table-access registers,
// their log lines, and the entries they leave in the VLAN table.
#include "l2vlan_helpers.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;
using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

// The kernel log levels are part of the text: <7> is debug and <3> is error. The argument
// expressions appear literally, so these lines stay the same whatever values a test passes.
const char NO_SEP_CALLING[] =
    "<7>rtl8363nb_ioctl_hook(): Calling rtl8363nb_VLAN_no_separation(info.phy2Tags, info.loop_count) ...";
const char NO_SEP_FAILED[] =
    "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_VLAN_no_separation(info.phy2Tags, info.loop_count) which "
    "returned: ";
const char RANGE_CALLING[] =
    "<7>rtl8363nb_ioctl_hook(): Calling rtl8363nb_CreateVlanAndAddItToPort(info.vlanIDStart, info.vlanIDEnd, "
    "info.learningMode, info.portMember, info.portUntagMember) ...";
// The text ends right before the return code, and a test appends it in both notations, such as
// 0xfffffffb (-5).
const char RANGE_FAILED[] =
    "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_CreateVlanAndAddItToPort(info.vlanIDStart, info.vlanIDEnd, "
    "info.learningMode, info.portMember, info.portUntagMember) which returned: ";

std::string op_line(const char *op, const std::string &text)
{
	return std::string("<7>") + op + "(): " + text;
}

std::string no_sep(const std::string &text)
{
	return op_line("rtl8363nb_VLAN_no_separation", text);
}

// The expected writes take two steps for each VLAN: its number goes into 0x0501, then 0x000B goes
// into 0x0500, which stores the data words under that number. The data words are not repeated, so
// entry_writes(1, 2) gives four writes. Both ends are included.
Writes entry_writes(uint32_t first, uint32_t last)
{
	Writes w;
	for (uint32_t v = first; v <= last; v++) {
		w.push_back({0x0501, v});
		w.push_back({0x0500, 0x000B});
	}
	return w;
}

Writes concat(Writes a, const Writes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// Members are bits 1, 3 and 6 of the low byte, 0x02 + 0x08 + 0x40 = 0x4A, where bit 6 is the CPU
// port and reads back as bit 16 of the mask, giving 0x1000A. The high byte holds the untagged
// ports: only phy2Tags 1 leaves it 0, other values put 0x02 there. Swapping changes nothing, so it
// is chip port 1 that is untagged on both boards.
TEST_F(Sim, NoSeparationWritesTheFixedEntryWhateverSwapPort)
{
	struct Case {
		uint32_t phy2Tags;
		uint16_t word0;
		uint32_t untag; // chip port bit mask read back
	} cases[] = {{1, 0x004A, 0}, {0, 0x024A, 0x2}, {2, 0x024A, 0x2}, {0xFFFFFFFF, 0x024A, 0x2}};
	for (int swap : {0, 1}) {
		for (const Case &c : cases) {
			SCOPED_TRACE(testing::Message() << "swap " << swap << " phy2Tags " << c.phy2Tags);
			host::eth_set_board(swap, 1000, 1);
			clear();
			EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_NO_SEPARATION,
			                RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, c.phy2Tags, loop_count, 2))
			              .status,
			          0);
			EXPECT_EQ(reg_writes(chip()), concat({{0x0510, c.word0}, {0x0511, 0}, {0x0512, 0}, {0x0513, 0}},
			                                     entry_writes(1, 2)));
			char word0_text[64];
			snprintf(word0_text, sizeof(word0_text), "Calling rtl8367c_setAsicReg(0x0510, 0x%04X) ...",
			         c.word0);
			// The VLAN writes are logged with the literal word nVlan instead of the number, so the
			// pair of lines is the same for each entry.
			EXPECT_THAT(log(), ElementsAre(NO_SEP_CALLING, no_sep(""),
			                               no_sep(c.phy2Tags == 1 ? "phy2Tags == 1" : "phy2Tags != 1"),
			                               "<7>", no_sep(word0_text),
			                               no_sep("Calling rtl8367c_setAsicReg(0x0511, 0x0000) ..."),
			                               no_sep("Calling rtl8367c_setAsicReg(0x0512, 0x0000) ..."),
			                               no_sep("Calling rtl8367c_setAsicReg(0x0513, 0x0000) ..."),
			                               no_sep("Calling rtl8367c_setAsicReg(0x0501, nVlan ) ..."),
			                               no_sep("Calling rtl8367c_setAsicReg(0x0500, 0x000B) ..."),
			                               no_sep("Calling rtl8367c_setAsicReg(0x0501, nVlan ) ..."),
			                               no_sep("Calling rtl8367c_setAsicReg(0x0500, 0x000B) ...")));
			// The registers' entries read back through the chip API.
			for (uint32_t vid : {1u, 2u}) {
				const rtk_vlan_cfg_t e = vlan_entry(vid);
				EXPECT_EQ(e.mbr, 0x1000Au);
				EXPECT_EQ(e.untag, c.untag);
				EXPECT_EQ(e.ivl_en, 0u);
			}
			EXPECT_EQ(vlan_entry(3).mbr, 0u) << "VLAN 3 not written";
		}
	}
}

TEST_F(Sim, NoSeparationCountBounds)
{
	// 0 writes the data words and no entry.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_NO_SEPARATION,
	                RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, 1, loop_count, 0))
	              .status,
	          0);
	// With a count of 0 the four data words are written but never stored, because no access to
	// 0x0500 follows.
	EXPECT_EQ(reg_writes(chip()), (Writes{{0x0510, 0x004A}, {0x0511, 0}, {0x0512, 0}, {0x0513, 0}}));
	EXPECT_EQ(vlan_entry(1).mbr, 0u) << "VLAN 1 stays empty as at power-on";

	// 4095 reaches the last entry of the table.
	host::chip_trace_enable(false);
	// Call tracing is off for this run, as it would record 4 + 2 * 4095 = 8194 register writes. It
	// is switched on again before the cases that check for an empty call record, which would
	// otherwise prove nothing.
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_NO_SEPARATION,
	                RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, 1, loop_count, 4095))
	              .status,
	          0);
	host::chip_trace_enable(true);
	EXPECT_EQ(vlan_entry(4095).mbr, 0x1000Au);
	// Five lines come before the second data word, three belong to the remaining words, and two
	// are added for each VLAN, 8198 in all.
	EXPECT_EQ(log().size(), 5u + 3u + 2u * 4095u);

	// Above 4095 the loop would run past the table: refused before any write.
	for (uint32_t count : {4096u, 0x10000u, 0xFFFFFFFFu}) {
		// 4096 is the first value outside the range. The larger ones show that the count is
		// neither cut to 16 bits, where 0x10000 would become 0, nor taken as negative.
		SCOPED_TRACE(count);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_NO_SEPARATION,
		                RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, 1, loop_count, count))
		              .status,
		          -5);
		EXPECT_TRUE(chip().empty());
		EXPECT_THAT(log(), ElementsAre(NO_SEP_CALLING, no_sep(""),
		                               "<3>loop_count (" + std::to_string(count) +
		                                   ") out of range [0, 4095]" NO_NEWLINE,
		                               std::string(NO_SEP_FAILED) + "0xfffffffb (-5)"));
	}
}

// A range created with learning mode 0 sets 0x4000 in register 0x0511, which reads back as ivl_en
// 1. Writing all four data words, even the zero ones, is what keeps that bit out of the new
// entries.
TEST_F(Sim, NoSeparationEntriesInheritNothingFromARangeCreation)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_CREATE_VLAN_RANGE, range_rec(5, 5, 0, 0x403, 0)).status, 0);
	ASSERT_EQ(vlan_entry(5).ivl_en, 1u);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_NO_SEPARATION,
	                RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, 1, loop_count, 5))
	              .status,
	          0);
	EXPECT_EQ(vlan_entry(5).ivl_en, 0u);
	EXPECT_EQ(vlan_entry(5).mbr, 0x1000Au);
}

TEST_F(Sim, NoSeparationWriteFailureKeepsTheEntriesBeforeIt)
{
	ASSERT_EQ(rtk_vlan_reset(), 0);
	// Four data words and two writes for VLAN 1 make six, and the seventh selects VLAN 2. The
	// eighth is the access that would store it, so VLAN 1 is complete and VLAN 2 stays empty.
	model_fault_add("rtl8367c_setAsicReg", 8, CHIP_ERR_FAILED);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_NO_SEPARATION,
	                RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, 1, loop_count, 3))
	              .status,
	          CHIP_ERR_FAILED);
	EXPECT_EQ(vlan_entry(1).mbr, 0x1000Au);
	EXPECT_EQ(vlan_entry(2).mbr, 0u);
}

// Several rows hold more than one bad argument, which fixes the order: start, end, start against
// end, learning mode, members, untagged ports. The first row also has a bad end, learning mode and
// member mask, yet only the start is reported.
TEST_F(Sim, RangeCreationChecksItsArgumentsInOrder)
{
	struct Case {
		uint16_t start, end;
		uint32_t learning, member, untag;
		// When the start lies beyond the end, the message gives the end as the upper limit, [0,
		// 50] for 100 to 50. The learning mode is printed as signed, so 0x80000000 shows as
		// -2147483648, while the masks are printed as unsigned.
		const char *line;
	} cases[] = {
	    {4096, 4096, 2, 0, 0, "<3>vlanIDStart (4096) out of range [0, 4095]" NO_NEWLINE},
	    {0xFFFF, 10, 0, 0x403, 0, "<3>vlanIDStart (65535) out of range [0, 4095]" NO_NEWLINE},
	    {0, 4096, 2, 0, 0, "<3>vlanIDEnd (4096) out of range [0, 4095]" NO_NEWLINE},
	    {100, 50, 2, 0, 0, "<3>vlanIDStart (100) out of range [0, 50]" NO_NEWLINE},
	    {1, 1, 2, 0, 0, "<3>learningMode (2) out of range [0, 1]" NO_NEWLINE},
	    {1, 1, 0x80000000, 0x403, 0, "<3>learningMode (-2147483648) out of range [0, 1]" NO_NEWLINE},
	    {1, 1, 0, 0, 0x800, "<3>portMember (0 = 0x0000) invalid." NO_NEWLINE},
	    {1, 1, 1, 0x800, 0, "<3>portMember (2048 = 0x0800) invalid." NO_NEWLINE},
	    {1, 1, 1, 0xC03, 0, "<3>portMember (3075 = 0x0C03) invalid." NO_NEWLINE},
	    {1, 1, 1, 0x403, 0x800, "<3>portUntagMember (2048 = 0x0800) invalid." NO_NEWLINE},
	    {1, 1, 1, 0x001, 0xFFFFFFFF, "<3>portUntagMember (4294967295 = 0xFFFFFFFF) invalid." NO_NEWLINE},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.line);
		clear();
		EXPECT_EQ(
		    ioctl(RTL8363NB_IOC_CREATE_VLAN_RANGE, range_rec(c.start, c.end, c.learning, c.member, c.untag))
		        .status,
		    -5);
		EXPECT_TRUE(chip().empty());
		EXPECT_THAT(log(), ElementsAre(RANGE_CALLING, op_line("rtl8363nb_CreateVlanAndAddItToPort", ""), c.line,
		                               std::string(RANGE_FAILED) + "0xfffffffb (-5)"));
	}
}

// The low byte of word 0 holds the members and the high byte the untagged ports. With swap 1 the
// PC bit 0x001 stands for chip port 3, so untagging it gives 0x08 in the high byte, 0x084A.
// Untagged ports are limited to members: member 0x001 with untagged 0x002 leaves 0x0002.
TEST_F(Sim, RangeCreationBuildsWordZeroFromTheMasks)
{
	struct Case {
		int swap;
		uint32_t member, untag;
		uint16_t word0;
		uint32_t mbr, untag_mask; // read back, chip port bit masks
	} cases[] = {
	    {0, 0x403, 0, 0x004A, 0x1000A, 0},       {1, 0x403, 0, 0x004A, 0x1000A, 0},
	    {0, 0x403, 0x001, 0x024A, 0x1000A, 0x2}, {1, 0x403, 0x001, 0x084A, 0x1000A, 0x8},
	    {0, 0x400, 0, 0x0040, 0x10000, 0},       {0, 0x001, 0x002, 0x0002, 0x2, 0}, // untagged only where a member
	    {1, 0x002, 0x403, 0x0202, 0x2, 0x2},     {0, 0x403, 0x403, 0x4A4A, 0x1000A, 0x1000A},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "swap " << c.swap << " member " << c.member << " untag " << c.untag);
		host::eth_set_board(c.swap, 1000, 1);
		// Learning mode 0 runs first and sets ivl_en. The second pass writes the same VLANs, so it
		// also shows that shared learning clears it again.
		for (uint32_t learning : {0u, 1u}) {
			clear();
			EXPECT_EQ(
			    ioctl(RTL8363NB_IOC_CREATE_VLAN_RANGE, range_rec(7, 9, learning, c.member, c.untag)).status,
			    0);
			EXPECT_EQ(
			    reg_writes(chip()),
			    concat({{0x0510, c.word0}, {0x0511, learning ? 0u : 0x4000u}, {0x0512, 0}, {0x0513, 0}},
			           entry_writes(7, 9)));
			// Unlike the other mode, this one logs no register writes, so a success gives two
			// lines however long the range is.
			EXPECT_THAT(log(),
			            ElementsAre(RANGE_CALLING, op_line("rtl8363nb_CreateVlanAndAddItToPort", "")));
			for (uint32_t vid : {7u, 8u, 9u}) {
				const rtk_vlan_cfg_t e = vlan_entry(vid);
				EXPECT_EQ(e.mbr, c.mbr);
				EXPECT_EQ(e.untag, c.untag_mask);
				EXPECT_EQ(e.ivl_en, learning ? 0u : 1u);
			}
		}
	}
}

TEST_F(Sim, RangeCreationCoversExactlyTheRange)
{
	EXPECT_EQ(ioctl(RTL8363NB_IOC_CREATE_VLAN_RANGE, range_rec(4095, 4095, 1, 0x001, 0)).status, 0);
	// Four data words and one pair of access writes make six, so a range with equal ends creates
	// one entry.
	EXPECT_EQ(reg_writes(chip()).size(), 6u) << "one entry";
	EXPECT_EQ(vlan_entry(4095).mbr, 0x2u);

	host::chip_trace_enable(false);
	// The full range includes VLAN 0 and overwrites VLAN 4095, which changes from 0x2 to 0x8
	// because the member is now the LAN port, chip port 3.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_CREATE_VLAN_RANGE, range_rec(0, 4095, 1, 0x002, 0)).status, 0);
	host::chip_trace_enable(true);
	for (uint32_t vid : {0u, 1u, 2048u, 4095u})
		EXPECT_EQ(vlan_entry(vid).mbr, 0x8u) << vid;
}

TEST_F(Sim, RangeCreationWriteFailureKeepsTheEntriesBeforeIt)
{
	ASSERT_EQ(rtk_vlan_reset(), 0);
	// The eighth write is again the one that stores the second entry, here VLAN 21, after four
	// data words, two writes for VLAN 20 and the selection of 21.
	model_fault_add("rtl8367c_setAsicReg", 8, CHIP_ERR_INDEX);
	// A failed register write passes the chip's code to the caller unchanged, whereas a refused
	// argument gives -5.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_CREATE_VLAN_RANGE, range_rec(20, 22, 1, 0x403, 0)).status, CHIP_ERR_INDEX);
	EXPECT_EQ(vlan_entry(20).mbr, 0x1000Au) << "written before the failure";
	EXPECT_EQ(vlan_entry(21).mbr, 0u);
}

} // namespace
} // namespace sw_test
