// SPDX-License-Identifier: LicenseRef-Proprietary
// Flow control on auto-negotiating and forced ports, MDI/MDIX crossover and
// spanning-tree state of the front ports.
#include "harness.h"

namespace sw_test
{
namespace
{

using nlohmann::json;
using ::testing::ElementsAre;

using PortAttrs = Sim;

// In the masks 0x001 is the PC port (chip port 1, index 0 in the remembered abilities), 0x002 the
// LAN port (chip port 3) and 0x400 the CPU port. A set command reads the port's abilities, changes
// the flow control bit and writes them back through a setter that skips the chip when nothing
// differs.
TEST_F(PortAttrs, FlowControlOnAnAutoNegotiatingPort)
{
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x001, flow_control, 1))
	        .status,
	    0);
	const auto sets = calls_of(chip(), "rtk_port_phyAutoNegoAbility_set");
	ASSERT_EQ(sets.size(), 1u);
	// The first argument is the chip port, the second the ability record. Auto-negotiation has to
	// stay 1, as only the flow control bit may change.
	EXPECT_EQ(nth(sets, 0)["args"][1]["FC"], 1);
	EXPECT_EQ(nth(sets, 0)["args"][1]["AutoNegotiation"], 1);
	EXPECT_EQ(last_requested_ability[0].FC, 1u) << "goes through the remembering setter";
	// The 7 is a filler no real answer uses, so the 1 that comes back must have been written by
	// the command.
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_GET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x001, flow_control, 7)).rec,
	    RECORD(rtl8363nb_flow_control_rec, port, 0x001, flow_control, 1));
	// The LAN port still reports 0, so the write for mask 0x001 stayed on its own port.
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_GET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 7)).rec,
	    RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 0));

	// Value 2 passes the abilities on as read: nothing to change.
	clear();
	// The records were cleared first, or the write made above would be counted here. The port's
	// setting survives that clearing, which is why the request equals the remembered one.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x001, flow_control, 2))
	        .status,
	    0);
	EXPECT_TRUE(calls_of(chip(), "rtk_port_phyAutoNegoAbility_set").empty());
	EXPECT_EQ(
	    last_line(),
	    "<7>kelto_port_phyAutoNegoAbility_set(): requested_ability == last_requested_ability Therefore, NOP.");
}

// Once a link mode is forced, flow control must be written with the forced abilities; the
// auto-negotiation setter would be the wrong path, so the test demands that it stays unused.
TEST_F(PortAttrs, FlowControlOnAForcedPortGoesThroughTheForcedModeSetter)
{
	// Link mode 5 leaves the port forced to 100 Mbit/s full duplex, which is the Full_100 expected
	// in the write below.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x002, linkmode, 5)).status,
	    0);
	clear();
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 1))
	        .status,
	    0);
	EXPECT_TRUE(calls_of(chip(), "rtk_port_phyAutoNegoAbility_set").empty());
	const auto sets = calls_of(chip(), "rtk_port_phyForceModeAbility_set");
	ASSERT_EQ(sets.size(), 1u);
	// The whole argument list is compared, so a flow control change that lost the forced speed or
	// switched auto-negotiation on would show up.
	EXPECT_EQ(nth(sets, 0)["args"], json::array({3, json{{"AutoNegotiation", 0},
	                                                     {"Half_10", 0},
	                                                     {"Full_10", 0},
	                                                     {"Half_100", 0},
	                                                     {"Full_100", 1},
	                                                     {"Full_1000", 0},
	                                                     {"FC", 1},
	                                                     {"AsyFC", 0}}}));
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_GET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 7)).rec,
	    RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 1));
	// Off again, and the link mode keeps the setting.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 0))
	        .status,
	    0);
	// Flow control is switched on again before the link mode changes, so the 1 read at the end can
	// only come from a setting that was carried over.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 1))
	        .status,
	    0);
	// Changing from link mode 5 to 4 writes a new forced ability, and the flow control bit must be
	// taken along from the old one.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x002, linkmode, 4)).status,
	    0);
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_GET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 7)).rec,
	    RECORD(rtl8363nb_flow_control_rec, port, 0x002, flow_control, 1));
}

// Setting and reading treat the CPU bit differently: a set ignores it beside a front port, while a
// read refuses it in either case.
TEST_F(PortAttrs, FlowControlMasks)
{
	// The CPU port alone is refused with -22 before the chip is touched.
	auto r =
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x400, flow_control, 1));
	EXPECT_EQ(r.status, -22);
	EXPECT_TRUE(chip().empty());
	// The tabs inside the message are part of the expected text and are compared literally.
	EXPECT_THAT(log(), ElementsAre("<3>Error:Setting Flow\t\t\t\t\tcontrol on CPU is not supported",
	                               "<3>error: Set FlowControl Failed"));

	clear();
	// 0x401 is the CPU bit plus the PC port. The call succeeds and makes a single write, to chip
	// port 1.
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x401, flow_control, 1))
	        .status,
	    0);
	const auto sets = calls_of(chip(), "rtk_port_phyAutoNegoAbility_set");
	ASSERT_EQ(sets.size(), 1u);
	EXPECT_EQ(nth(sets, 0)["args"][0], 1);

	// No port, both front ports, the CPU port alone, and the CPU port with the PC port: a read has
	// room for one answer and takes just one front port.
	for (uint32_t mask : {0u, 3u, 0x400u, 0x401u}) {
		clear();
		const Bytes rec = RECORD(rtl8363nb_flow_control_rec, port, mask, flow_control, 7);
		auto g = ioctl(RTL8363NB_IOC_GET_FLOW_CONTROL, rec);
		EXPECT_EQ(g.status, -22);
		// A refused read hands the record back unchanged, filler 7 included.
		EXPECT_EQ(g.rec, rec);
		EXPECT_THAT(log(),
		            ElementsAre("<3>error : portmask not supported", "<3>error: Get FlowControl Failed"));
	}
}

