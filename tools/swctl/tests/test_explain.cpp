// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl explain: the matrix of where frames go, computed through the switch
// model after a configuration script, for the examples people start from.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "explain.h"
#include "model/model.h"
#include "swctl_test.h"

namespace
{

using swctl_test::json;
using swctl_test::run_json;
using swctl_test::SimRun;
using ::testing::HasSubstr;
using ::testing::Not;

// Reads a whole script from the examples directory of the source tree. A file that does not open
// gives an empty string and no failure here, so a misspelt name shows up only as an unexpected
// matrix in the test that asked for it.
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
	// The example has to end in a newline, or "explain" would be joined to its last line. Explain
	// runs last, so its answer is the last line of output.
	const SimRun r = run_json(example(name) + "explain\n");
	// EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
	// returning json cannot do. Hence also the null result below, since back() on an empty vector
	// is undefined.
	EXPECT_EQ(r.rc, 0) << r.err;
	EXPECT_FALSE(r.lines.empty());
	return r.lines.empty() ? json() : r.lines.back().at("explain");
}

// A cell lists the ports a frame leaves by: "lan" is an untagged copy, "lan:4094" one tagged with
// VLAN 4094, and "[rule 4]" names the rule that decided. Dot1x rules 0 to 5 show up only in the
// two EAPOL rows, so the other rows tell whether ordinary traffic still floods.
TEST(Explain, Dot1xPassThrough)
{
	const json m = explained("dot1x.swctl");
	// The text is compared whole, padding included: each column is as wide as its longest entry
	// plus two blanks. A longer label or cell therefore shifts the rows and the header together.
	EXPECT_EQ(swctl::explain_text(m),
	          "class                                from pc            from lan          from cpu\n"
	          "STP BPDU                             lan cpu            pc cpu            pc lan\n"
	          "LLDP                                 lan cpu            pc cpu            pc lan\n"
	          "EAPOL to the PAE group               lan [rule 4]       pc cpu [rule 3]   lan [rule 5]\n"
	          "EAPOL unicast                        lan [rule 1]       pc cpu [rule 0]   lan [rule 2]\n"
	          "broadcast (ARP)                      lan cpu            pc cpu            pc lan\n"
	          "unknown multicast                    lan cpu            pc cpu            pc lan\n"
	          "known unicast                        lan                pc                lan\n"
	          "unknown unicast                      lan cpu            pc cpu            pc lan\n"
	          "tagged, VLAN 1 (no VLAN configured)  lan:1 cpu:1        pc:1 cpu:1        pc:1 lan:1\n"
	          "tagged, unknown VLAN 4094            lan:4094 cpu:4094  pc:4094 cpu:4094  pc:4094 lan:4094\n"
	          "untagged                             lan cpu            pc cpu            pc lan\n");
}

