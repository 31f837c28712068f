// SPDX-License-Identifier: LicenseRef-Proprietary
// The rule builders: the rules each class selection writes, the refusals,
// failures part-way through a call, and what the rules do to frames.
#include "rules_fixture.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A rule field holds 16 bits, so matching a 48-bit destination address takes three of them.
const char kMac[] = "DMAC0,DMAC1,DMAC2";

std::string mac_then(const std::string &rest)
{
	return std::string(kMac) + rest;
}

// rules lists the summaries of the whole table after the call, in table order. An empty list means
// that the call succeeds and writes nothing.
struct BuildCase {
	const char *name;
	uint32_t code;
	Bytes rec;
	std::vector<std::string> rules;
};

// In the frame builder, 0x1000, 0x2000 and 0x4000 add one address rule each. 0x0100 and 0x0200
// then only narrow those rules to tagged or untagged frames, and give a rule of their own when
// they are the exact class value. So 0x1100 writes one rule, 0x0300 none, and in 0x4300 the tagged
// condition wins.
TEST_F(Sim, BuildersWriteTheRulesOfTheirClasses)
{
	// A summary gives the fields, the tag condition, source ports, destination ports, the policer
	// and "keep". Mask bits 0, 1 and 10 are ports 1, 3 and 16, so 0x401 reads "to=1,16". The
	// policer is 32 plus the rule number, hence 33 for a second rule. A VLAN id up to 4095 adds a
	// CTAG field to match; from 4096 on the tag alone counts. "keep" needs keep_ctag to be exactly
	// 1, as the row with 2 shows.
	const BuildCase cases[] = {
	    {"STP then LLDP",
	     RTL8363NB_IOC_FORWARD_BPDUS,
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001, dst_port_mask, 0x002, class_flags, 0x0003,
	            keep_ctag, 1),
	     {mac_then(" ports=1 to=3 pol=32 keep"), "ETHERTYPE," + mac_then(" ports=1 to=3 pol=33 keep")}},
	    {"both EAPOL destinations in one rule, unicast first",
	     RTL8363NB_IOC_FORWARD_BPDUS,
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x002, dst_port_mask, 0x401, class_flags, 0x0018,
	            keep_ctag, 0),
	     {"ETHERTYPE," + mac_then("," + std::string(kMac) + " ports=3 to=1,16 pol=32")}},
	    {"0x0004 adds both destinations",
	     RTL8363NB_IOC_FORWARD_BPDUS,
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x400, dst_port_mask, 0x003, class_flags, 0x0004,
	            keep_ctag, 1),
	     {"ETHERTYPE," + mac_then("," + std::string(kMac) + " ports=16 to=1,3 pol=32 keep")}},
	    {"no BPDU class",
	     RTL8363NB_IOC_FORWARD_BPDUS,
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001, dst_port_mask, 0x002, class_flags, 0xFF00,
	            keep_ctag, 1),
	     {}},
	    {"0x0300 matches neither exact value",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0x0300, 5, 1),
	     {}},
	    {"class 0 writes nothing", RTL8363NB_IOC_FORWARD_ALL_PACKETS, forward_all_rec(1, 2, 0, 5, 1), {}},
	    {"tagged, VLAN 4095 matched",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0x0100, 4095, 1),
	     {"CTAG,CTAG tagged ports=1 to=3 pol=32 keep"}},
	    {"tagged, VLAN 4096 is any",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0x0100, 4096, 1),
	     {"CTAG tagged ports=1 to=3 pol=32 keep"}},
	    {"untagged",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(2, 0x400, 0x0200, 7, 1),
	     {"CTAG untagged ports=3 to=16 pol=32 keep"}},
	    {"broadcast of a VLAN only, no tagged rule",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0x1100, 10, 1),
	     {mac_then(",CTAG tagged ports=1 to=3 pol=32 keep")}},
	    {"0xFFFF: three address rules, each tagged",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0xFFFF, 65535, 1),
	     {mac_then(" tagged ports=1 to=3 pol=32 keep"), mac_then(" tagged ports=1 to=3 pol=33 keep"),
	      mac_then(" tagged ports=1 to=3 pol=34 keep")}},
	    {"0x0100 wins over 0x0200",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0x4300, 1, 1),
	     {mac_then(",CTAG tagged ports=1 to=3 pol=32 keep")}},
	    {"multicast and unicast, untagged",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0x6200, 1, 1),
	     {mac_then(" untagged ports=1 to=3 pol=32 keep"), mac_then(" untagged ports=1 to=3 pol=33 keep")}},
	    {"keep_ctag other than 1",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0x1000, 1, 2),
	     {mac_then(" ports=1 to=3 pol=32")}},
	    {"empty destination discards",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 0, 0x1000, 1, 1),
	     {mac_then(" ports=1 to=none pol=32 keep")}},
	    {"no port bits in the source",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(0x004, 0x001, 0x1000, 1, 1),
	     {mac_then(" ports=none to=1 pol=32 keep")}},
	    {"no redirect",
	     RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT,
	     no_redirect_rec(0x403, 0x4000, 9999, 1),
	     {mac_then(" ports=1,3,16 pol=32 keep")}},
	    {"no redirect, tagged of a VLAN",
	     RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT,
	     no_redirect_rec(0x001, 0x0100, 3, 0),
	     {"CTAG,CTAG tagged ports=1 pol=32"}},
	    {"drop 0x0210 takes the BPDU path",
	     RTL8363NB_IOC_DROP_PACKETS,
	     drop_rec(0x403, 0x0210, 5),
	     {"ETHERTYPE," + mac_then(" ports=1,3,16 to=none pol=32 keep")}},
	    {"drop a frame class",
	     RTL8363NB_IOC_DROP_PACKETS,
	     drop_rec(0x002, 0x2100, 12),
	     {mac_then(",CTAG tagged ports=3 to=none pol=32 keep")}},
	};
	for (const BuildCase &c : cases) {
		SCOPED_TRACE(c.name);
		// Builders write at this counter, so it has to be reset together with the table. With the
		// old value the first rule would not land at index 0, and the policer numbers in the
		// expected text would be off.
		nextFreeRuleNum = 0;
		ASSERT_EQ(rtk_filter_igrAcl_cfg_delAll(), 0);
		clear();
		auto r = ioctl(c.code, c.rec);
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, c.rec) << "copied in only";
		// The log must be empty even for the rows that write no rule: a class that selects nothing
		// is not treated as an error.
		EXPECT_THAT(log(), IsEmpty());
		EXPECT_THAT(rule_table(), ElementsAreArray(c.rules));
	}
}

