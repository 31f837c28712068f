// SPDX-License-Identifier: LicenseRef-Proprietary
// The dispatcher's serving rules, exercised through codes that need no chip.
#include "commands/index.h"
#include "harness.h"

namespace sw_test
{
namespace
{

// Sends ioctl codes and records to the dispatcher through the Sim fixture and checks the status,
// the record handed back, the log and the chip calls made. The cases go from codes with no row
// (-95) through answers that need no chip, a failing operation (-22 and two lines logged) and
// failing copies (-14) to one command that writes VLANs. The last test leaves the fixture out and
// walks the command index itself, since serving a code rests on its lookup.
TEST_F(Sim, UnknownCodesAreRefusedSilently)
{
	// The last code is a served one with bit 16 added: a lookup that compared only the low half
	// would take it for the priority queue query.
	for (uint32_t code : {0x6736u, 0xC0046735u, 0xC0000030u, 0x674Bu, 0u, 0xFFFFFFFFu,
	                      static_cast<uint32_t>(RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q | 0x10000u)}) {
		SCOPED_TRACE(code);
		Bytes rec(16, 0x5a);
		auto r = ioctl(code, rec);
		EXPECT_EQ(r.status, -95);
		EXPECT_EQ(r.rec, rec);
	}
	EXPECT_TRUE(log().empty());
	EXPECT_TRUE(chip().empty());
}

TEST_F(Sim, CapabilityQueriesReturnZeroedRecords)
{
	struct Query {
		uint32_t code;
		Bytes want;
	};
	const Query queries[] = {
	    {RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, RECORD(rtl8363nb_capability_count_rec, count, 8, supported, 1)},
	    {RTL8363NB_IOC_IS_SUPPORT_L2_RULES, RECORD(rtl8363nb_capability_count_rec, count, 0x60, supported, 1)},
	    {RTL8363NB_IOC_IS_SUPPORT_BPDU_REDIRECT, RECORD(rtl8363nb_capability_rec, capability_value, 1)},
	    {RTL8363NB_IOC_VLAN_LEARNING_MODE, RECORD(rtl8363nb_capability_rec, capability_value, 2)},
	    {RTL8363NB_IOC_SUPPORT_VLAN_PORT_BASED, RECORD(rtl8363nb_capability_rec, capability_value, 1)},
	    {RTL8363NB_IOC_SUPPORT_VLAN_DOT1Q, RECORD(rtl8363nb_capability_rec, capability_value, 1)},
	    {RTL8363NB_IOC_SUPPORT_EEE, RECORD(rtl8363nb_capability_rec, capability_value, 1)},
	    {RTL8363NB_IOC_SUPPORT_GREEN_ETHERNET, RECORD(rtl8363nb_capability_rec, capability_value, 1)},
	    {RTL8363NB_IOC_SUPPORTED_VLAN_SEPARATION, RECORD(rtl8363nb_capability_rec, capability_value, 7)},
	    {RTL8363NB_IOC_SUPPORTED_ACL_FIELDS, RECORD(rtl8363nb_capability_rec, capability_value, 3)},
	};
	for (const Query &q : queries) {
		SCOPED_TRACE(q.code);
		for (int round = 0; round < 2; round++) {
			// Sent full of 0xff, so a byte the query leaves unwritten shows up against the
			// expected record. The second round shows that the answer does not hang on the first.
			auto r = ioctl(q.code, Bytes(q.want.size(), 0xff));
			EXPECT_EQ(r.status, 0);
			EXPECT_EQ(r.rec, q.want);
		}
	}
	EXPECT_TRUE(log().empty());
	EXPECT_TRUE(chip().empty()) << "no chip access";
}

TEST_F(Sim, GigabitQueryCopiesInAndBack)
{
	for (uint32_t port : {0x001u, 0x002u, 0x400u}) {
		auto r = ioctl(RTL8363NB_IOC_IS_PORT_SUPPORT_1G,
		               RECORD(rtl8363nb_port_1g_rec, port_mask, port, supported, 0x77));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_port_1g_rec, port_mask, port, supported, 1));
	}
	EXPECT_TRUE(log().empty());
}

