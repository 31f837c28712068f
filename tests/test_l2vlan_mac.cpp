// SPDX-License-Identifier: LicenseRef-Proprietary
// The unicast address table and the aging time through their commands.
#include "l2vlan_helpers.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;

// A and B differ only in the last byte, which shows that a deletion matches the whole address. In
// a delete request ZERO names no single address but asks for a flush by port or by VLAN.
const Mac A = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const Mac B = {0x00, 0x11, 0x22, 0x33, 0x44, 0x66};
const Mac ZERO = {0, 0, 0, 0, 0, 0};

// The two inputs are independent of each other: an entry type of 0 makes the entry static, and a
// learning mode of 0 makes it independent (ivl 1). Any other value selects dynamic or shared.
TEST_F(Sim, AddMacBuildsTheEntryFromTypeAndLearningMode)
{
	struct Case {
		uint32_t entry_type, learning_mode, is_static, ivl;
	} cases[] = {
	    {0, 0, 1, 1}, // static, independent
	    {1, 0, 0, 1}, // dynamic
	    {2, 0, 0, 1}, // only 0 means static on add
	    {0, 1, 1, 0}, // shared learning
	    {1, 5, 0, 0}, // any nonzero learning mode is shared
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.entry_type << "/" << c.learning_mode);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, 0x001, 10, c.entry_type, c.learning_mode)).status, 0);
		auto calls = chip();
		ASSERT_EQ(calls.size(), 1u);
		EXPECT_EQ(nth(calls, 0)["call"], "rtk_l2_addr_add");
		EXPECT_EQ(nth(calls, 0)["args"][0], "00:11:22:33:44:55");
		// The whole argument record is compared, so a field that is wrongly set fails the test
		// too. The VLAN id goes into cvid even for shared learning, and fid stays 0.
		const nlohmann::json want = {{"ivl", c.ivl},  {"cvid", 10},     {"fid", 0},
		                             {"efid", 0},     {"port", 1},      {"sa_block", 0},
		                             {"da_block", 0}, {"auth", 0},      {"is_static", c.is_static},
		                             {"priority", 0}, {"sa_pri_en", 0}, {"fwd_pri_en", 0}};
		EXPECT_EQ(nth(calls, 0)["args"][1], want);
		EXPECT_TRUE(log().empty());
		rtk_l2_ucastAddr_t e{};
		ASSERT_TRUE(l2_present(A, c.ivl, 10, &e));
		EXPECT_EQ(e.is_static, c.is_static);
		// clear() does not empty the address table, so this call does. Otherwise an entry from an
		// earlier row with the same key could satisfy the lookup of a later one.
		rtk_l2_table_clear();
	}
}

// Mask bit 0x001 is the PC port, 0x002 the LAN port and 0x400 the CPU port. Unswapped they are
// chip ports 1, 3 and 16; swap 1 exchanges 1 and 3 and leaves 16 alone.
TEST_F(Sim, MacPortMasksFollowSwapPort)
{
	struct Case {
		int swap;
		uint32_t mask, port;
	} cases[] = {{0, 0x001, 1}, {0, 0x002, 3}, {0, 0x400, 16}, {1, 0x001, 3}, {1, 0x002, 1}, {1, 0x400, 16}};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.swap << "/" << c.mask);
		host::eth_set_board(c.swap, 1000, 1);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, c.mask, 1, 1)).status, 0);
		EXPECT_EQ(call(0)["args"][1]["port"], c.port);
		clear();
		// The zero address with VLAN 0xFFFF flushes by port, so the same mask goes through the
		// delete path as well. Type 1 is enough because the entry was added as dynamic, and the
		// flush leaves the table ready for the next row.
		EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(ZERO, c.mask, 0xFFFF, 1)).status, 0);
		EXPECT_EQ(call(0)["args"][0]["port"], c.port);
		EXPECT_FALSE(l2_present(A, 1, 1));
	}
}

// The refused masks name no port (0x000), several ports (0x003, 0x401, 0x403) or a bit that is no
// port (0x004, 0x800). Adding, deleting one address and flushing share the check, and it comes
// before any chip call.
TEST_F(Sim, MacPortMaskNamingOtherThanOnePortIsRefused)
{
	for (uint32_t mask : {0x000u, 0x003u, 0x401u, 0x403u, 0x800u, 0x004u}) {
		SCOPED_TRACE(mask);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, mask, 1, 0)).status, -5);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(A, mask, 1, 0)).status, -5);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(ZERO, mask, 0xFFFF, 0)).status, -5);
		EXPECT_THAT(log(),
		            ElementsAre("<3>error:Port Mask not supported" NO_NEWLINE, "<3>error: AddMacAddr Failed",
		                        "<3>error:Port Mask not supported" NO_NEWLINE, "<3>error: DelMacAddr Failed",
		                        "<3>error:Port Mask not supported" NO_NEWLINE, "<3>error: DelMacAddr Failed"));
		EXPECT_TRUE(chip().empty());
	}
}

