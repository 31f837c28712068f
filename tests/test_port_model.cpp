// SPDX-License-Identifier: LicenseRef-Proprietary
// The switch model's PHY ports: the power-on state, link resolution against
// the partner, forcing a mode and returning to auto-negotiation, and the
// registers that stay consistent with the abilities.
#include "harness.h"

namespace sw_test
{
namespace
{

// Speed is 0 for 10, 1 for 100 and 2 for 1000; duplex is 1 for full. The defaulted comparison lets
// a whole link state be checked at once.
struct Status {
	uint32_t link, speed, duplex;
	bool operator==(const Status &) const = default;
};

// Lets the test framework print a mismatch as, say, {1,2,1} instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Status &s)
{
	return os << "{" << s.link << "," << s.speed << "," << s.duplex << "}";
}

Status status(uint32_t port)
{
	// The 9s are not valid results, so a call that returns 0 without storing anything is noticed
	// by the caller's comparison.
	Status s{9, 9, 9};
	EXPECT_EQ(rtk_port_phyStatus_get(port, &s.link, &s.speed, &s.duplex), 0);
	return s;
}

uint32_t reg(uint32_t port, uint32_t r)
{
	uint32_t v = 0xDEAD;
	EXPECT_EQ(rtk_port_phyReg_get(port, r, &v), 0);
	return v;
}

rtk_port_phy_ability_t an_get(uint32_t port)
{
	rtk_port_phy_ability_t a{};
	EXPECT_EQ(rtk_port_phyAutoNegoAbility_get(port, &a), 0);
	return a;
}

// Compares raw bytes, so the flow control members count too. This holds only as long as the
// structure has no padding.
bool same(const rtk_port_phy_ability_t &a, const rtk_port_phy_ability_t &b)
{
	return std::memcmp(&a, &b, sizeof(a)) == 0;
}

class PhyModel : public ::testing::Test
{
protected:
	// The model is reached through free functions without a handle, so its state outlives a test.
	// Faults and port settings are reset here to keep the tests independent of their order.
	void SetUp() override
	{
		model_fault_clear();
		model_power_on();
	}
};

TEST_F(PhyModel, PowerOnState)
{
	for (uint32_t port : {1u, 3u}) {
		SCOPED_TRACE(port);
		uint32_t v = 9;
		EXPECT_EQ(rtk_port_adminEnable_get(port, &v), 0);
		EXPECT_EQ(v, 1u);
		EXPECT_TRUE(same(an_get(port), {1, 1, 1, 1, 1, 1, 0, 0}));
		// Filled with 7s because the expected answer is all zeros: the getter has to overwrite
		// each member.
		rtk_port_phy_ability_t f{7, 7, 7, 7, 7, 7, 7, 7};
		EXPECT_EQ(rtk_port_phyForceModeAbility_get(port, &f), 0);
		EXPECT_TRUE(same(f, {}));
		rtk_port_phyMdx_get(port, &v);
		EXPECT_EQ(v, 0u);
		rtk_port_phyMdxStatus_get(port, &v);
		EXPECT_EQ(v, 0u);
		rtk_stp_mstpState_get(0, port, &v);
		EXPECT_EQ(v, 3u);
		rtk_eee_portEnable_get(port, &v);
		EXPECT_EQ(v, 0u);
		EXPECT_EQ(status(port), (Status{1, 2, 1}));
		EXPECT_EQ(reg(port, 0), 0x1140u);
		EXPECT_EQ(reg(port, 1), 0x796Du);
		EXPECT_EQ(reg(port, 4), 0x01E1u);
		EXPECT_EQ(reg(port, 9), 0x0300u);
		EXPECT_EQ(reg(port, 10), 0x3C00u);
		EXPECT_EQ(reg(port, 26), 0x002Cu);
	}
	uint32_t v;
	EXPECT_EQ(rtk_port_phyStatus_get(16, &v, &v, &v), (s32)CHIP_ERR_PORT_ID) << "the CPU port has no PHY";
}

// A partner record with AutoNegotiation 0 is a forced partner. A negotiating port can detect its
// speed but not its duplex, so a partner forced to 100 full gives 100 half. At 1000 there is no
// such detection and the link stays down.
TEST_F(PhyModel, LinkResolvesFromBothSides)
{
	struct Case {
		const char *name;
		rtk_port_phy_ability_t local; // auto-negotiation abilities, or the mode forced
		bool forced;
		rtk_port_phy_ability_t partner;
		Status want;
	};
	const Case cases[] = {
	    {"best common", {1, 1, 1, 1, 1, 1, 0, 0}, false, {1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 0}},
	    {"only 10 in common", {1, 1, 1, 0, 0, 0, 0, 0}, false, {1, 1, 1, 1, 1, 1, 0, 0}, {1, 0, 1}},
	    {"nothing in common", {1, 0, 0, 0, 0, 1, 0, 0}, false, {1, 1, 1, 1, 1, 0, 0, 0}, {0, 0, 0}},
	    {"forced against auto", {0, 0, 1, 0, 0, 0, 0, 0}, true, {1, 1, 1, 1, 1, 1, 0, 0}, {1, 0, 1}},
	    {"forced speed not offered", {0, 0, 0, 0, 1, 0, 0, 0}, true, {1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0}},
	    {"forced partner detected", {1, 1, 1, 1, 1, 1, 0, 0}, false, {0, 0, 0, 0, 1, 0, 0, 0}, {1, 1, 0}},
	    {"both forced alike", {0, 1, 0, 0, 0, 0, 0, 0}, true, {0, 1, 0, 0, 0, 0, 0, 0}, {1, 0, 0}},
	    {"forced partner at 1000", {1, 1, 1, 1, 1, 1, 0, 0}, false, {0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		model_power_on();
		rtk_port_phy_ability_t local = c.local;
		ASSERT_EQ(c.forced ? rtk_port_phyForceModeAbility_set(1, &local)
		                   : rtk_port_phyAutoNegoAbility_set(1, &local),
		          0);
		ASSERT_EQ(model_phy_partner_set(1, &c.partner), 0);
		EXPECT_EQ(status(1), c.want);
		EXPECT_EQ(reg(1, 1) & 0x4, c.want.link ? 0x4u : 0u);
		// Register 26 packs the link state: 0x4 for link, duplex at bit 3, speed from bit 4 up.
		// 100 half gives 0x4 + 0x10 = 0x14, and 1000 full gives 0x4 + 0x8 + 0x20 = 0x2C, the
		// power-on value.
		EXPECT_EQ(reg(1, 26), c.want.link ? (0x4u | (c.want.duplex << 3) | (c.want.speed << 4)) : 0u);
	}
}

TEST_F(PhyModel, PartnerAndAdministrativeStateTakeTheLinkDown)
{
	ASSERT_EQ(model_phy_link_set(3, 1, 1, 1), 0);
	EXPECT_EQ(status(3), (Status{1, 1, 1}));
	EXPECT_EQ(reg(3, 5), 0x41E1u);
	ASSERT_EQ(model_phy_link_set(3, 1, 1, 0), 0);
	EXPECT_EQ(status(3), (Status{1, 1, 0}));
	ASSERT_EQ(model_phy_link_set(3, 0, 0, 0), 0);
	EXPECT_EQ(status(3), (Status{0, 0, 0}));
	EXPECT_EQ(reg(3, 5), 0u);
	// The partner has to be back first, so that the loss of link that follows can be put down to
	// the port being disabled.
	ASSERT_EQ(model_phy_link_set(3, 1, 2, 1), 0);
	ASSERT_EQ(rtk_port_adminEnable_set(3, 0), 0);
	EXPECT_EQ(status(3).link, 0u);
	EXPECT_EQ(reg(3, 0), 0x1940u) << "powered down";
	ASSERT_EQ(rtk_port_adminEnable_set(3, 1), 0);
	// Enabling the port brings back 1000 full without setting the partner again, so disabling it
	// did not disturb the partner's state.
	EXPECT_EQ(status(3), (Status{1, 2, 1}));

	EXPECT_EQ(model_phy_link_set(16, 1, 2, 1), (s32)CHIP_ERR_PORT_ID);
	EXPECT_EQ(model_phy_link_set(1, 1, 3, 1), (s32)CHIP_ERR_INPUT);
}

TEST_F(PhyModel, ForcingTurnsAutoNegotiationOff)
{
	rtk_port_phy_ability_t forced{0, 0, 0, 1, 0, 0, 1, 0};
	ASSERT_EQ(rtk_port_phyForceModeAbility_set(1, &forced), 0);
	// While a mode is forced, the auto-negotiation getter returns that mode with AutoNegotiation
	// 0. Its FC is 1 even though register 4 keeps the old advertisement.
	EXPECT_TRUE(same(an_get(1), {0, 0, 0, 1, 0, 0, 1, 0}));
	EXPECT_EQ(reg(1, 0), 0x2000u);
	EXPECT_EQ(reg(1, 4), 0x01E1u) << "the advertisement is kept";
	EXPECT_EQ(status(1), (Status{1, 1, 0}));

	rtk_port_phy_ability_t an{1, 0, 0, 0, 1, 1, 0, 1};
	ASSERT_EQ(rtk_port_phyAutoNegoAbility_set(1, &an), 0);
	EXPECT_TRUE(same(an_get(1), an));
	rtk_port_phy_ability_t f{7, 7, 7, 7, 7, 7, 7, 7};
	rtk_port_phyForceModeAbility_get(1, &f);
	EXPECT_TRUE(same(f, {})) << "nothing forced while auto-negotiating";
	EXPECT_EQ(reg(1, 0) & 0x1000, 0x1000u);
	// 0x0901 is 0x0100 for 100 full plus 0x0800 for AsyFC, with the lowest bit kept.
	EXPECT_EQ(reg(1, 4), 0x0901u);
	EXPECT_EQ(reg(1, 9), 0x0300u) << "1000 half duplex kept";
	EXPECT_EQ(status(1), (Status{1, 2, 1}));

	// Forcing needs one speed the PHY can force.
	for (rtk_port_phy_ability_t bad : {rtk_port_phy_ability_t{0, 0, 0, 0, 0, 1, 0, 0}, rtk_port_phy_ability_t{},
	                                   rtk_port_phy_ability_t{0, 2, 0, 0, 0, 0, 0, 0}})
		EXPECT_EQ(rtk_port_phyForceModeAbility_set(1, &bad), (s32)CHIP_ERR_INPUT);
}

TEST_F(PhyModel, RegistersPokedAndWritten)
{
	// A poke sets the register exactly; the abilities read from it.
	ASSERT_EQ(model_phy_reg_poke(3, 4, 0x0C61), 0);
	// In 0x0C61, 0x0020 and 0x0040 give 10 half and full, and 0x0400 and 0x0800 give FC and AsyFC.
	// Full_1000 is still 1 because it comes from register 9, as the next poke shows.
	EXPECT_TRUE(same(an_get(3), {1, 1, 1, 0, 0, 1, 1, 1}));
	ASSERT_EQ(model_phy_reg_poke(3, 9, 0x0100), 0);
	EXPECT_EQ(an_get(3).Full_1000, 0u);
	rtk_port_phy_ability_t an{1, 1, 1, 1, 1, 1, 0, 0};
	rtk_port_phyAutoNegoAbility_set(3, &an);
	EXPECT_EQ(reg(3, 9), 0x0300u);
	an.Full_1000 = 0;
	rtk_port_phyAutoNegoAbility_set(3, &an);
	EXPECT_EQ(reg(3, 9), 0x0100u) << "the bit behind no ability stays";

	// Status registers are read-only through the chip API, pokes hold.
	ASSERT_EQ(rtk_port_phyReg_set(3, 1, 0), 0);
	EXPECT_EQ(reg(3, 1), 0x796Du);
	ASSERT_EQ(model_phy_reg_poke(3, 26, 0x1234), 0);
	EXPECT_EQ(reg(3, 26), 0x1234u);

	// Reset: register 0 back to its default, the test mode ended.
	rtk_port_phyReg_set(3, 9, 0x8300);
	// Forcing 10 half moves register 0 off its default, which gives the reset something to undo.
	rtk_port_phy_ability_t forced{0, 1, 0, 0, 0, 0, 0, 0};
	rtk_port_phyForceModeAbility_set(3, &forced);
	// Bit 0x8000 triggers the reset and does not read back. Register 9 loses 0x8000 but keeps
	// 0x0300, and auto-negotiation is on again.
	ASSERT_EQ(rtk_port_phyReg_set(3, 0, reg(3, 0) | 0x8000), 0);
	EXPECT_EQ(reg(3, 0), 0x1140u);
	EXPECT_EQ(reg(3, 9), 0x0300u);
	EXPECT_EQ(an_get(3).AutoNegotiation, 1u);

	// Registers end at 31 and hold 16 bits, so 32 and 0x10000 are each the first value out of
	// range.
	EXPECT_EQ(rtk_port_phyReg_set(3, 32, 0), (s32)CHIP_ERR_PHY_REG);
	EXPECT_EQ(rtk_port_phyReg_set(3, 0, 0x10000), (s32)CHIP_ERR_INPUT);
	EXPECT_EQ(model_phy_reg_poke(16, 0, 0), (s32)CHIP_ERR_PORT_ID);
}

// With a link, settings 1 and 2 are reported as they are, and setting 2 also sets bit 0x2 of
// register 26. Without a link, a fixed setting reads as 3, while setting 0 reads as 0.
TEST_F(PhyModel, MdixStatus)
{
	uint32_t st = 9;
	ASSERT_EQ(rtk_port_phyMdx_set(1, 2), 0);
	rtk_port_phyMdxStatus_get(1, &st);
	EXPECT_EQ(st, 2u);
	EXPECT_EQ(reg(1, 26) & 0x2, 0x2u);
	ASSERT_EQ(rtk_port_phyMdx_set(1, 1), 0);
	rtk_port_phyMdxStatus_get(1, &st);
	EXPECT_EQ(st, 1u);
	model_phy_link_set(1, 0, 0, 0);
	rtk_port_phyMdxStatus_get(1, &st);
	EXPECT_EQ(st, 3u);
	ASSERT_EQ(rtk_port_phyMdx_set(1, 0), 0);
	rtk_port_phyMdxStatus_get(1, &st);
	EXPECT_EQ(st, 0u);
	EXPECT_EQ(rtk_port_phyMdx_set(1, 3), (s32)CHIP_ERR_INPUT);
}

} // namespace
} // namespace sw_test
