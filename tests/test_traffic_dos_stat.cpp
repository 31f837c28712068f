// SPDX-License-Identifier: LicenseRef-Proprietary
// DoS checks (type translation, refusals, chip failures) and the port
// counter command (size check, port choice, the chip's code, counting).
#include <cstring>

#include "harness.h"
#include "model/traffic.h"
#include "traffic_util.h"

namespace sw_test
{
namespace
{

// Type by type, the set must reach the chip as a single call and leave one check on in the model,
// with the others off. The get that follows goes through the same translation: type 3 is written
// to check 5 and read back from check 5.
TEST_F(Sim, DosTypesTranslateToChipChecks)
{
	// Indexed by the driver's dos_type, valued by the chip's check number. Types 1 and 2 both give
	// 2, and no type gives 0.
	const uint32_t check_of_type[6] = {1, 2, 2, 5, 4, 3};
	for (uint32_t type = 0; type < 6; type++) {
		SCOPED_TRACE(type);
		// A check switched on in an earlier pass would still be on without this restart, and the
		// loop over the checks accepts just one.
		model_power_on();
		clear();
		ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, type, dos_state, 1)).status,
		          0);
		EXPECT_EQ(call_texts(chip()), std::vector<std::string>{"rtl8367c_setAsicPortDos(" +
		                                                       std::to_string(check_of_type[type]) + ", 1)"});
		for (uint32_t t = 0; t < DOS_CHECK_NUM; t++)
			EXPECT_EQ(model_dos_check(t), t == check_of_type[type] ? 1u : 0u) << t;
		// The state goes in as 0xeeeeeeee, so a get that left the field alone could not pass for
		// one that read 1.
		auto r = ioctl(RTL8363NB_IOC_GET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, type, dos_state, 0xeeeeeeee));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_dos_rec, dos_type, type, dos_state, 1));
	}
	EXPECT_TRUE(log().empty());
}

// Both types land on check 2, so turning one off turns the other off as well. The test goes both
// ways: on through 1 and seen through 2, then off through 2 and seen through 1. The 7 sent to the
// get matches neither answer.
TEST_F(Sim, DosTypesOneAndTwoShareACheck)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, 1, dos_state, 1)).status, 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, 2, dos_state, 7)).rec,
	          RECORD(rtl8363nb_dos_rec, dos_type, 2, dos_state, 1));
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, 2, dos_state, 0)).status, 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, 1, dos_state, 7)).rec,
	          RECORD(rtl8363nb_dos_rec, dos_type, 1, dos_state, 0));
}

TEST_F(Sim, DosRefusesBadTypesAndStatesBeforeTheChip)
{
	struct Case {
		uint32_t code, type, state;
		std::vector<std::string> lines;
	};
	// The first row is bad in both fields, which pins the order of the two tests. 0xFFFFFFFF and
	// 0x80000000 would be negative as signed numbers, so a signed upper-bound test would let them
	// through. The get has no bad-state row because state is an output there.
	const Case cases[] = {
	    // The state is looked at first.
	    {RTL8363NB_IOC_SET_DOS,
	     9,
	     2,
	     {"<3>error: Invalid Dos status", "<3>error: Set Dos Protection Failed" NO_NEWLINE}},
	    {RTL8363NB_IOC_SET_DOS,
	     0,
	     0xFFFFFFFF,
	     {"<3>error: Invalid Dos status", "<3>error: Set Dos Protection Failed" NO_NEWLINE}},
	    {RTL8363NB_IOC_SET_DOS,
	     6,
	     1,
	     {"<3>error: Invalid Dos type", "<3>error: Set Dos Protection Failed" NO_NEWLINE}},
	    {RTL8363NB_IOC_SET_DOS,
	     0x80000000,
	     0,
	     {"<3>error: Invalid Dos type", "<3>error: Set Dos Protection Failed" NO_NEWLINE}},
	    {RTL8363NB_IOC_GET_DOS,
	     6,
	     0,
	     {"<3>error: Invalid Dos type", "<3>error: Get Dos Protection Failed" NO_NEWLINE}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.type << " " << c.state);
		clear();
		auto r = ioctl(c.code, RECORD(rtl8363nb_dos_rec, dos_type, c.type, dos_state, c.state));
		// -22 is EINVAL, the module's own refusal; a failing chip call gives -5 (EIO) instead.
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_dos_rec, dos_type, c.type, dos_state, c.state));
		EXPECT_EQ(log(), c.lines);
		EXPECT_TRUE(chip().empty());
	}
}