TEST_F(Sim, AddMacChipRefusalIsLogged)
{
	// The module puts no bound on the VLAN id; the chip refuses 5000.
	auto r = ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, 0x001, 5000, 0));
	// The caller gets -5 whatever the chip answered; the chip's own code appears only in the log.
	EXPECT_EQ(r.status, -5);
	EXPECT_THAT(log(),
	            ElementsAre("<3>error: rtk_l2_addr_add() returned 0x00060007", "<3>error: AddMacAddr Failed"));
}

// PC port: static and dynamic in VLAN 10, dynamic in VLAN 20; LAN port:
// dynamic in VLAN 10.
class MacFlush : public Sim
{
protected:
	// A first byte of 0x02 marks a locally administered unicast address. The last bytes differ, so
	// each of the four entries can be looked up by itself.
	const Mac S10 = {0x02, 0, 0, 0, 0, 0x10};
	const Mac D10 = {0x02, 0, 0, 0, 0, 0x11};
	const Mac D20 = {0x02, 0, 0, 0, 0, 0x20};
	const Mac L10 = {0x02, 0, 0, 0, 0, 0x30};

	// The entries go in through the same command that the other tests check. The final clear()
	// drops those calls from the record but keeps the entries, so a test sees only its own chip
	// calls. A failed ASSERT here keeps the test body from running on a half-filled table.
	void SetUp() override
	{
		Sim::SetUp();
		ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(S10, 0x001, 10, 0)).status, 0);
		ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(D10, 0x001, 10, 1)).status, 0);
		ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(D20, 0x001, 20, 1)).status, 0);
		ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(L10, 0x002, 10, 1)).status, 0);
		clear();
	}

	// The order must match the lists of expected survivors: S10, D10, D20, L10. The lookups use
	// ivl 1, as the entries are independent.
	std::vector<bool> present()
	{
		return {l2_present(S10, 1, 10), l2_present(D10, 1, 10), l2_present(D20, 1, 20), l2_present(L10, 1, 10)};
	}
};

// A VLAN flush is limited to the given port as well. With VLAN 10 and type 1 only D10 goes: S10 is
// static, D20 is in another VLAN and L10 is on the LAN port. With VLAN 0xFFFF the VLAN does not
// matter, so D20 goes too.
TEST_F(MacFlush, ByPortOrByVlanWithOrWithoutStatic)
{
	struct Case {
		uint16_t vid;
		uint32_t entry_type;
		std::vector<bool> left; // S10 D10 D20 L10
	} cases[] = {
	    {0xFFFF, 1, {true, false, false, true}},  {0xFFFF, 0, {false, false, false, true}},
	    {0xFFFF, 2, {false, false, false, true}}, {10, 1, {true, false, true, true}},
	    {10, 0, {false, false, true, true}},      {10, 2, {false, false, true, true}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.vid << "/" << c.entry_type);
		// A flush removes entries, so the fixture is torn down and set up by hand to give every
		// row the same four entries.
		TearDown();
		SetUp();
		// The last argument is the learning mode. 77 is an arbitrary value, and the expected flush
		// record has no field that reflects it.
		EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(ZERO, 0x001, c.vid, c.entry_type, 77)).status, 0);
		auto calls = chip();
		ASSERT_EQ(calls.size(), 1u);
		EXPECT_EQ(nth(calls, 0)["call"], "rtk_l2_ucastAddr_flush");
		const bool by_vid = c.vid != 0xFFFF;
		const nlohmann::json want = {{"flushByVid", by_vid ? 1 : 0},
		                             {"vid", by_vid ? c.vid : 0},
		                             {"flushByFid", 0},
		                             {"fid", 0},
		                             {"flushByPort", by_vid ? 0 : 1},
		                             {"port", 1},
		                             {"flushStaticAddr", c.entry_type != 1 ? 1 : 0},
		                             {"flushAddrOnAllPorts", 0}};
		// On deletion only type 1 spares static entries, so type 2 flushes them as well, although
		// an add with type 2 creates a dynamic entry. The port is passed even when flushByPort is
		// 0, and vid is 0 unless the flush is by VLAN.
		EXPECT_EQ(nth(calls, 0)["args"][0], want);
		EXPECT_EQ(present(), c.left);
		EXPECT_TRUE(log().empty());
	}
}