TEST(Explain, VlanSeparation)
{
	// A row for each configured VLAN. The LAN port takes tagged frames
	// only: its station, the peer of the PC and the CPU, speaks tagged in
	// the frame's VLAN and is learned there, so known unicast goes to it.
	const json m = explained("vlan-separation.swctl");
	// Untagged frames from the PC leave the LAN port in VLAN 100 and those from the CPU in VLAN
	// 200, so neither reaches the other. On the way back a frame tagged 100 reaches the PC
	// untagged, while one tagged 200 reaches the CPU with its tag.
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
	          "tagged, configured VLAN 200  dropped (vlan)  cpu:200         lan:200\n"
	          "tagged, unknown VLAN 4094    dropped (vlan)  dropped (vlan)  dropped (vlan)\n"
	          "untagged                     lan:100         dropped (vlan)  lan:200\n");
	const size_t n = m.at("classes").size();
	// The cell numbers used here hold only for this row count, so a different one ends the test.
	// It is one more than with a single configured row, because VLANs 100 and 200 go different
	// ways.
	ASSERT_EQ(n, 12u);
	// Cells are stored by ingress port, then by class, so the first twelve are from the PC and
	// number 6 is its known unicast.
	EXPECT_EQ(m.at("cells").at(6).at("peer_learned"), true);
	EXPECT_EQ(m.at("cells").at(6).at("reason"), "known");
	// Frames are hex text, two digits a byte. The two MAC addresses take 24 digits; then come the
	// tag's EtherType 8100 and 0064, which is priority 0 and VLAN 100.
	EXPECT_EQ(m.at("cells").at(6).at("peer_frame").get<std::string>().substr(24, 8), "81000064")
	    << "the LAN's station spoke in VLAN 100";
	// The same as data: the cell of an untagged frame from the LAN port.
	const json &c = m.at("cells").at(n + 11);
	// Cell n + 11 is 23: the second block of twelve is the LAN port's, and its last class is the
	// untagged one.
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
	// The cells hold one block of n classes for each ingress port, in the order pc, lan, cpu. With
	// 11 classes, class 9 from the LAN is cell 1 * 11 + 9 = 20.
	const size_t n = m.at("classes").size();
	// A name other than "pc" or "lan" is taken as the CPU.
	const size_t p = from == "pc" ? 0 : from == "lan" ? 1 : 2;
	for (size_t k = 0; k < n; k++) {
		const json &c = m.at("classes").at(k);
		// Several rows can be called "tagged-vlan", so the VLAN id tells them apart; without one
		// the first row of that name is taken. A row that covers a range is found by its first id
		// only.
		if (c.at("name") == cls && (vid < 0 || c.value("vid", -1) == vid))
			return m.at("cells").at(p * n + k);
	}
	// The result is a reference, so a missing row needs an object that outlives the call: a static
	// null value. The failure recorded here says which row was asked for.
	ADD_FAILURE() << "no row " << cls << " " << vid;
	static const json none;
	return none;
}

