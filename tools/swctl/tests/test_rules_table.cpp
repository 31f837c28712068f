// SPDX-License-Identifier: LicenseRef-Proprietary
// rules show: the table people read, from the module's own listing, with
// the ports named as swap_port maps them; the listing itself with --raw,
// -v and in JSON.
#include <gmock/gmock.h>

#include "read_back.h"
#include "rules_table.h"
#include "swctl_test.h"

namespace swctl_test
{
namespace
{

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The order of these lines fixes the rule indices the table test expects: the default set takes 0
// to 3 and the five rules after it take 4 to 8, so a line added or moved here shifts the expected
// rows and their counters (32 plus the index). The show has to stay last, since shown() returns
// everything after its echo.
const char *const kRules = "rules default\n"
                           "rules forward pc lan broadcast,tagged vlan 10 keep-ctag\n"
                           "rules drop lan untagged\n"
                           "rules no-redirect pc unicast,untagged\n"
                           "rules drop cpu eapol\n"
                           "rules forward lan pc,cpu multicast\n"
                           "rules show\n";

// Runs kRules on the given board and keeps only what follows the echoed "> rules show" line, so
// the output of the setters before it never reaches the matcher. This needs the echo that default
// options leave on.
std::vector<std::string> shown(const swctl::Board &board)
{
	const SimRun r = run_sim(kRules, {}, board);
	EXPECT_EQ(r.rc, 0) << r.err;
	std::vector<std::string> lines;
	std::istringstream in(r.text);
	for (std::string l; std::getline(in, l);)
		lines.push_back(l);
	const auto from = std::find(lines.begin(), lines.end(), "> rules show");
	// Without the echo line the result is empty and the caller's matcher fails; stepping past
	// end() would be undefined.
	return std::vector<std::string>(from == lines.end() ? from : from + 1, lines.end());
}

TEST(RulesTable, ARowARuleWithThePortsByName)
{
	// The PC port is chip port 1, or 3 with swap_port 1: the table is the
	// same either way.
	for (const int swap : {0, 1}) {
		SCOPED_TRACE(swap);
		swctl::Board board;
		board.swap_port = swap;
		// ElementsAre checks the number of rows, their order and the exact column padding. A drop
		// or a count has no target port and shows "-", and the two leading spaces belong to the
		// batch output, as rules_table itself returns unindented lines.
		EXPECT_THAT(shown(board),
		            ElementsAre("  rule  action    from  to      match                     keep-ctag  counter",
		                        "  0     redirect  lan   cpu     lldp                      yes        32",
		                        "  1     drop      pc    -       lldp                      yes        33",
		                        "  2     redirect  pc    lan     stp                       yes        34",
		                        "  3     redirect  lan   pc      stp                       yes        35",
		                        "  4     redirect  pc    lan     broadcast,tagged,vlan 10  yes        36",
		                        "  5     drop      lan   -       untagged                  yes        37",
		                        "  6     count     pc    -       unicast,untagged          no         38",
		                        "  7     drop      cpu   -       eapol                     yes        39",
		                        "  8     redirect  lan   pc,cpu  multicast                 no         40"));
	}
}

TEST(RulesTable, TheListingStaysWithRawVerboseAndJson)
{
	swctl::Options o;
	o.echo = false;
	SimRun r = run_sim("rules default\nrules show --raw\n", o);
	EXPECT_THAT(r.text, HasSubstr("ACL Rule Index: 3\n"));
	// "keep-ctag" is a column heading of the table, so its absence shows that no table was printed
	// beside the listing.
	EXPECT_THAT(r.text, Not(HasSubstr("keep-ctag")));
	// The same options are reused, so echo stays off; here verbose alone, without --raw, has to
	// bring the listing back.
	o.verbose = true;
	r = run_sim("rules default\nrules show\n", o);
	EXPECT_THAT(r.text, HasSubstr("ACL Rule Index: 3\n"));

	r = run_json("rules default\nrules show\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	// A reference into r.lines: r must not be assigned again while show is in use.
	const json &show = r.lines.back();
	EXPECT_THAT(show.at("output"), Contains("ACL Rule Index: 0")) << "JSON output: the listing, as before";
	// The listing keeps chip port numbers, while the parsed rules below name the same target
	// "cpu".
	EXPECT_THAT(show.at("output"), Contains("REDIRECT 16"));
	ASSERT_EQ(show.at("rules").size(), 4u);
	EXPECT_EQ(show.at("rules").at(0), json::parse(R"({"index":0,"valid":true,"action":"redirect","from":["lan"],
		"to":["cpu"],"match":["lldp"],"keep_ctag":true,"counter":32})"));
	EXPECT_EQ(show.at("rules").at(1).at("to"), json::array()) << "a drop redirects to no port";
}

// On the device the kernel log may give each printk piece of the listing as
// a record of its own ("ACL Rule Index: " apart from "0"): such a listing is
// shown as it came, said so, and read as no rows.
TEST(RulesTable, AListingTheKernelLogSplitIsShownAsItCame)
{
	swctl::Options o;
	o.json = o.trace = true;
	const SimRun r = run_sim("rules default\nrules show\n", o);
	ASSERT_EQ(r.rc, 0) << r.err;
	std::vector<std::string> pieces;
	// A record's text can hold several lines or only part of one. Splitting at newlines without
	// joining neighbouring records keeps every fragment an element of its own.
	for (const json &p : r.lines.back().at("log")) {
		std::istringstream in(p.at("text").get<std::string>());
		for (std::string l; std::getline(in, l);)
			pieces.push_back(l);
	}
	ASSERT_GT(pieces.size(), 40u);
	json rows;
	std::vector<std::string> shown;
	ASSERT_NO_THROW(shown = swctl::rules_table(pieces, 0, rows));
	EXPECT_TRUE(rows.is_null()) << rows.dump();
	// One notice line is put in front of the untouched pieces; the assertion also guards the index
	// and the begin() + 1 below.
	ASSERT_EQ(shown.size(), pieces.size() + 1);
	EXPECT_THAT(shown[0], HasSubstr("cannot be read as a table at "));
	EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()), pieces);
	// Each kind of split alone, in an otherwise whole listing.
	const std::vector<std::string> whole = swctl::log_texts(r.lines.back().at("log"));
	// Each pair is a whole line and the tail to cut from it: "POLICING_0 32" with "32" becomes
	// "POLICING_0 " followed by a separate "32".
	for (const auto &[at, piece] : std::vector<std::pair<std::string, std::string>>{
	         {"ACL Rule Index: 0", "0"},
	         {"POLICING_0 32", "32"},
	         {"REDIRECT 16", "16"},
	         {"field-0     ETHERTYPE      0x88cc     0xffff", "0x88cc     0xffff"},
	         {"Active Ports:\t\t3", "3"}}) {
		SCOPED_TRACE(at);
		std::vector<std::string> split = whole;
		const auto it = std::find(split.begin(), split.end(), at);
		ASSERT_NE(it, split.end());
		*it = at.substr(0, at.size() - piece.size());
		// The head is shortened through the iterator before this insert, because inserting may
		// reallocate the vector and invalidate it.
		split.insert(it + 1, piece);
		// Declared anew for each split, so a null value can't be left over from an earlier pass.
		json split_rows;
		ASSERT_NO_THROW(shown = swctl::rules_table(split, 0, split_rows));
		EXPECT_TRUE(split_rows.is_null()) << split_rows.dump();
		EXPECT_THAT(shown.at(0), HasSubstr("cannot be read as a table"));
	}
	// The control case: the same lines unsplit give four rows, so the failures above come from the
	// splits and not from how the log was collected.
	ASSERT_NO_THROW(shown = swctl::rules_table(whole, 0, rows));
	EXPECT_EQ(rows.size(), 4u) << "the listing as the module prints it is read";
}

// An 802.1X rule shows the kind it matches: unicast, the group address, or
// both.
TEST(RulesTable, EachKindOfEapolRuleIsShownAsItself)
{
	for (const char *kind : {"eapol", "eapol-unicast", "eapol-group"}) {
		SCOPED_TRACE(kind);
		const SimRun r = run_json(std::string("rules drop pc ") + kind + "\nrules show\n");
		ASSERT_EQ(r.rc, 0) << r.err;
		// Each run holds just the one rule, so entry 0 below is the rule under test.
		ASSERT_EQ(r.lines.back().at("rules").size(), 1u);
		EXPECT_EQ(r.lines.back().at("rules").at(0).at("match"), json::array({kind}));
	}
}

TEST(RulesTable, EntriesWithoutARuleFieldsOfNoClassAndAnUnknownSwap)
{
	// A hand-written listing for cases the default rules don't produce: an entry with no rule, an
	// action that neither drops nor redirects, a field of unknown format and a rule with no
	// counter.
	const std::vector<std::string> listing = {
	    "Invalid ACL rule",
	    "",
	    "ACL Rule Index: 1",
	    "ACL Rule State: Valid",
	    "Active Ports:\t\t1-3,16",
	    "Ports Care Mask:\t1,3,16",
	    "Care Tag Pattern:                           ",
	    "Care Tag Mask   :                           ",
	    "Not State: Disabled",
	    "Action:",
	    "TRAP_CPU ",
	    "",
	    "Field       Format         Pattern    Mask",
	    "field-0     ETHERTYPE      0x0800     0xffff",
	    "field-1     unknown        0x0000     0x0000",
	};
	json rows;
	const std::vector<std::string> t = swctl::rules_table(listing, -1, rows);
	// With swap_port given as -1, only chip port 16 can be named (cpu); 1-3 become port1 to port3
	// and a closing note says why. The invalid entry gets index 0 although its text carries none.
	// The ETHERTYPE field is shown as pattern/mask, the unknown field adds nothing to the match,
	// and the missing counter is "-".
	EXPECT_THAT(t, ElementsAre("rule  action                 from                   to  match                  "
	                           "  keep-ctag  counter",
	                           "0     (no rule at this index)",
	                           "1     count (also TRAP_CPU)  cpu,port1,port2,port3  -   ETHERTYPE 0x0800/0xffff"
	                           "  no         -",
	                           "(swap_port unknown: ports by chip port number)"));
	EXPECT_EQ(rows.at(0), json::parse(R"({"index":0,"valid":false})"));
	EXPECT_EQ(rows.at(1).at("other_actions"), json::parse(R"(["TRAP_CPU"])"));
	// An empty listing gives a single sentence, with no heading row.
	EXPECT_THAT(swctl::rules_table({}, 0, rows), ElementsAre("no rules (the rule counter is 0)"));
}

} // namespace
} // namespace swctl_test
