// SPDX-License-Identifier: LicenseRef-Proprietary
// The idempotent port setters: NOP paths, the write path's full trace, the
// memory of the last auto-negotiation request and its exception, failures
// after the write, role labels by swap_port.
#include "harness.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

rtk_port_phy_ability_t ability(uint32_t an, uint32_t h10, uint32_t f10, uint32_t h100, uint32_t f100, uint32_t f1000,
                               uint32_t fc = 0, uint32_t asyfc = 0)
{
	// Positional initialisation: the values must stay in the order in which the structure declares
	// its fields, or an ability ends up in its neighbour without a compile error.
	return {an, h10, f10, h100, f100, f1000, fc, asyfc};
}

// Equals what the simulated chip reports for port 1 after a fresh start, so the tests use it both
// as the expected current state and as a request that changes nothing.
const rtk_port_phy_ability_t AN_ALL = ability(1, 1, 1, 1, 1, 1);
const rtk_port_phy_ability_t AN_100F = ability(1, 0, 0, 0, 1, 0);
const rtk_port_phy_ability_t FORCED_100F = ability(0, 0, 0, 0, 1, 0);

// The eight field lines of a record as a setter logs them.
std::vector<std::string> field_lines(const std::string &fn, const std::string &name, const rtk_port_phy_ability_t &a)
{
	const std::pair<const char *, uint32_t> f[] = {{"AutoNegotiation", a.AutoNegotiation},
	                                               {"Half_10", a.Half_10},
	                                               {"Full_10", a.Full_10},
	                                               {"Half_100", a.Half_100},
	                                               {"Full_100", a.Full_100},
	                                               {"Full_1000", a.Full_1000},
	                                               {"FC", a.FC},
	                                               {"AsyFC", a.AsyFC}};
	std::vector<std::string> out;
	// The order of the table above is the order of the expected log lines, and values are printed
	// in decimal. Callers splice these eight lines into a longer trace, so reordering them breaks
	// the full comparison.
	for (const auto &[field, v] : f)
		out.push_back("<7>" + fn + "(): " + name + "." + field + " = " + std::to_string(v));
	return out;
}

void append(std::vector<std::string> &to, const std::vector<std::string> &from)
{
	to.insert(to.end(), from.begin(), from.end());
}

rtk_port_phy_ability_t chip_abilities(uint32_t port)
{
	// Starts from zeros so that a failed read gives a defined result. The check is an EXPECT
	// because the ASSERT macros return without a value and cannot be used in a function that
	// returns one.
	rtk_port_phy_ability_t a{};
	EXPECT_EQ(rtk_port_phyAutoNegoAbility_get(port, &a), 0);
	return a;
}

using Setters = Sim;

TEST_F(Setters, ScalarSetterAskedForTheCurrentValueDoesNothing)
{
	// A fresh port is enabled and has MDX mode 0, so both requests match the chip. The setter
	// still has to read the chip to find that out.
	EXPECT_EQ(kelto_port_adminEnable_set(1, 1), 0);
	EXPECT_EQ(kelto_port_phyMdx_set(3, 0), 0);
	EXPECT_THAT(log(),
	            ElementsAre("<7>kelto_port_adminEnable_set(): ==========[ port = 1 <PC > ]==========",
	                        "<7>kelto_port_adminEnable_set(): requested_state = 1",
	                        "<7>kelto_port_adminEnable_set(): Calling rtk_port_adminEnable_get(port, "
	                        "&current_state) ...",
	                        "<7>kelto_port_adminEnable_set(): current_state = 1",
	                        "<7>kelto_port_adminEnable_set(): requested_state(1) == current_state(1) "
	                        "Therefore, NOP.",
	                        "<7>kelto_port_phyMdx_set(): ==========[ port = 3 <LAN> ]==========",
	                        "<7>kelto_port_phyMdx_set(): requested_mode = 0",
	                        "<7>kelto_port_phyMdx_set(): Calling rtk_port_phyMdx_get(port, &current_mode) ...",
	                        "<7>kelto_port_phyMdx_set(): current_mode = 0",
	                        "<7>kelto_port_phyMdx_set(): requested_mode(0) == current_mode(0) Therefore, NOP."));
	// One read for each setter and no write: the early return comes before the set call.
	EXPECT_THAT(chip_names(), ElementsAre("rtk_port_adminEnable_get", "rtk_port_phyMdx_get"));
}