TEST_F(Sim, BuildersFollowSwapPortAndAppendAtTheCounter)
{
	// The same record is sent under both board settings. Source 0x001 is the PC, which is port 3
	// with the swap and port 1 without; 0x402 is the LAN and port 16, so the destinations become
	// 1,16 and then 3,16.
	host::eth_set_board(1, 1000, 1);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
	                                                    dst_port_mask, 0x402, class_flags, 0x0002, keep_ctag, 1))
	              .status,
	          0);
	host::eth_set_board(0, 1000, 1);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
	                                                    dst_port_mask, 0x402, class_flags, 0x0002, keep_ctag, 1))
	              .status,
	          0);
	EXPECT_EQ(nextFreeRuleNum, 2u);
	// The first rule keeps the ports it was built with. Changing the board setting later does not
	// rewrite rules already in the table.
	EXPECT_THAT(rule_table(),
	            ElementsAre(mac_then(" ports=3 to=1,16 pol=32 keep"), mac_then(" ports=1 to=3,16 pol=33 keep")));
}

TEST_F(Sim, ExactFieldValuesOfTheRules)
{
	// EAPOL to the PAE group address, and one VLAN's tagged frames.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
	                                                    dst_port_mask, 0x002, class_flags, 0x0010, keep_ctag, 1))
	              .status,
	          0);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_ALL_PACKETS, forward_all_rec(1, 2, 0x0100, 4095, 1)).status, 0);
	rtk_filter_cfg_raw_t raw{};
	rtk_filter_action_t act{};
	ASSERT_EQ(rtk_filter_igrAcl_cfg_get(0, &raw, &act), 0);
	// The EtherType comes first, then the address 01-80-C2-00-00-03 with its last two bytes in the
	// lowest field: 0x0003, 0xC200, 0x0180. A reversed order would still give the right summary
	// text, which shows field names only, so the raw values are checked here.
	EXPECT_THAT(raw.dataFieldRaw, ElementsAre(0x888E, 0x0003, 0xC200, 0x0180, 0, 0, 0, 0));
	EXPECT_THAT(raw.careFieldRaw, ElementsAre(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, 0));
	// Bits 1, 3 and 16 are set: 0x2 + 0x8 + 0x10000. The mask is the same set of ports whichever
	// source port the rule names; here that is port 1 alone.
	EXPECT_EQ(raw.activeport.mask, 0x1000Au) << "all logical ports";
	ASSERT_EQ(rtk_filter_igrAcl_cfg_get(1, &raw, &act), 0);
	// Of the two CTAG fields the first compares no bits, and the second compares the 12 bits of
	// the VLAN id: 4095 is 0x0FFF.
	EXPECT_THAT(raw.dataFieldRaw, ElementsAre(0, 0x0FFF, 0, 0, 0, 0, 0, 0));
	EXPECT_THAT(raw.careFieldRaw, ElementsAre(0, 0x0FFF, 0, 0, 0, 0, 0, 0));
}

