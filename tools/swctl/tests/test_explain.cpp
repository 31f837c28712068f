// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl explain: the matrix of where frames go, computed through the switch
// model after a configuration script, for the examples people start from.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "explain.h"
#include "swctl_test.h"

namespace
{

using swctl_test::json;
using swctl_test::run_json;
using swctl_test::SimRun;
using ::testing::HasSubstr;
using ::testing::Not;

std::string example(const std::string &name)
{
	std::ifstream in(std::string(SWCTL_SOURCE_DIR) + "/examples/" + name);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

// The explain line's matrix after the example's lines.
json explained(const std::string &name)
{
	const SimRun r = run_json(example(name) + "explain\n");
	EXPECT_EQ(r.rc, 0) << r.err;
	EXPECT_FALSE(r.lines.empty());
	return r.lines.empty() ? json() : r.lines.back().at("explain");
}

TEST(Explain, Dot1xPassThrough)
{
	const json m = explained("dot1x.swctl");
	EXPECT_EQ(swctl::explain_text(m),
	          "class                              from pc            from lan          from cpu\n"
	          "STP BPDU                           lan cpu            pc cpu            pc lan\n"
	          "LLDP                               lan cpu            pc cpu            pc lan\n"
	          "EAPOL to the PAE group             lan [rule 4]       pc cpu [rule 3]   lan [rule 5]\n"
	          "EAPOL unicast                      lan [rule 1]       pc cpu [rule 0]   lan [rule 2]\n"
	          "broadcast (ARP)                    lan cpu            pc cpu            pc lan\n"
	          "unknown multicast                  lan cpu            pc cpu            pc lan\n"
	          "known unicast                      lan                pc                lan\n"
	          "unknown unicast                    lan cpu            pc cpu            pc lan\n"
	          "tagged, configured VLAN (none: 1)  lan:1 cpu:1        pc:1 cpu:1        pc:1 lan:1\n"
	          "tagged, unknown VLAN 4094          lan:4094 cpu:4094  pc:4094 cpu:4094  pc:4094 lan:4094\n"
	          "untagged                           lan cpu            pc cpu            pc lan\n");
}

TEST(Explain, VlanSeparation)
{
	const json m = explained("vlan-separation.swctl");
	EXPECT_EQ(swctl::explain_text(m),
	          "class                        from pc         from lan        from cpu\n"
	          "STP BPDU                     lan:100         dropped (vlan)  lan:200\n"
	          "LLDP                         lan:100         dropped (vlan)  lan:200\n"
	          "EAPOL to the PAE group       lan:100         dropped (vlan)  lan:200\n"
	          "EAPOL unicast                lan:100         dropped (vlan)  lan:200\n"
	          "broadcast (ARP)              lan:100         dropped (vlan)  lan:200\n"
	          "unknown multicast            lan:100         dropped (vlan)  lan:200\n"
	          "known unicast                lan:100         dropped (vlan)  lan:200\n"
	          "unknown unicast              lan:100         dropped (vlan)  lan:200\n"
	          "tagged, configured VLAN 100  lan:100         pc              dropped (vlan)\n"
	          "tagged, unknown VLAN 4094    dropped (vlan)  dropped (vlan)  dropped (vlan)\n"
	          "untagged                     lan:100         dropped (vlan)  lan:200\n");
	// The same as data: the cell of an untagged frame from the LAN port.
	const json &c = m.at("cells")[11 + 10];
	EXPECT_EQ(c.at("ingress"), "lan");
	EXPECT_EQ(c.at("class"), "untagged");
	EXPECT_EQ(c.at("dropped"), true);
	EXPECT_EQ(c.at("reason"), "vlan");
	EXPECT_TRUE(c.at("egress").empty());
}

TEST(Explain, ComesFromTheFramesNotTheSettings)
{
	// A blocking LAN port: from the network only what a rule traps or
	// redirects passes; towards it nothing.
	const json m = explained("bring-up.swctl");
	const SimRun r = run_json(example("bring-up.swctl") + "stp lan blocking\nexplain\n");
	const json &b = r.lines.back().at("explain");
	const size_t n = b.at("classes").size();
	for (size_t k = 0; k < n; k++) {
		const json &lan = b.at("cells")[n + k];
		SCOPED_TRACE(lan.at("class").get<std::string>());
		if (lan.at("rule").is_null()) {
			EXPECT_EQ(lan.at("reason"), "blocking");
		}
		for (const json &e : b.at("cells")[k].at("egress"))
			EXPECT_NE(e.at("role"), "lan");
	}
	EXPECT_EQ(b.at("cells")[n + 1].at("egress")[0].at("role"), "cpu") << "LLDP from the LAN trapped";
	EXPECT_NE(m, b);
}

TEST(Explain, ChangesNothing)
{
	const std::string zeros(2 * 264, '0');
	const std::string stats = "ioctl 0xC1106748 le32:0x001 le32:264 " + zeros + "\n";
	const SimRun r = run_json("model tick 5\n" + stats + "explain\n" + stats +
	                          "model frame lan 020000000001 020000000003 0800\nmodel tick 0\n");
	ASSERT_EQ(r.lines.size(), 7u) << r.err;
	EXPECT_EQ(r.lines[2].at("record"), r.lines[4].at("record")) << "counters as they were";
	EXPECT_EQ(r.lines[5].at("reason"), "flood") << "nothing was learned";
	EXPECT_EQ(r.lines[6].at("clock_ms"), 5);
	EXPECT_TRUE(r.lines[3].at("chip").empty());
}

TEST(Explain, WritesAPicture)
{
	const std::string path = testing::TempDir() + "explain.svg";
	const SimRun r = run_json("explain --svg " + path + "\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	EXPECT_EQ(r.lines.back().at("svg"), path);
	std::ifstream in(path);
	std::stringstream s;
	s << in.rdbuf();
	EXPECT_THAT(s.str(), HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\""));
	EXPECT_THAT(s.str(), HasSubstr(">from lan</text>"));
	EXPECT_THAT(s.str(), HasSubstr("</svg>"));
	EXPECT_EQ(run_json("explain --png x\n").rc, swctl::EXIT_USAGE);
	EXPECT_EQ(run_json("explain --svg /nonexistent/dir/x.svg\n").rc, swctl::EXIT_USAGE);
}

TEST(Explain, FollowsAScriptOnTheCommandLineAndItsStateIsKept)
{
	const std::string dir = testing::TempDir();
	const std::string state = dir + "explain.state", svg = dir + "explain-cli.svg";
	std::remove(state.c_str());
	swctl_test::Exec e =
	    swctl_test::run_swctl("--sim --sim-state " + state + " -f " + std::string(SWCTL_SOURCE_DIR) +
	                          "/examples/dot1x.swctl explain --svg " + svg);
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_THAT(e.out, HasSubstr("EAPOL unicast                      lan [rule 1]"));
	std::ifstream pic(svg);
	EXPECT_TRUE(pic.good());
	// The next run explains the rules the state file kept, and draws no
	// picture it was not asked for.
	std::remove(svg.c_str());
	e = swctl_test::run_swctl("--sim --sim-state " + state + " explain");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_THAT(e.out, HasSubstr("EAPOL unicast                      lan [rule 1]"));
	EXPECT_FALSE(std::ifstream(svg).good());
}

} // namespace
