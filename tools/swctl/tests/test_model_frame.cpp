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

const std::string kBcast60 = "ffffffffffff 020000000001 0806 " + std::string(2 * 46, '0');

TEST(ModelFrame, PortNamesFollowSwapPort)
{
	const SimRun r = run_json("model frame pc " + kBcast60 + "\nset swap_port 1\nmodel frame pc " + kBcast60 +
	                          "\nmodel frame cpu 020000000001 020000000010 8899040000000000 0800\n");
	ASSERT_EQ(r.lines.size(), 5u);
	EXPECT_EQ(r.lines[1].at("ingress"), "pc");
	EXPECT_EQ(r.lines[1].at("egress")[0].at("port"), 3);
	EXPECT_EQ(r.lines[1].at("reason"), "flood");
	EXPECT_EQ(r.lines[3].at("ingress"), "pc");
	EXPECT_EQ(r.lines[3].at("egress")[0].at("port"), 1) << "swapped: the PC port is chip port 3";
	EXPECT_EQ(r.lines[4].at("ingress"), "cpu");
	// Fields of old stay; the new ones come after.
	for (const char *f : {"ingress", "rule", "dropped", "reason", "egress", "vid", "learned"})
		EXPECT_TRUE(r.lines[1].contains(f)) << f;
	for (const char *f : {"port", "role", "frame", "tagged", "mirror"})
		EXPECT_TRUE(r.lines[1].at("egress")[0].contains(f)) << f;
	EXPECT_EQ(r.lines[3].at("ingress_port"), 3);

	// The transcript leads with the port's name, its chip port beside it.
	swctl::Options o;
	o.echo = false;
	const SimRun t = swctl_test::run_sim(
	    "set swap_port 1\nmodel frame pc " + kBcast60 + "\nmodel frame 2 " + kBcast60 + "\n", o);
	EXPECT_THAT(t.text, ::testing::HasSubstr("\npc (chip port 3): flood\n-> lan (chip port 1): "));
	EXPECT_THAT(t.text,
	            ::testing::HasSubstr("\nport 2: nodest, dropped, status 393219 (0x60003 CHIP_ERR_PORT_ID)\n"));
}

TEST(ModelFrame, AFrameForTheCpuIsCountedThereOnce)
{
	const std::string zeros(2 * 264, '0');
	const SimRun r =
	    run_json("model frame pc " + kBcast60 + "\nioctl 0xC1106748 le32:0x400 le32:264 " + zeros + "\n");
	ASSERT_EQ(r.lines.size(), 3u);
	ASSERT_EQ(r.lines[1].at("egress").size(), 2u);
	const std::string cpu = r.lines[2].at("record");
	EXPECT_EQ(cpu.substr(2 * (8 + 8), 16), "4000000000000000") << "ifOutOctets: 60 bytes + FCS, once";
	EXPECT_EQ(cpu.substr(2 * (8 + 240), 16), "0100000000000000") << "ifOutBrocastPkts";

	// A frame of the receive hook left the switch's CPU port: counted
	// there without its CPU tag.
	const SimRun rx = run_json("rx ffffffffffff 020000000003 8899040000000003 0806 " + std::string(2 * 46, '0') +
	                           "\nioctl 0xC1106748 le32:0x400 le32:264 " + zeros + "\n");
	ASSERT_EQ(rx.lines.size(), 3u);
	EXPECT_EQ(rx.lines[2].at("record").get<std::string>().substr(2 * (8 + 8), 16), "4000000000000000");
}

TEST(ModelFrame, TickAgesLearnedAddresses)
{
	const SimRun r = run_json("aging 10\n"
	                          "model frame pc " +
	                          kBcast60 +
	                          "\nmodel frame lan 020000000001 020000000003 0800\n"
	                          "model tick 10000\n"
	                          "model frame lan 020000000001 020000000003 0800\n");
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
	EXPECT_EQ(r.lines[n - 1].at("egress")[0].at("tagged"), true);
}

TEST(ModelFrame, BadPortsAndTicksAreRefused)
{
	for (const char *line : {"model frame wan 0102", "model tick", "model tick -1", "model tick 1 2"}) {
		const SimRun r = run_json(line);
		EXPECT_EQ(r.rc, swctl::EXIT_USAGE) << line;
	}
}

} // namespace
