// SPDX-License-Identifier: LicenseRef-Proprietary
// The rule listing: range text, field type names, the action block and the
// whole listing of a known table, byte for byte.
#include "rules_fixture.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every case maps one 32-bit mask to text, lowest bit first. Two neighbouring bits already make a
// run, so 0x6 gives "1-2", while 0x2F has bits 0 to 3 and 5 set and gives "0-3,5". A run that
// reaches bit 31 must still be closed, and a mask without bits reads "none", not an empty string.
TEST(RangeText, ListsBitsAndRuns)
{
	const std::pair<uint32_t, const char *> cases[] = {
	    {0x0000000A, "1,3"},       {0x0000002F, "0-3,5"},
	    {0x00000006, "1-2"},       {0x0001000E, "1-3,16"},
	    {0xFFFFFFFF, "0-31"},      {0, "none"},
	    {0x00000001, "0"},         {0x80000000, "31"},
	    {0x80000001, "0,31"},      {0x0001000A, "1,3,16"},
	    {0xC0000003, "0-1,30-31"}, {0x55555555, "0,2,4,6,8,10,12,14,16,18,20,22,24,26,28,30"},
	};
	for (const auto &c : cases)
		EXPECT_EQ(range_text(c.first), c.second) << std::hex << c.first;
}

TEST(RangeText, DecimalDigitsAtThePosition)
{
	char buf[8] = "xxxxxxx";
	// Writing starts at index 1, so the first x must survive, and each call carries on where the
	// last one left pos.
	uint8_t pos = 1;
	_rtk_cleInt2Str(buf, &pos, 0);
	_rtk_cleInt2Str(buf, &pos, 255);
	_rtk_cleInt2Str(buf, &pos, 40);
	// One digit for 0, three for 255 and two for 40 move the position from 1 to 7. Zero must still
	// yield a digit.
	EXPECT_EQ(pos, 7);
	EXPECT_EQ(std::string(buf, 8), std::string("x025540\0", 8)) << "no terminator written";
}

TEST(FieldTypeNames, KnownAndUnknown)
{
	// The cases include codes beside the named ranges: 0x0A follows CTAG, and 0x50 follows the
	// last Field_Sel code.
	const std::pair<uint32_t, const char *> cases[] = {
	    {0x01, "DMAC0"},       {0x03, "DMAC2"},       {0x06, "SMAC2"},       {0x07, "ETHERTYPE"},
	    {0x08, "STAG"},        {0x09, "CTAG"},        {0x11, "IP4SIP1"},     {0x12, "IP4DIP0"},
	    {0x29, "IP6DIP1"},     {0x30, "VIDRANGE"},    {0x32, "PORTRANGE"},   {0x33, "FieldValid"},
	    {0x40, "Field_Sel00"}, {0x49, "Field_Sel09"}, {0x4A, "Field_Sel10"}, {0x4F, "Field_Sel15"},
	    {0x00, "unknown"},     {0x0A, "unknown"},     {0x34, "unknown"},     {0x50, "unknown"},
	    {0x14, "unknown"},     {0xFF, "unknown"},
	};
	for (const auto &c : cases) {
		char name[20];
		// The buffer holds no zero byte beforehand, so the string comparison succeeds only if the
		// function terminates the name itself.
		memset(name, 'x', sizeof(name));
		_rtl8367c_aclGetTypeName(static_cast<uint8_t>(c.first), name);
		EXPECT_STREQ(name, c.second) << std::hex << c.first;
	}
}

class Listing : public Sim
{
};