// log holds both expected lines: the builder's reason, then the line of the ioctl that called it.
struct RefusalCase {
	const char *name;
	uint32_t code;
	Bytes rec;
	std::vector<std::string> log;
};

TEST_F(Sim, RefusalsWriteNothing)
{
	// The overlap test works on the raw masks, before they are turned into ports: 0x801 and 0x802
	// share only bit 11, which is no port, and are still refused. The frame builders reject BPDU
	// class bits even next to a valid class, as in 0x1001, while the exact value 0xFFFF is
	// accepted in the builder table above. The runs of tabs belong to the messages.
	const RefusalCase cases[] = {
	    {"BPDUs, shared port bit",
	     RTL8363NB_IOC_FORWARD_BPDUS,
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x003, dst_port_mask, 0x002, class_flags, 0x0002,
	            keep_ctag, 1),
	     {"<3>error: Portmask Overlap" NO_NEWLINE, "<3>error: Forward BPDUs Failed"}},
	    {"BPDUs, shared bit outside the ports",
	     RTL8363NB_IOC_FORWARD_BPDUS,
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x801, dst_port_mask, 0x802, class_flags, 0x0002,
	            keep_ctag, 1),
	     {"<3>error: Portmask Overlap" NO_NEWLINE, "<3>error: Forward BPDUs Failed"}},
	    {"frames, overlap",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(0x400, 0x401, 0x1000, 1, 1),
	     {"<3>Error: Portmask Overlap" NO_NEWLINE, "<3>error: Forward AllPackets Failed"}},
	    {"frames, BPDU class",
	     RTL8363NB_IOC_FORWARD_ALL_PACKETS,
	     forward_all_rec(1, 2, 0x1001, 1, 1),
	     {"<3>Error:			Function does not handle BPDU packets" NO_NEWLINE,
	      "<3>error: Forward AllPackets Failed"}},
	    {"no redirect, BPDU class",
	     RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT,
	     no_redirect_rec(1, 0x0080, 1, 1),
	     {"<3>Error:Function				 does not handle BPDU packets" NO_NEWLINE,
	      "<3>error: Forward AllPackets NoRedirect Failed"}},
	};
	for (const RefusalCase &c : cases) {
		SCOPED_TRACE(c.name);
		clear();
		EXPECT_EQ(ioctl(c.code, c.rec).status, -5);
		EXPECT_THAT(log(), ElementsAreArray(c.log));
		// The checks come before the first chip call, so a refused request leaves neither a
		// partial rule nor a moved counter.
		EXPECT_THAT(chip(), IsEmpty());
		EXPECT_EQ(nextFreeRuleNum, 0u);
	}
}

