// SPDX-License-Identifier: LicenseRef-Proprietary
// save: every example configuration, saved, then run as a batch on a switch
// fresh from power-on and on one reset from another configuration, reads
// back the same through every show form and getter.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <random>
#include <fstream>
#include <sstream>

#include "help.h"
#include "parse.h"
#include "swctl_test.h"

using namespace swctl_test;
using ::testing::HasSubstr;

namespace
{

std::string read_file(const std::string &path)
{
	std::ifstream in(path);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

#define kPayload "4500002e000000004011f6d4c0a80101c0a80199c350c351001a0000000000000000000000000000000000000000"

// Every show form and getter; the lines whose answers must match.
const char kReads[] = "fdb flush pc type dynamic\n"
                      "fdb flush lan type dynamic\n"
                      "fdb flush cpu type dynamic\n"
                      "show\n"
                      "vlan show\n"
                      "fdb show\n"
                      "rate-limit show\n"
                      "dos show\n"
                      "qos show\n"
                      "rules show\n"
                      "mirror show\n"
                      "mirror isolation\n"
                      "green\n"
                      "aging\n"
                      "mcast-unknown\n"
                      "vlan mode\n"
                      "link-status all\n"
                      "link-status cpu\n"
                      "link-mode pc,lan,cpu\n"
                      "flow-control all\n"
                      "mdix all\n"
                      "stp all\n"
                      "eee all\n"
                      "test-mode all\n"
                      "vlan pvid all\n"
                      "qos port-priority all\n"
                      "explain\n"
                      // Where frames queue: a priority-tagged frame (802.1p
                      // 5) and an untagged one (the port's PVID and
                      // priority).
                      "model frame lan ffffffffffff 020000000077 8100 a000 0800 " kPayload "\n"
                      "model frame pc ffffffffffff 020000000078 0800 " kPayload "\n";
constexpr size_t kReadCount = 26;

// The answers of the last kReadCount lines, without what differs between
// two runs of the same configuration: the log and chip trace, the virtual
// clock, and addresses the switch learned (not configuration).
std::vector<json> answers(const SimRun &r)
{
	std::vector<json> a;
	EXPECT_GE(r.lines.size(), kReadCount);
	for (size_t i = r.lines.size() - std::min(r.lines.size(), kReadCount); i < r.lines.size(); i++) {
		json l = r.lines[i];
		l.erase("log");
		l.erase("chip");
		l.erase("clock_ms");
		if (l.contains("entries") && l.at("entries").is_array()) {
			json kept = json::array();
			for (const json &e : l.at("entries"))
				if (e.at("static").get<bool>() || e.value("added", false))
					kept.push_back(e);
			l["entries"] = kept;
			l.erase("output");
		}
		a.push_back(l);
	}
	return a;
}

// The batch that save prints after `script`.
std::string saved(const std::string &script)
{
	// The newline before save ends the script's last line when the file has none of its own. The
	// answer to save is the last one, and its output array holds the batch line by line.
	const SimRun r = run_json(script + "\nsave\n");
	EXPECT_EQ(r.rc, 0) << r.err;
	EXPECT_FALSE(r.lines.empty());
	std::string batch;
	for (const json &l : r.lines.back().at("output"))
		batch += l.get<std::string>() + "\n";
	return batch;
}

// Leaves out comments and empty lines, because save writes counts into its comments that may
// differ between two runs of one configuration.
std::string setters(const std::string &batch)
{
	std::istringstream in(batch);
	std::string kept;
	for (std::string l; std::getline(in, l);)
		if (!l.empty() && l[0] != '#')
			kept += l + "\n";
	return kept;
}

// A batch without its note of how many learned addresses it leaves out
// (a batch run again learns none).
std::string without_learned(const std::string &batch)
{
	std::istringstream in(batch);
	std::string kept;
	for (std::string l; std::getline(in, l);)
		if (l.find(" not saved: the switch learns them again") == std::string::npos)
			kept += l + "\n";
	return kept;
}

// Every line of a batch is a comment, empty, or a setter of the table.
void expect_only_setters(const std::string &batch)
{
	std::istringstream in(batch);
	std::string l;
	while (std::getline(in, l)) {
		if (l.empty() || l[0] == '#')
			continue;
		SCOPED_TRACE(l);
		// parse_command takes words, so the line is split at white space as it would be on a
		// command line.
		std::vector<std::string> words;
		std::istringstream w(l);
		for (std::string x; w >> x;)
			words.push_back(x);
		const swctl::Parsed p = swctl::parse_command(words);
		// Together the three checks say that the line returns no values, is not a summary built
		// from several reads, and has an ioctl code of its own. A saved batch therefore changes
		// the switch and asks it nothing.
		EXPECT_TRUE(p.def->outs.empty()) << "a getter";
		EXPECT_EQ(p.def->special, nullptr) << "a show form";
		EXPECT_NE(p.def->code, 0u);
	}
}

std::vector<std::string> example_configurations()
{
	std::vector<std::string> names;
	for (const auto &e : std::filesystem::directory_iterator(std::string(SWCTL_SOURCE_DIR) + "/examples"))
		// The demo ends with the module unloaded: it leaves no
		// configuration to save.
		if (e.path().extension() == ".swctl" && e.path().stem() != "demo-sim")
			names.push_back(e.path().string());
	std::sort(names.begin(), names.end());
	return names;
}

} // namespace

TEST(Save, EveryExampleRecreatedFromPowerOnAndAfterAReset)
{
	const std::string other = read_file(std::string(SWCTL_SOURCE_DIR) + "/examples/dot1x.swctl") +
	                          "\nvlan mode dot1q\nvlan create 7\nvlan add 7 all\nrate-limit multicast pc 64\n"
	                          "mirror set lan pc\nfdb add 02:00:00:00:00:77 pc type static\nrules off cpu\n";
	const std::vector<std::string> examples = example_configurations();
	ASSERT_GE(examples.size(), 6u);
	for (const std::string &path : examples) {
		SCOPED_TRACE(path);
		const std::string script = read_file(path);
		const std::vector<json> want = answers(run_json(script + "\n" + kReads));
		const std::string batch = saved(script);
		expect_only_setters(batch);
		EXPECT_THAT(batch, ::testing::Not(HasSubstr("not saved: the rule table")));

		const SimRun fresh = run_json(batch + kReads);
		EXPECT_EQ(fresh.rc, 0) << fresh.err;
		const std::vector<json> got = answers(fresh);
		ASSERT_EQ(got.size(), want.size());
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_EQ(got[i], want[i]) << "from power-on";

		const SimRun reset = run_json(other + "\nreset-defaults\n" + batch + kReads);
		EXPECT_EQ(reset.rc, 0) << reset.err;
		const std::vector<json> again = answers(reset);
		ASSERT_EQ(again.size(), want.size());
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_EQ(again[i], want[i]) << "after another configuration and a reset";

		// Saving what the batch made gives the batch again, its notes
		// too (but for the count of learned addresses).
		EXPECT_EQ(without_learned(saved(batch)), without_learned(batch));
	}
}

// The batch saved after `script` reads back as `script` left the switch,
// from power-on and after another configuration and a reset.
void expect_recreated(const std::string &script, swctl::Board board = {})
{
	const std::vector<json> want = answers(run_json(script + "\n" + kReads, board));
	// The save is run here and not through saved(), which takes no board. Save and replay must use
	// the same board as the reference, since the port mapping depends on it.
	const SimRun r = run_json(script + "\nsave\n", board);
	ASSERT_EQ(r.rc, 0) << r.err;
	std::string batch;
	for (const json &l : r.lines.back().at("output"))
		batch += l.get<std::string>() + "\n";
	expect_only_setters(batch);
	// The empty string is the start from power-on; the other one leaves VLANs, a default rule set
	// and rule lookup behind before resetting them.
	for (const std::string &start : {std::string(), std::string("vlan mode dot1q\nvlan create 9\nvlan add 9 all\n"
	                                                            "rules default\nrules on\nreset-defaults\n")}) {
		const SimRun got = run_json(start + batch + kReads, board);
		EXPECT_EQ(got.rc, 0) << got.err;
		const std::vector<json> a = answers(got);
		ASSERT_EQ(a.size(), want.size());
		// The batch is printed with a mismatch, because the differing answer alone does not tell
		// which setter is missing.
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_EQ(a[i], want[i]) << (start.empty() ? "from power-on" : "after a reset") << "\n"
			                         << batch;
	}
}

TEST(Save, EveryPartOfTheConfigurationOnBothBoards)
{
	// One long script with at least one non-default value for each area that save writes,
	// including VLAN ranges with both learning modes and two static addresses. early-init and
	// reset-defaults come first so that the rest starts from known settings.
	const std::string script =
	    "early-init auto-mdix off\nreset-defaults\n"
	    "link-mode pc 100full\nlink-mode lan 10half\nflow-control lan on\nmdix lan on\neee pc on\n"
	    "test-mode lan 2\nstp pc learning\nlink-status lan down\ngreen on\naging 45\nmcast-unknown router\n"
	    "vlan mode dot1q\nvlan range 10-12 lan,cpu untagged lan learning independent\nvlan create 20\n"
	    "vlan add 20 pc untagged pc\nvlan pvid pc 20\nvlan pvid cpu 10\n"
	    "qos init 4\nqos port-priority lan 5\nqos remap 3 6\nqos queue-map 7 2\n"
	    "rate-limit broadcast pc 640kbit\nrate-limit multicast lan 3mbit\n"
	    "mirror set lan pc\nmirror isolation on\ndos set 1 on\ndos set 5 on\n"
	    "fdb add 02:00:00:00:00:42 lan vlan 10 type static learning independent\n"
	    "fdb add 02:00:00:00:00:43 cpu vlan 20 type static\n"
	    "rules dot1x 1 2\nrules forward pc lan broadcast\nrules on lan,cpu\n"
	    "vlan no-separation 4\nvlan range 30-40 all untagged pc,cpu learning shared\nvlan create 41\n";
	// Names in the script stay the same while the chip ports behind pc and lan change places, so a
	// batch that saved a chip port number would fail on one of the two boards.
	for (const int swap : {0, 1}) {
		SCOPED_TRACE("swap_port " + std::to_string(swap));
		swctl::Board board;
		board.swap_port = swap;
		expect_recreated(script, board);
	}
	// What no getter reads, from the switch model.
	const std::string batch = saved(script);
	// Looked for as text, since a replay cannot show a setting that the reads do not cover. The
	// script turned lookup on for lan and cpu and did not mention pc; the batch states rules off
	// pc as well, so it does not depend on the state it starts from.
	for (const char *line :
	     {"qos init 4\n", "link-status lan down\n", "vlan range 30-40 all untagged pc,cpu learning shared\n",
	      "fdb add 02:00:00:00:00:42 lan vlan 10 type static learning independent\n",
	      "rate-limit broadcast pc 640kbit\n", "rules on lan,cpu\nrules off pc\n"})
		EXPECT_THAT(batch, HasSubstr(line));
}

TEST(Save, RulesOfEveryBuilderAndSetRebuilt)
{
	// Whole sets are mixed with single rules, in an order that save has to keep because the index
	// of a rule follows from it.
	const std::string script = "early-init\nreset-defaults\n"
	                           "rules dot1x 1 1\nrules default\nrules dot1x 2 0\n"
	                           "rules forward-bpdus pc,cpu lan eapol keep-ctag\n"
	                           "rules forward-bpdus lan none lldp\n"
	                           "rules drop pc stp\n"
	                           "rules forward lan pc tagged vlan 100\n"
	                           "rules forward lan cpu untagged keep-ctag\n"
	                           "rules forward pc lan multicast,untagged\n"
	                           "rules no-redirect cpu unicast,tagged vlan 5 keep-ctag\n"
	                           "rules drop lan broadcast\n"
	                           "rules on pc\n";
	const std::string batch = saved(script);
	expect_only_setters(batch);
	// The sets come back as the three commands that made them, not as the rules they consist of.
	EXPECT_THAT(batch, HasSubstr("rules dot1x 1 1\nrules default\nrules dot1x 2 0\n"));
	EXPECT_THAT(batch, HasSubstr("rules forward lan pc tagged vlan 100\n"));
	EXPECT_THAT(batch, HasSubstr("rules on pc\nrules off lan,cpu\n"));
	const std::string reads = "rules show\nexplain\n";
	const SimRun want = run_json(script + reads);
	const SimRun got = run_json(batch + reads);
	ASSERT_GE(want.lines.size(), 2u);
	ASSERT_GE(got.lines.size(), 2u);
	// explain is the last answer and rules show the one before it, hence size() - 2 below.
	// Counting from the end is needed because the script and the batch may differ in length.
	EXPECT_EQ(got.lines.back().at("explain"), want.lines.back().at("explain"));
	EXPECT_EQ(got.lines[got.lines.size() - 2].at("output"), want.lines[want.lines.size() - 2].at("output"));
}

TEST(Save, APartRuleSetIsSavedRuleByRule)
{
	// The third rule of the default set fails: the two before it stay,
	// and are no default set.
	const std::string script = "rules init\nfault rtk_filter_igrAcl_cfg_add 3 0x00000001\n";
	// Force lets the run go on past the refused rules default, so that the save after it is
	// reached.
	swctl::Options force;
	force.json = true;
	force.force = true;
	// The fault is cleared before the save, so it can affect nothing but the third rule.
	const SimRun r = run_sim(script + "rules default\nfault clear\nsave\n", force);
	ASSERT_FALSE(r.lines.empty());
	std::string batch;
	for (const json &l : r.lines.back().at("output"))
		batch += l.get<std::string>() + "\n";
	// These are the rows 0 and 1 of the default set written as single commands: lldp from lan to
	// cpu, and lldp from pc dropped.
	EXPECT_THAT(batch, HasSubstr("rules forward-bpdus lan cpu lldp keep-ctag\nrules drop pc lldp\n"));
	EXPECT_THAT(batch, ::testing::Not(HasSubstr("rules default")));
	EXPECT_THAT(batch, ::testing::Not(HasSubstr("\nfault ")));
	// The replay is compared with the two rules entered by hand, so the reference does not depend
	// on save.
	const SimRun got = run_json(batch + "rules show\n");
	EXPECT_EQ(got.lines.back().at("output"),
	          run_json("rules forward-bpdus lan cpu lldp keep-ctag\nrules drop pc lldp\nrules show\n")
	              .lines.back()
	              .at("output"));
}

namespace
{

// The module's commands on the simulated switch, with nothing read from
// the switch model: what save sees on the device.
class NoModel : public swctl::Backend
{
public:
	NoModel() : sim_(swctl::make_sim_backend({}))
	{
	}
	bool simulated() const override
	{
		return true; // takes load and the other simulation lines
	}
	int ioctl(uint32_t code, swctl::Bytes &rec) override
	{
		return sim_->ioctl(code, rec);
	}
	int ioctl_bad_address(uint32_t code) override
	{
		return sim_->ioctl_bad_address(code);
	}
	void run_sim_line(const swctl::ScriptLine &l, json &out) override
	{
		sim_->run_sim_line(l, out);
	}
	std::string model_unknown() override
	{
		return "nothing reads the tables here";
	}
	std::unique_ptr<swctl::Backend> sim_;
};

} // namespace

TEST(Save, OnTheDeviceWhatTheModuleCannotReadIsNamed)
{
	NoModel backend;
	std::ostringstream out, err;
	swctl::Options opts;
	opts.echo = false;
	swctl::Runner runner(backend, opts, out, err);
	ASSERT_EQ(runner.run_line("load"), 0);
	std::istringstream script("early-init\nreset-defaults\nvlan mode dot1q\nvlan pvid pc 100\nmirror set pc cpu\n"
	                          "dos set 2 on\naging 20\n");
	ASSERT_EQ(runner.run_stream(script), 0);
	out.str("");
	// Without swctl's record of what was applied (test_applied.cpp), part
	// of the configuration cannot be known: no bring-up, exit status 7.
	EXPECT_EQ(runner.run_line("save"), swctl::EXIT_INCOMPLETE) << err.str();
	const std::string batch = out.str();
	expect_only_setters(batch);
	EXPECT_THAT(batch, HasSubstr("# swctl save: INCOMPLETE"));
	EXPECT_THAT(batch, ::testing::Not(HasSubstr("reset-defaults")));
	for (const char *what :
	     {"the VLAN table cannot be read", "the address table cannot be read", "the rate limits cannot be read",
	      "the rule table and rule lookup cannot be read", "link-status down) cannot be read"})
		EXPECT_THAT(batch, HasSubstr(what));
	for (const char *set :
	     {"vlan mode dot1q\n", "vlan pvid pc 100\n", "mirror set pc cpu\n", "dos set 2 on\n", "aging 20\n"})
		EXPECT_THAT(batch, HasSubstr(set));
}

// Configurations in the order people write them, not all from a reset:
// each saved, the batch run from power-on and after another configuration
// and a reset, reads back the same through every getter, show form,
// explain and where frames queue.
TEST(Save, TheOrderPeopleWriteIsRebuilt)
{
	struct Case {
		const char *what;
		const char *script;
	};
	const Case cases[] = {
	    {"a PVID from power-on (qos init would zero it if written after)", "vlan pvid pc 5\n"},
	    {"PVIDs and priorities after QoS initialisation", "qos init 4\nvlan pvid pc 5\nvlan pvid cpu 7\n"
	                                                      "qos port-priority lan 2\nqos remap 3 6\n"},
	    {"reset-defaults' eight-queue table (no zero queue-map lines)", "early-init\nreset-defaults\n"},
	    {"a queue-map entry after reset-defaults", "early-init\nreset-defaults\nqos queue-map 7 3\n"},
	    {"a zero queue-map entry that sends the table", "early-init\nreset-defaults\nqos queue-map 3 0\n"},
	    {"queue-map entries after qos init", "qos init 2\nqos queue-map 3 1\nqos queue-map 0 0\n"},
	    {"VLAN ranges side by side with other untagged ports",
	     "vlan mode dot1q\nvlan range 10-12 lan,cpu untagged lan\nvlan range 13-14 lan,cpu untagged cpu\n"
	     "vlan range 15-16 lan,cpu untagged lan learning independent\nvlan pvid lan 13\n"},
	    {"a rate limit switched off again", "rate-limit broadcast pc 1mbit\nrate-limit broadcast pc off\n"
	                                        "rate-limit multicast lan 2mbit\n"},
	    {"mirroring switched off again", "mirror set pc lan\nmirror off lan\n"},
	    {"an address added dynamic beside one learned", "fdb add 02:00:00:00:00:51 lan vlan 1 type dynamic\nmodel "
	                                                    "frame pc ffffffffffff 020000000052 0800 " kPayload "\n"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		expect_recreated(c.script);
		// The batch saved again after it is the batch, notes and all.
		const std::string batch = saved(c.script);
		EXPECT_EQ(without_learned(saved(batch)), without_learned(batch));
		const SimRun r = run_json(std::string(c.script) + "save\n");
		EXPECT_EQ(r.rc, 0) << r.err;
		EXPECT_EQ(r.lines.back().value("rebuilt", false), true);
	}
	// The reading that lost the PVID: the saved lines, run, read 5.
	const std::string batch = saved("vlan pvid pc 5");
	EXPECT_EQ(run_json(batch + "vlan pvid pc\n").lines.back().at("values").at("pvid"), 5);
	// After reset-defaults the switch runs its eight-queue table; no entry
	// of the module's own (all 0) is written back over it.
	EXPECT_THAT(saved("early-init\nreset-defaults"), ::testing::Not(HasSubstr("qos queue-map")));
}

namespace
{

// A random configuration from the setters people use, every object among
// them, in a random order (QoS initialisation anywhere, the VLAN set-up
// before or after the PVIDs), from power-on or from the bring-up.
std::string random_configuration(std::mt19937 &rng)
{
	const auto pick = [&](std::initializer_list<const char *> words) {
		std::uniform_int_distribution<size_t> d(0, words.size() - 1);
		return std::string(*(words.begin() + static_cast<long>(d(rng))));
	};
	const auto num = [&](int lo, int hi) {
		return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng));
	};
	const auto front = [&] { return pick({"pc", "lan"}); };
	const auto port = [&] { return pick({"pc", "lan", "cpu"}); };
	const auto ports = [&] { return pick({"pc", "lan", "cpu", "pc,lan", "lan,cpu", "pc,cpu", "all"}); };
	const auto vid = [&] { return pick({"10", "11", "12", "20", "100", "4094"}); };
	const std::vector<std::function<std::string()>> setters = {
	    [&] {
		    return "link-mode " + front() + " " + pick({"auto", "10half", "100full", "1000full"});
	    },
	    [&] {
		    return "flow-control " + front() + " " + pick({"on", "off"});
	    },
	    [&] {
		    return "mdix " + front() + " " + pick({"auto", "on"});
	    },
	    [&] {
		    return "stp " + front() + " " + pick({"disabled", "blocking", "learning", "forwarding"});
	    },
	    [&] {
		    return "eee " + front() + " " + pick({"on", "off"});
	    },
	    [&] { return "test-mode " + front() + " " + num(0, 4); },
	    [&] {
		    return "link-status " + front() + " " + pick({"down", "up"});
	    },
	    [&] {
		    return "green " + pick({"on", "off"});
	    },
	    [&] { return "aging " + num(0, 1000); },
	    [&] {
		    return "mcast-unknown " + pick({"flood", "router"});
	    },
	    [&] {
		    return "vlan mode " + pick({"dot1q", "port-based"});
	    },
	    [&] {
		    return "vlan create " + vid() + " learning " + pick({"shared", "independent"});
	    },
	    [&] {
		    return "vlan add " + vid() + " " + ports() + " untagged " + pick({"none", "pc", "lan", "cpu"});
	    },
	    [&] {
		    const int a = std::uniform_int_distribution<int>(30, 40)(rng);
		    return "vlan range " + std::to_string(a) + "-" + std::to_string(a + 2) + " " + ports() +
		           " untagged " + pick({"none", "pc", "lan", "cpu"}) + " learning " +
		           pick({"shared", "independent"});
	    },
	    [&] { return "vlan delete " + vid(); },
	    [&] {
		    return "vlan pvid " + ports() + " " + pick({"0", "1", "10", "20", "100", "35"});
	    },
	    [&] { return std::string("vlan init"); },
	    [&] { return "qos init " + num(1, 8); },
	    [&] { return "qos port-priority " + ports() + " " + num(0, 7); },
	    [&] { return "qos remap " + num(0, 7) + " " + num(0, 7); },
	    [&] { return "qos queue-map " + num(0, 7) + " " + num(0, 7); },
	    [&] {
		    return "rate-limit " + pick({"broadcast", "multicast"}) + " " + front() + " " +
		           pick({"off", "64kbit", "1mbit", "10mbit"});
	    },
	    [&] { return "mirror set " + port() + " " + port(); },
	    [&] { return "mirror off " + port(); },
	    [&] {
		    return "mirror isolation " + pick({"on", "off"});
	    },
	    [&] {
		    return "dos set " + num(0, 5) + " " + pick({"on", "off"});
	    },
	    [&] {
		    return "fdb add 02:00:00:00:01:" + num(10, 99) + " " + port() + " vlan " + vid() + " type " +
		           pick({"static", "dynamic"});
	    },
	    [&] { return "fdb del 02:00:00:00:01:" + num(10, 99) + " " + port() + " vlan " + vid(); },
	    [&] { return std::string("rules default"); },
	    [&] { return "rules dot1x " + num(0, 2) + " " + num(0, 2); },
	    [&] {
		    return "rules forward " + ports() + " " + ports() + " " +
		           pick({"broadcast", "tagged", "unicast,untagged"});
	    },
	    [&] {
		    return "rules drop " + ports() + " " + pick({"stp", "lldp", "multicast"});
	    },
	    [&] { return "rules no-redirect " + ports() + " tagged vlan " + vid() + " keep-ctag"; },
	    [&] {
		    return "rules forward-bpdus " + ports() + " " + pick({"cpu", "none", "lan"}) + " eapol";
	    },
	    [&] {
		    return pick({"rules on ", "rules off "}) + ports();
	    },
	    [&] { return "model frame " + front() + " ffffffffffff 0200000002" + num(10, 99) + " 0800 " kPayload; },
	};
	std::string script = std::uniform_int_distribution<int>(0, 1)(rng) ? "early-init\nreset-defaults\n" : "";
	const int n = std::uniform_int_distribution<int>(8, 30)(rng);
	std::uniform_int_distribution<size_t> which(0, setters.size() - 1);
	for (int i = 0; i < n; i++)
		script += setters[which(rng)]() + "\n";
	return script;
}

} // namespace