TEST_F(Setters, ScalarSetterWritesThenReadsBack)
{
	EXPECT_EQ(kelto_port_phyMdx_set(1, 2), 0);
	EXPECT_THAT(log(),
	            ElementsAre("<7>kelto_port_phyMdx_set(): ==========[ port = 1 <PC > ]==========",
	                        "<7>kelto_port_phyMdx_set(): requested_mode = 2",
	                        "<7>kelto_port_phyMdx_set(): Calling rtk_port_phyMdx_get(port, &current_mode) ...",
	                        "<7>kelto_port_phyMdx_set(): current_mode = 0",
	                        "<7>kelto_port_phyMdx_set(): Calling rtk_port_phyMdx_set(port, requested_mode) ...",
	                        "<7>kelto_port_phyMdx_set(): Calling rtk_port_phyMdx_get(port, &current_mode) ...",
	                        "<7>kelto_port_phyMdx_set(): current_mode = 2"));
	// The second read is the setter checking its own write. It is what produces the final
	// "current_mode = 2" line.
	EXPECT_THAT(chip_names(), ElementsAre("rtk_port_phyMdx_get", "rtk_port_phyMdx_set", "rtk_port_phyMdx_get"));
	// call() counts from zero, so 1 is the write between the two reads.
	EXPECT_EQ(call(1)["args"], nlohmann::json::array({1, 2}));
}

TEST_F(Setters, ScalarSetterFailuresReturnTheChipCode)
{
	// nth counts calls of fn alone, while calls is the total number of chip calls up to and
	// including the failing one.
	struct Case {
		const char *fn;
		uint32_t nth;
		const char *line;
		size_t calls;
		uint32_t state_after;
	};
	// The request is always to disable port 3. If the first read or the write fails, the port
	// stays at 1. If the read-back fails, the write has already taken effect and the port is at 0,
	// although the setter reports an error.
	const Case cases[] = {
	    {"rtk_port_adminEnable_get", 1,
	     "<3>ERROR: kelto_port_adminEnable_set() called rtk_port_adminEnable_get(port, &current_state) which "
	     "returned: 0x00060001 (393217)",
	     1, 1},
	    {"rtk_port_adminEnable_set", 1,
	     "<3>ERROR: kelto_port_adminEnable_set() called rtk_port_adminEnable_set(port, requested_state) which "
	     "returned: 0x00060001 (393217)",
	     2, 1},
	    {"rtk_port_adminEnable_get", 2,
	     "<3>ERROR: kelto_port_adminEnable_set() called rtk_port_adminEnable_get(port, &current_state) which "
	     "returned: 0x00060001 (393217)",
	     3, 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.fn) + " #" + std::to_string(c.nth));
		// Each case needs the port enabled at the start. On a port already disabled the request
		// for 0 would end as a NOP, and the second and third faults would not be reached.
		model_power_on();
		clear();
		model_fault_add(c.fn, c.nth, FAULT);
		// The setters pass on the chip's own code, unlike the ioctls tested for the PHY, which
		// turn it into -5.
		EXPECT_EQ(kelto_port_adminEnable_set(3, 0), FAULT);
		EXPECT_EQ(last_line(), c.line);
		EXPECT_EQ(chip().size(), c.calls);
		// 9 is not a valid state, so a read that left the variable alone would show up in the
		// comparison.
		uint32_t state = 9;
		rtk_port_adminEnable_get(3, &state);
		EXPECT_EQ(state, c.state_after) << "a failed read-back keeps the write";
	}
}

TEST_F(Setters, RoleLabelsFollowSwapPort)
{
	struct Case {
		int swap;
		uint32_t port;
		const char *label;
	};
	// The label depends on the role and not on the port number: with the swap, port 3 is the PC
	// and port 1 the LAN. Ports 16 and 0 have neither role. The blank in "PC " pads it to the
	// width of "LAN".
	for (const Case &c : {Case{0, 1, "PC "}, Case{0, 3, "LAN"}, Case{1, 3, "PC "}, Case{1, 1, "LAN"},
	                      Case{0, 16, "UNKNOWN"}, Case{1, 0, "UNKNOWN"}}) {
		SCOPED_TRACE(c.port);
		host::eth_set_board(c.swap, 1000, 1);
		clear();
		// The result is ignored on purpose. The header is the first line logged, whatever then
		// becomes of the request.
		kelto_port_adminEnable_set(c.port, 1);
		EXPECT_EQ(line(0), "<7>kelto_port_adminEnable_set(): ==========[ port = " + std::to_string(c.port) +
		                       " <" + c.label + "> ]==========");
	}
}

