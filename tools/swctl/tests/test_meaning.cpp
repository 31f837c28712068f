// SPDX-License-Identifier: LicenseRef-Proprietary
// Settings that cannot work as written draw a warning on standard error and
// are sent all the same; settings that work draw none (every example).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "script.h"
#include "swctl_test.h"
#include "words.h"

namespace swctl_test
{
namespace
{

using ::testing::HasSubstr;

std::string repeat(const std::string &line, int n)
{
	std::string s;
	for (int i = 0; i < n; i++)
		s += line + "\n";
	return s;
}

TEST(Meaning, WhatCannotWorkAsWrittenIsSaidOnceAndStillSent)
{
	struct Case {
		const char *name;
		std::string script;
		const char *warning; // nullptr: none
	};
	const Case cases[] = {
	    {"a PVID of a VLAN that does not exist", "vlan mode dot1q\nvlan pvid pc 100\n",
	     "line 2: warning: vlan pvid pc 100: VLAN 100 does not exist (no port is a member of it), so in dot1q "
	     "mode the switch drops the untagged frames pc receives; add it first: vlan add 100 pc untagged pc\n"},
	    {"a PVID of a VLAN the port is not a member of",
	     "vlan mode dot1q\nvlan create 100\nvlan add 100 lan\nvlan pvid pc,lan 100\n",
	     "line 4: warning: vlan pvid pc 100: pc is not a member of VLAN 100"},
	    {"a PVID whose VLAN a later line makes", "vlan mode dot1q\nvlan pvid pc 100\nvlan add 100 pc untagged pc\n",
	     nullptr},
	    {"a PVID in port-based mode, dot1q set later",
	     "reset-defaults\nvlan pvid pc 100\nvlan create 100\nvlan add 100 lan\nvlan mode dot1q\n",
	     "line 2: warning: vlan pvid pc 100: VLAN 100 does not exist"},
	    {"VLAN set-up in port-based mode, said once",
	     "reset-defaults\nvlan create 100\nvlan add 100 pc,lan untagged pc\nvlan pvid pc 100\n",
	     "line 2: warning: the VLAN mode is port-based: the switch neither filters nor tags by VLAN, so VLAN "
	     "set-up changes no frame's way until vlan mode dot1q; set vlan mode dot1q (before the VLAN lines, or "
	     "after them in the same batch)\n"},
	    {"VLAN set-up before dot1q in the same batch",
	     "reset-defaults\nvlan create 100\nvlan add 100 pc,lan untagged pc\nvlan pvid pc 100\nvlan mode dot1q\n",
	     nullptr},
	    {"a queue map with four queues", "qos init 4\nqos queue-map 0 3\nqos queue-map 1 3\n",
	     "line 2: warning: the switch uses 4 output queues (qos init 4), and the module writes the queue map of "
	     "the 8-queue configuration"},
	    {"a queue map with eight queues", "qos init 8\nqos queue-map 0 3\n", nullptr},
	    {"a rule set that stops at the end of the table",
	     repeat("rules dot1x 0 2", 15) + repeat("rules default", 3),
	     "line 17: warning: the rule set does not fit: rules default: 2 of its rules were written (entries 94 to "
	     "95), then it stopped at entry 96, the end of the 96-entry rule table; the rest were not written"},
	    {"a rule set refused for another reason", "fault rtk_filter_igrAcl_cfg_add 1 0x60001\nrules default\n",
	     nullptr},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const SimRun r = run_sim(c.script);
		// A case without a warning may still be refused, as the injected fault is; only the word
		// warning must be missing from standard error.
		if (!c.warning) {
			EXPECT_THAT(r.err, ::testing::Not(HasSubstr("warning")));
			continue;
		}
		EXPECT_THAT(r.err, HasSubstr(std::string("swctl: ") + c.warning));
		// The key starts after the line number, so the same warning repeated for another line is
		// caught as well. Forty characters are enough to tell it apart, for instance "warning: the
		// VLAN mode is port-based: th".
		const std::string head = std::string(c.warning).substr(std::string(c.warning).find("warning: "), 40);
		// The first and the last place found are the same only if the text occurs once; that it
		// occurs at all is checked just before.
		EXPECT_EQ(r.err.find(head), r.err.rfind(head)) << "said once";
	}
	// Sent all the same: the PVID is set.
	EXPECT_THAT(run_sim("vlan mode dot1q\nvlan pvid pc 100\nvlan pvid pc\n").text, HasSubstr("pc: pvid 100"));
	// The JSON object of the line carries it too.
	const SimRun j = run_json("vlan mode dot1q\nvlan pvid pc 100\n");
	EXPECT_THAT(j.lines.back().at("warnings").dump(), HasSubstr("VLAN 100 does not exist"));
	// A warning leaves the status of its line at 0.
	EXPECT_EQ(j.lines.back().at("status"), 0);
}

} // namespace
} // namespace swctl_test

namespace swctl_test
{
namespace
{

// A file that cannot be opened gives an empty string, not an exception, and so an empty list of
// commands.
std::string read_example(const std::filesystem::path &p)
{
	std::ifstream f(p);
	std::stringstream s;
	s << f.rdbuf();
	return s.str();
}

// The lines that are commands, in order.
std::vector<std::string> commands_of(const std::string &script, bool drop_sim_lines)
{
	// Order and repeats are kept, because the caller compares two of these lists element by
	// element.
	std::vector<std::string> out;
	std::istringstream in(script);
	for (std::string l; std::getline(in, l);) {
		const std::vector<std::string> w = swctl::split_words(l);
		if (w.empty())
			continue;
		if (drop_sim_lines && swctl::parse_script_line(l).kind != swctl::LineKind::Command)
			continue;
		// Trimming makes indentation irrelevant to the comparison; spacing between words still
		// counts.
		out.push_back(swctl::trim(l));
	}
	return out;
}

// An example without -sim in its name runs on the device: every line is
// one the device transport takes (checked without a device). A NAME-sim
// example holds NAME's configuration, line for line, and frames.
TEST(Examples, ThoseForTheDeviceRunThereAndTheirSimulationTwinsKeepTheirLines)
{
	// The path need not exist: the runner is only asked to check lines, never to run one.
	auto device = swctl::make_device_backend("/nonexistent/rtl8363nb_ctl");
	std::ostringstream out, err;
	swctl::Runner runner(*device, {}, out, err);
	const std::filesystem::path dir = std::string(SWCTL_SOURCE_DIR) + "/examples";
	unsigned device_examples = 0;
	for (const auto &e : std::filesystem::directory_iterator(dir)) {
		const std::string name = e.path().stem().string();
		// A twin is reached through the example it belongs to, so it is skipped here.
		if (e.path().extension() != ".swctl" || name.ends_with("-sim"))
			continue;
		SCOPED_TRACE(name);
		device_examples++;
		for (const std::string &l : commands_of(read_example(e.path()), false))
			EXPECT_EQ(runner.check_line(l), "") << l;
		const std::filesystem::path twin = dir / (name + "-sim.swctl");
		if (std::filesystem::exists(twin)) {
			// Only the twin is filtered. A simulation line in the device example would therefore
			// show up as a difference too.
			EXPECT_EQ(commands_of(read_example(twin), true), commands_of(read_example(e.path()), false));
		}
	}
	// Without this floor a directory holding no matching files would pass, since the loop would
	// check nothing.
	EXPECT_GE(device_examples, 6u);
}

} // namespace
} // namespace swctl_test