TEST_F(Sim, DosChipFailuresAreEio)
{
	// The number after the name says which call from now on fails, so 1 is the next one.
	ASSERT_EQ(model_fault_add("rtl8367c_setAsicPortDos", 1, 0x00060002), 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, 3, dos_state, 1)).status, -5);
	ASSERT_EQ(model_fault_add("rtl8367c_getAsicPortDos", 1, 0x00060002), 0);
	auto r = ioctl(RTL8363NB_IOC_GET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, 3, dos_state, 0x55));
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_dos_rec, dos_type, 3, dos_state, 0x55));
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error: rtl8367c_setAsicPortDos() returned 0x00060002",
	                                           "<3>error: Set Dos Protection Failed" NO_NEWLINE,
	                                           "<3>error: rtl8367c_getAsicPortDos() returned 0x00060002",
	                                           "<3>error: Get Dos Protection Failed" NO_NEWLINE}));
	// Type 3 is chip check 5, and the failed set must have left it off.
	EXPECT_EQ(model_dos_check(5), 0u);
}

// The fill marks the counter area: 0xcc going in shows whether a failed call touched it, and a
// fill of 0 builds the record expected from a port that has counted nothing.
Bytes stats_rec(uint32_t port, uint32_t size, uint8_t fill = 0xcc)
{
	Bytes b(REC_SIZE(rtl8363nb_stat_counters_rec), fill);
	FIELD_PUT(b, rtl8363nb_stat_counters_rec, port, port);
	FIELD_PUT(b, rtl8363nb_stat_counters_rec, size, size);
	return b;
}

// Counters are 64-bit and lie back to back, so counter 30 starts 240 bytes into the area. The
// required 264 bytes make 33 counters, and field must stay below that because nothing here checks
// it. The memcpy avoids an unaligned read from the byte buffer.
uint64_t counter(const Bytes &rec, size_t field)
{
	uint64_t v;
	std::memcpy(&v, REC_BYTES(rec.data(), rtl8363nb_stat_counters_rec, counters) + 8 * field, 8);
	return v;
}

TEST_F(Sim, StatsRefuseASmallArea)
{
	// One byte short of the 264 required, so an off-by-one in the size check would show.
	const Bytes in = stats_rec(0x001, 263);
	auto r = ioctl(RTL8363NB_IOC_GET_STAT_COUNTERS, in);
	EXPECT_EQ(r.status, -1);
	EXPECT_EQ(r.rec, in);
	EXPECT_EQ(log(), (std::vector<std::string>{
	                     "<7>rtl8363nb_GetStatCounters(): Buffer not large enough to hold all counters (263 "
	                     "allocated, 264 required)",
	                     "<7>",
	                     "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_GetStatCounters (info.port, info.size, "
	                     "&info.counters ) which returned: 0xffffffff (-1)"}));
	EXPECT_TRUE(chip().empty());
}

TEST_F(Sim, StatsReadOnePortByMask)
{
	struct Case {
		int swap;
		uint32_t mask, size, chip_port;
	};
	// A mask with several ports is not refused; one port is picked, the CPU before LAN before PC.
	// So 0x403 reads chip port 16 and 0x003 reads 3. The swap exchanges chip ports 1 and 3 under
	// the same mask bits. The size is a minimum only, and 0xFFFFFFFF must count as large, not as
	// -1.
	const Case cases[] = {
	    {0, 0x403, 264, 16}, {0, 0x003, 264, 3}, {0, 0x001, 300, 1},
	    {1, 0x001, 264, 3},  {1, 0x002, 264, 1}, {0, 0xFFFFFFFF, 0xFFFFFFFF, 16},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.swap << " " << c.mask);
		host::eth_set_board(c.swap, 1000, 1);
		clear();
		auto r = ioctl(RTL8363NB_IOC_GET_STAT_COUNTERS, stats_rec(c.mask, c.size));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(call_texts(chip()).size(), 1u);
		EXPECT_EQ(chip().at(0).at("args").at(0), c.chip_port);
		// The whole counter area is written (all zero after power-on), the
		// port and size fields come back as sent.
		EXPECT_EQ(r.rec, stats_rec(c.mask, c.size, 0));
		EXPECT_TRUE(log().empty());
	}
}