TEST_F(Setters, AutoNegotiationWritePathTracesEveryStep)
{
	rtk_port_phy_ability_t req = AN_100F;
	ASSERT_EQ(kelto_port_phyAutoNegoAbility_set(1, &req), 0);

	const std::string fn = "kelto_port_phyAutoNegoAbility_set";
	// The expected trace is built in the order the setter works: header, requested fields, first
	// read with its fields, write, read-back with its fields, then seven PHY registers. That makes
	// 1 + 8 + 1 + 8 + 2 + 8 + 7 = 35 lines.
	std::vector<std::string> want = {"<7>" + fn + "(): ==========[ port = 1 <PC > ]=========="};
	append(want, field_lines(fn, "requested_ability", AN_100F));
	want.push_back("<7>" + fn + "(): Calling rtk_port_phyAutoNegoAbility_get(port, &current_ability) ...");
	append(want, field_lines(fn, "current_ability", AN_ALL));
	want.push_back("<7>" + fn + "(): Calling rtk_port_phyAutoNegoAbility_set(port, requested_ability_ptr) ...");
	want.push_back("<7>" + fn + "(): Calling rtk_port_phyAutoNegoAbility_get(port, &current_ability) ...");
	append(want, field_lines(fn, "current_ability", AN_100F));
	// 100 Mbit/s full duplex with the partner that advertises everything.
	for (const char *reg :
	     {"PHY_CONTROL_REG(0) = 0x1140", "PHY_STATUS_REG(1) = 0x796D", "PHY_AN_ADVERTISEMENT_REG(4) = 0x0101",
	      "PHY_AN_LINKPARTNER_REG(5) = 0x41E1", "PHY_1000_BASET_CONTROL_REG(9) = 0x0100",
	      "PHY_1000_BASET_STATUS_REG(10) = 0x0C00", "PHY_RESOLVED_REG(26) = 0x001C"})
		want.push_back("<7>" + fn + "(): " + reg);
	// The whole log is compared, so an extra or moved line fails too. In register 4, 0x0101 is the
	// 100 Mbit/s full duplex bit plus the selector value 1. Register 9 loses bit 9, the gigabit
	// full duplex advertisement, and goes from 0x0300 to 0x0100.
	EXPECT_THAT(log(), ElementsAreArray(want));

	const auto calls = chip();
	EXPECT_EQ(nth(calls, 1)["call"], "rtk_port_phyAutoNegoAbility_set");
	std::vector<int> regs;
	// Calls 0 to 2 are the read, the write and the read-back. From index 3 on there are only
	// register reads, whose second argument is the register number.
	for (size_t i = 3; i < calls.size(); i++)
		regs.push_back(nth(calls, i)["args"][1]);
	EXPECT_THAT(regs, ElementsAre(0, 1, 4, 5, 9, 10, 26));
	// The memory has one element per role: 0 for the PC port and 1 for the LAN port. The whole
	// structure is compared, not just the fields this request sets.
	EXPECT_EQ(std::memcmp(&last_requested_ability[0], &req, sizeof(req)), 0);
	EXPECT_EQ(last_requested_ability[1].AutoNegotiation, 0u) << "the LAN element stays";
}

TEST_F(Setters, ZeroRequestAfterLoadMatchesTheZeroMemory)
{
	// After a load the memory is all zeros, so it cannot be told from a remembered request of
	// zeros. The first such request is therefore skipped, though no write has been made.
	rtk_port_phy_ability_t zero{};
	EXPECT_EQ(kelto_port_phyAutoNegoAbility_set(3, &zero), 0);
	EXPECT_EQ(
	    last_line(),
	    "<7>kelto_port_phyAutoNegoAbility_set(): requested_ability == last_requested_ability Therefore, NOP.");
	// The chip's abilities are read and logged even when the decision is then made on the memory.
	EXPECT_THAT(chip_names(), ElementsAre("rtk_port_phyAutoNegoAbility_get"));
}

TEST_F(Setters, RepeatedRequestIsSkippedEvenWhenTheChipDiffers)
{
	rtk_port_phy_ability_t req = AN_100F;
	ASSERT_EQ(kelto_port_phyAutoNegoAbility_set(1, &req), 0);
	// Someone changes the advertisement behind the setter's back.
	model_phy_reg_poke(1, 4, 0x01E1);
	clear();
	// 0x01E1 advertises the four 10 and 100 Mbit/s modes while req asks for 100 Mbit/s full duplex
	// only. The match with the memory is enough to skip the write, and the register keeps the
	// value it was given.
	EXPECT_EQ(kelto_port_phyAutoNegoAbility_set(1, &req), 0);
	EXPECT_EQ(
	    last_line(),
	    "<7>kelto_port_phyAutoNegoAbility_set(): requested_ability == last_requested_ability Therefore, NOP.");
	EXPECT_THAT(chip_names(), ElementsAre("rtk_port_phyAutoNegoAbility_get"));
}