// Returns the one line of a text matrix that begins with the given words, without its newline, or
// an empty string if there is none.
std::string row_of(const std::string &text, const std::string &start)
{
	// Searching for the newline as well ties the match to the start of a line, so "known unicast"
	// does not match inside "unknown unicast". The text's first line, which has no newline before
	// it, cannot be found this way.
	const size_t at = text.find("\n" + start);
	return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// With all ids from 1 to 4094 configured, no id is left for the unknown VLAN row. The row stays,
// is sent with 4094 all the same, and is marked as standing for no VLAN.
TEST(Explain, EveryVlanIdConfiguredIsSaidSo)
{
	const SimRun r = run_json("vlan mode dot1q\nvlan no-separation 4094\nexplain\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	const json &m = r.lines.back().at("explain");
	const std::string t = swctl::explain_text(m);
	// The frame sent for a row of several VLANs carries the first id of the range, so the copies
	// here show VLAN 1 and not 4094.
	EXPECT_EQ(row_of(t, "tagged, configured"),
	          "tagged, configured VLANs 1-4094            lan:1 cpu:1        pc cpu:1     pc lan:1")
	    << t;
	EXPECT_EQ(row_of(t, "tagged, VLAN 4094"),
	          "tagged, VLAN 4094 (every VLAN configured)  lan:4094 cpu:4094  pc cpu:4094  pc lan:4094")
	    << t;
	EXPECT_EQ(cell_of(m, "pc", "tagged-unknown-vlan").at("sent_vid"), 4094) << "as sent";
	// With a single configured row the order is fixed: eight classes not named for a VLAN, then
	// the configured row at 8, the unknown one at 9 and untagged at 10.
	const json &unknown = m.at("classes").at(9);
	EXPECT_EQ(unknown.at("name"), "tagged-unknown-vlan");
	EXPECT_EQ(unknown.at("none"), true) << "a class that stands for no VLAN says so";
	EXPECT_FALSE(m.at("classes").at(8).contains("none"));

	// No VLAN with members: the configured row says so, its frames carry 1.
	const json e = explained("dot1x.swctl");
	// The reverse of the case above: here the configured row has no VLAN to stand for and the
	// unknown row has one.
	EXPECT_EQ(e.at("classes").at(8).at("none"), true);
	EXPECT_EQ(cell_of(e, "lan", "tagged-vlan").at("sent_vid"), 1);
	EXPECT_FALSE(e.at("classes").at(9).contains("none"));
	EXPECT_EQ(m.at("classes").size(), 11u) << "the VLANs that go alike share a row";
}

TEST(Explain, ARowForEachVlanOrThoseAsked)
{
	// The two "vlan add 20" lines also check that members add up: if the second replaced the
	// first, VLAN 20 would lose the LAN port and the CPU's frame would have nowhere to go.
	const std::string cfg = "vlan mode dot1q\nvlan create 10\nvlan add 10 pc,lan\nvlan create 20\n"
	                        "vlan add 20 lan\nvlan add 20 cpu\n";
	const SimRun r = run_json(cfg + "explain\nexplain --vlan 20,30\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	// Both explain lines come last, so the full matrix is the last but one answer and the one for
	// VLANs 20 and 30 is the last.
	const json &all = r.lines[r.lines.size() - 2].at("explain");
	EXPECT_EQ(cell_of(all, "cpu", "tagged-vlan", 20).at("egress").at(0).at("role"), "lan")
	    << "cpu to lan in VLAN 20";
	EXPECT_EQ(cell_of(all, "cpu", "tagged-vlan", 20).at("egress").at(0).at("vid"), 20);
	EXPECT_EQ(cell_of(all, "pc", "tagged-vlan", 10).at("egress").at(0).at("vid"), 10);
	const json &asked = r.lines.back().at("explain");
	const std::string t = swctl::explain_text(asked);
	// An id that was asked for is labelled by its state: 20 was created and is configured, 30 was
	// not and is unknown. VLAN 10 is configured but not asked for, so it gets no row.
	EXPECT_THAT(t, HasSubstr("\ntagged, configured VLAN 20 ")) << t;
	EXPECT_THAT(t, HasSubstr("\ntagged, unknown VLAN 30 ")) << t;
	EXPECT_THAT(t, Not(HasSubstr("VLAN 10"))) << t;
	// The refused forms are the ids just outside 1 to 4094, a range that runs backwards, a word
	// that is no number, a missing value and an option given twice.
	for (const char *bad : {"explain --vlan 0", "explain --vlan 4095", "explain --vlan 5-2", "explain --vlan x",
	                        "explain --vlan", "explain --live --live"})
		EXPECT_EQ(run_json(std::string(bad) + "\n").rc, swctl::EXIT_USAGE) << bad;
}

TEST(Explain, KnownUnicastGoesToThePeerAsItsPortLearnsIt)
{
	// The peer's station speaks first, as a station on its port would;
	// peer_learned says whether the switch then knows it there.
	const std::string vlan10 = "vlan mode dot1q\nvlan create 10 learning independent\n";
	struct Case {
		const char *what, *config, *pc_cell;
		bool learned;
		const char *peer_tag; // the tag of the peer's frame, "" untagged
	};
	const Case cases[] = {
	    {"an access port", "", "lan", true, ""},
	    // The LAN a tagged trunk (PVID 0, no VLAN 0): its station speaks
	    // in VLAN 10 and is learned there.
	    {"a tagged trunk", "vlan add 10 pc,lan,cpu untagged pc\nvlan pvid pc 10\nvlan pvid lan 0\n", "lan:10", true,
	     "8100000a"},
	    // VLAN 10 holds the LAN port, but untagged frames from it go to
	    // VLAN 1's database: the station is learned in VLAN 10 from its
	    // tagged frames.
	    {"a VLAN of its own database", "vlan add 10 pc,lan,cpu untagged pc\nvlan pvid pc 10\n", "lan:10", true,
	     "8100000a"},
	    {"a VLAN without the peer", "vlan add 10 pc,cpu untagged pc\nvlan pvid pc 10\n",
	     "cpu:10 (flooded: peer not learned)", false, ""},
	    // The teaching frame goes through, but a static entry holds the
	    // address on another port: the switch does not learn it.
	    {"a static entry elsewhere", "fdb add 02:00:00:00:00:03 pc type static\n", "dropped (sameport)", false, ""},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// Only cases that begin with a vlan command get the dot1q mode and VLAN 10 first. The
		// access port and static entry cases run without that setup.
		const bool vlan = std::string(c.config).rfind("vlan", 0) == 0;
		const SimRun r = run_json((vlan ? vlan10 : std::string()) + c.config + "explain\n");
		ASSERT_EQ(r.rc, 0) << r.err;
		const json &m = r.lines.back().at("explain");
		const json &cell = cell_of(m, "pc", "known-unicast");
		const std::string t = swctl::explain_text(m);
		const std::string row = row_of(t, "known unicast");
		// The label "known unicast" is 13 characters long, so the first non-blank from there on
		// starts the PC's cell. The cell is cut by the expected length and not at a blank, because
		// a cell such as "dropped (sameport)" contains blanks.
		EXPECT_EQ(row.substr(row.find_first_not_of(' ', 13), std::string(c.pc_cell).size()), c.pc_cell) << t;
		EXPECT_EQ(cell.at("peer_learned"), c.learned);
		const std::string peer = cell.at("peer_frame");
		EXPECT_EQ(peer.substr(0, 24), "ffffffffffff020000000003") << "the LAN station's broadcast";
		if (*c.peer_tag) {
			EXPECT_EQ(peer.substr(24, 8), c.peer_tag);
		} else {
			// Without a tag the EtherType follows the addresses directly, here 0806 for ARP. With
			// one, these four digits would be 8100.
			EXPECT_EQ(peer.substr(24, 4), "0806");
		}
	}
}

TEST(Explain, OnlyAdjacentVlansThatWentAlikeShareARow)
{
	// Every case starts with VLAN 10 on the PC and LAN ports and adds its own lines to that.
	struct Case {
		const char *what, *config, *rows; // the tagged rows' labels
	};
	const Case cases[] = {
	    {"adjacent and alike", "vlan create 11\nvlan add 11 pc,lan\n", "VLANs 10-11"},
	    {"alike but not adjacent", "vlan create 12\nvlan add 12 pc,lan\n", "VLAN 10|VLAN 12"},
	    // From the LAN both are dropped, the same but for the reason: VLAN
	    // 10's only other port has no link, VLAN 11 has no other port.
	    {"alike but for a reason",
	     "vlan create 11\nvlan add 11 lan\nvlan create 12\nvlan add 12 pc\n"
	     "model link 1 down\n",
	     "VLAN 10|VLAN 11|VLAN 12"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const SimRun r = run_json(std::string("vlan mode dot1q\nvlan create 10\nvlan add 10 pc,lan\n") +
		                          c.config + "explain\n");
		ASSERT_EQ(r.rc, 0) << r.err;
		const json &m = r.lines.back().at("explain");
		std::string rows;
		for (const json &k : m.at("classes"))
			if (k.at("name") == "tagged-vlan") {
				// A row covers the ids from vid to last_vid, which are equal for a single VLAN. So
				// 10 and 11 give "VLANs 10-11", while 10 and 10 give "VLAN 10".
				const int v = k.at("vid"), last = k.at("last_vid");
				rows += (rows.empty() ? "" : "|") +
				        (last > v ? "VLANs " + std::to_string(v) + "-" + std::to_string(last)
				                  : "VLAN " + std::to_string(v));
			}
		EXPECT_EQ(rows, c.rows) << swctl::explain_text(m);
	}
}

// A random configuration from the commands that change where frames go.
std::vector<std::string> random_config(std::mt19937 &rng)
{
	// The lists are short on purpose of overlap: with four VLAN ids and three ports, a later line
	// often meets a VLAN or port that an earlier one changed.
	const char *const vids[] = {"1", "10", "20", "100"};
	const char *const ports[] = {"pc", "lan", "cpu", "pc,lan", "all"};
	const char *const one[] = {"pc", "lan", "cpu"};
	const char *const stp[] = {"disabled", "blocking", "learning", "forwarding"};
	// Takes the array by reference, so std::size sees its length. The makers below capture these
	// locals by reference too and so may be called only inside this function.
	auto pick = [&](const auto &a) { return std::string(a[rng() % std::size(a)]); };
	const std::vector<std::function<std::string()>> makers = {
	    [&] { return std::string(rng() % 2 ? "vlan mode dot1q" : "vlan mode port-based"); },
	    [&] { return std::string("vlan init"); },
	    [&] { return "vlan create " + pick(vids) + (rng() % 2 ? " learning independent" : " learning shared"); },
	    [&] { return "vlan add " + pick(vids) + " " + pick(ports) + (rng() % 2 ? " untagged " + pick(one) : ""); },
	    [&] { return "vlan pvid " + pick(one) + " " + (rng() % 5 ? pick(vids) : "0"); },
	    [&] { return "stp " + pick(one) + " " + pick(stp); },
	    [&] { return "link-status " + pick(one) + (rng() % 3 ? " up" : " down"); },
	    [&] { return std::string(rng() % 2 ? "model link 1 down" : "model link 3 down"); },
	    [&] { return std::string(rng() % 2 ? "rules default" : "rules dot1x 0 2"); },
	    [&] { return "rules dot1x " + std::to_string(rng() % 3) + " " + std::to_string(rng() % 3); },
	    [&] { return "rules no-redirect " + pick(ports) + " tagged keep-ctag"; },
	    [&] { return "rules forward " + pick(one) + " " + pick(one) + " broadcast"; },
	    [&] { return "rules drop " + pick(one) + " unicast"; },
	    [&] { return std::string(rng() % 4 ? "rules on" : "rules off"); },
	    [&] { return "mirror set " + pick(one) + " " + pick(one); },
	    [&] { return std::string(rng() % 2 ? "mirror isolation on" : "mirror off"); },
	    [&] {
		    // Addresses ending in 03 and 01 are those of explain's LAN and PC stations, so a
		    // static entry for them bears on the cells whose frames go to a station.
		    return "fdb add 02:00:00:00:00:0" + std::string(rng() % 2 ? "3 " : "1 ") + pick(one) +
		           " type static";
	    },
	    [&] { return "qos port-priority " + pick(one) + " " + std::to_string(rng() % 8); },
	    [&] { return std::string(rng() % 2 ? "mcast-unknown router" : "mcast-unknown flood"); },
	    [&] { return std::string(rng() % 2 ? "set swap_port 1" : "set swap_port 0"); },
	};
	// One of these two comes before the random lines, of which there are 3 to 14.
	std::vector<std::string> lines = {rng() % 2 ? "early-init" : "reset-defaults"};
	const size_t n = 3 + rng() % 12;
	// Entry 3 is "vlan add". One draw in three takes it directly and the rest choose among all 20
	// makers, so it comes up about 37 times in 100. A maker inserted before it would shift the
	// index.
	for (size_t i = 0; i < n; i++)
		lines.push_back(makers[rng() % 3 ? rng() % makers.size() : 3]()); // VLAN members more often
	return lines;
}

// The VLAN id of a copy's C-tag (after a CPU tag on the CPU port), -1 for
// none.
int tag_vid(const json &e)
{
	const std::string f = e.at("frame");
	// Skips the two MAC addresses, 12 bytes or 24 hex digits.
	size_t off = 24;
	// The CPU tag, EtherType 8899, is 8 bytes long, so a C-tag behind it starts at digit 40. The
	// test for 8899 matters because a copy to the CPU port may come without a CPU tag.
	if (e.at("port") == 16 && f.compare(24, 4, "8899") == 0)
		off += 16;
	// The length is checked first, so a frame too short to hold a tag counts as untagged.
	if (f.size() < off + 8 || f.compare(off, 4, "8100") != 0)
		return -1;
	// After 8100 comes one digit of priority bits, then three digits of VLAN id. For "8100a064"
	// the digits "064" give 100.
	return std::stoi(f.substr(off + 5, 3), nullptr, 16);
}

TEST(Explain, AgreesWithTheFramePathOnRandomConfigurations)
{
	// Each cell's frame sent again with model frame, on the switch as
	// explain found it (and, for known unicast, after the frame the peer's
	// station sent first), goes where the cell says.
	size_t checked = 0, several_vlans = 0;
	// The seeds are fixed, so a failing configuration comes back on the next run of the same
	// build; the trace below prints its script.
	for (unsigned seed = 1; seed <= 30; seed++) {
		std::mt19937 rng(seed);
		const std::vector<std::string> config = random_config(rng);
		std::string script;
		for (const std::string &l : config)
			script += l + "\n";
		SCOPED_TRACE(script);
		auto backend = swctl::make_sim_backend({});
		std::ostringstream out, err;
		swctl::Options o;
		o.json = true;
		swctl::Runner runner(*backend, o, out, err);
		// Runs one line and parses its answer. The buffer is emptied first because json::parse
		// accepts a single document, and the configuration lines, run without this helper, leave
		// theirs behind.
		auto answer = [&](const std::string &line) {
			out.str("");
			runner.run_line(line);
			return json::parse(out.str());
		};
		ASSERT_EQ(answer("load").at("status"), 0);
		for (const std::string &l : config)
			runner.run_line(l); // a refused line is part of the configuration too
		const json m = answer("explain").at("explain");
		// Eleven is the size of a matrix with one configured row, so more means that configured
		// VLANs were split over several rows.
		several_vlans += m.at("classes").size() > 11;
		// The state is taken after explain has run, so each replay starts from what explain left
		// behind.
		std::vector<uint8_t> saved(model_state_size());
		model_state_save(saved.data());
		for (const json &c : m.at("cells")) {
			const std::string ingress = c.at("ingress");
			SCOPED_TRACE(ingress + " " + c.at("class").get<std::string>() + " " +
			             c.value("sent_vid", json()).dump());
			// Each cell starts from the same state: the restore undoes the frames replayed for
			// earlier cells, and the dynamic reset then clears what explain leaves out without
			// --live. Without the two, a station learned in one cell could turn a flood in the
			// next into a single copy.
			model_state_restore(saved.data());
			model_dynamic_reset();
			// The peer is on the LAN port for frames from the PC and the CPU, and on the PC port
			// for frames from the LAN. It has to speak before the cell's own frame, or its address
			// would not be known yet.
			if (c.contains("peer_frame"))
				answer("model frame " + std::string(ingress == "lan" ? "pc " : "lan ") +
				       c.at("peer_frame").get<std::string>());
			const json f = answer("model frame " + ingress + " " + c.at("frame").get<std::string>());
			EXPECT_EQ(f.at("dropped"), c.at("dropped"));
			EXPECT_EQ(f.at("reason"), c.at("reason"));
			EXPECT_EQ(f.at("rule"), c.at("rule"));
			EXPECT_EQ(f.at("vid"), c.at("vid"));
			// ASSERT, because the loop below indexes both lists by the same number.
			ASSERT_EQ(f.at("egress").size(), c.at("egress").size()) << f.dump() << "\n" << c.dump();
			for (size_t i = 0; i < f.at("egress").size(); i++) {
				const json &x = f.at("egress")[i], &y = c.at("egress")[i];
				EXPECT_EQ(x.at("port"), y.at("port"));
				EXPECT_EQ(x.at("tagged"), y.at("tagged"));
				EXPECT_EQ(x.at("mirror"), y.at("mirror"));
				// A null vid in the cell means an untagged copy, which tag_vid gives as -1. The
				// tag is read from the bytes of the replayed frame, so this also checks the id
				// that explain reports.
				EXPECT_EQ(tag_vid(x), y.at("vid").is_null() ? -1 : y.at("vid").get<int>());
			}
			checked++;
		}
		// Drops the traces of the last cell's replay.
		model_state_restore(saved.data());
	}
	// Thirty seeds, each with at least 11 classes from 3 ports, make 990 cells. The two lower
	// bounds keep the test from passing on empty or uniform matrices.
	EXPECT_GE(checked, 30u * 33);
	EXPECT_GE(several_vlans, 5u) << "configurations with a row for each of several VLANs";
}

TEST(Explain, DescribesTheConfigurationUnlessLive)
{
	// A broadcast burst empties the LAN port's storm meter; the user's own
	// frame teaches the switch explain's PC station on the LAN port.
	std::string burst;
	// The 46 zero bytes fill the frame up to Ethernet's smallest payload.
	for (int i = 0; i < 200; i++)
		burst += "model frame lan ffffffffffff 020000000099 0806 " + std::string(2 * 46, '0') + "\n";
	// The plain explain runs before the live one, so the live result also shows that the first
	// left the meter and the learned address as they were.
	const std::string script = "model frame lan ffffffffffff 020000000001 0806 " + std::string(2 * 46, '0') +
	                           "\nrate-limit broadcast lan 1mbit\n" + burst + "explain\nexplain --live\n";
	const SimRun r = run_json(script);
	ASSERT_EQ(r.rc, 0) << r.err;
	const json &cfg = r.lines[r.lines.size() - 2].at("explain");
	const json &live = r.lines.back().at("explain");
	EXPECT_EQ(cfg.at("live"), false);
	EXPECT_EQ(live.at("live"), true);
	EXPECT_EQ(cell_of(cfg, "lan", "broadcast").at("reason"), "flood");
	EXPECT_EQ(cell_of(live, "lan", "broadcast").at("reason"), "storm");
	EXPECT_EQ(cell_of(cfg, "lan", "eapol-unicast").at("reason"), "flood");
	// The frame is addressed to a station now known on the port it came from, and a switch does
	// not send a frame back there.
	EXPECT_EQ(cell_of(live, "lan", "eapol-unicast").at("reason"), "sameport");
	EXPECT_THAT(swctl::explain_text(live), ::testing::StartsWith("live: "));
	EXPECT_THAT(swctl::explain_text(cfg), ::testing::StartsWith("class "));
}

TEST(Explain, ComesFromTheFramesNotTheSettings)
{
	// A blocking LAN port: from the network only what a rule traps or
	// redirects passes; towards it nothing.
	const json m = explained("bring-up.swctl");
	// The same example with one more line, so a difference from m comes from the blocking state
	// alone.
	const SimRun r = run_json(example("bring-up.swctl") + "stp lan blocking\nexplain\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	ASSERT_FALSE(r.lines.empty()) << r.err;
	const json &b = r.lines.back().at("explain");
	const size_t n = b.at("classes").size();
	ASSERT_GT(n, 1u) << b;
	ASSERT_EQ(b.at("cells").size(), 3 * n) << "a cell per class and ingress port";
	for (size_t k = 0; k < n; k++) {
		const json &lan = b.at("cells").at(n + k);
		SCOPED_TRACE(lan.at("class").get<std::string>());
		// A cell without a rule was decided by the port state, so its reason has to be the
		// blocking. Cells with a rule are left out here, as a trap passes a blocking port.
		if (lan.at("rule").is_null()) {
			EXPECT_EQ(lan.at("reason"), "blocking");
		}
		for (const json &e : b.at("cells").at(k).at("egress"))
			EXPECT_NE(e.at("role"), "lan");
	}
	// Cell n + 1 is LLDP from the LAN, the second class of the second block.
	const json &lldp = b.at("cells").at(n + 1).at("egress");
	ASSERT_FALSE(lldp.empty()) << "LLDP from the LAN trapped";
	EXPECT_EQ(lldp.at(0).at("role"), "cpu") << "LLDP from the LAN trapped";
	EXPECT_NE(m, b);
}

TEST(Explain, ChangesNothing)
{
	// The counters request is 272 bytes, 8 of header and 264 of counters, and the size part of the
	// ioctl code, 0x110, says the same.
	const std::string zeros(2 * 264, '0');
	const std::string stats = "ioctl 0xC1106748 le32:0x001 le32:264 " + zeros + "\n";
	const SimRun r =
	    run_json("model tick 5\n" + stats + "explain\n" + stats + "model frame lan 020000000001 020000000003 0800" +
	             std::string(2 * 46, '0') + "\nmodel tick 0\n");
	// Six commands give seven lines, as one line comes before theirs. So 2 and 4 are the counters
	// around the explain in 3, then come the frame and the clock.
	ASSERT_EQ(r.lines.size(), 7u) << r.err;
	EXPECT_EQ(r.lines[2].at("record"), r.lines[4].at("record")) << "counters as they were";
	// Explain sends frames from a PC station with this destination address. Had the switch kept
	// it, the frame would go to one port and not be flooded.
	EXPECT_EQ(r.lines[5].at("reason"), "flood") << "nothing was learned";
	// A tick of 0 moves nothing and only reads the clock, which still stands at the 5 ms set at
	// the start.
	EXPECT_EQ(r.lines[6].at("clock_ms"), 5);
	EXPECT_TRUE(r.lines[3].at("chip").empty());
}

TEST(Explain, WritesAPicture)
{
	const std::string path = swctl_test::temp_dir() + "explain.svg";
	const SimRun r = run_json("explain --svg " + path + "\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	EXPECT_EQ(r.lines.back().at("svg"), path);
	std::ifstream in(path);
	std::stringstream s;
	s << in.rdbuf();
	EXPECT_THAT(s.str(), HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\""));
	EXPECT_THAT(s.str(), HasSubstr(">from lan</text>"));
	EXPECT_THAT(s.str(), HasSubstr("</svg>"));
	// An unknown option and a picture that cannot be written both end as usage errors.
	EXPECT_EQ(run_json("explain --png x\n").rc, swctl::EXIT_USAGE);
	EXPECT_EQ(run_json("explain --svg /nonexistent/dir/x.svg\n").rc, swctl::EXIT_USAGE);
}

TEST(Explain, FollowsAScriptOnTheCommandLineAndItsStateIsKept)
{
	const std::string dir = swctl_test::temp_dir();
	const std::string state = dir + "explain.state", svg = dir + "explain-cli.svg";
	// A state file left by an earlier run would bring its own rules into this one.
	std::remove(state.c_str());
	swctl_test::Exec e =
	    swctl_test::run_swctl("--sim --sim-state " + state + " -f " + std::string(SWCTL_SOURCE_DIR) +
	                          "/examples/dot1x.swctl explain --svg " + svg);
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_THAT(e.out, HasSubstr("EAPOL unicast                        lan [rule 1]"));
	std::ifstream pic(svg);
	EXPECT_TRUE(pic.good());
	// The next run explains the rules the state file kept, and draws no
	// picture it was not asked for.
	std::remove(svg.c_str());
	// No script this time, so the rule numbers in the output can only come from the state file.
	// The picture was removed before, so that its absence afterwards means something.
	e = swctl_test::run_swctl("--sim --sim-state " + state + " explain");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_THAT(e.out, HasSubstr("EAPOL unicast                        lan [rule 1]"));
	EXPECT_FALSE(std::ifstream(svg).good());
}

} // namespace
