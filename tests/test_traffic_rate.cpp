// SPDX-License-Identifier: LicenseRef-Proprietary
// Ingress rate limits through storm control: call sequences per class and
// port, rate 0, refusals and the failure line of every call.
#include "harness.h"
#include "model/traffic.h"
#include "traffic_util.h"

namespace sw_test
{
namespace
{

// Values of the record's packet_mask. Exactly one of the two is accepted; both together (0x3000)
// are refused.
constexpr uint32_t kBroadcast = 0x1000;
constexpr uint32_t kMulticast = 0x2000;

using Calls = std::vector<std::string>;

// One request and the complete, ordered list of chip calls it must cause. An empty list means that
// the request succeeds without touching the chip. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct SeqCase {
	const char *name;
	int swap;
	uint32_t packet_mask, port_mask, rate;
	Calls calls;
};

// Joins the simulator fixture with the parameter, so each case runs as a test of its own with its
// own fixture object.
class RateLimitSequence : public Sim, public ::testing::WithParamInterface<SeqCase>
{
};

TEST_P(RateLimitSequence, MakesExactlyTheseCalls)
{
	const SeqCase &c = GetParam();
	host::eth_set_board(c.swap, 1000, 1);
	auto r = ioctl(RTL8363NB_IOC_RATE_LIMIT, RECORD(rtl8363nb_rate_limit_rec, packet_mask, c.packet_mask, port_mask,
	                                                c.port_mask, rate, c.rate));
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(call_texts(chip()), c.calls);
	EXPECT_TRUE(log().empty());
}

// For each port the meter gets its rate first, is then assigned to a storm type, and the limit is
// enabled last. Broadcast uses storm type 3, multicast types 2 and 1 on one shared meter. Meters
// follow the role: PC has 9 and 8, LAN 25 and 24, so a swapped PC on chip port 3 still uses meter
// 8. Rate 0 only disables.
INSTANTIATE_TEST_SUITE_P(
    Rate, RateLimitSequence,
    ::testing::Values(
        SeqCase{"BroadcastBothPorts",
                0,
                kBroadcast,
                0x003,
                1000,
                {"rtk_rate_shareMeter_set(9, 0, 1000, 1)", "rtk_rate_stormControlMeterIdx_set(1, 3, 9)",
                 "rtk_rate_stormControlPortEnable_set(1, 3, 1)", "rtk_rate_shareMeter_set(25, 0, 1000, 1)",
                 "rtk_rate_stormControlMeterIdx_set(3, 3, 25)", "rtk_rate_stormControlPortEnable_set(3, 3, 1)"}},
        SeqCase{"MulticastLanOnly",
                0,
                kMulticast,
                0x002,
                64,
                {"rtk_rate_shareMeter_set(24, 0, 64, 1)", "rtk_rate_stormControlMeterIdx_set(3, 2, 24)",
                 "rtk_rate_stormControlPortEnable_set(3, 2, 1)", "rtk_rate_stormControlMeterIdx_set(3, 1, 24)",
                 "rtk_rate_stormControlPortEnable_set(3, 1, 1)"}},
        SeqCase{"MulticastOffWritesNoMeter",
                0,
                kMulticast,
                0x003,
                0,
                {"rtk_rate_stormControlPortEnable_set(1, 2, 0)", "rtk_rate_stormControlPortEnable_set(1, 1, 0)",
                 "rtk_rate_stormControlPortEnable_set(3, 2, 0)", "rtk_rate_stormControlPortEnable_set(3, 1, 0)"}},
        SeqCase{"BroadcastOffPcOnly", 0, kBroadcast, 0x001, 0, {"rtk_rate_stormControlPortEnable_set(1, 3, 0)"}},
        SeqCase{"SwappedPcUsesPcMeters",
                1,
                kMulticast,
                0x001,
                500,
                {"rtk_rate_shareMeter_set(8, 0, 500, 1)", "rtk_rate_stormControlMeterIdx_set(3, 2, 8)",
                 "rtk_rate_stormControlPortEnable_set(3, 2, 1)", "rtk_rate_stormControlMeterIdx_set(3, 1, 8)",
                 "rtk_rate_stormControlPortEnable_set(3, 1, 1)"}},
        SeqCase{"NoFrontPortNoCall", 0, kBroadcast, 0x004, 1000, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Where the sequence tests compare calls, this one reads the resulting state from the model: meter
// 9 serves chip port 1 and meter 25 chip port 3, both at rate 1000.
TEST_F(Sim, RateLimitLeavesTheSwitchLimited)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_RATE_LIMIT,
	                RECORD(rtl8363nb_rate_limit_rec, packet_mask, kBroadcast, port_mask, 0x003, rate, 1000))
	              .status,
	          0);
	for (auto [port, meter] : {std::pair{1u, 9u}, {3u, 25u}}) {
		model_meter m{};
		ASSERT_EQ(model_meter_get(meter, &m), 0);
		EXPECT_EQ(m.type, 0u);
		EXPECT_EQ(m.rate, 1000u);
		EXPECT_EQ(m.ifg_include, 1u);
		uint32_t idx = 0, en = 0;
		ASSERT_EQ(model_storm_get(port, 3, &idx, &en), 0);
		EXPECT_EQ(idx, meter);
		EXPECT_EQ(en, 1u);
	}
	// Switching off keeps the meter and its assignment.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_RATE_LIMIT,
	                RECORD(rtl8363nb_rate_limit_rec, packet_mask, kBroadcast, port_mask, 0x001, rate, 0))
	              .status,
	          0);
	// en starts at 1 so that the 0 expected below has to come from the model.
	uint32_t idx = 0, en = 1;
	ASSERT_EQ(model_storm_get(1, 3, &idx, &en), 0);
	EXPECT_EQ(idx, 9u);
	EXPECT_EQ(en, 0u);
	model_meter m{};
	ASSERT_EQ(model_meter_get(9, &m), 0);
	EXPECT_EQ(m.rate, 1000u);
}

