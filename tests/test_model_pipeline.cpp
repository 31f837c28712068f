// SPDX-License-Identifier: LicenseRef-Proprietary
// The switch model's forwarding pipeline, configured through the module's
// own commands: spanning-tree states, link and administrative state,
// learning and lookup, aging on the virtual clock, storm control, counters.
#include <cstddef>
#include <cstring>
#include <memory>

#include "harness.h"

namespace sw_test
{
namespace
{

constexpr uint32_t kPc = 0x001, kLan = 0x002, kCpu = 0x400;
constexpr uint32_t kPcChip = 1, kLanChip = 3, kCpuChip = 16;

using Mac = std::array<uint8_t, 6>;
constexpr Mac kBcast = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
constexpr Mac kPcHost = {0x02, 0, 0, 0, 0, 0x01};
constexpr Mac kLanHost = {0x02, 0, 0, 0, 0, 0x03};
constexpr Mac kStranger = {0x02, 0, 0, 0, 0, 0x77};
constexpr Mac kStpGroup = {0x01, 0x80, 0xc2, 0, 0, 0};
constexpr Mac kLldpGroup = {0x01, 0x80, 0xc2, 0, 0, 0x0e};
constexpr Mac kIpMcast = {0x01, 0x00, 0x5e, 0x01, 0x01, 0x01};

// A frame of `len` bytes (FCS not included).
Bytes frame(const Mac &dst, const Mac &src, uint16_t ethertype = 0x0800, size_t len = 60)
{
	Bytes f(dst.begin(), dst.end());
	f.insert(f.end(), src.begin(), src.end());
	f.push_back(static_cast<uint8_t>(ethertype >> 8));
	f.push_back(static_cast<uint8_t>(ethertype));
	f.resize(len, 0x5a);
	return f;
}

struct Sent {
	bool dropped;
	std::string reason;
	std::vector<uint32_t> ports;
	bool learned;
};

class Pipeline : public Sim
{
protected:
	void cmd(uint32_t code, const Bytes &r)
	{
		ASSERT_EQ(ioctl(code, r).status, 0) << std::hex << code;
	}

	void stp(uint32_t mask, uint32_t state)
	{
		Bytes r = RECORD(rtl8363nb_stp_state_rec, port, mask, stp_state, state);
		cmd(RTL8363NB_IOC_SET_STP_STATE, r);
	}

	void link_status(uint32_t mask, uint32_t status)
	{
		Bytes r = RECORD(rtl8363nb_link_status_rec, port, mask, linkstatus, status);
		cmd(RTL8363NB_IOC_SET_LINK_STATUS, r);
	}

	void rate_limit(uint32_t packet_mask, uint32_t port_mask, uint32_t rate)
	{
		Bytes r = RECORD(rtl8363nb_rate_limit_rec, packet_mask, packet_mask, port_mask, port_mask, rate, rate);
		cmd(RTL8363NB_IOC_RATE_LIMIT, r);
	}

	void aging(uint16_t seconds)
	{
		Bytes r = RECORD(rtl8363nb_age_time_rec, age_time, seconds);
		cmd(RTL8363NB_IOC_SET_AGE_TIMER, r);
	}

	// A static entry (entry type 0), shared learning, VLAN 0.
	void add_static(const Mac &mac, uint32_t port_mask)
	{
		Bytes r = RECORD(rtl8363nb_mac_rec, mac_addr, mac, port_mask, port_mask, learning_mode, 1);
		cmd(RTL8363NB_IOC_ADD_MAC, r);
	}

	void default_rules_on()
	{
		cmd(RTL8363NB_IOC_ADD_DEFAULT_RULES, {});
		Bytes r = RECORD(rtl8363nb_rule_state_rec, rule_state, 1);
		cmd(RTL8363NB_IOC_SET_RULES, r);
	}

	Sent send(uint32_t chip_port, const Bytes &f)
	{
		EXPECT_EQ(model_frame_inject(chip_port, f.data(), static_cast<uint32_t>(f.size()), res_.get()), 0);
		Sent s{res_->dropped != 0, res_->reason ? res_->reason : "", {}, res_->learned != 0};
		for (uint32_t i = 0; i < res_->n_egress; i++)
			s.ports.push_back(res_->egress[i].port);
		return s;
	}