TEST_F(Sim, FailureInTheSecondRuleKeepsTheFirst)
{
	// fn is the chip function to fail and nth the call of it that fails, counted over both rules
	// of the request.
	struct Fault {
		const char *fn;
		uint32_t nth;
	};
	// ForwardBPDUs 0x0003: STP (one field) then LLDP (two fields).
	for (const Fault &f : {Fault{"rtk_filter_igrAcl_cfg_add", 2}, Fault{"rtk_filter_igrAcl_field_add", 3}}) {
		// The second cfg_add belongs to the LLDP rule. So does the third field_add: STP takes the
		// first, the LLDP EtherType the second and the LLDP address the third.
		SCOPED_TRACE(f.fn);
		nextFreeRuleNum = 0;
		ASSERT_EQ(rtk_filter_igrAcl_cfg_delAll(), 0);
		ASSERT_EQ(model_fault_add(f.fn, f.nth, CHIP_ERR_FAILED), 0);
		clear();
		// This ioctl returns the positive chip code, where the refusals return -5. A caller that
		// tests only for negative values would miss this failure.
		EXPECT_EQ(
		    ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
		                                              dst_port_mask, 0x002, class_flags, 0x0003, keep_ctag, 1))
		        .status,
		    CHIP_ERR_FAILED)
		    << "the chip's code, unchanged";
		EXPECT_THAT(log(), ElementsAre("<3>error: Forward BPDUs Failed"));
		// The counter moves on after each rule that was written completely. The STP rule stays
		// active at index 0, and the next request continues at index 1, so repeating the failed
		// request would add STP a second time.
		EXPECT_EQ(nextFreeRuleNum, 1u);
		EXPECT_THAT(rule_table(), ElementsAre(mac_then(" ports=1 to=3 pol=32 keep")));
		model_fault_clear();
	}
}

TEST_F(Sim, DropPacketsReportsTheBuilderItCalled)
{
	// Class 0x0001 is a BPDU class and goes to rtl8363nb_ForwardBPDUs(), while 0x4000 goes to
	// rtl8363nb_ForwardAllPackets(). The log names the one that was used and the chip's code, but
	// the status is -5, unlike a direct call to either builder.
	ASSERT_EQ(model_fault_add("rtk_filter_igrAcl_cfg_add", 1, CHIP_ERR_INDEX), 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DROP_PACKETS, drop_rec(0x001, 0x0001, 0)).status, -5);
	ASSERT_EQ(model_fault_add("rtk_filter_igrAcl_field_add", 1, CHIP_ERR_INPUT), 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DROP_PACKETS, drop_rec(0x001, 0x4000, 0)).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error: rtl8363nb_ForwardBPDUs() returned 0x00060006",
	                               "<3>error: Drop Packets Failed",
	                               "<3>error: rtl8363nb_ForwardAllPackets() returned 0x00060002",
	                               "<3>error: Drop Packets Failed"));
	// Both faults hit the first rule of their request, so no slot was taken.
	EXPECT_EQ(nextFreeRuleNum, 0u);
}