// The property save holds: any configuration of the setters, saved, is
// rebuilt by its batch from power-on (save proves it itself, and the batch
// is run again here), read through every getter, show form, explain --json
// and where frames queue; a third of the configurations on a swap_port 1
// board. 30 configurations here.
TEST(Save, RandomConfigurationsRebuild)
{
	swctl::Options forced;
	forced.json = true;
	forced.force = true; // a setter the module refuses leaves what it did
	size_t lines = 0;
	// 30 in make test; SWCTL_SAVE_SEEDS=N tries more by hand.
	const char *more = getenv("SWCTL_SAVE_SEEDS");
	const unsigned seeds = more ? static_cast<unsigned>(std::stoul(more)) : 30;
	for (unsigned seed = 1; seed <= seeds; seed++) {
		std::mt19937 rng(seed);
		const std::string script = random_configuration(rng);
		swctl::Board board;
		board.swap_port = seed % 3 == 0 ? 1 : 0;
		SCOPED_TRACE("seed " + std::to_string(seed) + ", swap_port " + std::to_string(board.swap_port) + ":\n" +
		             script);
		const SimRun r = run_sim(script + "save\n", forced, board);
		ASSERT_FALSE(r.lines.empty());
		const json &save = r.lines.back();
		ASSERT_EQ(save.value("rebuilt", false), true) << save.dump();
		std::string batch;
		for (const json &l : save.at("output"))
			batch += l.get<std::string>() + "\n";
		lines += save.at("output").size();
		expect_only_setters(batch);
		const std::vector<json> want = answers(run_sim(script + kReads, forced, board));
		const SimRun got = run_json(batch + kReads, board);
		EXPECT_EQ(got.rc, 0) << got.err;
		const std::vector<json> a = answers(got);
		ASSERT_EQ(a.size(), want.size());
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_EQ(a[i], want[i]) << batch;
	}
	RecordProperty("saved_lines", static_cast<int>(lines));
}

