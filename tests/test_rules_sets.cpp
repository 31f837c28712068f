// SPDX-License-Identifier: LicenseRef-Proprietary
// The rule sets as frame behaviour, their refusals and failures, rule
// lookup per port and deleting all rules.
#include "rules_fixture.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// In the requests these ports are bits 0, 1 and 10 of a mask, so 0x403 means all three.
constexpr uint32_t kPc = 1, kLan = 3, kCpu = 16; // chip ports, swap_port 0

// Where a frame goes, in the rule sets' words: "-" no rule decides (normal
// forwarding), "drop", or the ports it is redirected to.
std::vector<uint32_t> ports_of(const std::string &where)
{
	// A drop is a rule that redirects to no port, so the expected list is empty.
	if (where == "drop")
		return {};
	// Ports are added in rising chip order whatever the order of the words, because the caller
	// compares the lists in order. Searching for "PC" does not hit "CPU", as the letters there run
	// C, P, U.
	std::vector<uint32_t> p;
	if (where.find("PC") != std::string::npos)
		p.push_back(kPc);
	if (where.find("LAN") != std::string::npos)
		p.push_back(kLan);
	if (where.find("CPU") != std::string::npos)
		p.push_back(kCpu);
	return p;
}

// Injects one frame and compares its fate with the expected words. The trace names port and
// expectation, since one test calls this many times.
void expect_fate(uint32_t port, const Bytes &f, const std::string &where)
{
	SCOPED_TRACE("entering chip port " + std::to_string(port) + ", expected " + where);
	const Fate fate = inject(port, f);
	// With no rule matching, normal forwarding decides, so the ports are not checked.
	if (where == "-") {
		EXPECT_EQ(fate.rule, -1);
		return;
	}
	// An empty port list alone would not prove a drop; a rule must have matched as well.
	EXPECT_GE(fate.rule, 0);
	EXPECT_THAT(fate.ports, ElementsAreArray(ports_of(where)));
}

// One row per pair of settings: the number of rules written into an empty table, then the fate of
// six frames in the words of ports_of.
struct Dot1xCase {
	uint32_t dot1x, dot1xstat;
	size_t rules;
	// EAPOL to an individual address, then to the PAE group address,
	// each entering on the PC, LAN and CPU ports.
	const char *u_pc, *u_lan, *u_cpu, *g_pc, *g_lan, *g_cpu;
};

// In row {0, 1}, for instance, EAPOL entering on the LAN port goes to PC and CPU when sent to an
// individual address, but only to the PC when sent to the group address. Row {2, 0} is the only
// one with a single rule: it drops group frames and leaves individual ones to normal forwarding.
const Dot1xCase kDot1x[] = {
    {0, 0, 5, "LAN", "PC", "LAN", "LAN", "PC", "-"},
    {0, 1, 6, "LAN", "PC+CPU", "LAN", "LAN", "PC", "LAN"},
    {0, 2, 6, "LAN", "PC+CPU", "LAN", "LAN", "PC+CPU", "LAN"},
    {1, 0, 6, "LAN", "PC", "LAN", "LAN+CPU", "PC", "LAN"},
    {1, 1, 6, "LAN", "PC+CPU", "LAN", "LAN+CPU", "PC", "LAN"},
    {1, 2, 6, "LAN", "PC+CPU", "LAN", "LAN+CPU", "PC+CPU", "LAN"},
    {2, 0, 1, "-", "-", "-", "drop", "drop", "drop"},
    {2, 1, 6, "LAN", "PC+CPU", "LAN", "drop", "drop", "LAN"},
    {2, 2, 6, "LAN", "PC+CPU", "LAN", "drop", "CPU", "LAN"},
};