TEST_F(Setters, LeavingAForcedModeWritesTheRememberedRequest)
{
	rtk_port_phy_ability_t req = AN_100F, forced = FORCED_100F;
	ASSERT_EQ(kelto_port_phyAutoNegoAbility_set(1, &req), 0);
	// Forcing the port leaves the memory as it was, so it still equals req when the second
	// auto-negotiation request arrives.
	ASSERT_EQ(kelto_port_phyForceModeAbility_set(1, &forced), 0);
	EXPECT_EQ(chip_abilities(1).AutoNegotiation, 0u);
	clear();
	// By the memory rule alone this call would be a NOP and the port would stay forced. The setter
	// writes in spite of the match because the chip currently reports auto-negotiation off.
	EXPECT_EQ(kelto_port_phyAutoNegoAbility_set(1, &req), 0);
	EXPECT_THAT(chip_names(), ::testing::Contains("rtk_port_phyAutoNegoAbility_set"));
	EXPECT_EQ(chip_abilities(1).AutoNegotiation, 1u);
}

TEST_F(Setters, RequestEqualToTheChipIsSkippedAndNotRemembered)
{
	rtk_port_phy_ability_t req = AN_ALL;
	EXPECT_EQ(kelto_port_phyAutoNegoAbility_set(1, &req), 0);
	EXPECT_EQ(last_line(),
	          "<7>kelto_port_phyAutoNegoAbility_set(): requested_ability == current_ability Therefore, NOP.");
	// Only a completed write fills the memory. This request stopped at the comparison with the
	// chip, so the element keeps its zeros from the load.
	EXPECT_EQ(last_requested_ability[0].AutoNegotiation, 0u);
}

TEST_F(Setters, MemoryElementFollowsSwapPort)
{
	host::eth_set_board(1, 1000, 1);
	// The two requests differ in one speed field each, so a mix-up of the two memory elements
	// would be visible.
	rtk_port_phy_ability_t pc = AN_100F, lan = ability(1, 0, 1, 0, 0, 0);
	ASSERT_EQ(kelto_port_phyAutoNegoAbility_set(3, &pc), 0);
	ASSERT_EQ(kelto_port_phyAutoNegoAbility_set(1, &lan), 0);
	// With the swap the PC is on port 3, yet its request is still kept in element 0. The index
	// follows the role, so code that derives it from the port number breaks on swapped boards.
	EXPECT_EQ(last_requested_ability[0].Full_100, 1u);
	EXPECT_EQ(last_requested_ability[1].Full_10, 1u);
	EXPECT_EQ(line(0), "<7>kelto_port_phyAutoNegoAbility_set(): ==========[ port = 3 <PC > ]==========");
}

