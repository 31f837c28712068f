// SPDX-License-Identifier: LicenseRef-Proprietary
// Port mirroring and mirror isolation: what set writes, get's search order
// and its "not set" path, port codes, and every failure line.
#include "harness.h"
#include "model/traffic.h"
#include "traffic_util.h"

namespace sw_test
{
namespace
{

// Ports have two numberings here. The record uses mask bits (0x001 PC, 0x002 LAN, 0x400 CPU),
// while the chip call takes a port number for the monitor and a bit mask for the mirrored port,
// given twice for receive and transmit.
TEST_F(Sim, MirrorSetThenGetRoundTrips)
{
	struct Case {
		int swap;
		uint32_t mirrored, monitor;
		const char *call;
	};
	// In the first row PC is chip port 1, so its mask is 1 << 1 = 2; in the second the CPU is chip
	// port 16, so 1 << 16 = 65536. With the swap PC becomes chip port 3 and its mask 8.
	const Case cases[] = {
	    {0, 0x001, 0x400, "rtk_mirror_portBased_set(16, 2, 2)"},
	    {0, 0x400, 0x002, "rtk_mirror_portBased_set(3, 65536, 65536)"},
	    {0, 0x002, 0x001, "rtk_mirror_portBased_set(1, 8, 8)"},
	    {1, 0x001, 0x400, "rtk_mirror_portBased_set(16, 8, 8)"},
	    {1, 0x002, 0x001, "rtk_mirror_portBased_set(3, 2, 2)"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.call);
		host::eth_set_board(c.swap, 1000, 1);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_PORT_MIRROR, RECORD(rtl8363nb_mirror_rec, mirrored_port, c.mirrored,
		                                                      monitor_port, c.monitor, mirror_enable, 1))
		              .status,
		          0);
		EXPECT_EQ(call_texts(chip()), std::vector<std::string>{c.call});
		// Filling the record with 0xee proves that the get writes all three fields and takes
		// nothing from its input.
		auto r = ioctl(RTL8363NB_IOC_GET_PORT_MIRROR, Bytes(REC_SIZE(rtl8363nb_mirror_rec), 0xee));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_mirror_rec, mirrored_port, c.mirrored, monitor_port, c.monitor,
		                        mirror_enable, 1));
		EXPECT_TRUE(log().empty());
	}
}

// The record has room for one mirrored port while the chip's masks can hold several, so the get
// tries the two ports that are not the monitor and keeps the last match. A match needs the port's
// bit in both the receive and the transmit mask.
TEST_F(Sim, MirrorGetSearchesTheOtherPortsInOrder)
{
	struct Case {
		uint32_t monitor, rx, tx; // chip port and masks
		Bytes want;
	};
	// 0x10002 is chip ports 16 and 1, 0x0000A is ports 3 and 1, and 0x10008 is ports 16 and 3. In
	// the last row the CPU would win as the later candidate, but it is missing from the transmit
	// mask, so PC is reported.
	const Case cases[] = {
	    // Both candidates mirrored both ways: the later one wins.
	    {3, 0x10002, 0x10002,
	     RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x400, monitor_port, 0x002, mirror_enable,
	            1)}, // LAN: PC, then CPU
	    {16, 0x0000A, 0x0000A,
	     RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x400, mirror_enable,
	            1)}, // CPU: LAN, then PC
	    {1, 0x10008, 0x10008,
	     RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x400, monitor_port, 0x001, mirror_enable,
	            1)}, // PC: LAN, then CPU
	    {16, 0x00008, 0x00008,
	     RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x002, monitor_port, 0x400, mirror_enable, 1)},
	    // One direction only is not reported.
	    {16, 0x00002, 0x00008,
	     RECORD(rtl8363nb_mirror_rec, mirrored_port, 0, monitor_port, 0x400, mirror_enable, 0)},
	    {3, 0x10002, 0x00002,
	     RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x002, mirror_enable, 1)},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.monitor << " " << c.rx << " " << c.tx);
		// The chip is set up directly because the ioctl writes equal masks with a single port in
		// them and could not produce these states.
		ASSERT_EQ(rtk_mirror_portBased_set(c.monitor, c.rx, c.tx), 0);
		clear();
		auto r = ioctl(RTL8363NB_IOC_GET_PORT_MIRROR, Bytes(REC_SIZE(rtl8363nb_mirror_rec), 0xee));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, c.want);
		// The two mask reads come first and decide whether the full read follows.
		// MirrorOffIsReportedAsNotSet has the path where both are empty and the third call is not
		// made.
		EXPECT_EQ(chip_names(), (std::vector<std::string>{"rtl8367c_getAsicPortMirrorRxFunction",
		                                                  "rtl8367c_getAsicPortMirrorTxFunction",
		                                                  "rtk_mirror_portBased_get"}));
	}
}