TEST_F(Sim, Dot1xRuleSetsSendEapolWhereTheyShould)
{
	const Bytes u = frame(kHostDa, 0x888E);
	const Bytes g = frame(kPaeDa, 0x888E);
	const Bytes g_tagged = frame(kPaeDa, 0x888E, 20);
	for (const Dot1xCase &c : kDot1x) {
		SCOPED_TRACE("dot1x " + std::to_string(c.dot1x) + " dot1xstat " + std::to_string(c.dot1xstat));
		ASSERT_EQ(ioctl(RTL8363NB_IOC_DEL_ALL_RULES).status, 0);
		// The previous pass left lookup on. It is switched off here so that the check after the
		// writes can show that they do not switch it on.
		ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 0)).status, 0);
		clear();
		ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_DOT1X_RULES,
		                RECORD(rtl8363nb_dot1x_rules_rec, dot1x, c.dot1x, dot1xstat, c.dot1xstat))
		              .status,
		          0);
		EXPECT_THAT(log(), IsEmpty());
		// Deleting the rules set the counter back to zero, so it now equals the size of this set.
		EXPECT_EQ(nextFreeRuleNum, c.rules);
		for (const std::string &rule : rule_table())
			EXPECT_THAT(rule, ::testing::EndsWith(" keep"));
		// Writing rules does not switch lookup on.
		expect_fate(kPc, g, "-");

		ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 1)).status, 0);
		expect_fate(kPc, u, c.u_pc);
		expect_fate(kLan, u, c.u_lan);
		expect_fate(kCpu, u, c.u_cpu);
		expect_fate(kPc, g, c.g_pc);
		expect_fate(kLan, g, c.g_lan);
		expect_fate(kCpu, g, c.g_cpu);
		// A VLAN tag must not change the fate of a group frame.
		expect_fate(kLan, g_tagged, c.g_lan);
		// Other frames to the same addresses meet no rule.
		expect_fate(kPc, frame(kPaeDa, 0x0800), "-");
		expect_fate(kLan, frame(kHostDa, 0x0800), "-");
	}
}

TEST_F(Sim, Dot1xRuleSetsOutOfRangeAreRefusedBeforeWriting)
{
	// Both settings accept 0 to 2. Each pair has one value out of range, either 3 or the largest
	// 32-bit number, beside a valid one.
	for (auto pair : {std::pair<uint32_t, uint32_t>{3, 0}, {0, 3}, {0xFFFFFFFF, 1}}) {
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_ADD_DOT1X_RULES,
		                RECORD(rtl8363nb_dot1x_rules_rec, dot1x, pair.first, dot1xstat, pair.second))
		              .status,
		          -5);
		EXPECT_THAT(log(), ElementsAre("<3>Error:dot1x or dot1xstat\t\t\t\t\t\tvalue not supported",
		                               "<3>error: AddDot1xRules Failed"));
		// The refusal comes before the first chip call, so neither the table nor the counter
		// changes.
		EXPECT_THAT(chip(), IsEmpty());
	}
	EXPECT_EQ(nextFreeRuleNum, 0u);
}

struct SetFailure {
	uint32_t dot1x, dot1xstat, nth; // nth rule written fails
	const char *line;
};