TEST_F(Setters, FailureAfterTheWriteKeepsTheChipAndNotTheMemory)
{
	struct Case {
		const char *fn;
		uint32_t nth;
		const char *call;
		size_t regs_logged;
	};
	// Read number 2 of the abilities is the read-back; number 1 comes before the write. Each
	// register is logged right after its own read, so when the read of register 9, the fifth,
	// fails, the four lines before it are present.
	const Case cases[] = {
	    {"rtk_port_phyAutoNegoAbility_get", 2, "rtk_port_phyAutoNegoAbility_get(port, &current_ability)", 0},
	    {"rtk_port_phyReg_get", 1, "rtk_port_phyReg_get(port, 0, &value)", 0},
	    {"rtk_port_phyReg_get", 2, "rtk_port_phyReg_get(port, 1, &value)", 1},
	    {"rtk_port_phyReg_get", 3, "rtk_port_phyReg_get(port, 4, &value)", 2},
	    {"rtk_port_phyReg_get", 4, "rtk_port_phyReg_get(port, 5, &value)", 3},
	    {"rtk_port_phyReg_get", 5, "rtk_port_phyReg_get(port, 9, &value)", 4},
	    {"rtk_port_phyReg_get", 6, "rtk_port_phyReg_get(port, 10, &value)", 5},
	    {"rtk_port_phyReg_get", 7, "rtk_port_phyReg_get(port, 26, &value)", 6},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.call);
		model_power_on();
		// The memory is driver state and is cleared by hand beside the chip's power-on. Each case
		// then starts with nothing remembered and with a chip that differs from the request, which
		// is what makes the setter write.
		std::memset(last_requested_ability, 0, sizeof(last_requested_ability));
		clear();
		model_fault_add(c.fn, c.nth, FAULT);
		rtk_port_phy_ability_t req = AN_100F;
		EXPECT_EQ(kelto_port_phyAutoNegoAbility_set(3, &req), FAULT);
		const auto lines = log();
		EXPECT_EQ(last(lines), "<3>ERROR: kelto_port_phyAutoNegoAbility_set() called " + std::string(c.call) +
		                           " which returned: 0x00060001 (393217)");
		// Counts the register lines by the "_REG(" that each of them contains; the comparison adds
		// 1 or 0. The final error line names the function rtk_port_phyReg_get() and does not
		// match.
		size_t regs = 0;
		for (const auto &l : lines)
			regs += l.find("_REG(") != std::string::npos;
		EXPECT_EQ(regs, c.regs_logged);
		EXPECT_EQ(last_requested_ability[1].AutoNegotiation, 0u) << "memory not updated";
		// Full_1000 was on after power-on and is off in the request, so a 0 here proves that the
		// write reached the chip before the failure.
		EXPECT_EQ(chip_abilities(3).Full_1000, 0u) << "the chip keeps the new abilities";

		// Not remembered, so the same request is written again.
		clear();
		// The fault has been used up, and the chip already holds these abilities from the failed
		// attempt. The call therefore ends at the comparison with current_ability.
		EXPECT_EQ(kelto_port_phyAutoNegoAbility_set(3, &req), 0);
		EXPECT_EQ(
		    last_line(),
		    "<7>kelto_port_phyAutoNegoAbility_set(): requested_ability == current_ability Therefore, NOP.");
	}
}

TEST_F(Setters, ForcedModeSetterHasNoMemory)
{
	rtk_port_phy_ability_t forced = FORCED_100F;
	ASSERT_EQ(kelto_port_phyForceModeAbility_set(1, &forced), 0);
	// Full_100 was requested and written, yet the memory still holds zero: this setter does not
	// record what it was asked for.
	EXPECT_EQ(last_requested_ability[0].Full_100, 0u);
	EXPECT_EQ(last_line(), "<7>kelto_port_phyForceModeAbility_set(): PHY_RESOLVED_REG(26) = 0x001C");
	clear();
	// The repeat is recognised from the chip's own report, so after an outside change to the
	// forced mode the same request would be written again.
	EXPECT_EQ(kelto_port_phyForceModeAbility_set(1, &forced), 0);
	EXPECT_EQ(last_line(),
	          "<7>kelto_port_phyForceModeAbility_set(): requested_ability == current_ability Therefore, NOP.");
	EXPECT_THAT(chip_names(), ElementsAre("rtk_port_phyForceModeAbility_get"));
}

TEST_F(Setters, ReadBackThatDiffersIsOnlyLogged)
{
	// Two speeds to force: the PHY forces the faster one.
	rtk_port_phy_ability_t forced = ability(0, 1, 0, 0, 1, 0);
	// The request names Half_10 and Full_100, and the read-back shows Half_10 as 0. The setter
	// logs the difference but still returns 0, so a caller who needs to know must read the
	// abilities.
	EXPECT_EQ(kelto_port_phyForceModeAbility_set(3, &forced), 0);
	EXPECT_THAT(log(), ::testing::Contains("<7>kelto_port_phyForceModeAbility_set(): current_ability.Half_10 = 0"));
}

TEST(AbilityEqual, ComparesEveryField)
{
	// Ones and zeros alternate, so the loop below tests a change in both directions.
	const rtk_port_phy_ability_t a = ability(1, 0, 1, 0, 1, 0, 1, 0);
	EXPECT_EQ(is_ability_equal(a, a), 1);
	for (size_t field = 0; field < 8; field++) {
		rtk_port_phy_ability_t b = a;
		// Treats the structure as an array of eight 32-bit values and flips one at a time. A new
		// field needs a higher loop bound, or it goes untested.
		reinterpret_cast<u32 *>(&b)[field] ^= 1;
		EXPECT_EQ(is_ability_equal(a, b), 0) << field;
	}
}

} // namespace
} // namespace sw_test
