// SPDX-License-Identifier: LicenseRef-Proprietary
// save: every example configuration, saved, then run as a batch on a switch
// fresh from power-on and on one reset from another configuration, reads
// back the same through every show form and getter.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
                      "explain\n";
constexpr size_t kReadCount = 24;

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
		if (l.contains("entries") && l.at("entries").is_array()) {
			json kept = json::array();
			for (const json &e : l.at("entries"))
				if (e.at("static").get<bool>())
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
	const SimRun r = run_json(script + "\nsave\n");
	EXPECT_EQ(r.rc, 0) << r.err;
	EXPECT_FALSE(r.lines.empty());
	std::string batch;
	for (const json &l : r.lines.back().at("output"))
		batch += l.get<std::string>() + "\n";
	return batch;
}

std::string setters(const std::string &batch)
{
	std::istringstream in(batch);
	std::string kept;
	for (std::string l; std::getline(in, l);)
		if (!l.empty() && l[0] != '#')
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
		std::vector<std::string> words;
		std::istringstream w(l);
		for (std::string x; w >> x;)
			words.push_back(x);
		const swctl::Parsed p = swctl::parse_command(words);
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

		// Saving what the batch made gives the batch again (but for
		// the count of learned addresses).
		EXPECT_EQ(setters(saved(batch)), setters(batch));
	}
}

// The batch saved after `script` reads back as `script` left the switch,
// from power-on and after another configuration and a reset.
void expect_recreated(const std::string &script, swctl::Board board = {})
{
	const std::vector<json> want = answers(run_json(script + "\n" + kReads, board));
	const SimRun r = run_json(script + "\nsave\n", board);
	ASSERT_EQ(r.rc, 0) << r.err;
	std::string batch;
	for (const json &l : r.lines.back().at("output"))
		batch += l.get<std::string>() + "\n";
	expect_only_setters(batch);
	for (const std::string &start : {std::string(), std::string("vlan mode dot1q\nvlan create 9\nvlan add 9 all\n"
	                                                            "rules default\nrules on\nreset-defaults\n")}) {
		const SimRun got = run_json(start + batch + kReads, board);
		EXPECT_EQ(got.rc, 0) << got.err;
		const std::vector<json> a = answers(got);
		ASSERT_EQ(a.size(), want.size());
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_EQ(a[i], want[i]) << (start.empty() ? "from power-on" : "after a reset") << "\n"
			                         << batch;
	}
}

TEST(Save, EveryPartOfTheConfigurationOnBothBoards)
{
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
	for (const int swap : {0, 1}) {
		SCOPED_TRACE("swap_port " + std::to_string(swap));
		swctl::Board board;
		board.swap_port = swap;
		expect_recreated(script, board);
	}
	// What no getter reads, from the switch model.
	const std::string batch = saved(script);
	for (const char *line :
	     {"qos init 4\n", "link-status lan down\n", "vlan range 30-40 all untagged pc,cpu learning shared\n",
	      "fdb add 02:00:00:00:00:42 lan vlan 10 type static learning independent\n",
	      "rate-limit broadcast pc 640kbit\n", "rules on lan,cpu\nrules off pc\n"})
		EXPECT_THAT(batch, HasSubstr(line));
}

TEST(Save, RulesOfEveryBuilderAndSetRebuilt)
{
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
	EXPECT_THAT(batch, HasSubstr("rules dot1x 1 1\nrules default\nrules dot1x 2 0\n"));
	EXPECT_THAT(batch, HasSubstr("rules forward lan pc tagged vlan 100\n"));
	EXPECT_THAT(batch, HasSubstr("rules on pc\nrules off lan,cpu\n"));
	const std::string reads = "rules show\nexplain\n";
	const SimRun want = run_json(script + reads);
	const SimRun got = run_json(batch + reads);
	ASSERT_GE(want.lines.size(), 2u);
	ASSERT_GE(got.lines.size(), 2u);
	EXPECT_EQ(got.lines.back().at("explain"), want.lines.back().at("explain"));
	EXPECT_EQ(got.lines[got.lines.size() - 2].at("output"), want.lines[want.lines.size() - 2].at("output"));
}

TEST(Save, APartRuleSetIsSavedRuleByRule)
{
	// The third rule of the default set fails: the two before it stay,
	// and are no default set.
	const std::string script = "rules init\nfault rtk_filter_igrAcl_cfg_add 3 0x00000001\n";
	swctl::Options force;
	force.json = true;
	force.force = true;
	const SimRun r = run_sim(script + "rules default\nfault clear\nsave\n", force);
	ASSERT_FALSE(r.lines.empty());
	std::string batch;
	for (const json &l : r.lines.back().at("output"))
		batch += l.get<std::string>() + "\n";
	EXPECT_THAT(batch, HasSubstr("rules forward-bpdus lan cpu lldp keep-ctag\nrules drop pc lldp\n"));
	EXPECT_THAT(batch, ::testing::Not(HasSubstr("rules default")));
	EXPECT_THAT(batch, ::testing::Not(HasSubstr("\nfault ")));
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
