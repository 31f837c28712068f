// SPDX-License-Identifier: LicenseRef-Proprietary
// Unknown IP multicast from the LAN port: flooded or sent to the router
// ports, with the CPU port the one static router port.
#include "l2vlan_helpers.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;

TEST_F(Sim, UnknownMcastSetAndGetOnTheLanPort)
{
	struct Case {
		int swap;
		uint32_t dest, action, router;
	} cases[] = {{0, 1, 3, 0x10000}, {0, 0, 0, 0}, {1, 1, 3, 0x10000}, {1, 0, 0, 0}};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "swap " << c.swap << " dest " << c.dest);
		host::eth_set_board(c.swap, 1000, 1);
		const std::string lan = c.swap ? "1" : "3";
		const std::string a = std::to_string(c.action);
		clear();
		EXPECT_EQ(
		    ioctl(RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, c.dest))
		        .status,
		    0);
		EXPECT_THAT(calls_with_args(chip()),
		            ElementsAre("rtk_trap_unknownMcastPktAction_set[" + lan + ",1," + a + "]",
		                        "rtk_trap_unknownMcastPktAction_set[" + lan + ",2," + a + "]",
		                        "rtk_igmp_static_router_port_set[" + std::to_string(c.router) + "]"));
		clear();
		auto r =
		    ioctl(RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0x77));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, c.dest));
		EXPECT_THAT(calls_with_args(chip()),
		            ElementsAre("rtk_trap_unknownMcastPktAction_get[" + lan + ",1," + a + "]"));
		EXPECT_TRUE(log().empty());
	}
}

TEST_F(Sim, UnknownMcastOtherValuesAndActions)
{
	// Another destination value touches nothing and succeeds.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 2)).status,
	          0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0xFFFFFFFF))
	              .status,
	          0);
	EXPECT_TRUE(chip().empty());

	// An action set by other means stores nothing: the record goes back as sent.
	ASSERT_EQ(rtk_trap_unknownMcastPktAction_set(3, MCAST_TYPE_IPV4, 2), 0);
	auto r = ioctl(RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0x77));
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0x77));
	EXPECT_TRUE(log().empty());
}

TEST_F(Sim, UnknownMcastFailures)
{
	// The IPv4 action set before the router port failure stays.
	model_fault_add("rtk_igmp_static_router_port_set", 1, CHIP_ERR_FAILED);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 1)).status,
	          -5);
	auto r = ioctl(RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0x77));
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 1));

	// Get passes the chip's code up unlogged and copies nothing back.
	clear();
	model_fault_add("rtk_trap_unknownMcastPktAction_get", 1, CHIP_ERR_PORT_ID);
	r = ioctl(RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0x77));
	EXPECT_EQ(r.status, CHIP_ERR_PORT_ID);
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0x77));
	EXPECT_THAT(log(), ElementsAre("<3>error: Get Unknown Mcast Fwd Dest failed with error 0x00060003"));
}

TEST_F(Sim, UnknownMcastFromTheLanReachesOnlyTheCpuWithRouterPorts)
{
	// IPv4 multicast to 239.1.1.1 and IPv6 multicast, untagged, and a
	// broadcast that the setting does not concern.
	auto frame = [](std::initializer_list<uint8_t> dst, uint16_t ethertype) {
		Bytes f(dst);
		f.insert(f.end(), {0x00, 0xBB, 0, 0, 0, 2, (uint8_t)(ethertype >> 8), (uint8_t)ethertype});
		f.resize(64, 0);
		return f;
	};
	const Bytes v4 = frame({0x01, 0x00, 0x5E, 0x01, 0x01, 0x01}, 0x0800);
	const Bytes v6 = frame({0x33, 0x33, 0, 0, 0, 1}, 0x86DD);
	const Bytes bcast = frame({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0x0800);
	auto ports = [](const Bytes &f, uint32_t in) {
		model_frame_result res{};
		EXPECT_EQ(model_frame_inject(in, f.data(), f.size(), &res), 0);
		std::vector<uint32_t> out;
		for (uint32_t i = 0; i < res.n_egress; i++)
			out.push_back(res.egress[i].port);
		return out;
	};
	EXPECT_THAT(ports(v4, 3), ElementsAre(1, 16)) << "flooded at power-on";
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 1)).status,
	          0);
	EXPECT_THAT(ports(v4, 3), ElementsAre(16));
	EXPECT_THAT(ports(v6, 3), ElementsAre(16));
	EXPECT_THAT(ports(bcast, 3), ElementsAre(1, 16));
	EXPECT_THAT(ports(v4, 1), ElementsAre(3, 16)) << "the PC port is not configured";
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 0)).status,
	          0);
	EXPECT_THAT(ports(v4, 3), ElementsAre(1, 16));
}

} // namespace
} // namespace sw_test