TEST_F(MacFlush, FlushFailureIsLoggedAndRemovesNothing)
{
	// The fault hits the single flush call, so all four entries must survive. The chip's code
	// 0x00060001 reaches the log while the caller gets -5.
	model_fault_add("rtk_l2_ucastAddr_flush", 1, CHIP_ERR_FAILED);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(ZERO, 0x001, 0xFFFF, 2)).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_l2_ucastAddr_flush()\t\t\t\treturned 0x00060001",
	                               "<3>error: DelMacAddr Failed"));
	EXPECT_EQ(present(), (std::vector<bool>{true, true, true, true}));
}

// The same address can be in the table twice, once independent in its VLAN and once shared. The
// delete command looks up the independent entry first and the shared one second, then deletes what
// it found in the opposite order.
TEST_F(Sim, DeleteLooksUpBothLearningKindsAndDeletesSharedFirst)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, 0x001, 10, 0, 0)).status, 0); // independent, VLAN 10
	ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, 0x001, 10, 0, 1)).status, 0); // shared
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(A, 0x001, 10, 2)).status, 0);
	auto calls = chip();
	EXPECT_THAT(chip_names(),
	            ElementsAre("rtk_l2_addr_get", "rtk_l2_addr_get", "rtk_l2_addr_del", "rtk_l2_addr_del"));
	EXPECT_EQ(nth(calls, 0)["args"][1]["ivl"], 1);
	EXPECT_EQ(nth(calls, 1)["args"][1]["ivl"], 0);
	EXPECT_EQ(nth(calls, 0)["result"], 0);
	EXPECT_EQ(nth(calls, 1)["result"], 0);
	for (int i : {2, 3}) {
		EXPECT_EQ(nth(calls, i)["args"][1]["ivl"], i == 2 ? 0 : 1) << "shared first";
		// The deletions carry is_static 1, as the entries were added, although the request has
		// type 2.
		EXPECT_EQ(nth(calls, i)["args"][1]["is_static"], 1);
		EXPECT_EQ(nth(calls, i)["args"][1]["port"], 1);
		EXPECT_EQ(nth(calls, i)["args"][1]["cvid"], 10);
	}
	EXPECT_TRUE(log().empty());
	EXPECT_FALSE(l2_present(A, 1, 10));
	EXPECT_FALSE(l2_present(A, 0, 10));
}

TEST_F(Sim, DeleteOfOneLearningKindLeavesOtherAddresses)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, 0x002, 10, 1, 1)).status, 0); // shared only
	ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(B, 0x002, 10, 1, 0)).status, 0);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, 0x002, 11, 1, 0)).status, 0); // same address, other VLAN
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(A, 0x002, 10, 1)).status, 0);
	EXPECT_THAT(chip_names(), ElementsAre("rtk_l2_addr_get", "rtk_l2_addr_get", "rtk_l2_addr_del"));
	// The independent lookup misses with 0x6000A. That alone is no failure: the shared lookup
	// succeeds, so exactly one deletion follows and the command returns 0.
	EXPECT_EQ(call(0)["result"], 0x6000A);
	EXPECT_EQ(call(2)["args"][1]["ivl"], 0);
	EXPECT_EQ(call(2)["args"][1]["is_static"], 0);
	EXPECT_FALSE(l2_present(A, 0, 10));
	// Neither a different address in the same VLAN nor the same address in another VLAN may be
	// touched.
	EXPECT_TRUE(l2_present(B, 1, 10));
	EXPECT_TRUE(l2_present(A, 1, 11));
}

TEST_F(Sim, DeleteRefusals)
{
	// A real address with any VLAN: refused before any chip call.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(A, 0x001, 0xFFFF, 0)).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error: This scenario			(mac addr != ZERO && VlanId==0xffff) "
	                               "is not supported" NO_NEWLINE,
	                               "<3>error: DelMacAddr Failed"));
	EXPECT_TRUE(chip().empty());

	// Present in neither lookup.
	clear();
	// When both lookups miss, nothing is left to delete and the command fails. The log then has
	// one lookup line, not one for each miss.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(A, 0x001, 10, 0)).status, -5);
	EXPECT_THAT(chip_names(), ElementsAre("rtk_l2_addr_get", "rtk_l2_addr_get"));
	EXPECT_THAT(log(),
	            ElementsAre("<3>error: rtk_l2_addr_get() returned 0x0006000a", "<3>error: DelMacAddr Failed"));
}

