// SPDX-License-Identifier: LicenseRef-Proprietary
// PHY reset, auto-negotiation restart, 1000BASE-T test modes and the LED
// test: the register arithmetic, the masks and the failure lines.
#include "harness.h"

namespace sw_test
{
namespace
{

using nlohmann::json;
using ::testing::ElementsAre;

// Port, register and value of every register write.
std::vector<std::string> reg_writes(const std::vector<json> &calls)
{
	// Only writes are kept, in call order. Each entry is the compact JSON of the call's arguments
	// with the value in decimal: port 1, register 0, 0x1340 reads [1,0,4928].
	std::vector<std::string> out;
	for (const auto &c : calls)
		if (c["call"] == "rtk_port_phyReg_set")
			out.push_back(c["args"].dump());
	return out;
}

using PhyTest = Sim;

TEST_F(PhyTest, ControlBitsAreOredIntoRegisterZero)
{
	struct Case {
		uint32_t code, mask;
		std::vector<std::string> writes;
	};
	const Case cases[] = {
	    {RTL8363NB_IOC_RESTART_AUTONEG, 0x001, {"[1,0,4928]"}}, // 0x1140 -> 0x1340
	    {RTL8363NB_IOC_RESTART_AUTONEG, 0x003, {"[1,0,4928]", "[3,0,4928]"}},
	    {RTL8363NB_IOC_RESET_LINK_ON_PORT, 0x002, {"[3,0,37184]"}}, // 0x1140 -> 0x9140
	};
	// Mask bit 0 selects port 1 and bit 1 port 3. The rows share one PHY model, so the last row
	// also needs the restart bit 0x0200 gone from port 3: a stale 0x1340 would give 0x9340 instead
	// of 0x9140.
	for (const Case &c : cases) {
		clear();
		EXPECT_EQ(ioctl(c.code, RECORD(rtl8363nb_port_mask_rec, port, c.mask)).status, 0);
		EXPECT_EQ(reg_writes(chip()), c.writes);
		EXPECT_TRUE(log().empty());
	}
	// Both bits clear themselves in the PHY.
	uint32_t v = 0;
	// Port 3 took both the restart and the reset, so one read covers the two bits.
	rtk_port_phyReg_get(3, 0, &v);
	EXPECT_EQ(v, 0x1140u);
}

TEST_F(PhyTest, ControlBitMasksAndFailures)
{
	for (uint32_t code : {RTL8363NB_IOC_RESET_LINK_ON_PORT, RTL8363NB_IOC_RESTART_AUTONEG}) {
		// 0x403 holds both valid ports plus an unsupported bit and is refused whole. The empty
		// chip trace shows that the mask is checked before the first register access.
		for (uint32_t mask : {0u, 0x400u, 0x403u, 0x004u}) {
			clear();
			EXPECT_EQ(ioctl(code, RECORD(rtl8363nb_port_mask_rec, port, mask)).status, -22);
			EXPECT_TRUE(chip().empty());
			EXPECT_EQ(line(0), "<3>error : portmask not supported");
		}
	}
	clear();
	model_fault_add("rtk_port_phyReg_get", 1, FAULT);
	// A chip failure gives -5 (EIO), a refused argument -22 (EINVAL). The failing chip call is
	// logged first, then the command.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_RESET_LINK_ON_PORT, RECORD(rtl8363nb_port_mask_rec, port, 0x001)).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_port_phyReg_get() returned 0x00060001",
	                               "<3>error: Reset Link on Port Failed" NO_NEWLINE));
	// The LAN port's write fails after the PC port was restarted.
	clear();
	model_fault_add("rtk_port_phyReg_set", 2, FAULT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_RESTART_AUTONEG, RECORD(rtl8363nb_port_mask_rec, port, 0x003)).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_port_phyReg_set() returned 0x00060001",
	                               "<3>error: Restart Auto Negotiation Failed" NO_NEWLINE));
	// The failed write is traced too, so two entries mean both ports were tried. A write that put
	// port 1 back would make it three.
	EXPECT_EQ(reg_writes(chip()).size(), 2u);
}