TEST_F(Listing, EveryActionWithItsParameter)
{
	// All actions are on in one record, which shows which ones share a parameter: four print
	// filterPortmask, and three print filterPriority.
	rtk_filter_action_t a{};
	for (auto &e : a.actEnable)
		e = 1;
	a.filterCvlanVid = 100;
	a.filterSvlanVid = 200;
	// Slot 0 gets 32 while the others hold their own number, so each POLICING line shows which
	// slot it was read from.
	a.filterPolicingIdx[0] = 32;
	a.filterPolicingIdx[1] = 1;
	a.filterPolicingIdx[2] = 2;
	a.filterPolicingIdx[3] = 3;
	// Bits 1, 3 and 16 are set, hence "1,3,16" in the port actions.
	a.filterPortmask = 0x1000A;
	a.filterPriority = 7;
	a.filterPin = 5;
	_rtl8367c_igr_action_display(&a);
	// The match is exact in order and text. Actions without a parameter still end in a space, and
	// POLICING_0 comes after POLICING_2.
	EXPECT_THAT(log(),
	            ElementsAre("<4>Action:", "<4>CVLAN_INGRESS 100", "<4>CVLAN_EGRESS 100", "<4>CVLAN_SVID ",
	                        "<4>POLICING_1 1", "<4>SVLAN_INGRESS 200", "<4>SVLAN_EGRESS 200", "<4>SVLAN_CVID ",
	                        "<4>POLICING_2 2", "<4>POLICING_0 32", "<4>COPY_CPU ", "<4>DROP ",
	                        "<4>ADD_DSTPOR 1,3,16", "<4>REDIRECT 1,3,16", "<4>MIRROR 1,3,16", "<4>TRAP_CPU ",
	                        "<4>ISOLATION 1,3,16", "<4>PRIORITY 7", "<4>DSCP_REMARK 7", "<4>1P_REMARK 7",
	                        "<4>POLICING_3 3", "<4>INTERRUPT ", "<4>GPO 5", "<4>EGRESS_CTAG[UN-TAGGING] ",
	                        "<4>EGRESS_CTAG[TAGGING] ", "<4>EGRESS_CTAG[KEEP] ", "<4>EGRESS_CTAG[KEEP_1PREMARK] "));
}

// The tag column is 26 characters wide whether a tag is named or not: 26 blanks, or the four
// letters of "Ctag" and 22 blanks.
const std::string kBlank26(26, ' ');
const std::string kCtag26 = "Ctag" + std::string(22, ' ');

// Builds the nine lines that precede a rule's actions. The care mask is fixed at 1,3,16, so this
// suits only rules whose mask covers those three ports.
std::vector<std::string> rule_head(int index, const char *active, const std::string &pattern, const std::string &mask)
{
	return {"<4>",
	        "<4>ACL Rule Index: " + std::to_string(index),
	        "<4>ACL Rule State: Valid",
	        std::string("<4>Active Ports:\t\t") + active,
	        "<4>Ports Care Mask:\t1,3,16",
	        "<4>Care Tag Pattern: " + pattern,
	        "<4>Care Tag Mask   : " + mask,
	        "<4>Not State: Disabled",
	        "<4>Action:"};
}

// The field block: the fields given, then unused ones up to eight.
std::vector<std::string> field_block(std::vector<std::string> fields)
{
	// The result is ten lines: an empty one, the column titles and eight fields. More than eight
	// given fields would be cut off without notice.
	std::vector<std::string> out = {"<4>", "<4>Field       Format         Pattern    Mask"};
	for (size_t k = 0; k < 8; k++) {
		const std::string body =
		    k < fields.size() ? fields[k] : std::string("unknown        0x0000     0x0000");
		out.push_back("<4>field-" + std::to_string(k) + "     " + body);
	}
	return out;
}

// Joins the parts from left to right. Callers must spell out std::vector<std::string> for literal
// lists, because a bare braced list gives the template no type to deduce.
template <typename... V> std::vector<std::string> cat(V... parts)
{
	std::vector<std::string> out;
	(out.insert(out.end(), parts.begin(), parts.end()), ...);
	return out;
}