TEST_F(Sim, DeleteChipFailuresStopWithTheirLines)
{
	// nth says which call of fn is made to fail, and calls lists the whole expected sequence up to
	// and including that call. The last two fields tell whether the independent and the shared
	// entry are still in the table afterwards.
	struct Case {
		const char *fn;
		uint32_t nth;
		std::vector<std::string> calls;
		const char *line;
		bool ivl_left, svl_left;
	} cases[] = {
	    {"rtk_l2_addr_get", 1, {"rtk_l2_addr_get"}, "<3>error: rtk_l2_addr_get() returned 0x00060001", true, true},
	    {"rtk_l2_addr_get",
	     2,
	     {"rtk_l2_addr_get", "rtk_l2_addr_get"},
	     "<3>error: rtk_l2_addr_get()\t\t\t\treturned 0x00060001",
	     true,
	     true},
	    // The first deletion fails: the second is not tried.
	    {"rtk_l2_addr_del",
	     1,
	     {"rtk_l2_addr_get", "rtk_l2_addr_get", "rtk_l2_addr_del"},
	     "<3>error: rtk_l2_addr_del()\t\t\t\t\treturned 0x00060001",
	     true,
	     true},
	    // The second fails: the shared entry already deleted stays deleted.
	    {"rtk_l2_addr_del",
	     2,
	     {"rtk_l2_addr_get", "rtk_l2_addr_get", "rtk_l2_addr_del", "rtk_l2_addr_del"},
	     "<3>error: rtk_l2_addr_del()\t\t\t\t\treturned 0x00060001",
	     true,
	     false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.fn << " " << c.nth);
		// The rows leave different entries behind, so the table is emptied before both are added
		// again.
		rtk_l2_table_clear();
		ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, 0x001, 10, 0, 0)).status, 0);
		ASSERT_EQ(ioctl(RTL8363NB_IOC_ADD_MAC, mac_rec(A, 0x001, 10, 0, 1)).status, 0);
		clear();
		// The fault is set after the adds, so it is the delete command under test that runs into
		// it.
		model_fault_add(c.fn, c.nth, CHIP_ERR_FAILED);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_DEL_MAC, mac_rec(A, 0x001, 10, 0)).status, -5);
		EXPECT_EQ(chip_names(), c.calls);
		EXPECT_THAT(log(), ElementsAre(c.line, "<3>error: DelMacAddr Failed"));
		EXPECT_EQ(l2_present(A, 1, 10), c.ivl_left);
		EXPECT_EQ(l2_present(A, 0, 10), c.svl_left);
	}
}

TEST_F(Sim, AgingTimeSetAndGet)
{
	// The record starts at 0xBBAA, so a result of 300 can only come from the command writing it
	// back.
	auto r = ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 0xBBAA));
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_age_time_rec, age_time, 300)) << "300 seconds at power-on";

	// The bytes as user space sends them: the time is little-endian.
	clear();
	// The bytes 0x34, 0x12 must reach the chip as 0x1234, and the get must return them in the same
	// order. Raw bytes are used here so that the test does not depend on how the record is built.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_AGE_TIMER, {0x34, 0x12}).status, 0);
	EXPECT_EQ(call(0)["args"][0], 0x1234);
	r = ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 0xBBAA));
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.rec, (Bytes{0x34, 0x12}));
	EXPECT_TRUE(log().empty());
}

TEST_F(Sim, AgingTimeFailures)
{
	model_fault_add("rtk_l2_aging_set", 1, CHIP_ERR_INPUT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 0x0010)).status, -5);
	model_fault_add("rtk_l2_aging_get", 1, CHIP_ERR_FAILED);
	auto r = ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 0xBBAA));
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_age_time_rec, age_time, 0xBBAA)) << "nothing copied back";
	EXPECT_THAT(
	    log(), ElementsAre("<3>error: rtk_l2_aging_set() returned 0x00060002", "<3>error: Set Aging Timer Failed",
	                       "<3>error: rtk_l2_aging_get() returned 0x00060001", "<3>error: Get Aging Timer Failed"));
	// The fault covered only the first get, so this one works. It returns 300 and not 16, the
	// value that the failed set carried. The log was compared before this call.
	r = ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 0xBBAA));
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_age_time_rec, age_time, 300)) << "the failed set changed nothing";
}

} // namespace
} // namespace sw_test
