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

// Paths hang on SWCTL_SOURCE_DIR, so the working directory of the test does not matter. The whole
// file comes back as one string, line ends included, because callers append further script lines
// to it. A file that cannot be opened yields an empty string.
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
	// The explain line goes last so that the matrix reflects the configuration lines before it.
	// The example has to end in a newline, or "explain" would be glued to its last command.
	const SimRun r = run_json(example(name) + "explain\n");
	EXPECT_EQ(r.rc, 0) << r.err;
	EXPECT_FALSE(r.lines.empty());
	// gtest's ASSERT macros need a void function, so an empty result is only recorded as a failure
	// above, and this test keeps back() from being called on an empty vector.
	return r.lines.empty() ? json() : r.lines.back().at("explain");
}

// Compares the complete text, so row order, column widths and rule numbers are pinned along with
// the ports. The EAPOL rows show the effect of the rules: a PAE group frame from the PC reaches
// the LAN alone, by rule 4, while an unknown multicast from the PC reaches the CPU as well.
TEST(Explain, Dot1xPassThrough)
{
	const json m = explained("dot1x.swctl");
	// Columns are padded to their longest cell plus two spaces, so a longer label in one row
	// shifts the table everywhere. Here the 33 characters of "tagged, configured VLAN (none: 1)"
	// set the first column.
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
	// A row for each configured VLAN; known unicast floods where explain's
	// station could not be learned (the PC's VLAN 100 and the CPU's 200 do
	// not hold the LAN port's PVID), and says so.
	const json m = explained("vlan-separation.swctl");
	// A cell such as lan:100 names the port and the VLAN id, and a bare name has no id. A frame
	// tagged 100 from the LAN thus shows plain "pc", while one tagged 200 shows "cpu:200".
	EXPECT_EQ(swctl::explain_text(m),
	          "class                        from pc                              from lan        from cpu\n"
	          "STP BPDU                     lan:100                              dropped (vlan)  lan:200\n"
	          "LLDP                         lan:100                              dropped (vlan)  lan:200\n"
	          "EAPOL to the PAE group       lan:100                              dropped (vlan)  lan:200\n"
	          "EAPOL unicast                lan:100                              dropped (vlan)  lan:200\n"
	          "broadcast (ARP)              lan:100                              dropped (vlan)  lan:200\n"
	          "unknown multicast            lan:100                              dropped (vlan)  lan:200\n"
	          "known unicast                lan:100 (flooded: peer not learned)  dropped (vlan)  lan:200 (flooded: "
	          "peer not learned)\n"
	          "unknown unicast              lan:100                              dropped (vlan)  lan:200\n"
	          "tagged, configured VLAN 100  lan:100                              pc              dropped (vlan)\n"
	          "tagged, configured VLAN 200  dropped (vlan)                       cpu:200         lan:200\n"
	          "tagged, unknown VLAN 4094    dropped (vlan)                       dropped (vlan)  dropped (vlan)\n"
	          "untagged                     lan:100                              dropped (vlan)  lan:200\n");
	// Cells form one flat list grouped by ingress port, pc then lan then cpu, with one cell per
	// class in each group. With 12 classes the PC has cells 0 to 11 and the LAN 12 to 23, so n +
	// 11 below is cell 23, the last LAN row.
	const size_t n = m.at("classes").size();
	// An ASSERT, because the fixed indices below name the right rows only while there are twelve
	// classes.
	ASSERT_EQ(n, 12u);
	// Cell 6 is the PC's known unicast row, counting from STP BPDU as 0. The data has to carry the
	// same remark as the text "(flooded: peer not learned)".
	EXPECT_EQ(m.at("cells").at(6).at("peer_learned"), false);
	EXPECT_EQ(m.at("cells").at(6).at("reason"), "flood");
	// The same as data: the cell of an untagged frame from the LAN port.
	const json &c = m.at("cells").at(n + 11);
	EXPECT_EQ(c.at("ingress"), "lan");
	EXPECT_EQ(c.at("class"), "untagged");
	EXPECT_EQ(c.at("dropped"), true);
	EXPECT_EQ(c.at("reason"), "vlan");
	EXPECT_TRUE(c.at("egress").empty());
}

// The matrix's cell of a class (and, for a tagged class, a VLAN id) from
// an ingress port.
const json &cell_of(const json &m, const std::string &from, const std::string &cls, int vid = -1)
{
	const size_t n = m.at("classes").size();
	// Position of the ingress group in the flat cell list. Any name other than pc or lan is taken
	// as cpu, so a mistyped port would silently read the CPU's cells.
	const size_t p = from == "pc" ? 0 : from == "lan" ? 1 : 2;
	for (size_t k = 0; k < n; k++) {
		const json &c = m.at("classes").at(k);
		// With the default vid of -1 the first row of the class wins. Otherwise the row's own id
		// must match, and a row without one counts as -1 and is passed over. For the CPU, p is 2,
		// so row k is cell 2n + k.
		if (c.at("name") == cls && (vid < 0 || c.value("vid", -1) == vid))
			return m.at("cells").at(p * n + k);
	}
	// The function returns a reference, so the fallback has to outlive the call, hence the static
	// null value.
	ADD_FAILURE() << "no row " << cls << " " << vid;
	static const json none;
	return none;
}