TEST_F(Sim, RateLimitRefusesTheCpuPortAndOtherClasses)
{
	struct Case {
		uint32_t packet_mask, port_mask;
		const char *line;
	};
	// The first row is wrong in both masks and must give the CPU message, which fixes the order of
	// the tests. The last row names no port and is still refused, so the class is checked before
	// the ports are walked. These refusals return -5, not the -22 of the mirror and DoS commands.
	const Case cases[] = {
	    // The CPU bit is looked at before the class.
	    {0x3000, 0x403,
	     "<3>Error:			Setting Ingress Rate Limit to CPU port not supported" NO_NEWLINE},
	    {kBroadcast, 0x400,
	     "<3>Error:			Setting Ingress Rate Limit to CPU port not supported" NO_NEWLINE},
	    {0x3000, 0x003, "<3>Error:				Packet Mask not supported" NO_NEWLINE},
	    {0x0000, 0x001, "<3>Error:				Packet Mask not supported" NO_NEWLINE},
	    {0x0200, 0x000, "<3>Error:				Packet Mask not supported" NO_NEWLINE},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.line);
		clear();
		auto r = ioctl(RTL8363NB_IOC_RATE_LIMIT, RECORD(rtl8363nb_rate_limit_rec, packet_mask, c.packet_mask,
		                                                port_mask, c.port_mask, rate, 1000));
		EXPECT_EQ(r.status, -5);
		EXPECT_EQ(log(), (std::vector<std::string>{c.line, "<3>error: RateLimit Failed"}));
		EXPECT_TRUE(chip().empty());
	}
}

// PC's three calls are finished before LAN's begin, so the second meter write is LAN's. Its
// failure ends the request without undoing PC, and a caller that gets -5 may have one port already
// limited.
TEST_F(Sim, RateLimitLanFailureKeepsThePcPortLimited)
{
	uint32_t idx = 0, en = 0;
	ASSERT_EQ(model_fault_add("rtk_rate_shareMeter_set", 2, 0x00060001), 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_RATE_LIMIT,
	                RECORD(rtl8363nb_rate_limit_rec, packet_mask, kBroadcast, port_mask, 0x003, rate, 700))
	              .status,
	          -5);
	ASSERT_EQ(model_storm_get(1, 3, &idx, &en), 0);
	EXPECT_EQ(en, 1u);
	// en still holds the 1 read for PC, so the 0 expected here must be freshly read.
	ASSERT_EQ(model_storm_get(3, 3, &idx, &en), 0);
	EXPECT_EQ(en, 0u);
}

} // namespace
} // namespace sw_test
