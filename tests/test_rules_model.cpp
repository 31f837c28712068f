// SPDX-License-Identifier: LicenseRef-Proprietary
// The switch model's rule table: entries per rule, the table's bounds, field
// lists it will not follow forever, and lookup per port.
#include "rules_fixture.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;

// Makes a field that matches 01:80:C2:00:00:xx exactly, with the last byte given by the caller. On
// the chip it splits into three raw fields.
rtk_filter_field_t mac_field(uint8_t last)
{
	rtk_filter_field_t f{};
	f.fieldType = FILTER_FIELD_DMAC;
	f.mac.value = {{0x01, 0x80, 0xC2, 0x00, 0x00, last}};
	f.mac.mask = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
	return f;
}

// Holds a rule that the tests extend: frames entering chip port 1 (mask 0x2) are redirected to
// chip port 3 (mask 0x8). A field added to cfg is linked, not copied, so it must live until the
// last call that uses cfg.
class AclModel : public Sim
{
protected:
	rtk_filter_cfg_t cfg{};
	rtk_filter_action_t act{};
	uint32_t count = 0;

	void SetUp() override
	{
		Sim::SetUp();
		cfg.activeport.value = 0x2;
		cfg.activeport.mask = MODEL_ALL_PORTS_MASK;
		act.actEnable[FILTER_ACT_REDIRECT] = 1;
		act.filterPortmask = 0x8;
	}
};

TEST_F(AclModel, RuleTakesAnEntryPerEightRawFields)
{
	rtk_filter_field_t f[3] = {mac_field(0), mac_field(3), mac_field(0x0E)};
	// The loop must take references, because the list keeps the address of what it is given; a
	// copy would be gone after each pass.
	for (auto &x : f)
		ASSERT_EQ(rtk_filter_igrAcl_field_add(&cfg, &x), 0);
	// Three addresses make nine raw fields and an entry holds eight, so the rule fills entries 10
	// and 11.
	ASSERT_EQ(rtk_filter_igrAcl_cfg_add(10, &cfg, &act, &count), 0);
	EXPECT_EQ(count, 2u) << "nine raw fields";

	rtk_filter_cfg_raw_t raw{};
	rtk_filter_action_t got{};
	ASSERT_EQ(rtk_filter_igrAcl_cfg_get(11, &raw, &got), 0);
	EXPECT_EQ(raw.valid, 1u);
	// Only the ninth raw field, the top part of the third address, spills into the second entry.
	EXPECT_THAT(raw.fieldRawType, ElementsAre(FILTER_RAW_DMAC2, 0, 0, 0, 0, 0, 0, 0));

	// Any of the three addresses; a rule written over its first entry
	// removes the whole rule.
	ASSERT_EQ(rtk_filter_igrAcl_state_set(1, 1), 0);
	// This address has two raw fields in entry 10 and one in entry 11, yet the match is reported
	// under the rule's first index.
	EXPECT_EQ(inject(1, frame(kLldpDa, 0x0800)).rule, 10);
	EXPECT_EQ(inject(1, frame(kHostDa, 0x0800)).rule, -1);
	// A rule without fields still takes one entry. Entry 11 has to become invalid with the write,
	// or it would keep part of the old rule.
	rtk_filter_cfg_t empty{};
	ASSERT_EQ(rtk_filter_igrAcl_cfg_add(10, &empty, &act, &count), 0);
	EXPECT_EQ(count, 1u);
	ASSERT_EQ(rtk_filter_igrAcl_cfg_get(11, &raw, &got), 0);
	EXPECT_EQ(raw.valid, 0u);
}

TEST_F(AclModel, TableBoundsAndBadRecords)
{
	rtk_filter_field_t f[3] = {mac_field(0), mac_field(3), mac_field(0x0E)};
	for (auto &x : f)
		ASSERT_EQ(rtk_filter_igrAcl_field_add(&cfg, &x), 0);
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(FILTER_TABLE_SIZE, &cfg, &act, &count), CHIP_ERR_INDEX);
	// The index itself is in range, but the second entry would lie past the end of the table.
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(FILTER_TABLE_SIZE - 1, &cfg, &act, &count), CHIP_ERR_TABLE_FULL)
	    << "a two-entry rule at the last entry";
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(0, nullptr, &act, &count), CHIP_ERR_NULL_POINTER);
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(0, &cfg, &act, nullptr), CHIP_ERR_NULL_POINTER);
	rtk_filter_cfg_raw_t raw{};
	EXPECT_EQ(rtk_filter_igrAcl_cfg_get(FILTER_TABLE_SIZE, &raw, &act), CHIP_ERR_INDEX);

	act.filterPortmask = 0x4; // chip port 2 does not exist
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(0, &cfg, &act, &count), CHIP_ERR_PORT_ID);
	// Each bad value is put back before the next one is tried, so every refusal has a single
	// cause.
	act.filterPortmask = 0x8;
	cfg.careTag.tag[CARE_TAG_CTAG].value = 2;
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(0, &cfg, &act, &count), CHIP_ERR_INPUT);
	cfg.careTag.tag[CARE_TAG_CTAG].value = 0;

	rtk_filter_field_t vid{};
	vid.fieldType = FILTER_FIELD_CTAG;
	// 4096 needs 13 bits. Adding the field succeeds; the range is checked only when the rule is
	// written.
	vid.tag.vid = {4096, 0xFFF};
	rtk_filter_cfg_t c2{};
	ASSERT_EQ(rtk_filter_igrAcl_field_add(&c2, &vid), 0);
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(0, &c2, &act, &count), CHIP_ERR_INPUT) << "VLAN id beyond 12 bits";

	for (uint32_t port : {0u, 2u, 17u, 99u})
		EXPECT_EQ(rtk_filter_igrAcl_state_set(port, 1), CHIP_ERR_PORT_ID);
	// Refused writes must not leave a partial rule, so the whole table is read back.
	for (uint32_t i = 0; i < FILTER_TABLE_SIZE; i++) {
		ASSERT_EQ(rtk_filter_igrAcl_cfg_get(i, &raw, &act), 0);
		ASSERT_EQ(raw.valid, 0u) << "nothing was written at " << i;
	}
}