TEST_F(Sim, RuleSetFailureNamesTheCallAndKeepsEarlierRules)
{
	// The messages differ in their tabs from one calling place to another, so the exact text tells
	// which call failed. Keep the tabs when editing these lines.
	const SetFailure cases[] = {
	    {0, 0, 1, "<3>error: rtl8363nb_ForwardBPDUs()\t\t\t\treturned 0x00060005"},   // B
	    {0, 0, 2, "<3>error: rtl8363nb_ForwardBPDUs()\t\t\treturned 0x00060005"},     // A
	    {0, 0, 4, "<3>error: rtl8363nb_ForwardBPDUs()\t\t\t\t\treturned 0x00060005"}, // C
	    {0, 2, 4, "<3>error: rtl8363nb_ForwardBPDUs()\t\t\t\treturned 0x00060005"},   // B
	    {1, 1, 6, "<3>error: rtl8363nb_ForwardBPDUs()\t\t\t\treturned 0x00060005"},   // B
	    {2, 0, 1, "<3>error: rtl8363nb_DropPackets() returned 0xfffffffb"},           // D
	    {2, 1, 5, "<3>error: rtl8363nb_DropPackets() returned 0xfffffffb"},           // D
	    {2, 2, 4, "<3>error: rtl8363nb_ForwardBPDUs()\t\t\t\t\treturned 0x00060005"}, // C
	    {2, 2, 5, "<3>error: rtl8363nb_DropPackets()\t\t\t\t\treturned 0xfffffffb"},  // E
	    {2, 2, 6, "<3>error: rtl8363nb_ForwardBPDUs()\t\t\t\treturned 0x00060005"},   // B
	};
	for (const SetFailure &c : cases) {
		SCOPED_TRACE(std::to_string(c.dot1x) + "," + std::to_string(c.dot1xstat) + " rule " +
		             std::to_string(c.nth));
		ASSERT_EQ(ioctl(RTL8363NB_IOC_DEL_ALL_RULES).status, 0);
		// The model refuses the nth write of this set with its table-full code, which is the
		// 0x00060005 in the messages.
		ASSERT_EQ(model_fault_add("rtk_filter_igrAcl_cfg_add", c.nth, CHIP_ERR_TABLE_FULL), 0);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_ADD_DOT1X_RULES,
		                RECORD(rtl8363nb_dot1x_rules_rec, dot1x, c.dot1x, dot1xstat, c.dot1xstat))
		              .status,
		          -5);
		std::vector<std::string> want;
		// DropPackets works through ForwardBPDUs, so a failed drop rule logs two lines: first the
		// chip's code, then DropPackets' own result. That result is -5, printed as the unsigned
		// number 0xfffffffb.
		if (std::string(c.line).find("DropPackets") != std::string::npos)
			want.push_back("<3>error: rtl8363nb_ForwardBPDUs() returned 0x00060005");
		want.push_back(c.line);
		want.push_back("<3>error: AddDot1xRules Failed");
		EXPECT_THAT(log(), ElementsAreArray(want));
		// The counter moves only after a successful write. If the fourth rule fails, three remain
		// in use.
		EXPECT_EQ(nextFreeRuleNum, c.nth - 1);
		// Keeps this pass's fault from reaching the next one.
		model_fault_clear();
	}
}

TEST_F(Sim, DefaultRulesForLldpAndStp)
{
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_ADD_DOT1X_RULES, RECORD(rtl8363nb_dot1x_rules_rec, dot1x, 0, dot1xstat, 0)).status, 0);
	clear();
	ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_DEFAULT_RULES).status, 0);
	EXPECT_THAT(log(), IsEmpty());
	// Five rules come from the 802.1X set for 0, 0, and the default set adds four, at indexes 5 to
	// 8.
	EXPECT_EQ(nextFreeRuleNum, 9u) << "appended after the 802.1X rules";
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 1)).status, 0);

	const Bytes lldp = frame(kLldpDa, 0x88CC);
	const Bytes stp = frame(kStpDa, 0x0026); // an LLC frame's length field
	expect_fate(kLan, lldp, "CPU");
	expect_fate(kPc, lldp, "drop");
	expect_fate(kCpu, lldp, "-");
	expect_fate(kPc, stp, "LAN");
	expect_fate(kLan, stp, "PC");
	expect_fate(kCpu, stp, "-");
	// Index 6 belongs to the default set, so the 802.1X rules before it did not catch the LLDP
	// frame.
	EXPECT_EQ(inject(kPc, lldp).rule, 6);

	// With swap_port 1 the rules already written stay on their chip ports.
	host::eth_set_board(1, 1000, 1);
	// The swap setting is used when a rule is written, not when a frame is matched.
	expect_fate(kPc, stp, "LAN");
}

TEST_F(Sim, DefaultRulesFailureStopsAtTheFailedStep)
{
	// The first rule gets by with the two field_add calls before this one, so the failure falls in
	// the second rule and the counter ends at 1.
	ASSERT_EQ(model_fault_add("rtk_filter_igrAcl_field_add", 3, CHIP_ERR_INPUT), 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_ADD_DEFAULT_RULES).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error: rtl8363nb_ForwardBPDUs()\t\t\treturned 0x00060002",
	                               "<3>error: AddDefault Rules Failed"));
	EXPECT_EQ(nextFreeRuleNum, 1u);
}