TEST_F(Sim, RuleBeyondTheTableIsRefusedByTheChip)
{
	// Setting the counter by hand reaches the last slot without filling the table. Index
	// FILTER_TABLE_SIZE - 1 is still valid, and the counter then equals the table size.
	nextFreeRuleNum = FILTER_TABLE_SIZE - 1;
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_ALL_PACKETS, forward_all_rec(1, 2, 0x1000, 1, 1)).status, 0);
	EXPECT_EQ(nextFreeRuleNum, FILTER_TABLE_SIZE);
	// The next rule would go to index FILTER_TABLE_SIZE. The chip refuses it, its code reaches the
	// caller, and the counter stays, so later requests are refused in the same way until the
	// counter is reset.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_FORWARD_ALL_PACKETS, forward_all_rec(1, 2, 0x1000, 1, 1)).status, CHIP_ERR_INDEX);
	EXPECT_EQ(nextFreeRuleNum, FILTER_TABLE_SIZE);
}

TEST_F(Sim, RulesInitEmptiesTheTableAndTheCounter)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
	                                                    dst_port_mask, 0x002, class_flags, 0x0003, keep_ctag, 1))
	              .status,
	          0);
	// The fault hits only the first init call, so the second attempt further down succeeds.
	ASSERT_EQ(model_fault_add("rtk_filter_igrAcl_init", 1, CHIP_ERR_FAILED), 0);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_RULES_INIT).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error:rtk_filter_igrAcl_init()\t\t\t\t\treturned 0x00060001",
	                               "<3>error: Rules Init Failed"));
	// STP and LLDP took two slots. When the init fails the counter keeps its 2; resetting it first
	// would let new rules overwrite entries that may still be in the table.
	EXPECT_EQ(nextFreeRuleNum, 2u);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_RULES_INIT).status, 0);
	EXPECT_THAT(chip_names(), ElementsAre("rtk_filter_igrAcl_init"));
	// The counter follows the chip's table only after the chip has reported success.
	EXPECT_EQ(nextFreeRuleNum, 0u);
	EXPECT_EQ(rule_summary(0), "invalid");
}

// Frame classes through the rules: C-tag and VLAN id conditions, and
// multicast that includes broadcast.
struct FrameCase {
	const char *name;
	Bytes rec; // forward all packets, PC to LAN
	Bytes frame;
	// True when the frame must match the rule and leave by the LAN port; false when the rule must
	// not match it.
	bool redirected;
};

