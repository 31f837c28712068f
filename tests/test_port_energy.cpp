// SPDX-License-Identifier: LicenseRef-Proprietary
// EEE per front port (masks, the CPU port's refusal, mask 3 reporting the
// LAN port) and the switch-wide green Ethernet mode.
#include "harness.h"

namespace sw_test
{
namespace
{

using nlohmann::json;
using ::testing::ElementsAre;

using Energy = Sim;

// Mask bit 0x001 stands for the PC port, chip port 1, and bit 0x002 for the LAN port, chip port 3.
// A mask that names neither, such as 0x000 or 0x800, still returns 0 but makes no chip call.
TEST_F(Energy, SetEeeWritesTheNamedPorts)
{
	struct Case {
		uint32_t mask;
		std::vector<std::string> calls; // args of each write
	};
	const Case cases[] = {
	    {0x001, {"[1,1]"}}, {0x002, {"[3,1]"}}, {0x003, {"[1,1]", "[3,1]"}}, {0x000, {}}, {0x800, {}},
	};
	for (const Case &c : cases) {
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_EEE, RECORD(rtl8363nb_eee_rec, port, c.mask, eee_state, 1)).status,
		          0);
		std::vector<std::string> got;
		for (const auto &call : chip())
			got.push_back(call["args"].dump());
		EXPECT_EQ(got, c.calls) << c.mask;
	}
	// With the board's first argument at 1, the same mask 0x001 lands on chip port 3, so the chip
	// port depends on the board as well as on the mask.
	host::eth_set_board(1, 1000, 1);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x001, eee_state, 0)).status, 0);
	EXPECT_EQ(chip().at(0)["args"], json::array({3, 0}));
}

TEST_F(Energy, CpuPortIsRefusedBeforeAnyPort)
{
	for (uint32_t code : {RTL8363NB_IOC_SET_EEE, RTL8363NB_IOC_GET_EEE}) {
		// 0x401 and 0x403 also name front ports, yet bit 0x400 gets the whole request refused with
		// -22, and the empty call list shows that no front port was touched first.
		for (uint32_t mask : {0x400u, 0x401u, 0x403u}) {
			clear();
			EXPECT_EQ(ioctl(code, RECORD(rtl8363nb_eee_rec, port, mask, eee_state, 1)).status, -22);
			EXPECT_TRUE(chip().empty());
			EXPECT_EQ(line(0),
			          "<3>Error:			EEE mode not supported for CPU port" NO_NEWLINE);
		}
	}
	// Starts at 9 so that a getter that stored nothing would not pass for a 0.
	uint32_t on = 9;
	rtk_eee_portEnable_get(1, &on);
	EXPECT_EQ(on, 0u);
}

TEST_F(Energy, GetEeeWithBothPortsReportsTheLanPort)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x001, eee_state, 1)).status, 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x001, eee_state, 7)).rec,
	          RECORD(rtl8363nb_eee_rec, port, 0x001, eee_state, 1));
	// Chip port 1 was enabled above and chip port 3 was not, so the 0 can come only from the LAN
	// port.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 7)).rec,
	          RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 0));
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x000, eee_state, 7)).rec,
	          RECORD(rtl8363nb_eee_rec, port, 0x000, eee_state, 7))
	    << "nothing read";
}

TEST_F(Energy, EeeLanFailureKeepsThePcPortsNewState)
{
	uint32_t on = 0;
	// The fault hits the second EEE write, which is the LAN port's. The PC write before it is not
	// rolled back: the caller gets -5 with chip port 1 already on.
	model_fault_add("rtk_eee_portEnable_set", 2, FAULT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 1)).status, -5);
	rtk_eee_portEnable_get(1, &on);
	EXPECT_EQ(on, 1u);
}

TEST_F(Energy, GreenEthernetPassesTheValueThrough)
{
	for (uint32_t v : {1u, 0u}) {
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_GREEN_ETHERNET, RECORD(rtl8363nb_green_rec, green_state, v)).status,
		          0);
		EXPECT_EQ(chip().at(0)["args"], json::array({v}));
		EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_GREEN_ETHERNET, RECORD(rtl8363nb_green_rec, green_state, 7)).rec,
		          RECORD(rtl8363nb_green_rec, green_state, v));
	}
	clear();
	// The driver passes 2 on unchecked; the chip's own code 0x00060002 is logged and reaches the
	// caller as -5.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_GREEN_ETHERNET, RECORD(rtl8363nb_green_rec, green_state, 2)).status, -5)
	    << "the chip refuses it";
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_switch_greenEthernet_set () \t\t\t\treturned 0x00060002",
	                               "<3>error: GreenEthernet Mode Failed" NO_NEWLINE));
	clear();
	model_fault_add("rtk_switch_greenEthernet_get", 1, FAULT);
	auto r = ioctl(RTL8363NB_IOC_GET_GREEN_ETHERNET, RECORD(rtl8363nb_green_rec, green_state, 7));
	EXPECT_EQ(r.status, -5);
	// A failed read must leave the caller's record as it was, here with its 7.
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_green_rec, green_state, 7));
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_switch_greenEthernet_get () \t\t\t\treturned 0x00060001",
	                               "<3>error: GreenEthernet Mode Get Failed" NO_NEWLINE));
}

} // namespace
} // namespace sw_test