// Returns the first line of the table that begins with the given text, without its newline, or an
// empty string if there is none. The search includes the preceding newline, so a match in the
// middle of a line does not count, and the header line, which has no newline before it, cannot be
// found.
std::string row_of(const std::string &text, const std::string &start)
{
	const size_t at = text.find("\n" + start);
	// With the preceding newline at 10 and the next at 50, this takes 39 characters, 11 to 49. On
	// a last line without a newline the length becomes huge and substr stops at the end of the
	// text.
	return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// Once every id from 1 to 4094 is configured there is no id left for the unknown VLAN row. The row
// must stay and say so, with a null sent_vid, instead of showing where some configured id would
// go.
TEST(Explain, EveryVlanIdConfiguredIsSaidSo)
{
	const SimRun r = run_json("vlan mode dot1q\nvlan no-separation 4094\nexplain\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	const json &m = r.lines.back().at("explain");
	const std::string t = swctl::explain_text(m);
	// The label has 31 characters and four spaces follow it, since the unknown VLAN label below it
	// is 33 long and sets the column.
	EXPECT_EQ(row_of(t, "tagged, configured"),
	          "tagged, configured VLANs 1-4094    lan:1 cpu:1        pc cpu:1     pc lan:1")
	    << t;
	EXPECT_THAT(row_of(t, "tagged, unknown"), HasSubstr("tagged, unknown VLAN (none: 4094)")) << t;
	EXPECT_TRUE(cell_of(m, "pc", "tagged-unknown-vlan").at("sent_vid").is_null());
	// Eleven is one fewer than in the VLAN separation example, which needs two configured rows
	// because its VLANs 100 and 200 behave differently.
	EXPECT_EQ(m.at("classes").size(), 11u) << "the VLANs that go alike share a row";
}

TEST(Explain, ARowForEachVlanOrThoseAsked)
{
	// VLAN 20 gets its ports in two separate lines. The check of cpu to lan in VLAN 20 below holds
	// only if the second add extends the membership and does not replace it.
	const std::string cfg = "vlan mode dot1q\nvlan create 10\nvlan add 10 pc,lan\nvlan create 20\n"
	                        "vlan add 20 lan\nvlan add 20 cpu\n";
	const SimRun r = run_json(cfg + "explain\nexplain --vlan 20,30\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	// Both matrices come from one script, so they are taken from the end: the plain explain is the
	// last line but one, the one with --vlan the last.
	const json &all = r.lines[r.lines.size() - 2].at("explain");
	EXPECT_EQ(cell_of(all, "cpu", "tagged-vlan", 20).at("egress").at(0).at("role"), "lan")
	    << "cpu to lan in VLAN 20";
	EXPECT_EQ(cell_of(all, "cpu", "tagged-vlan", 20).at("egress").at(0).at("vid"), 20);
	EXPECT_EQ(cell_of(all, "pc", "tagged-vlan", 10).at("egress").at(0).at("vid"), 10);
	// A list after --vlan replaces the configured rows. VLAN 20 exists and is labelled configured,
	// 30 was not created and is labelled unknown, and 10 must vanish although it is configured.
	const json &asked = r.lines.back().at("explain");
	const std::string t = swctl::explain_text(asked);
	EXPECT_THAT(t, HasSubstr("\ntagged, configured VLAN 20 ")) << t;
	EXPECT_THAT(t, HasSubstr("\ntagged, unknown VLAN 30 ")) << t;
	EXPECT_THAT(t, Not(HasSubstr("VLAN 10"))) << t;
	// Ids run from 1 to 4094, so 0 and 4095 lie just outside at either end. The others are a
	// reversed range, a word that is no number, a missing value and a repeated flag.
	for (const char *bad : {"explain --vlan 0", "explain --vlan 4095", "explain --vlan 5-2", "explain --vlan x",
	                        "explain --vlan", "explain --live --live"})
		EXPECT_EQ(run_json(std::string(bad) + "\n").rc, swctl::EXIT_USAGE) << bad;
}

TEST(Explain, DescribesTheConfigurationUnlessLive)
{
	// A broadcast burst empties the LAN port's storm meter; the user's own
	// frame teaches the switch explain's PC station on the LAN port.
	std::string burst;
	// These frames use a source address ending in 99, not explain's PC station ending in 01, so
	// the burst drains the meter without touching what the first frame taught.
	for (int i = 0; i < 200; i++)
		burst += "model frame lan ffffffffffff 020000000099 0806 " + std::string(2 * 46, '0') + "\n";
	// The teaching frame comes before the rate limit is set, so the storm meter cannot drop it.
	const std::string script = "model frame lan ffffffffffff 020000000001 0806 " + std::string(2 * 46, '0') +
	                           "\nrate-limit broadcast lan 1mbit\n" + burst + "explain\nexplain --live\n";
	const SimRun r = run_json(script);
	ASSERT_EQ(r.rc, 0) << r.err;
	const json &cfg = r.lines[r.lines.size() - 2].at("explain");
	const json &live = r.lines.back().at("explain");
	EXPECT_EQ(cfg.at("live"), false);
	EXPECT_EQ(live.at("live"), true);
	// The same two classes are read from both matrices. The plain one shows neither the drained
	// meter nor the learned address. The live one shows both: the broadcast meets the meter, and
	// the EAPOL frame from the LAN is for a station now known on the LAN, so it has nowhere else
	// to go.
	EXPECT_EQ(cell_of(cfg, "lan", "broadcast").at("reason"), "flood");
	EXPECT_EQ(cell_of(live, "lan", "broadcast").at("reason"), "storm");
	EXPECT_EQ(cell_of(cfg, "lan", "eapol-unicast").at("reason"), "flood");
	EXPECT_EQ(cell_of(live, "lan", "eapol-unicast").at("reason"), "sameport");
	EXPECT_THAT(swctl::explain_text(live), ::testing::StartsWith("live: "));
	EXPECT_THAT(swctl::explain_text(cfg), ::testing::StartsWith("class "));
}

TEST(Explain, ComesFromTheFramesNotTheSettings)
{
	// A blocking LAN port: from the network only what a rule traps or
	// redirects passes; towards it nothing.
	const json m = explained("bring-up.swctl");
	const SimRun r = run_json(example("bring-up.swctl") + "stp lan blocking\nexplain\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	ASSERT_FALSE(r.lines.empty()) << r.err;
	const json &b = r.lines.back().at("explain");
	const size_t n = b.at("classes").size();
	ASSERT_GT(n, 1u) << b;
	// Guards the loop and the LLDP lookup below, which index the cells by position.
	ASSERT_EQ(b.at("cells").size(), 3 * n) << "a cell per class and ingress port";
	for (size_t k = 0; k < n; k++) {
		const json &lan = b.at("cells").at(n + k);
		SCOPED_TRACE(lan.at("class").get<std::string>());
		// A cell without a rule has to be stopped by the blocking state. Where a rule acted, the
		// reason depends on that rule and is left unchecked.
		if (lan.at("rule").is_null()) {
			EXPECT_EQ(lan.at("reason"), "blocking");
		}
		// Cells below n are the PC's, so this checks the other direction: nothing from the PC may
		// leave through the blocked LAN port.
		for (const json &e : b.at("cells").at(k).at("egress"))
			EXPECT_NE(e.at("role"), "lan");
	}
	// LLDP is the second class, so n + 1 is its cell from the LAN.
	const json &lldp = b.at("cells").at(n + 1).at("egress");
	ASSERT_FALSE(lldp.empty()) << "LLDP from the LAN trapped";
	EXPECT_EQ(lldp.at(0).at("role"), "cpu") << "LLDP from the LAN trapped";
	// m is the same example without the blocking line. Equal matrices would mean that the port
	// state had no effect on the result.
	EXPECT_NE(m, b);
}

// Brackets an explain between two reads of the same counters, then sends a real frame and reads
// the clock, so that traces left in counters, address table or time would show.
TEST(Explain, ChangesNothing)
{
	const std::string zeros(2 * 264, '0');
	// A raw counter read: two 32-bit words, the port mask and the size 264, then 264 zero bytes to
	// be filled in.
	const std::string stats = "ioctl 0xC1106748 le32:0x001 le32:264 " + zeros + "\n";
	const SimRun r =
	    run_json("model tick 5\n" + stats + "explain\n" + stats + "model frame lan 020000000001 020000000003 0800" +
	             std::string(2 * 46, '0') + "\nmodel tick 0\n");
	ASSERT_EQ(r.lines.size(), 7u) << r.err;
	EXPECT_EQ(r.lines[2].at("record"), r.lines[4].at("record")) << "counters as they were";
	// The frame is addressed to explain's own PC station. Had explain's traffic been learned in
	// the user's switch, the reason would be "known".
	EXPECT_EQ(r.lines[5].at("reason"), "flood") << "nothing was learned";
	// A tick of 0 reads the clock without moving it, so it must still show the 5 ms set at the
	// start.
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
	// An unknown option and a picture path that cannot be written both end with the usage exit
	// code.
	EXPECT_EQ(run_json("explain --png x\n").rc, swctl::EXIT_USAGE);
	EXPECT_EQ(run_json("explain --svg /nonexistent/dir/x.svg\n").rc, swctl::EXIT_USAGE);
}

TEST(Explain, FollowsAScriptOnTheCommandLineAndItsStateIsKept)
{
	const std::string dir = testing::TempDir();
	const std::string state = dir + "explain.state", svg = dir + "explain-cli.svg";
	// The temporary directory can outlive a run, and a state file left there would let the first
	// command start from old rules.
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
	// No script is given this time, so rule 1 in the output can only come from the state file. The
	// picture was removed just before, so finding one afterwards would mean this run drew it.
	e = swctl_test::run_swctl("--sim --sim-state " + state + " explain");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_THAT(e.out, HasSubstr("EAPOL unicast                      lan [rule 1]"));
	EXPECT_FALSE(std::ifstream(svg).good());
}

} // namespace