TEST_F(PhyTest, TestModeReplacesBitsFifteenToThirteen)
{
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, 0x002, test_mode, 4)).status,
	          0);
	EXPECT_THAT(reg_writes(chip()), ElementsAre("[3,9,33536]")); // 0x0300 -> 0x8300
	// The 7 sent in is a filler that differs from the stored mode, so the 4 coming back must have
	// been read from the register.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, 0x002, test_mode, 7)).rec,
	          RECORD(rtl8363nb_test_mode_rec, port, 0x002, test_mode, 4));
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, 0x001, test_mode, 7)).rec,
	          RECORD(rtl8363nb_test_mode_rec, port, 0x001, test_mode, 0));
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, 0x002, test_mode, 0)).status,
	          0);
	EXPECT_THAT(reg_writes(chip()), ElementsAre("[3,9,768]")); // 0x8300 -> 0x0300

	// Bits outside the test mode field stay as they were.
	model_phy_reg_poke(1, 9, 0xFFFF);
	clear();
	// Port 1 starts with 7 in the field: 0xFFFF & 0x1FFF leaves 0x1FFF, and 1 << 13 makes it
	// 0x3FFF. OR-ing without clearing would leave 0xFFFF.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, 0x003, test_mode, 1)).status,
	          0);
	EXPECT_THAT(reg_writes(chip()), ElementsAre("[1,9,16383]", "[3,9,8960]")); // 0x3FFF, 0x2300
}

TEST_F(PhyTest, TestModeRefusals)
{
	for (auto [mask, mode] : {std::pair<uint32_t, uint32_t>{1, 5}, {3, 5}, {0x400, 5}, {0, 1}, {0x403, 1}}) {
		clear();
		EXPECT_EQ(
		    ioctl(RTL8363NB_IOC_SET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, mask, test_mode, mode))
		        .status,
		    -22);
		EXPECT_TRUE(chip().empty());
		EXPECT_THAT(log(),
		            ElementsAre("<3>error : Input not supported", "<3>error: Set Test Mode Failed" NO_NEWLINE));
	}
	// Mask 3, which a set accepts, is refused by a get: the record has one test_mode to fill. A
	// refused record comes back unchanged, filler 7 included.
	for (uint32_t mask : {3u, 0u, 0x400u}) {
		clear();
		const Bytes rec = RECORD(rtl8363nb_test_mode_rec, port, mask, test_mode, 7);
		auto r = ioctl(RTL8363NB_IOC_GET_TEST_MODE, rec);
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(r.rec, rec);
		EXPECT_THAT(log(), ElementsAre("<3>Error : portmask not supported",
		                               "<3>error: Get Test Mode Failed" NO_NEWLINE));
	}
	clear();
	model_fault_add("rtk_port_phyReg_get", 1, FAULT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_TEST_MODE, RECORD(rtl8363nb_test_mode_rec, port, 0x001, test_mode, 7)).status,
	          -5);
	EXPECT_EQ(line(0), "<3>error: rtk_port_phyReg_get() returned 0x00060001");
}

TEST_F(PhyTest, LedTestForcesTheLanPort)
{
	struct Case {
		int swap;
		uint32_t mode;
		uint32_t port, code;
	};
	// Columns are swap, mode, port, code. Modes 1, 2 and 3 map to force codes 2, 3 and 0, and swap
	// 1 moves the LAN port from 3 to 1.
	for (const Case &c : {Case{0, 1, 3, 2}, Case{0, 2, 3, 3}, Case{0, 3, 3, 0}, Case{1, 1, 1, 2}}) {
		host::eth_set_board(c.swap, 1000, 1);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_ETHERNET_LED_TEST, RECORD(rtl8363nb_led_test_rec, led_test_mode, c.mode))
		              .status,
		          0);
		EXPECT_EQ(chip().at(0)["args"], json::array({c.port, 0, c.code}));
		EXPECT_EQ(model_led_force_mode(c.port, 0), c.code);
	}
	// 0 and 4 lie just outside the range 1 to 3. 0xFFFFFFFF would be -1 in a signed comparison and
	// pass a check of the upper limit alone.
	for (uint32_t mode : {0u, 4u, 0xFFFFFFFFu}) {
		clear();
		EXPECT_EQ(
		    ioctl(RTL8363NB_IOC_ETHERNET_LED_TEST, RECORD(rtl8363nb_led_test_rec, led_test_mode, mode)).status,
		    -22);
		EXPECT_TRUE(chip().empty());
		EXPECT_THAT(log(),
		            ElementsAre("<3>error : Invalid mode", "<3>error: Ethernet Led Test Failed" NO_NEWLINE));
	}
	clear();
	model_fault_add("rtk_led_modeForce_set", 1, FAULT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_ETHERNET_LED_TEST, RECORD(rtl8363nb_led_test_rec, led_test_mode, 1)).status, -5);
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_led_modeForce_set() returned 0x00060001",
	                               "<3>error: Ethernet Led Test Failed" NO_NEWLINE));
}

} // namespace
} // namespace sw_test