TEST_F(PortAttrs, FlowControlReadsBothPortsBeforeWritingEither)
{
	// The count 2 lets the PC port's read pass and fails the LAN port's. Two reads and no write in
	// the call list show that a late read error leaves neither port changed.
	model_fault_add("rtk_port_phyAutoNegoAbility_get", 2, FAULT);
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x003, flow_control, 1))
	        .status,
	    -5);
	EXPECT_THAT(chip_names(), ElementsAre("rtk_port_phyAutoNegoAbility_get", "rtk_port_phyAutoNegoAbility_get"));
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_port_phyAutoNegoAbility_get()\t\t\t\treturned 0x00060001",
	                               "<3>error: Set FlowControl Failed"));

	clear();
	// Here both reads pass and the first write fails. The chip's own code appears in the log only;
	// the caller gets -5.
	model_fault_add("rtk_port_phyAutoNegoAbility_set", 1, FAULT);
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x003, flow_control, 1))
	        .status,
	    -5);
	// The setter's line is looked up from the end, just before the closing line, so lines logged
	// earlier do not matter.
	EXPECT_EQ(log()[log().size() - 2],
	          "<3>error: kelto_port_phyAutoNegoAbility_set()\t\t\t\t\treturned 0x00060001");

	clear();
	model_fault_add("rtk_port_phyAutoNegoAbility_get", 1, FAULT);
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_GET_FLOW_CONTROL, RECORD(rtl8363nb_flow_control_rec, port, 0x001, flow_control, 7))
	        .status,
	    -5);
	EXPECT_EQ(line(0), "<3>error: rtk_port_phyAutoNegoAbility_get()\t\t\treturned 0x00060001");
}

// Value 0 fixes the crossover by writing chip mode 2, and other values write mode 0. Unlike flow
// control, a mask without a front port is accepted and does nothing.
TEST_F(PortAttrs, SetAutoMdixModeCodes)
{
	struct Case {
		uint32_t mask, mdix;
		std::vector<std::string> sets; // port and mode of each write
	};
	// Each string is a chip port and a mode. 0x403 holds both front ports and the CPU bit, and
	// gives two writes, PC port first.
	const Case cases[] = {
	    {0x001, 0, {"[1,2]"}}, {0x002, 0, {"[3,2]"}}, {0x403, 0, {"[1,2]", "[3,2]"}},
	    {0x400, 0, {}},        {0x000, 0, {}},
	};
	for (const Case &c : cases) {
		// Powering on again keeps the mode set by one case from reaching the next.
		model_power_on();
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, c.mask, mdixMode, c.mdix))
		              .status,
		          0);
		std::vector<std::string> got;
		for (const auto &s : calls_of(chip(), "rtk_port_phyMdx_set"))
			got.push_back(s["args"].dump());
		// Comparing whole lists checks the number and the order of the writes as well as their
		// values.
		EXPECT_EQ(got, c.sets) << c.mask;
	}
	// Any other value turns automatic crossover back on.
	for (uint32_t mdix : {1u, 5u}) {
		// The crossover is fixed anew in each pass, because the pass before left it automatic and
		// the write under test should be a real change.
		ASSERT_EQ(
		    ioctl(RTL8363NB_IOC_SET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x001, mdixMode, 0)).status, 0);
		clear();
		EXPECT_EQ(
		    ioctl(RTL8363NB_IOC_SET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x001, mdixMode, mdix)).status,
		    0);
		EXPECT_EQ(calls_of(chip(), "rtk_port_phyMdx_set").at(0)["args"], json::array({1, 0}));
	}
}