// What a command resets besides what it is named for is said: in its help,
// in its output each time, and as a warning when a batch sets a setting and
// a later line of it resets it.
TEST(Save, SideEffectsAreSaid)
{
	struct Case {
		const char *batch;
		const char *warning; // on standard error; nullptr: none
	};
	const Case cases[] = {
	    {"vlan pvid pc 5\nqos port-priority lan 3\nqos init 4\n",
	     "swctl: line 3: warning: 'qos init 4' undoes what line 1 ('vlan pvid pc 5') and line 2 ('qos "
	     "port-priority lan 3') set: it also resets every PVID to 0"},
	    {"qos queue-map 3 1\nqos init 2\n", "swctl: line 2: warning: 'qos init 2' undoes what line 1"},
	    {"vlan create 10\nvlan pvid lan 10\nvlan init\n",
	     "swctl: line 3: warning: 'vlan init' undoes what line 1 ('vlan create 10') and line 2"},
	    // In the order that keeps them: nothing to warn of.
	    {"qos init 4\nvlan init\nvlan pvid pc 5\nqos port-priority lan 3\n", nullptr},
	    // reset-defaults says it resets: no warning.
	    {"vlan pvid pc 5\nreset-defaults\n", nullptr},
	    // A setter the module refused set nothing to undo.
	    {"vlan pvid pc 4096\n", nullptr},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.batch);
		swctl::Options opts;
		opts.force = true;
		const SimRun r = run_sim(c.batch, opts);
		if (c.warning)
			EXPECT_THAT(r.err, HasSubstr(c.warning));
		else
			EXPECT_THAT(r.err, ::testing::Not(HasSubstr("undoes")));
	}
	// The output and the help of each command with side effects.
	for (const char *command : {"qos init 4", "vlan init", "reset-defaults"}) {
		SCOPED_TRACE(command);
		const SimRun r = run_json(std::string(command) + "\n");
		ASSERT_EQ(r.rc, 0);
		const json out = r.lines.back().at("output");
		ASSERT_EQ(out.size(), 1u);
		EXPECT_THAT(out[0].get<std::string>(),
		            ::testing::StartsWith(swctl::parse_command(swctl::split_words(command)).def->path));
	}
	EXPECT_THAT(run_json("qos init 4\n").lines.back().at("output")[0].get<std::string>(),
	            HasSubstr("every PVID to 0, the port priorities to pc 0, lan 4 and cpu 6, the 802.1p remap to "
	                      "identity and the queue table"));
	EXPECT_THAT(swctl::help_text("qos"), HasSubstr("Also resets every PVID to 0"));
	EXPECT_THAT(swctl::help_text("reset-defaults"), HasSubstr("Clears the rule table"));
	EXPECT_THAT(swctl::man_page(), HasSubstr("Also resets every PVID to 0"));
}