TEST_F(Sim, FrameClassRulesMatchTheirFrames)
{
	// frame() takes the destination, the EtherType and an optional VLAN id; without the id the
	// frame is untagged. Most rules are paired with a frame that matches and one that misses in a
	// single property, such as VLAN 7 against a frame of VLAN 8. The tagged LLDP frame matches
	// because BPDU rules set no condition on the tag.
	const FrameCase cases[] = {
	    {"VLAN 4095 rule, frame of 4095", forward_all_rec(1, 2, 0x0100, 4095, 1), frame(kHostDa, 0x0800, 4095),
	     true},
	    {"VLAN 4095 rule, frame of 5", forward_all_rec(1, 2, 0x0100, 4095, 1), frame(kHostDa, 0x0800, 5), false},
	    {"VLAN 4096 rule, frame of 5", forward_all_rec(1, 2, 0x0100, 4096, 1), frame(kHostDa, 0x0800, 5), true},
	    {"tagged rule, untagged frame", forward_all_rec(1, 2, 0x0100, 4096, 1), frame(kHostDa, 0x0800), false},
	    {"untagged rule, untagged frame", forward_all_rec(1, 2, 0x0200, 0, 1), frame(kHostDa, 0x0800), true},
	    {"untagged rule, tagged frame", forward_all_rec(1, 2, 0x0200, 0, 1), frame(kHostDa, 0x0800, 1), false},
	    {"multicast rule, broadcast frame", forward_all_rec(1, 2, 0x2000, 0, 1), frame(kBcastDa, 0x0800), true},
	    {"unicast rule, multicast frame", forward_all_rec(1, 2, 0x4000, 0, 1), frame(kMcastDa, 0x0800), false},
	    {"broadcast of VLAN 7, frame of 7", forward_all_rec(1, 2, 0x1100, 7, 1), frame(kBcastDa, 0x0800, 7), true},
	    {"broadcast of VLAN 7, frame of 8", forward_all_rec(1, 2, 0x1100, 7, 1), frame(kBcastDa, 0x0800, 8), false},
	    {"EAPOL either destination, unicast",
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 1, dst_port_mask, 2, class_flags, 0x0004, keep_ctag, 1),
	     frame(kHostDa, 0x888E), true},
	    {"EAPOL either destination, group",
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 1, dst_port_mask, 2, class_flags, 0x0004, keep_ctag, 1),
	     frame(kPaeDa, 0x888E), true},
	    {"EAPOL either destination, not EAPOL",
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 1, dst_port_mask, 2, class_flags, 0x0004, keep_ctag, 1),
	     frame(kPaeDa, 0x0800), false},
	    {"EAPOL group, unicast frame",
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 1, dst_port_mask, 2, class_flags, 0x0010, keep_ctag, 1),
	     frame(kHostDa, 0x888E), false},
	    {"LLDP, tagged frame",
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 1, dst_port_mask, 2, class_flags, 0x0001, keep_ctag, 1),
	     frame(kLldpDa, 0x88CC, 3), true},
	    {"LLDP address, other EtherType",
	     RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 1, dst_port_mask, 2, class_flags, 0x0001, keep_ctag, 1),
	     frame(kLldpDa, 0x0800), false},
	};
	// Done once ahead of the loop. Deleting the rules in each pass does not undo it, or the rows
	// that expect a match would fail.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 1)).status, 0);
	for (const FrameCase &c : cases) {
		SCOPED_TRACE(c.name);
		// Each pass needs its rule at index 0, because the check below expects the matching rule
		// to be number 0.
		ASSERT_EQ(ioctl(RTL8363NB_IOC_DEL_ALL_RULES).status, 0);
		// The record's size tells the two kinds apart: the BPDU record has four 32-bit fields, 16
		// bytes, and the other one has a VLAN id as well. If either layout changes, this choice
		// has to change with it.
		const uint32_t code =
		    c.rec.size() == 16 ? RTL8363NB_IOC_FORWARD_BPDUS : RTL8363NB_IOC_FORWARD_ALL_PACKETS;
		ASSERT_EQ(ioctl(code, c.rec).status, 0);
		// Port 1 is the PC port on this board, the source port of each rule in the table.
		const Fate f = inject(1, c.frame);
		if (c.redirected) {
			EXPECT_EQ(f.rule, 0);
			EXPECT_THAT(f.ports, ElementsAre(3u));
		} else {
			// -1 means that no rule decided. The ports are not checked, since the frame is then
			// forwarded in the normal way.
			EXPECT_EQ(f.rule, -1);
		}
	}
}

TEST_F(Sim, CountingRulesLeaveForwardingAlone)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 1)).status, 0);
	// VLAN id 9999 is above 4095 and class 0x1000 has no tag condition, so the rule covers
	// broadcasts from port 1 whether tagged or not.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT, no_redirect_rec(0x001, 0x1000, 9999, 1)).status, 0);
	Fate f = inject(1, frame(kBcastDa, 0x0800));
	// The frame fits rule 0, but that rule only counts and has no forwarding action, so it is not
	// reported as the deciding one.
	EXPECT_EQ(f.rule, -1) << "counted, forwarded normally";
	EXPECT_FALSE(f.ports.empty());

	// A later rule with a forwarding action still decides.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_DROP_PACKETS, drop_rec(0x001, 0x1000, 9999)).status, 0);
	f = inject(1, frame(kBcastDa, 0x0800));
	// The drop rule was appended at index 1, behind the counting rule. A match on rule 0 must not
	// end the search, or the frame would still be forwarded.
	EXPECT_EQ(f.rule, 1);
	EXPECT_TRUE(f.ports.empty());
}

} // namespace
} // namespace sw_test