// Checks which chip ports a request mask reaches, and in what order. The setting swap exchanges
// the ports of bits 0 and 1.
TEST_F(Sim, RuleLookupPerPort)
{
	struct Case {
		int swap;
		uint32_t mask;
		std::vector<uint32_t> ports;
	};
	// Mask 0x403 with swap gives 3, 1, 16, since the order follows the mask bits and not the chip
	// ports. 0xFFFFFBFC holds every bit except the three known ones; it succeeds without a chip
	// call.
	const Case cases[] = {
	    {0, 0x403, {1, 3, 16}}, {0, 0x001, {1}}, {1, 0x001, {3}},     {1, 0x002, {1}},
	    {0, 0x400, {16}},       {0, 0x000, {}},  {0, 0xFFFFFBFC, {}}, {1, 0x403, {3, 1, 16}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.mask);
		host::eth_set_board(c.swap, 1000, 1);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_RULES_ON_PORT,
		                RECORD(rtl8363nb_rules_on_port_rec, port_mask, c.mask, rule_state, 1))
		              .status,
		          0);
		std::vector<uint32_t> ports;
		for (const auto &call : chip()) {
			EXPECT_EQ(call["call"], "rtk_filter_igrAcl_state_set");
			EXPECT_EQ(call["args"][1], 1);
			ports.push_back(call["args"][0]);
		}
		EXPECT_EQ(ports, c.ports);
	}
	host::eth_set_board(0, 1000, 1);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 0)).status, 0);
	// The request without a mask covers all three ports, also when switching lookup off.
	EXPECT_EQ(chip().size(), 3u);
}

TEST_F(Sim, RuleLookupFailureLeavesEarlierPortsSet)
{
	// The state goes to the chip unchecked; the chip refuses 2.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 2)).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error:rtk_filter_igrAcl_state_set() returned 0x00060002",
	                               "<3>error: Set Rules Failed"));
	// The first refused port ends the request; the other two are not tried.
	EXPECT_EQ(chip().size(), 1u);

	// The LAN port fails: the PC port's lookup is on, the CPU port untouched.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_ALL_PACKETS, forward_all_rec(0x403, 0, 0x1000, 9999, 1)).status, 0);
	ASSERT_EQ(model_fault_add("rtk_filter_igrAcl_state_set", 2, CHIP_ERR_FAILED), 0);
	clear();
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_RULES_ON_PORT, RECORD(rtl8363nb_rules_on_port_rec, port_mask, 0x403, rule_state, 1))
	        .status,
	    -5);
	EXPECT_THAT(log(), ElementsAre("<3>error:rtk_filter_igrAcl_state_set() returned 0x00060001",
	                               "<3>error: Set Rules on Port Failed"));
	EXPECT_THAT(chip_names(), ElementsAre("rtk_filter_igrAcl_state_set", "rtk_filter_igrAcl_state_set"));
	const Bytes bcast = frame(kBcastDa, 0x0800);
	// Only the PC port was reached before the failure, so only there does the rule take effect.
	expect_fate(kPc, bcast, "drop");
	expect_fate(kLan, bcast, "-");
	expect_fate(kCpu, bcast, "-");
}

TEST_F(Sim, DeleteAllRules)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_DEFAULT_RULES).status, 0);
	ASSERT_EQ(model_fault_add("rtk_filter_igrAcl_cfg_delAll", 1, CHIP_ERR_FAILED), 0);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_ALL_RULES).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error:\t\trtk_filter_igrAcl_cfg_delAll() returned 0x00060001",
	                               "<3>error: Delete All Rules Failed"));
	// The chip still holds the four default rules after the failed delete. Clearing the counter
	// anyway would let new rules overwrite them.
	EXPECT_EQ(nextFreeRuleNum, 4u);

	// The fault applied to the first delete only, so this one goes through and resets the counter.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_ALL_RULES).status, 0);
	EXPECT_EQ(nextFreeRuleNum, 0u);
	EXPECT_EQ(rule_summary(3), "invalid");
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
	                                                    dst_port_mask, 0x002, class_flags, 0x0002, keep_ctag, 1))
	              .status,
	          0);
	// The new rule is alone in the table and has policing index 32, the one that goes with rule
	// index 0, so numbering has started afresh.
	EXPECT_THAT(rule_table(), ElementsAre(std::string("DMAC0,DMAC1,DMAC2 ports=1 to=3 pol=32 keep")));
}

} // namespace
} // namespace sw_test