// The notes save writes in place of what it leaves out, each where it is
// true and nowhere else.
TEST(Save, NotesSayWhatIsLeftOutAndNothingElse)
{
	struct Case {
		const char *script;
		std::vector<const char *> has, lacks;
	};
	const Case cases[] = {
	    // Limits switched off are no limits: no line, and no note of one.
	    {"rate-limit broadcast pc 1mbit\nrate-limit broadcast pc off\nrate-limit multicast lan 2mbit\n",
	     {"rate-limit multicast lan 2mbit\n"},
	     {"limit on", "rate-limit broadcast"}},
	    {"", {"# early-init not written: this switch has not run it"}, {"\nearly-init\n", "limit on"}},
	    {"early-init\nreset-defaults\n", {"\nearly-init\nreset-defaults\n"}, {"early-init not written"}},
	    // early-init last: its CPU egress meter stays, which reset-defaults
	    // would put back.
	    {"reset-defaults\nearly-init\n", {"\nreset-defaults\nearly-init\n"}, {"early-init not written"}},
	    {"early-init\n", {"\nreset-defaults\nearly-init\n"}, {"early-init not written"}},
	    // An address the switch learned is counted; one added dynamic is
	    // configuration, saved as it was added.
	    {"model frame pc ffffffffffff 020000000052 0800 " kPayload "\n",
	     {"# 1 learned (dynamic) address not saved: the switch learns them again"},
	     {"type dynamic"}},
	    {"fdb add 02:00:00:00:00:51 lan vlan 1 type dynamic\nfdb add 02:00:00:00:00:53 pc type dynamic\n"
	     "model frame pc ffffffffffff 020000000052 0800 " kPayload "\n",
	     {"fdb add 02:00:00:00:00:51 lan vlan 1 type dynamic learning shared\n",
	      "fdb add 02:00:00:00:00:53 pc vlan 1 type dynamic learning shared\n",
	      "# 1 learned (dynamic) address not saved"},
	     {"2 learned", "3 learned"}},
	    // An address added dynamic that the switch learned since is learned.
	    {"fdb add 02:00:00:00:00:52 lan vlan 1 type dynamic\nmodel frame pc ffffffffffff 020000000052 "
	     "0800 " kPayload "\n",
	     {"# 1 learned (dynamic) address not saved"},
	     {"type dynamic"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.script);
		const std::string batch = saved(c.script);
		for (const char *h : c.has)
			EXPECT_THAT(batch, HasSubstr(h));
		for (const char *l : c.lacks)
			EXPECT_THAT(batch, ::testing::Not(HasSubstr(l)));
	}
	// After the usual bring-up the batch starts with it, early-init first.
	const std::string batch = setters(saved("early-init\nreset-defaults\nvlan pvid pc 5"));
	EXPECT_EQ(batch.substr(0, batch.find('\n', batch.find('\n') + 1) + 1), "early-init\nreset-defaults\n");
}

// save changes nothing: its scratch runs (the rule sets decoded, the
// initialisation's queue table, the batch proven on a switch in this one's
// place) leave the switch and the module as they were, so the lines after
// it read and do what they would without it.
TEST(Save, LeavesTheSwitchAsItWas)
{
	const std::string later = "rules drop pc stp\nrules show\nqos queue-map 2 1\n" + std::string(kReads);
	for (const char *script :
	     {"rules default\nrules dot1x 1 2\nqos init 4\nvlan pvid pc 5\n",
	      "early-init\nreset-defaults\nvlan init\nfdb add 02:00:00:00:00:61 lan type dynamic\n"}) {
		SCOPED_TRACE(script);
		const std::vector<json> want = answers(run_json(script + later));
		const SimRun r = run_json(script + std::string("save\n") + later);
		ASSERT_EQ(r.rc, 0) << r.err;
		const std::vector<json> got = answers(r);
		ASSERT_EQ(got.size(), want.size());
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_EQ(got[i], want[i]);
	}
}

// A configuration no batch of setters rebuilds (a PHY register poked to
// advertise a mode no setter names) is an error of its own, exit status 6,
// that names what failed; nothing is printed that reads as a
// configuration.
TEST(Save, WhatNoBatchRebuildsIsAnErrorOfItsOwn)
{
	const SimRun r = run_json("model phyreg 1 4 0x0061\nsave\n");
	EXPECT_EQ(r.rc, swctl::EXIT_NOT_REBUILT) << r.err;
	const json &save = r.lines.back();
	EXPECT_EQ(save.at("rebuilt"), false);
	EXPECT_EQ(save.at("output"), json::array());
	EXPECT_THAT(save.at("hint").get<std::string>(),
	            HasSubstr("does not rebuild this configuration: the batch fails on a switch from power-on (exit "
	                      "status 2: swctl: line 7: bad link_mode '0'"));
	// As a command alone: the reason on standard error, nothing on standard
	// output.
	swctl::Options alone;
	alone.echo = false;
	auto backend = swctl::make_sim_backend({});
	std::ostringstream out, err;
	swctl::Runner runner(*backend, alone, out, err);
	ASSERT_EQ(runner.run_load(), 0);
	ASSERT_EQ(runner.run_line("model phyreg 1 4 0x0061"), 0);
	out.str("");
	EXPECT_EQ(runner.run_line("save"), swctl::EXIT_NOT_REBUILT);
	EXPECT_EQ(out.str(), "");
	EXPECT_THAT(err.str(), HasSubstr("not saved: the batch, run on a switch from power-on, does not rebuild"));
}