TEST_F(AclModel, FieldListsAreFollowedOnlySoFar)
{
	// A field added twice would close a loop: refused.
	rtk_filter_field_t a = mac_field(0), b = mac_field(3);
	ASSERT_EQ(rtk_filter_igrAcl_field_add(&cfg, &a), 0);
	ASSERT_EQ(rtk_filter_igrAcl_field_add(&cfg, &b), 0);
	EXPECT_EQ(rtk_filter_igrAcl_field_add(&cfg, &a), CHIP_ERR_INPUT);

	// A loop made by hand, and a list longer than a rule holds.
	b.next = &a;
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(0, &cfg, &act, &count), CHIP_ERR_INPUT);
	rtk_filter_field_t many[40];
	for (size_t i = 0; i < 40; i++) {
		many[i] = mac_field(0);
		// The last field ends the list properly, so the refusal below is due to its length and not
		// to a loop.
		many[i].next = i + 1 < 40 ? &many[i + 1] : nullptr;
	}
	rtk_filter_cfg_t long_cfg{};
	// Setting the head directly gets round field_add, which would also refuse to walk a list this
	// long, as the last check shows.
	long_cfg.fieldHead = many;
	EXPECT_EQ(rtk_filter_igrAcl_cfg_add(0, &long_cfg, &act, &count), CHIP_ERR_INPUT);
	EXPECT_EQ(rtk_filter_igrAcl_field_add(&long_cfg, &a), CHIP_ERR_INPUT);
}

TEST_F(AclModel, LookupIsPerPortAndRulesApplyOnlyToTheirPorts)
{
	rtk_filter_field_t f = mac_field(0);
	ASSERT_EQ(rtk_filter_igrAcl_field_add(&cfg, &f), 0);
	ASSERT_EQ(rtk_filter_igrAcl_cfg_add(0, &cfg, &act, &count), 0);
	const Bytes stp = frame(kStpDa, 0x0026);
	EXPECT_EQ(inject(1, stp).rule, -1) << "lookup is off at power-on";
	ASSERT_EQ(rtk_filter_igrAcl_state_set(1, 1), 0);
	// Lookup is on for port 3 too, so its miss below can only come from the rule's active ports.
	ASSERT_EQ(rtk_filter_igrAcl_state_set(3, 1), 0);
	EXPECT_EQ(inject(1, stp).rule, 0);
	EXPECT_EQ(inject(3, stp).rule, -1) << "not an active port of the rule";
	cfg.invert = 1;
	// Writing to index 0 again replaces the rule. With invert set, the STP frame stops matching
	// and a frame to another address starts to.
	ASSERT_EQ(rtk_filter_igrAcl_cfg_add(0, &cfg, &act, &count), 0);
	EXPECT_EQ(inject(1, stp).rule, -1);
	EXPECT_EQ(inject(1, frame(kHostDa, 0x0800)).rule, 0) << "inverted";
	// The rule stays in the table; switching off the port's lookup is enough to stop it from
	// matching.
	ASSERT_EQ(rtk_filter_igrAcl_state_set(1, 0), 0);
	EXPECT_EQ(inject(1, frame(kHostDa, 0x0800)).rule, -1);
}

TEST_F(AclModel, CallsAreTracedWithTheirRecords)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
	                                                    dst_port_mask, 0x002, class_flags, 0x0001, keep_ctag, 1))
	              .status,
	          0);
	// Calls are recorded in order with their arguments. The request's port bits are not chip
	// ports: source 0x001 arrives as mask 0x2 (port 1) and target 0x002 as 0x8 (port 3).
	const auto calls = chip();
	ASSERT_THAT(chip_names(), ElementsAre("rtk_filter_igrAcl_field_add", "rtk_filter_igrAcl_field_add",
	                                      "rtk_switch_logPortMask_get", "rtk_filter_igrAcl_cfg_add"));
	EXPECT_EQ(nth(calls, 0)["args"][1]["etherType"]["value"], 0x88CC);
	EXPECT_EQ(nth(calls, 1)["args"][1]["mac"]["value"], "01:80:c2:00:00:0e");
	const auto add = nth(calls, 3)["args"];
	EXPECT_EQ(add[0], 0);
	EXPECT_EQ(add[1]["fields"], 2);
	EXPECT_EQ(add[1]["activeport"]["value"], 0x2);
	EXPECT_EQ(add[1]["activeport"]["mask"], MODEL_ALL_PORTS_MASK);
	// The trace lists the numbers of the enabled actions: policing 0, redirect and keeping the
	// C-tag.
	EXPECT_EQ(add[2]["actEnable"].dump(), "[8,12,24]");
	EXPECT_EQ(add[2]["filterPortmask"], 0x8);
	EXPECT_EQ(add[3], 1) << "entries taken";
}

} // namespace
} // namespace sw_test