// Unlike the DoS commands, which turn a chip error into -5, this one returns the chip's code
// itself, a positive number: 0x00060003 is 393219.
TEST_F(Sim, StatsPassTheChipsCodeThrough)
{
	// No port named: chip port 0, which this switch does not have.
	const Bytes in = stats_rec(0x000, 264);
	auto r = ioctl(RTL8363NB_IOC_GET_STAT_COUNTERS, in);
	EXPECT_EQ(r.status, 0x00060003);
	EXPECT_EQ(r.rec, in);
	// rfind with position 0 is a starts-with test; the text after the port argument is left open.
	EXPECT_EQ(call_texts(chip()).at(0).rfind("rtk_stat_port_getAll(0, ", 0), 0u);
	EXPECT_EQ(log(), std::vector<std::string>{"<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_GetStatCounters "
	                                          "(info.port, info.size, &info.counters ) which returned: 0x00060003 "
	                                          "(393219)"});
}

TEST_F(Sim, StatsCountFramesThroughTheSwitch)
{
	// A broadcast of 60 bytes (64 on the wire) into the PC port, and a
	// unicast of 100 bytes that the CPU sends to the PC port by its CPU tag.
	Bytes bcast(60, 0);
	std::fill(bcast.begin(), bcast.begin() + 6, 0xff);
	bcast[12] = 0x08;
	model_frame_result res{};
	ASSERT_EQ(model_frame_inject(1, bcast.data(), bcast.size(), &res), 0);

	// 108 bytes are the 100-byte frame plus the 8-byte tag, which sits at offset 12, right after
	// the two MAC addresses. The first byte 0x02 has its lowest bit clear, which makes the
	// destination unicast.
	Bytes ucast(108, 0);
	ucast[0] = 0x02;
	const uint8_t tag[8] = {0x88, 0x99, 0x04, 0, 0, 0, 0x80, 0x02};
	std::copy(tag, tag + 8, ucast.begin() + 12);
	ASSERT_EQ(model_frame_inject(16, ucast.data(), ucast.size(), &res), 0);
	// egress[0] means something only if a frame left, so the count is asserted before it is read.
	ASSERT_EQ(res.n_egress, 1u);
	ASSERT_EQ(res.egress[0].port, 1u);
	const uint64_t sent = res.egress[0].len + 4; // as it left, with its FCS

	auto r = ioctl(RTL8363NB_IOC_GET_STAT_COUNTERS, stats_rec(0x001, 264));
	ASSERT_EQ(r.status, 0);
	// Octet counters include the 4-byte FCS: 60 + 4 = 64. The broadcast is the one frame received
	// here and the unicast the one frame sent, hence the zeros for unicast in and broadcast out.
	EXPECT_EQ(counter(r.rec, 0), 64u);  // ifInOctets
	EXPECT_EQ(counter(r.rec, 1), sent); // ifOutOctets
	EXPECT_EQ(counter(r.rec, 2), 64u);  // etherStatsOctets
	EXPECT_EQ(counter(r.rec, 9), 0u);   // ifInUcastPkts
	EXPECT_EQ(counter(r.rec, 13), 1u);  // etherStatsPkts64Octets
	EXPECT_EQ(counter(r.rec, 20), 1u);  // etherStatsBcastPkts
	EXPECT_EQ(counter(r.rec, 28), 1u);  // ifOutUcastPkts
	EXPECT_EQ(counter(r.rec, 30), 0u);  // ifOutBrocastPkts

	r = ioctl(RTL8363NB_IOC_GET_STAT_COUNTERS, stats_rec(0x400, 264));
	ASSERT_EQ(r.status, 0);
	// 108 bytes injected, less 8 of tag, plus 4 of FCS, make 104.
	EXPECT_EQ(counter(r.rec, 0), 104u); // the CPU tag is gone when counted
	EXPECT_EQ(counter(r.rec, 9), 1u);
}

} // namespace
} // namespace sw_test