TEST_F(Sim, MirrorOffIsReportedAsNotSet)
{
	// Mirroring is switched on first, so the zero masks seen later are the work of the second set.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_PORT_MIRROR,
	                RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x400, mirror_enable, 1))
	              .status,
	          0);
	clear();
	// Any value but 1 clears both masks; the monitor port is still named.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_PORT_MIRROR,
	                RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x400, mirror_enable, 2))
	              .status,
	          0);
	EXPECT_EQ(call_texts(chip()), std::vector<std::string>{"rtk_mirror_portBased_set(16, 0, 0)"});
	clear();
	auto r = ioctl(RTL8363NB_IOC_GET_PORT_MIRROR, Bytes(REC_SIZE(rtl8363nb_mirror_rec), 0xee));
	EXPECT_EQ(r.status, 0);
	// The monitor port is zeroed too, although the chip was last given port 16. The call still
	// succeeds: callers learn that mirroring is off from the zero record, not from the status.
	EXPECT_EQ(r.rec, Bytes(12, 0));
	EXPECT_EQ(log(), std::vector<std::string>{"<3>error: Port Mirroring is not Set" NO_NEWLINE});
	EXPECT_EQ(chip_names(), (std::vector<std::string>{"rtl8367c_getAsicPortMirrorRxFunction",
	                                                  "rtl8367c_getAsicPortMirrorTxFunction"}));
}

// With mirroring on, both codes must be exactly one known port. The rows break this with two ports
// at once, with none, and with an unknown bit, on either side of the pair. The refusal comes
// before the chip is called.
TEST_F(Sim, MirrorPortCodesOutsideTheThree)
{
	// Mirroring on needs two of the three ports.
	for (auto [mirrored, monitor] : {std::pair{0x003u, 0x400u}, {0x001u, 0x000u}, {0x800u, 0x002u}}) {
		clear();
		auto r = ioctl(RTL8363NB_IOC_SET_PORT_MIRROR, RECORD(rtl8363nb_mirror_rec, mirrored_port, mirrored,
		                                                     monitor_port, monitor, mirror_enable, 1));
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(log(), (std::vector<std::string>{"<3>error : portmask not supported",
		                                           "<3>error: SetPortMirror Failed"}));
		EXPECT_TRUE(chip().empty());
	}
	// Switching off passes any code on, as chip port 0.
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_PORT_MIRROR,
	                RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x003, monitor_port, 0x003, mirror_enable, 0))
	              .status,
	          0);
	EXPECT_EQ(call_texts(chip()), std::vector<std::string>{"rtk_mirror_portBased_set(0, 0, 0)"});
}

// The first set mirrors PC, receive mask 0x2; the failing one asks for LAN, which would be 0x8.
// Reading the model afterwards tells the two apart.
TEST_F(Sim, MirrorSetFailureChangesNothing)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_PORT_MIRROR,
	                RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x400, mirror_enable, 1))
	              .status,
	          0);
	ASSERT_EQ(model_fault_add("rtk_mirror_portBased_set", 1, 0x00060001), 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_PORT_MIRROR,
	                RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x002, monitor_port, 0x400, mirror_enable, 1))
	              .status,
	          -5);
	model_mirror m{};
	model_mirror_state(&m);
	EXPECT_EQ(m.rx_mask, 0x2u) << "the failed set changed nothing";
}

TEST_F(Sim, MirrorIsolationIsOnForAnyNonzeroValue)
{
	// 0x80000000 has only its top bit set, so a signed greater-than-zero test or a cut to fewer
	// bits would turn it into off. The get returns the written 1, not the caller's 5.
	for (auto [in, written] : {std::pair{5u, 1u}, {0u, 0u}, {0x80000000u, 1u}, {1u, 1u}}) {
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_MIRROR_ISOLATION,
		                RECORD(rtl8363nb_mirror_isolation_rec, mirror_isolation, in))
		              .status,
		          0);
		EXPECT_EQ(call_texts(chip()),
		          std::vector<std::string>{"rtk_mirror_portIso_set(" + std::to_string(written) + ")"});
		auto r = ioctl(RTL8363NB_IOC_GET_MIRROR_ISOLATION,
		               RECORD(rtl8363nb_mirror_isolation_rec, mirror_isolation, 0xeeeeeeee));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_mirror_isolation_rec, mirror_isolation, written));
	}
	EXPECT_TRUE(log().empty());
}

} // namespace
} // namespace sw_test