TEST_F(Sim, FailedOperationLogsItsLineAndCopiesNothingBack)
{
	// No bit, two bits, two bits with 0x400 among them, and a single bit outside the three
	// accepted above: one known port at a time passes.
	for (uint32_t port : {0u, 0x003u, 0x403u, 0x800u}) {
		// ElementsAre wants exactly two lines, so those of the round before must go first.
		clear();
		const Bytes rec = RECORD(rtl8363nb_port_1g_rec, port_mask, port, supported, 0x77);
		auto r = ioctl(RTL8363NB_IOC_IS_PORT_SUPPORT_1G, rec);
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(r.rec, rec);
		EXPECT_THAT(log(), ::testing::ElementsAre("<3>error : portmask not supported",
		                                          "<3>error: Is switch suppot 1G Failed" NO_NEWLINE));
	}
}

TEST_F(Sim, BadRecordAddresses)
{
	// Copy-in fails: -14, the operation does not run, nothing is logged.
	EXPECT_EQ(ioctl_bad_address(RTL8363NB_IOC_IS_PORT_SUPPORT_1G), -14);
	// A buffer one byte short is a partial copy: -14 too.
	auto r = ioctl(RTL8363NB_IOC_IS_PORT_SUPPORT_1G, Bytes{1, 0, 0, 0, 0, 0, 0});
	EXPECT_EQ(r.status, -14);
	// Return-only: the operation runs, the copy back fails: -14.
	EXPECT_EQ(ioctl_bad_address(RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q), -14);
	r = ioctl(RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, Bytes(REC_SIZE(rtl8363nb_capability_count_rec) - 1, 0xff));
	EXPECT_EQ(r.status, -14);
	// An address range that wraps or leaves user space fails the range check.
	EXPECT_EQ(host::eth_ioctl(RTL8363NB_IOC_IS_PORT_SUPPORT_1G, ~0UL - 3), -14);
	// Holds for the return-only query too: its operation succeeded, and a failed copy back logs
	// nothing.
	EXPECT_TRUE(log().empty());
}

TEST_F(Sim, BareCode0x30CopiesItsSixteenByteRecordIn)
{
	// VLANs 5-6, shared learning, all three ports, none untagged.
	const Bytes rec = {5, 0, 6, 0, 1, 0, 0, 0, 0x03, 0x04, 0, 0, 0, 0, 0, 0};
	Bytes short_rec = rec;
	short_rec.pop_back();
	EXPECT_EQ(ioctl(0x30, short_rec).status, -14);
	EXPECT_TRUE(chip().empty()) << "the operation does not run on a short record";
	EXPECT_TRUE(log().empty());

	const auto r = ioctl(0x30, rec);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.rec, rec) << "nothing is copied back";
	rtk_vlan_cfg_t vlan{};
	// Reads the upper end of the range, which shows that the end is included. The record's bytes
	// 0x03 0x04 are the mask 0x0403; the three ports read back as 0x1000A, bits 1, 3 and 16.
	ASSERT_EQ(rtk_vlan_get(6, &vlan), 0);
	EXPECT_EQ(vlan.mbr, 0x1000Au);
	EXPECT_EQ(ioctl(0xC0000030, rec).status, -95);
}

// Order, sizes and count of the rows are checked where the index is built;
// here the lookup finds every row by its code and nothing else.
TEST(CommandIndex, LookupFindsEachRowByItsCode)
{
	u32 n = 0;
	const cmd_row *rows = rtl8363nb_command_index(&n);
	for (u32 i = 0; i < n; i++) {
		// Compares addresses, not contents, so a lookup that stops at another row fails even if
		// the two look alike.
		EXPECT_EQ(rtl8363nb_command_lookup(rows[i].code), &rows[i]);
		EXPECT_NE(rows[i].text, nullptr);
		EXPECT_LE(rows[i].in, RTL8363NB_RECORD_MAX);
		EXPECT_LE(rows[i].out, RTL8363NB_RECORD_MAX);
	}
	EXPECT_EQ(rtl8363nb_command_lookup(0x30)->in, 16);
	EXPECT_EQ(rtl8363nb_command_lookup(0xC0000030), nullptr);
	EXPECT_EQ(rtl8363nb_command_lookup(RTL8363NB_IOC_GET_STAT_COUNTERS)->in, 272);
	EXPECT_EQ(rtl8363nb_command_lookup(RTL8363NB_IOC_GET_STAT_COUNTERS)->out, 272);
}

} // namespace
} // namespace sw_test