TEST_F(Listing, KnownTable)
{
	// Three requests write rules 0, 1 and 2 with different source ports, targets and fields. Their
	// policing indexes come out as 32, 33 and 34, that is 32 plus the rule's index.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x002,
	                                                    dst_port_mask, 0x400, class_flags, 0x0001, keep_ctag, 1))
	              .status,
	          0);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_ALL_PACKETS, forward_all_rec(0x001, 0x002, 0x0100, 100, 0)).status, 0);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_DROP_PACKETS, drop_rec(0x002, 0x0200, 0)).status, 0);
	nextFreeRuleNum = 4; // index 3 holds no rule
	// Drops the log and the chip calls of the set-up, since the checks below compare the complete
	// record of the listing.
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SHOW_ALL_RULES).status, 0);

	// An Ethernet address shows as three 16-bit fields, low part first: 01:80:c2:00:00:0e becomes
	// 0x000e, 0xc200, 0x0180. VLAN 100 is 0x0064 under the mask 0x0fff. The drop rule is a
	// redirect to no port, hence "REDIRECT none". Index 3 yields one line and no head.
	const auto want =
	    cat(rule_head(0, "3", kBlank26, kBlank26),
	        std::vector<std::string>{"<4>POLICING_0 32", "<4>REDIRECT 16", "<4>EGRESS_CTAG[KEEP] "},
	        field_block({"ETHERTYPE      0x88cc     0xffff", "DMAC0          0x000e     0xffff",
	                     "DMAC1          0xc200     0xffff", "DMAC2          0x0180     0xffff"}),
	        rule_head(1, "1", kCtag26, kCtag26), std::vector<std::string>{"<4>POLICING_0 33", "<4>REDIRECT 3"},
	        field_block({"CTAG           0x0000     0x0000", "CTAG           0x0064     0x0fff"}),
	        rule_head(2, "3", kBlank26, kCtag26),
	        std::vector<std::string>{"<4>POLICING_0 34", "<4>REDIRECT none", "<4>EGRESS_CTAG[KEEP] "},
	        field_block({"CTAG           0x0000     0x0000"}), std::vector<std::string>{"<4>Invalid ACL rule"});
	EXPECT_THAT(log(), ElementsAreArray(want));
	// The "<4>" in the expected lines stands for a message printed without a level of its own;
	// here that holds for each piece.
	for (const auto &piece : host::log_pieces())
		EXPECT_EQ(piece.level, -1) << "the kernel's default level: " << piece.text;
	// One read for each index from 0 to 3, and no other chip call.
	EXPECT_THAT(chip_names(), ElementsAre("rtk_filter_igrAcl_cfg_get", "rtk_filter_igrAcl_cfg_get",
	                                      "rtk_filter_igrAcl_cfg_get", "rtk_filter_igrAcl_cfg_get"));
}

TEST_F(Listing, EmptyCounterPrintsNothing)
{
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SHOW_ALL_RULES).status, 0);
	EXPECT_THAT(log(), IsEmpty());
	EXPECT_THAT(chip(), IsEmpty());
}

TEST_F(Listing, ReadFailureEndsTheListing)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
	                                                    dst_port_mask, 0x002, class_flags, 0x0003, keep_ctag, 1))
	              .status,
	          0);
	// The second read fails, so rule 0 is listed in full before the listing stops.
	ASSERT_EQ(model_fault_add("rtk_filter_igrAcl_cfg_get", 2, CHIP_ERR_FAILED), 0);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SHOW_ALL_RULES).status, -5);
	const auto lines = log();
	// Rule 0 takes 22 lines: nine of head, three actions and ten of field block. The two error
	// lines follow at positions 22 and 23.
	ASSERT_EQ(lines.size(), 24u);
	EXPECT_EQ(nth(lines, 1), "<4>ACL Rule Index: 0");
	EXPECT_EQ(nth(lines, 22), "<3>error:\t\t\trtk_filter_igrAcl_cfg_get() returned 0x00060001");
	EXPECT_EQ(nth(lines, 23), "<3>error: Show All Rules Failed");
}

TEST_F(Listing, CounterBeyondTheTableEndsWithTheChipsRefusal)
{
	// The listing does not compare the counter with the table's size; it ends when the chip
	// refuses the first index past the end.
	nextFreeRuleNum = 0xFFFFFFFF;
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SHOW_ALL_RULES).status, -5);
	const auto lines = log();
	// The table is empty, so each entry gives one "Invalid ACL rule" line, and two error lines
	// come after them.
	ASSERT_EQ(lines.size(), FILTER_TABLE_SIZE + 2);
	EXPECT_EQ(lines[FILTER_TABLE_SIZE - 1], "<4>Invalid ACL rule");
	EXPECT_EQ(nth(lines, FILTER_TABLE_SIZE), "<3>error:\t\t\trtk_filter_igrAcl_cfg_get() returned 0x00060006");
}

} // namespace
} // namespace sw_test
