// SPDX-License-Identifier: LicenseRef-Proprietary
// model frame with port names, model tick, and the counters a frame through
// the simulated switch leaves behind.
#include <gmock/gmock.h>

#include "swctl_test.h"

namespace
{

using swctl_test::json;
using swctl_test::run_json;
using swctl_test::SimRun;

// Two addresses of 6 bytes, an EtherType of 2 and 46 bytes of payload make 60, the shortest
// Ethernet frame without its FCS. The zeros are counted twice because a byte takes two hex digits.
const std::string kBcast60 = "ffffffffffff 020000000001 0806 " + std::string(2 * 46, '0');

TEST(ModelFrame, PortNamesFollowSwapPort)
{
	const SimRun r = run_json("model frame pc " + kBcast60 + "\nset swap_port 1\nmodel frame pc " + kBcast60 +
	                          "\nmodel frame cpu 020000000001 020000000010 8899040000000000 0800\n");
	ASSERT_EQ(r.lines.size(), 5u);
	EXPECT_EQ(r.lines[1].at("ingress"), "pc");
	EXPECT_EQ(r.lines[1].at("egress").at(0).at("port"), 3);
	EXPECT_EQ(r.lines[1].at("reason"), "flood");
	EXPECT_EQ(r.lines[3].at("ingress"), "pc");
	EXPECT_EQ(r.lines[3].at("egress").at(0).at("port"), 1) << "swapped: the PC port is chip port 3";
	EXPECT_EQ(r.lines[4].at("ingress"), "cpu");
	// Fields of old stay; the new ones come after.
	for (const char *f : {"ingress", "rule", "dropped", "reason", "egress", "vid", "learned"})
		EXPECT_TRUE(r.lines[1].contains(f)) << f;
	for (const char *f : {"port", "role", "frame", "tagged", "mirror"})
		EXPECT_TRUE(r.lines[1].at("egress").at(0).contains(f)) << f;
	EXPECT_EQ(r.lines[3].at("ingress_port"), 3);

	// The transcript leads with the port's name, its chip port beside it.
	swctl::Options o;
	o.echo = false;
	const SimRun t = swctl_test::run_sim(
	    "set swap_port 1\nmodel frame pc " + kBcast60 + "\nmodel frame 2 " + kBcast60 + "\n", o);
	EXPECT_THAT(t.text,
	            ::testing::HasSubstr("\npc (chip port 3): flood, priority 0 queue 0\n-> lan (chip port 1): "));
	EXPECT_THAT(t.text,
	            ::testing::HasSubstr("\nport 2: nodest, dropped, status 393219 (0x60003 CHIP_ERR_PORT_ID)\n"));
}

// Reads the CPU port's counters through a raw record and checks them for a frame sent by the model
// and for one handed to the receive hook.
TEST(ModelFrame, AFrameForTheCpuIsCountedThereOnce)
{
	const std::string zeros(2 * 264, '0');
	const SimRun r =
	    run_json("model frame pc " + kBcast60 + "\nioctl 0xC1106748 le32:0x400 le32:264 " + zeros + "\n");
	ASSERT_EQ(r.lines.size(), 3u);
	// The broadcast leaves on two ports, the LAN and the CPU; the CPU copy is the one counted
	// below.
	ASSERT_EQ(r.lines[1].at("egress").size(), 2u);
	const std::string cpu = r.lines[2].at("record");
	// The counters follow an 8-byte header, and this one sits 8 bytes in, so it starts at byte 16
	// or hex digit 32. Sixteen digits are one 64-bit little-endian value: 0x40 is 64, the 60 bytes
	// and 4 of FCS. Counting the frame twice would give 0x80.
	EXPECT_EQ(cpu.substr(2 * (8 + 8), 16), "4000000000000000") << "ifOutOctets: 60 bytes + FCS, once";
	EXPECT_EQ(cpu.substr(2 * (8 + 240), 16), "0100000000000000") << "ifOutBrocastPkts";

	// A frame of the receive hook left the switch's CPU port: counted
	// there without its CPU tag.
	const SimRun rx = run_json("rx ffffffffffff 020000000003 8899040000000003 0806 " + std::string(2 * 46, '0') +
	                           "\nioctl 0xC1106748 le32:0x400 le32:264 " + zeros + "\n");
	ASSERT_EQ(rx.lines.size(), 3u);
	// The frame given to the hook is 68 bytes long with its 8-byte CPU tag. Without the tag it is
	// 60, and the FCS brings it to the same 64.
	EXPECT_EQ(rx.lines[2].at("record").get<std::string>().substr(2 * (8 + 8), 16), "4000000000000000");
}

// The address is learned from the PC, found by a frame from the LAN, and gone after the tick:
// aging is set in seconds and the clock runs in milliseconds, so 10 becomes 10000. The frames from
// the LAN carry another source address, so they do not refresh the entry.
TEST(ModelFrame, TickAgesLearnedAddresses)
{
	const SimRun r =
	    run_json("aging 10\n"
	             "model frame pc " +
	             kBcast60 + "\nmodel frame lan 020000000001 020000000003 0800" + std::string(2 * 46, '0') +
	             "\n"
	             "model tick 10000\n"
	             "model frame lan 020000000001 020000000003 0800" +
	             std::string(2 * 46, '0') + "\n");
	ASSERT_EQ(r.lines.size(), 6u) << r.err;
	EXPECT_EQ(r.lines[3].at("reason"), "known");
	EXPECT_EQ(r.lines[4].at("clock_ms"), 10000);
	EXPECT_EQ(r.lines[5].at("reason"), "flood");
}

TEST(ModelFrame, AddressesAreLearnedInTheirVlansDatabase)
{
	// Independent learning: a database per VLAN; shared: one for both.
	const std::string udp =
	    " 0800 4500002e000000004011f6d4c0a80101c0a80199 c350c351001a0000 " + std::string(36, '0');
	const auto from_pc = [&](const char *tag) {
		return "model frame pc ffffffffffff 020000000001 8100 " + std::string(tag) + udp + "\n";
	};
	const auto to_pc = [&](const char *tag) {
		return "model frame lan 020000000001 020000000003 8100 " + std::string(tag) + udp + "\n";
	};
	const SimRun r = run_json("early-init\nreset-defaults\nvlan mode dot1q\n"
	                          "vlan create 100 learning independent\nvlan create 200 learning independent\n"
	                          "vlan create 300 learning shared\nvlan create 400 learning shared\n"
	                          "vlan add 100 all\nvlan add 200 all\nvlan add 300 all\nvlan add 400 all\n" +
	                          from_pc("0064") + to_pc("0064") + to_pc("00c8") + from_pc("012c") + to_pc("0190"));
	ASSERT_EQ(r.rc, 0) << r.err;
	const size_t n = r.lines.size();
	ASSERT_GE(n, 5u);
	EXPECT_EQ(r.lines[n - 5].at("vid"), 100);
	EXPECT_TRUE(r.lines[n - 5].at("learned").get<bool>());
	EXPECT_EQ(r.lines[n - 4].at("reason"), "known") << "VLAN 100";
	EXPECT_EQ(r.lines[n - 3].at("reason"), "flood") << "VLAN 200 has its own database";
	EXPECT_EQ(r.lines[n - 1].at("reason"), "known") << "learned in VLAN 300, shared with 400";
	EXPECT_EQ(r.lines[n - 1].at("egress").at(0).at("tagged"), true);
}

// A UDP datagram after the EtherType, 46 bytes: with a 14-byte header a
// 60-byte frame, with a C-tag 64.
const std::string kUdp = " 0800 4500002e000000004011f6d4c0a80101c0a80199 c350c351001a0000 " + std::string(36, '0');
// The LAN port is a tagged member and the PC port an untagged one. The PVID puts untagged frames
// from the PC into VLAN 100 as well.
const std::string kVlan100 = "vlan mode dot1q\nvlan create 100\nvlan add 100 pc,lan untagged pc\nvlan pvid pc 100\n";

// The last line's answer of a script that must run through.
json last_line(const std::string &script)
{
	// Each call is a run of its own, so addresses, rules and counters do not carry over from one
	// case to the next.
	const SimRun r = run_json(script);
	EXPECT_EQ(r.rc, 0) << r.err;
	return r.lines.empty() ? json() : r.lines.back();
}

json egress_on(const json &line, const std::string &role)
{
	for (const json &e : line.at("egress"))
		if (e.at("role") == role)
			return e;
	ADD_FAILURE() << "no copy on " << role << " in " << line.dump();
	return json{{"frame", ""}, {"tagged", false}};
}

TEST(ModelFrame, TagsCarryTheFramesVlanAndPriority)
{
	struct Case {
		const char *what, *setup, *ingress, *tag, *on, *tci; // tci: the tag on `on`, "" untagged
		int priority;
	};
	const Case cases[] = {
	    // Priority-tagged (VID 0): in the PVID's VLAN, and leaves in it with its PCP.
	    {"priority-tagged", "", "pc", "8100 a000", "lan", "a064", 5},
	    {"VLAN-tagged", "", "pc", "8100 4064", "lan", "4064", 2},
	    // Untagged: the port's priority, in PCP and queue.
	    {"untagged, port priority 3", "qos port-priority pc 3\n", "pc", "", "lan", "6064", 3},
	    {"untagged, priority 0", "", "pc", "", "lan", "0064", 0},
	    // Tagged towards a port of the untagged set: the tag goes.
	    {"to the untagged PC port", "", "lan", "8100 0064", "pc", "", 0},
	    // A rule that keeps the C-tag sends it as it came, untagged set or not.
	    {"EAPOL the 802.1X rules keep tagged", "rules init\nrules dot1x 0 2\nrules on\n", "lan", "8100 0064", "pc",
	     "0064", 0},
	    // So does a rule that only counts: the frame is forwarded as ever,
	    // with its tag.
	    {"a no-redirect rule keeps the tag", "rules init\nrules no-redirect lan tagged keep-ctag\nrules on\n",
	     "lan", "8100 0064", "pc", "0064", 0},
	    {"a no-redirect rule without keep-ctag", "rules init\nrules no-redirect lan tagged\nrules on\n", "lan",
	     "8100 0064", "pc", "", 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const bool eapol = std::string(c.what).rfind("EAPOL", 0) == 0;
		const std::string dst = std::string(c.ingress) == "pc" ? "ffffffffffff" : "020000000001";
		const std::string src = std::string(c.ingress) == "pc" ? "020000000001" : "020000000003";
		const std::string payload = eapol ? " 888e 0100 0005 0101000501 " + std::string(2 * 37, '0') : kUdp;
		const json l = last_line(kVlan100 + c.setup + "model frame " + c.ingress + " " + dst + " " + src + " " +
		                         c.tag + payload + "\n");
		EXPECT_EQ(l.at("vid"), 100);
		EXPECT_EQ(l.at("priority"), c.priority);
		const json e = egress_on(l, c.on);
		const std::string f = e.at("frame");
		if (*c.tci) {
			EXPECT_TRUE(e.at("tagged").get<bool>());
			EXPECT_EQ(f.substr(24, 8), std::string("8100") + c.tci);
		} else {
			EXPECT_FALSE(e.at("tagged").get<bool>());
			EXPECT_NE(f.substr(24, 4), "8100");
		}
	}
}

TEST(ModelFrame, ACopyThatLosesItsTagIsPaddedTo60Bytes)
{
	// 60 bytes with a C-tag, untagged towards the PC: 56 bytes, padded.
	const json l = last_line(kVlan100 + "model frame lan 020000000001 020000000003 8100 0064 0800 " +
	                         std::string(2 * 42, '5') + "\n");
	const json e = egress_on(l, "pc");
	EXPECT_FALSE(e.at("tagged").get<bool>());
	EXPECT_EQ(e.at("frame").get<std::string>().size(), 2u * 60) << e.at("frame");
	EXPECT_EQ(e.at("frame").get<std::string>().substr(2 * 56), "00000000") << "padded with zeros";
}

TEST(ModelFrame, ThePriorityPicksTheQueue)
{
	// Four queues: 802.1Q's table puts priority 3 in queue 1, 6 in queue 3.
	const json l = last_line("qos init 4\nqos port-priority pc 6\nmodel frame pc " + kBcast60 + "\n");
	EXPECT_EQ(l.at("priority"), 6);
	EXPECT_EQ(l.at("queue"), 3);
	const json t = last_line("qos init 4\nmodel frame pc ffffffffffff 020000000001 8100 6001" + kUdp + "\n");
	EXPECT_EQ(t.at("priority"), 3);
	EXPECT_EQ(t.at("queue"), 1);
	// The tag's PCP goes through the 802.1p remap table.
	const json r =
	    last_line("qos init 4\nqos remap 3 6\nmodel frame pc ffffffffffff 020000000001 8100 6001" + kUdp + "\n");
	EXPECT_EQ(r.at("priority"), 6);
	EXPECT_EQ(r.at("queue"), 3);
}

TEST(ModelFrame, TheMacRefusesRuntsAndOverlongFramesAndConsumesMacControl)
{
	const std::string stats = "stats lan\n";
	const auto counters = [&](const std::string &frame) {
		const SimRun r = run_json("model frame lan " + frame + "\n" + stats);
		EXPECT_EQ(r.rc, 0) << r.err;
		return std::make_pair(r.lines.at(1), r.lines.back().at("values").at("counters"));
	};
	const std::string head = "ffffffffffff 020000000003 0800 ";
	auto [runt, rc] = counters(head + std::string(2 * 45, '5'));
	EXPECT_EQ(runt.at("reason"), "undersize");
	EXPECT_TRUE(runt.at("egress").empty());
	EXPECT_EQ(rc.at("ether_stats_undersize_pkts"), 1);
	EXPECT_EQ(rc.at("if_in_octets"), 59 + 4) << "its octets with the FCS";
	EXPECT_EQ(rc.at("ether_stats_bcast_pkts"), 0) << "not a good frame";
	auto [longest, lc] = counters(head + std::string(2 * 1522, '5'));
	EXPECT_EQ(longest.at("reason"), "flood") << "1536 bytes: the longest the switch takes";
	EXPECT_EQ(lc.at("ether_stats_oversize_pkts"), 1);
	auto [over, oc] = counters(head + std::string(2 * 1523, '5'));
	EXPECT_EQ(over.at("status"), 0);
	EXPECT_EQ(over.at("reason"), "oversize");
	EXPECT_TRUE(over.at("egress").empty());
	EXPECT_EQ(oc.at("ether_stats_oversize_pkts"), 1);
	EXPECT_EQ(oc.at("if_in_octets"), 1541);
	// From the CPU port the CPU tag is not counted towards the longest frame,
	// nor among the octets of one too long.
	const SimRun cpu = run_json("model frame cpu ffffffffffff 020000000010 8899040000000000 0800 " +
	                            std::string(2 * 1523, '5') + "\nstats cpu\n");
	ASSERT_EQ(cpu.rc, 0) << cpu.err;
	EXPECT_EQ(cpu.lines.at(1).at("reason"), "oversize");
	EXPECT_EQ(cpu.lines.back().at("values").at("counters").at("if_in_octets"), 1541);
	// PAUSE (opcode 1) and another MAC Control opcode: consumed, counted.
	auto [pause, pc] = counters("0180c2000001 020000000003 8808 0001 ffff " + std::string(2 * 42, '0'));
	EXPECT_EQ(pause.at("reason"), "pause");
	EXPECT_TRUE(pause.at("dropped").get<bool>());
	EXPECT_TRUE(pause.at("egress").empty());
	EXPECT_EQ(pc.at("dot3_in_pause_frames"), 1);
	auto [other, xc] = counters("0180c2000001 020000000003 8808 0002 " + std::string(2 * 44, '0'));
	EXPECT_EQ(other.at("reason"), "pause");
	EXPECT_EQ(xc.at("dot3_control_in_unknown_opcodes"), 1);
}

// Frames sent without a tick between them arrive at the same moment, so the burst allowance alone
// decides how many pass: 5000 frames a second times 10 ms is 50. A tick of 2 ms earns 10 more.
TEST(ModelFrame, TheCpuPortsEgressLimitDropsOnTheVirtualClock)
{
	// The early initialisation limits the CPU port's queues to 5000 frames
	// a second, a burst of 10 ms: of 200 back-to-back full-size broadcasts
	// 50 reach the CPU (all reach the PC); 2 ms later 10 more.
	const std::string big = "model frame lan ffffffffffff 020000000003 0800 " + std::string(2 * 1500, '5') + "\n";
	std::string script = "early-init\n";
	for (int i = 0; i < 200; i++)
		script += big;
	script += "model tick 2\n";
	for (int i = 0; i < 20; i++)
		script += big;
	// Chip port 1 is the PC. With its link down a broadcast has the CPU port as its one
	// destination, so a full limit now drops the whole frame and not just one copy.
	script += "model link 1 down\n" + big + "stats lan\n";
	const SimRun r = run_json(script);
	ASSERT_EQ(r.rc, 0) << r.err;
	int to_cpu = 0, to_pc = 0, after_tick = 0;
	for (size_t i = 2; i < 202; i++) {
		for (const json &e : r.lines[i].at("egress")) {
			to_cpu += e.at("role") == "cpu";
			to_pc += e.at("role") == "pc";
		}
	}
	for (size_t i = 203; i < 223; i++)
		for (const json &e : r.lines[i].at("egress"))
			after_tick += e.at("role") == "cpu";
	EXPECT_EQ(to_cpu, 50);
	// The limit belongs to the CPU port, so the PC gets its copy even of frames whose CPU copy was
	// dropped.
	EXPECT_EQ(to_pc, 200);
	EXPECT_EQ(after_tick, 10);
	// The last line is the counter read, so the lone frame after the link went down is the one
	// before it.
	const json &only_cpu = r.lines[r.lines.size() - 2];
	EXPECT_EQ(only_cpu.at("reason"), "egress-rate") << "the PC port is down: the CPU alone, and it is full";
	EXPECT_TRUE(only_cpu.at("dropped").get<bool>());
	// 200 less 50 from the first burst, 20 less 10 from the second and the last frame make 161. A
	// frame counts as a drop event even if the PC received its copy.
	EXPECT_EQ(r.lines.back().at("values").at("counters").at("ether_stats_drop_events"), 150 + 10 + 1);
}

TEST(ModelFrame, BadPortsAndTicksAreRefused)
{
	// An unknown port name, a missing tick, a negative one and a surplus argument. Each is a
	// script of its own, so one refusal cannot hide the next.
	for (const char *line : {"model frame wan 0102", "model tick", "model tick -1", "model tick 1 2"}) {
		const SimRun r = run_json(line);
		EXPECT_EQ(r.rc, swctl::EXIT_USAGE) << line;
	}
}

} // namespace