TEST_F(PortAttrs, GetAutoMdixReportsTheCrossover)
{
	// Only the LAN port is fixed, so the two ports give different answers and each read shows
	// which port it looked at.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x002, mdixMode, 0)).status, 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x001, mdixMode, 7)).rec,
	          RECORD(rtl8363nb_mdix_rec, port, 0x001, mdixMode, 1));
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x002, mdixMode, 7)).rec,
	          RECORD(rtl8363nb_mdix_rec, port, 0x002, mdixMode, 0));
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x003, mdixMode, 7)).rec,
	          RECORD(rtl8363nb_mdix_rec, port, 0x003, mdixMode, 0))
	    << "mask 3 reports the LAN port";
	// The CPU bit is ignored beside the PC port, so the answer is the PC port's 1.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x401, mdixMode, 7)).rec,
	          RECORD(rtl8363nb_mdix_rec, port, 0x401, mdixMode, 1));

	clear();
	// Both masks give -22 without a chip call, but each has its own message: one for all ports
	// together, one for a mask without a front port.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x403, mdixMode, 7)).status, -22);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x400, mdixMode, 7)).status, -22);
	EXPECT_TRUE(chip().empty());
	// Each refusal logs two lines, its reason and then the command's result. 0xffffffea is -22
	// printed as an unsigned 32-bit number.
	EXPECT_THAT(
	    log(),
	    ElementsAre("<3>error: GetAutoMDIXPort for the			all the ports not supported" NO_NEWLINE,
	                "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_GetAutoMDIXPort (info.port, "
	                "&info.mdixMode ) which returned: 0xffffffea (-22)",
	                "<3>error : portmask not supported",
	                "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_GetAutoMDIXPort (info.port, "
	                "&info.mdixMode ) which returned: 0xffffffea (-22)"));
}

// A failing chip call ends in -5 for the set and for the read, and the log names the function that
// failed.
TEST_F(PortAttrs, MdixFailureLines)
{
	model_fault_add("rtk_port_phyMdx_set", 1, FAULT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x001, mdixMode, 0)).status, -5);
	EXPECT_EQ(log()[log().size() - 2], "<3>error: kelto_port_phyMdx_set()\t\t\t\t returned 0x00060001");
	clear();
	model_fault_add("rtk_port_phyMdxStatus_get", 1, FAULT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_AUTO_MDIX, RECORD(rtl8363nb_mdix_rec, port, 0x001, mdixMode, 7)).status, -5);
	EXPECT_EQ(line(0), "<3>error: rtk_port_phyMdxStatus_get()\t\t\t returned 0x00060001");
}

// Both ports get state 1, then the LAN port alone gets 2. The PC port still reading 1 shows that
// the states are kept per port.
TEST_F(PortAttrs, StpStatePerFrontPort)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x003, stp_state, 1)).status,
	          0);
	EXPECT_EQ(calls_of(chip(), "rtk_stp_mstpState_set").size(), 2u);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x002, stp_state, 2)).status,
	          0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x001, stp_state, 7)).rec,
	          RECORD(rtl8363nb_stp_state_rec, port, 0x001, stp_state, 1));
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x002, stp_state, 7)).rec,
	          RECORD(rtl8363nb_stp_state_rec, port, 0x002, stp_state, 2));
	// The recorded arguments of a read include the value it returned: chip port 3, state 2.
	EXPECT_EQ(last(calls_of(chip(), "rtk_stp_mstpState_get"))["args"], json::array({0, 3, 2}));
}

TEST_F(PortAttrs, StpMasks)
{
	// Stricter than flow control: a CPU bit spoils the mask even beside a front port, and 0x004
	// names no known port. The refusal comes before any chip call.
	for (uint32_t mask : {0u, 0x400u, 0x403u, 0x401u, 0x004u}) {
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, mask, stp_state, 1))
		              .status,
		          -22);
		EXPECT_TRUE(chip().empty());
		EXPECT_THAT(log(), ElementsAre("<3>error : portmask not supported",
		                               "<3>error: STP set state Failed" NO_NEWLINE));
	}
	// Mask 3 is valid for setting but not for reading, since one record carries one state.
	for (uint32_t mask : {0u, 3u, 0x400u}) {
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, mask, stp_state, 7))
		              .status,
		          -22);
		EXPECT_THAT(log(), ElementsAre("<3>error : portmask not supported",
		                               "<3>error: STP get state Failed" NO_NEWLINE));
	}
}

// The ports are written one after the other, PC port first, and a failure on the second does not
// undo the first. A caller that gets -5 for mask 0x003 may therefore find one port already
// changed.
TEST_F(PortAttrs, StpFailureOnTheLanPortKeepsThePcPort)
{
	model_fault_add("rtk_stp_mstpState_set", 2, FAULT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x003, stp_state, 1)).status,
	          -5);
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_stp_mstpState_set() returned 0x00060001",
	                               "<3>error: STP set state Failed" NO_NEWLINE));
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x001, stp_state, 7)).rec,
	          RECORD(rtl8363nb_stp_state_rec, port, 0x001, stp_state, 1));
	// State 3 is what the LAN port had before the command, as its write never took effect.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x002, stp_state, 7)).rec,
	          RECORD(rtl8363nb_stp_state_rec, port, 0x002, stp_state, 3));

	clear();
	model_fault_add("rtk_stp_mstpState_get", 1, FAULT);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x001, stp_state, 7)).status,
	          -5);
	EXPECT_EQ(line(0), "<3>error: rtk_stp_mstpState_get()\t\t\t\t\t\treturned 0x00060001");

	// A state the chip refuses comes back as -5.
	clear();
	// The mask is valid, so the answer is -5, as for other chip errors, and not the -22 of a bad
	// mask.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x001, stp_state, 9)).status,
	          -5);
}

} // namespace
} // namespace sw_test