	// One counter of a port, read with the statistics command.
	uint64_t counter(uint32_t mask, size_t field_offset)
	{
		Bytes r = RECORD(rtl8363nb_stat_counters_rec, port, mask, size, STAT_PORT_CNTR_SIZE);
		const IoctlResult got = ioctl(RTL8363NB_IOC_GET_STAT_COUNTERS, r);
		EXPECT_EQ(got.status, 0);
		uint64_t v = 0;
		memcpy(&v, REC_BYTES(got.rec.data(), rtl8363nb_stat_counters_rec, counters) + field_offset, sizeof(v));
		return v;
	}

	std::unique_ptr<model_frame_result> res_ = std::make_unique<model_frame_result>();
};

#define CNT(field) offsetof(rtk_stat_port_cntr_t, field)

using Ports = std::vector<uint32_t>;

// ---- spanning tree ---------------------------------------------------------

struct StpCase {
	uint32_t state;
	bool dropped;
	const char *reason;
	Ports ports;
	bool learned;
};

class StpIngress : public Pipeline, public ::testing::WithParamInterface<StpCase>
{
};

TEST_P(StpIngress, BroadcastFromTheLanPort)
{
	const StpCase &c = GetParam();
	stp(kLan, c.state);
	const Sent s = send(kLanChip, frame(kBcast, kLanHost));
	EXPECT_EQ(s.dropped, c.dropped);
	EXPECT_EQ(s.reason, c.reason);
	EXPECT_EQ(s.ports, c.ports);
	EXPECT_EQ(s.learned, c.learned);
	// What it learned decides where a unicast to it goes (only a forwarding
	// port sends it).
	const Sent back = send(kPcChip, frame(kLanHost, kPcHost));
	if (c.learned) {
		EXPECT_EQ(back.reason, c.state == 3 ? "known" : "egress");
	} else {
		EXPECT_EQ(back.ports, (c.state == 3 ? Ports{kLanChip, kCpuChip} : Ports{kCpuChip}));
	}
}

INSTANTIATE_TEST_SUITE_P(States, StpIngress,
                         ::testing::Values(StpCase{0, true, "stp-disabled", {}, false},
                                           StpCase{1, true, "blocking", {}, false},
                                           StpCase{2, true, "learning", {}, true},
                                           StpCase{3, false, "flood", {kPcChip, kCpuChip}, true}));

TEST_F(Pipeline, BlockingPortsTakeWhatARuleTrapsOrRedirects)
{
	default_rules_on();
	stp(kPc | kLan, 1);
	// LLDP from the LAN port is sent to the CPU port by a rule.
	Sent s = send(kLanChip, frame(kLldpGroup, kLanHost, 0x88cc));
	EXPECT_EQ(s.reason, "rule");
	EXPECT_EQ(s.ports, Ports{kCpuChip});
	// A BPDU from the PC port is redirected to the LAN port, which blocks.
	s = send(kPcChip, frame(kStpGroup, kPcHost, 0x0026));
	EXPECT_EQ(s.reason, "egress");
	EXPECT_TRUE(s.dropped);
	stp(kLan, 3);
	s = send(kPcChip, frame(kStpGroup, kPcHost, 0x0026));
	EXPECT_EQ(s.ports, Ports{kLanChip});
	// Anything else from a blocking port stays there.
	s = send(kPcChip, frame(kBcast, kPcHost));
	EXPECT_EQ(s.reason, "blocking");
}

TEST_F(Pipeline, OnlyForwardingPortsSend)
{
	stp(kPc, 2);
	EXPECT_EQ(send(kLanChip, frame(kBcast, kLanHost)).ports, Ports{kCpuChip});
	// The host's CPU tag with a destination passes a blocking port: BPDUs
	// of the host's own spanning tree go out.
	stp(kPc, 1);
	Bytes f = frame(kStpGroup, {0x02, 0, 0, 0, 0, 0x10}, 0x0026);
	const uint8_t tag[8] = {0x88, 0x99, 0x04, 0, 0, 0, 0x80, 0x02};
	f.insert(f.begin() + 12, tag, tag + 8);
	const Sent s = send(kCpuChip, f);
	EXPECT_EQ(s.reason, "cputag");
	EXPECT_EQ(s.ports, Ports{kPcChip});
}

// ---- link and administrative state ----------------------------------------

struct LinkCase {
	const char *name;
	uint32_t port_mask; // the port taken down
	bool by_admin;      // else the link partner goes away
	const char *lan_reason;
	Ports from_pc;
};

class LinkState : public Pipeline, public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P(LinkState, DownPortsNeitherReceiveNorSend)
{
	const LinkCase &c = GetParam();
	if (c.by_admin)
		link_status(c.port_mask, 2);
	else
		ASSERT_EQ(model_phy_link_set(c.port_mask == kLan ? kLanChip : kPcChip, 0, 0, 0), 0);
	const Sent lan = send(kLanChip, frame(kBcast, kLanHost));
	EXPECT_EQ(lan.reason, c.lan_reason);
	EXPECT_EQ(send(kPcChip, frame(kBcast, kPcHost)).ports, c.from_pc);
	if (c.port_mask == kLan) { // what the port did not receive, it did not count
		EXPECT_EQ(counter(kLan, CNT(ifInOctets)), 0u);
	}
	// Up again: forwarded as before.
	if (c.by_admin)
		link_status(c.port_mask, 1);
	else
		ASSERT_EQ(model_phy_link_set(c.port_mask == kLan ? kLanChip : kPcChip, 1, 2, 1), 0);
	EXPECT_EQ(send(kPcChip, frame(kBcast, kPcHost)).ports, (Ports{kLanChip, kCpuChip}));
}

INSTANTIATE_TEST_SUITE_P(Ports, LinkState,
                         ::testing::Values(LinkCase{"LanNoLink", kLan, false, "nolink", {kCpuChip}},
                                           LinkCase{"LanDisabled", kLan, true, "disabled", {kCpuChip}},
                                           LinkCase{"CpuLinkOff", kCpu, true, "flood", {kLanChip}}),
                         [](const auto &i) { return std::string(i.param.name); });

// ---- learning and lookup ---------------------------------------------------

TEST_F(Pipeline, LearnedAddressesAreForwardedToTheirPortOnly)
{
	struct Step {
		uint32_t in;
		Mac dst, src;
		const char *reason;
		Ports ports;
	};
	const Step steps[] = {
	    {kPcChip, kLanHost, kPcHost, "flood", {kLanChip, kCpuChip}}, // unknown yet; the PC host is learned
	    {kLanChip, kPcHost, kLanHost, "known", {kPcChip}},
	    {kPcChip, kLanHost, kPcHost, "known", {kLanChip}},
	    {kPcChip, kPcHost, kLanHost, "sameport", {}}, // and the LAN host moves behind the PC port
	    {kLanChip, kLanHost, kStranger, "known", {kPcChip}},
	    {kPcChip, kStranger, kPcHost, "known", {kLanChip}},
	};
	for (const Step &st : steps) {
		const Sent s = send(st.in, frame(st.dst, st.src));
		EXPECT_EQ(s.reason, st.reason) << "from " << st.in << " to ..." << int(st.dst[5]);
		EXPECT_EQ(s.ports, st.ports) << "from " << st.in << " to ..." << int(st.dst[5]);
	}
}

TEST_F(Pipeline, StaticEntriesStayWhereTheyWereAdded)
{
	add_static(kStranger, kCpu);
	// The same source on another port does not move a static entry.
	EXPECT_FALSE(send(kLanChip, frame(kBcast, kStranger)).learned);
	const Sent s = send(kPcChip, frame(kStranger, kPcHost));
	EXPECT_EQ(s.reason, "known");
	EXPECT_EQ(s.ports, Ports{kCpuChip});
}

TEST_F(Pipeline, LearningStopsWhenTheTableIsFull)
{
	Mac src = kPcHost;
	for (uint32_t i = 0; i < L2_TABLE_SIZE; i++) {
		src[4] = static_cast<uint8_t>(i);
		ASSERT_TRUE(send(kPcChip, frame(kBcast, src)).learned) << i;
	}
	src[4] = 0xEE;
	EXPECT_FALSE(send(kPcChip, frame(kBcast, src)).learned);
	EXPECT_EQ(send(kLanChip, frame(src, kLanHost)).reason, "flood");
	// Group source addresses are never learned.
	EXPECT_FALSE(send(kLanChip, frame(kBcast, kIpMcast)).learned);
}

// ---- aging on the virtual clock -------------------------------------------

struct AgingCase {
	uint16_t aging_s;
	uint32_t tick_ms;
	const char *reason; // of a unicast to the learned address afterwards
};

class Aging : public Pipeline, public ::testing::WithParamInterface<AgingCase>
{
};

TEST_P(Aging, DynamicEntriesGoAfterTheAgingTime)
{
	const AgingCase &c = GetParam();
	aging(c.aging_s);
	add_static(kStranger, kLan);
	ASSERT_TRUE(send(kPcChip, frame(kBcast, kPcHost)).learned);
	model_clock_advance(c.tick_ms);
	EXPECT_EQ(send(kLanChip, frame(kPcHost, kLanHost)).reason, c.reason);
	EXPECT_EQ(send(kPcChip, frame(kStranger, kPcHost)).reason, "known"); // static: stays
}

INSTANTIATE_TEST_SUITE_P(Clock, Aging,
                         ::testing::Values(AgingCase{10, 9999, "known"}, AgingCase{10, 10000, "flood"},
                                           AgingCase{300, 299999, "known"}, AgingCase{300, 300000, "flood"},
                                           AgingCase{0, 0xFFFFFFFF, "known"}));

TEST_F(Pipeline, TrafficKeepsAnEntryAlive)
{
	aging(10);
	for (int i = 0; i < 5; i++) {
		model_clock_advance(6000);
		ASSERT_TRUE(send(kPcChip, frame(kBcast, kPcHost)).learned);
	}
	model_clock_advance(9000);
	EXPECT_EQ(send(kLanChip, frame(kPcHost, kLanHost)).reason, "known");
}

// ---- storm control -----------------------------------------------------------

// A broadcast limit of 1000 kbit/s: the bucket holds 100 ms, 100000 bits;
// a 60-byte frame costs (64 + 20) * 8 = 672 bits, so 148 pass at once.
struct StormCase {
	const char *name;
	uint32_t packet_mask;
	Mac dst;
	uint32_t frames_per_tick, tick_ms, ticks;
	uint32_t passed;
};

class Storm : public Pipeline, public ::testing::WithParamInterface<StormCase>
{
};

TEST_P(Storm, FramesAboveTheRateAreDropped)
{
	const StormCase &c = GetParam();
	rate_limit(c.packet_mask, kLan, 1000);
	uint32_t passed = 0, sent = 0;
	for (uint32_t t = 0; t < c.ticks; t++) {
		for (uint32_t i = 0; i < c.frames_per_tick; i++, sent++) {
			const Sent s = send(kLanChip, frame(c.dst, kLanHost));
			passed += s.reason != "storm";
		}
		model_clock_advance(c.tick_ms);
	}
	EXPECT_EQ(passed, c.passed);
	EXPECT_EQ(counter(kLan, CNT(etherStatsDropEvents)), sent - passed);
	EXPECT_EQ(counter(kLan, CNT(etherStatsPkts64Octets)), sent); // received all the same
	// The limit is lifted: everything passes.
	rate_limit(c.packet_mask, kLan, 0);
	for (uint32_t i = 0; i < 200; i++)
		ASSERT_NE(send(kLanChip, frame(c.dst, kLanHost)).reason, "storm");
}

INSTANTIATE_TEST_SUITE_P(Rates, Storm,
                         ::testing::Values(
                             // 1488 frames a second fit 1000 kbit/s; one every 10 ms is far below.
                             StormCase{"BroadcastBelow", 0x1000, kBcast, 1, 10, 100, 100},
                             StormCase{"BroadcastBurst", 0x1000, kBcast, 300, 0, 1, 148},
                             // 100 ms refills the bucket: 148 again.
                             StormCase{"BroadcastAboveTwice", 0x1000, kBcast, 300, 100, 2, 296},
                             // 10 ms refills 10000 bits: 14 or 15 frames, as the remainder goes.
                             StormCase{"BroadcastAboveSteady", 0x1000, kBcast, 30, 10, 10, 148 + 8 * 15 + 14},
                             StormCase{"MulticastBurst", 0x2000, kIpMcast, 300, 0, 1, 148},
                             // A broadcast limit leaves multicast alone.
                             StormCase{"OtherClassUnlimited", 0x1000, kIpMcast, 300, 0, 1, 300}),
                         [](const auto &i) { return std::string(i.param.name); });

// ---- counters --------------------------------------------------------------

struct SizeCase {
	size_t len; // without the FCS
	size_t counter;
};

class Counters : public Pipeline, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(Counters, EachFrameOnceWhereItEntersAndLeaves)
{
	const SizeCase &c = GetParam();
	const Sent s = send(kPcChip, frame(kBcast, kPcHost, 0x0800, c.len));
	ASSERT_EQ(s.ports, (Ports{kLanChip, kCpuChip}));
	const uint64_t wire = c.len + 4;
	EXPECT_EQ(counter(kPc, CNT(ifInOctets)), wire);
	EXPECT_EQ(counter(kPc, CNT(etherStatsBcastPkts)), 1u);
	EXPECT_EQ(counter(kPc, c.counter), 1u);
	const size_t sizes[] = {CNT(etherStatsUndersizePkts), CNT(etherStatsPkts64Octets),
	                        CNT(etherStatsPkts65to127Octets), CNT(etherStatsPkts1024to1518Octets),
	                        CNT(etherStatsOversizePkts)};
	uint64_t any = 0;
	for (size_t off : sizes)
		any += counter(kPc, off);
	EXPECT_EQ(any, 1u);
	for (uint32_t mask : {kLan, kCpu}) {
		// The CPU tag is not counted on the CPU port.
		EXPECT_EQ(counter(mask, CNT(ifOutOctets)), wire) << mask;
		EXPECT_EQ(counter(mask, CNT(ifOutBrocastPkts)), 1u) << mask;
		EXPECT_EQ(counter(mask, CNT(ifInOctets)), 0u) << mask;
	}
}

INSTANTIATE_TEST_SUITE_P(Sizes, Counters,
                         ::testing::Values(SizeCase{60, CNT(etherStatsPkts64Octets)},
                                           SizeCase{64, CNT(etherStatsPkts65to127Octets)},
                                           SizeCase{1514, CNT(etherStatsPkts1024to1518Octets)},
                                           SizeCase{1518, CNT(etherStatsOversizePkts)},
                                           SizeCase{1522, CNT(etherStatsOversizePkts)}));

// ---- mirroring ---------------------------------------------------------------

TEST_F(Pipeline, MirroredTrafficIsCopiedToTheMonitorOnce)
{
	Bytes r = RECORD(rtl8363nb_mirror_rec, mirrored_port, kPc, monitor_port, kCpu, mirror_enable, 1);
	cmd(RTL8363NB_IOC_SET_PORT_MIRROR, r);
	send(kLanChip, frame(kBcast, kLanHost)); // the LAN host is learned
	// Received on the PC port: a copy for the CPU, as it came in.
	Sent s = send(kPcChip, frame(kLanHost, kPcHost));
	EXPECT_EQ(s.ports, (Ports{kLanChip, kCpuChip}));
	EXPECT_EQ(res_->egress[1].mirror, 1u);
	// Sent on the PC port: a copy too.
	s = send(kLanChip, frame(kPcHost, kLanHost));
	EXPECT_EQ(s.ports, (Ports{kPcChip, kCpuChip}));
	// A broadcast that reaches the CPU anyway is not copied again.
	EXPECT_EQ(send(kPcChip, frame(kBcast, kPcHost)).ports, (Ports{kLanChip, kCpuChip}));
	EXPECT_EQ(res_->egress[1].mirror, 0u);
	EXPECT_EQ(counter(kCpu, CNT(ifOutBrocastPkts)), 2u);
	// Isolation: the monitor port gets nothing but the copies.
	Bytes iso = RECORD(rtl8363nb_mirror_isolation_rec, mirror_isolation, 1);
	cmd(RTL8363NB_IOC_SET_MIRROR_ISOLATION, iso);
	EXPECT_EQ(send(kLanChip, frame(kBcast, kLanHost)).ports, (Ports{kPcChip, kCpuChip}));
	EXPECT_EQ(res_->egress[1].mirror, 1u);
	stp(kPc, 1); // nothing leaves on the PC port, so nothing is copied
	s = send(kLanChip, frame(kBcast, kLanHost));
	EXPECT_TRUE(s.dropped);
	EXPECT_EQ(s.reason, "egress");
}

// The model's mirror masks as the chip API allows them (the module writes
// one mirrored port into both): receive and transmit masks apart, several
// ports in one. Known unicast, so that only a copy reaches the CPU port.
struct MirrorMaskCase {
	const char *name;
	uint32_t rx, tx; // chip port masks
	bool pc_to_lan;  // a copy of the PC host's frame to the LAN host
	bool lan_to_pc;  // and of the LAN host's to the PC host
};

class MirrorMasks : public Pipeline, public ::testing::WithParamInterface<MirrorMaskCase>
{
};

TEST_P(MirrorMasks, CopyWhatEachMaskNames)
{
	const MirrorMaskCase &c = GetParam();
	send(kPcChip, frame(kBcast, kPcHost));
	send(kLanChip, frame(kBcast, kLanHost));
	ASSERT_EQ(rtk_mirror_portBased_set(kCpuChip, c.rx, c.tx), 0);
	Sent s = send(kPcChip, frame(kLanHost, kPcHost));
	EXPECT_EQ(s.reason, "known");
	EXPECT_EQ(s.ports, (c.pc_to_lan ? Ports{kLanChip, kCpuChip} : Ports{kLanChip}));
	s = send(kLanChip, frame(kPcHost, kLanHost));
	EXPECT_EQ(s.ports, (c.lan_to_pc ? Ports{kPcChip, kCpuChip} : Ports{kPcChip}));
	if (s.ports.size() == 2) {
		EXPECT_EQ(res_->egress[1].mirror, 1u);
	}
}

INSTANTIATE_TEST_SUITE_P(Masks, MirrorMasks,
                         ::testing::Values(MirrorMaskCase{"ReceivedOnPcSentOnLan", 1u << 1, 1u << 3, true, false},
                                           MirrorMaskCase{"ReceivedOnLanSentOnPc", 1u << 3, 1u << 1, false, true},
                                           MirrorMaskCase{"ReceivedOnBoth", (1u << 1) | (1u << 3), 0, true, true},
                                           MirrorMaskCase{"SentOnBoth", 0, (1u << 1) | (1u << 3), true, true},
                                           MirrorMaskCase{"SentOnLanOnly", 0, 1u << 3, true, false}),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Pipeline, MirrorIsolationWithNothingMirroredChangesNoForwarding)
{
	ASSERT_EQ(rtk_mirror_portBased_set(kCpuChip, 0, 0), 0); // a monitor port, no port mirrored
	ASSERT_EQ(rtk_mirror_portIso_set(1), 0);
	EXPECT_EQ(send(kPcChip, frame(kBcast, kPcHost)).ports, (Ports{kLanChip, kCpuChip}));
	EXPECT_EQ(res_->egress[1].mirror, 0u);
	EXPECT_EQ(send(kLanChip, frame(kBcast, kLanHost)).ports, (Ports{kPcChip, kCpuChip}));
}

TEST_F(Pipeline, AFrameFromTheMonitorPortIsNotCopiedBackThere)
{
	// The PC port's traffic both ways is mirrored to the CPU port; what the
	// CPU itself sends to the PC goes there, and no copy comes back.
	Bytes r = RECORD(rtl8363nb_mirror_rec, mirrored_port, kPc, monitor_port, kCpu, mirror_enable, 1);
	cmd(RTL8363NB_IOC_SET_PORT_MIRROR, r);
	const Mac cpu_host = {0x02, 0, 0, 0, 0, 0x10};
	EXPECT_EQ(send(kCpuChip, frame(kBcast, cpu_host)).ports, (Ports{kPcChip, kLanChip}));
	for (uint32_t i = 0; i < res_->n_egress; i++)
		EXPECT_EQ(res_->egress[i].mirror, 0u);
	send(kPcChip, frame(kBcast, kPcHost));
	EXPECT_EQ(send(kCpuChip, frame(kPcHost, cpu_host)).ports, Ports{kPcChip});
}

TEST_F(Pipeline, TheMonitorPortSendsACopyOnlyWhereItSendsFrames)
{
	// What the PC port receives is copied to the LAN port, which a frame to
	// the CPU's host does not otherwise reach: the copy needs what any
	// frame leaving there needs, link, administrative state and
	// spanning-tree forwarding.
	const Mac cpu_host = {0x02, 0, 0, 0, 0, 0x10};
	enum Set { Nothing, NoLink, Down, Stp };
	struct Case {
		const char *what;
		Set set;
		uint32_t stp_state;
		bool copied;
	};
	const Case cases[] = {
	    {"forwarding", Nothing, 0, true}, {"no link", NoLink, 0, false},   {"taken down", Down, 0, false},
	    {"stp disabled", Stp, 0, false},  {"stp blocking", Stp, 1, false}, {"stp learning", Stp, 2, false},
	    {"stp forwarding", Stp, 3, true},
	};
	std::vector<uint8_t> fresh(model_state_size());
	model_state_save(fresh.data());
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		model_state_restore(fresh.data());
		Bytes r = RECORD(rtl8363nb_mirror_rec, mirrored_port, kPc, monitor_port, kLan, mirror_enable, 1);
		cmd(RTL8363NB_IOC_SET_PORT_MIRROR, r);
		send(kCpuChip, frame(kBcast, cpu_host));
		if (c.set == NoLink)
			ASSERT_EQ(model_phy_link_set(kLanChip, 0, 2, 1), 0);
		else if (c.set == Down)
			link_status(kLan, RTL8363NB_LINK_DOWN);
		else if (c.set == Stp)
			stp(kLan, c.stp_state);
		const Sent s = send(kPcChip, frame(cpu_host, kPcHost));
		EXPECT_EQ(s.reason, "known");
		EXPECT_EQ(s.ports, (c.copied ? Ports{kCpuChip, kLanChip} : Ports{kCpuChip}));
	}
}

TEST_F(Pipeline, VlanId4095IsInNoVlan)
{
	// 802.1Q reserves VLAN id 4095: a frame tagged with it is dropped at
	// power-on (reserved VLAN id actions 0) as after the VLAN
	// initialisation (actions 1), and teaches the switch nothing; a rule's
	// decision stands over it as over the ingress filter.
	Bytes f = frame(kBcast, kPcHost, 0x8100, 64);
	f[14] = 0x0f;
	f[15] = 0xff;
	for (const bool init : {false, true}) {
		SCOPED_TRACE(init ? "after vlan init" : "power-on");
		if (init)
			cmd(RTL8363NB_IOC_VLAN_INIT, {});
		const Sent s = send(kPcChip, f);
		EXPECT_TRUE(s.dropped);
		EXPECT_EQ(s.reason, "vid4095");
		EXPECT_FALSE(s.learned);
		EXPECT_EQ(res_->vid, 4095u);
		EXPECT_EQ(send(kLanChip, frame(kPcHost, kLanHost)).reason, "flood") << "the PC host was not learned";
	}
	cmd(RTL8363NB_IOC_FORWARD_ALL_PACKETS, RECORD(rtl8363nb_forward_all_rec, src_port_mask, kPc, dst_port_mask,
	                                              kLan, class_flags, 0x0100, vlan_id, 4095, keep_ctag, 1));
	cmd(RTL8363NB_IOC_SET_RULES, RECORD(rtl8363nb_rule_state_rec, rule_state, 1));
	const Sent ruled = send(kPcChip, f);
	EXPECT_EQ(ruled.reason, "rule");
	EXPECT_EQ(ruled.ports, Ports{kLanChip});
}

TEST_F(Pipeline, ALearningPortLearnsNothingTheIngressFilterDrops)
{
	// VLAN 100 holds the PC port only; the LAN port filters and learns.
	rtk_vlan_cfg_t v{};
	v.mbr = 1u << kPcChip;
	v.ivl_en = 1;
	ASSERT_EQ(rtk_vlan_set(100, &v), 0);
	ASSERT_EQ(rtk_vlan_portIgrFilterEnable_set(kLanChip, 1), 0);
	stp(kLan, 2);
	Bytes f = frame(kBcast, kLanHost, 0x8100, 64);
	f[14] = 0x00;
	f[15] = 100;
	f[16] = 0x08;
	f[17] = 0x00;
	const Sent s = send(kLanChip, f);
	EXPECT_EQ(s.reason, "learning");
	EXPECT_FALSE(s.learned);
	// Nothing in VLAN 100's database: a frame to the LAN host floods.
	Bytes back = frame(kLanHost, kPcHost, 0x8100, 64);
	back[14] = 0x00;
	back[15] = 100;
	EXPECT_EQ(send(kPcChip, back).reason, "flood");
	rtk_mac_t mac{};
	rtk_l2_ucastAddr_t entry{};
	for (uint32_t i = 0; i < L2_TABLE_SIZE; i++)
		EXPECT_FALSE(model_l2_entry(i, &mac, &entry) && entry.port == kLanChip) << i;
}

// ---- what a port's MAC refuses -------------------------------------------------

TEST_F(Pipeline, FromTheCpuPortTheCpuTagCountsToTheLeastLength)
{
	// 52 bytes and the CPU tag: 60 on the CPU link, padded again when the
	// tag is gone. 51 and the tag: a runt.
	const Bytes tag = {0x88, 0x99, 0x04, 0, 0, 0, 0, 0};
	for (const size_t len : {size_t{52}, size_t{51}}) {
		Bytes f = frame(kBcast, {0x02, 0, 0, 0, 0, 0x10}, 0x0800, len);
		f.insert(f.begin() + 12, tag.begin(), tag.end());
		const Sent s = send(kCpuChip, f);
		SCOPED_TRACE(len);
		if (len == 52) {
			EXPECT_EQ(s.ports, (Ports{kPcChip, kLanChip}));
			EXPECT_EQ(res_->egress[0].len, 60u);
		} else {
			EXPECT_EQ(s.reason, "undersize");
			EXPECT_TRUE(s.ports.empty());
		}
	}
	EXPECT_EQ(counter(kCpu, CNT(etherStatsUndersizePkts)), 1u);
	EXPECT_EQ(counter(kCpu, CNT(etherStatsPkts64Octets)), 1u);
}

// ---- egress bandwidth control ----------------------------------------------------

TEST_F(Pipeline, TheCpuPortsEgressMeterChargesTheCpuTagAndHoldsTenMilliseconds)
{
	// The CPU port's queues on a bit-rate meter without the gap: a 60-byte
	// frame costs 72 bytes there (its FCS and the CPU tag), and 10 ms of
	// 1728 kbit/s hold exactly 30 of them.
	cmd(RTL8363NB_IOC_EARLY_INIT, RECORD(rtl8363nb_early_init_rec, mdixStatus, 0));
	ASSERT_EQ(rtk_rate_shareMeter_set(METER_CPU_EGRESS, METER_TYPE_BPS, 1728, 0), 0);
	auto burst = [&](int n) {
		int to_cpu = 0;
		for (int i = 0; i < n; i++)
			for (uint32_t p : send(kLanChip, frame(kBcast, kLanHost)).ports)
				to_cpu += p == kCpuChip;
		return to_cpu;
	};
	EXPECT_EQ(burst(40), 30) << "a full bucket";
	model_clock_advance(1);
	EXPECT_EQ(burst(40), 3) << "1 ms later: 1728 bits";
	model_clock_advance(50);
	EXPECT_EQ(burst(40), 30) << "after 50 ms the bucket holds 10 ms, no more";
}

// ---- the snapshot ------------------------------------------------------------

TEST_F(Pipeline, ASnapshotPutsLearningCountersAndClockBack)
{
	std::vector<uint8_t> saved(model_state_size());
	model_state_save(saved.data());
	send(kPcChip, frame(kBcast, kPcHost));
	model_clock_advance(5000);
	model_state_restore(saved.data());
	EXPECT_EQ(model_clock_ms(), 0u);
	EXPECT_EQ(counter(kPc, CNT(ifInOctets)), 0u);
	EXPECT_EQ(send(kLanChip, frame(kPcHost, kLanHost)).reason, "flood");
}

} // namespace
} // namespace sw_test
