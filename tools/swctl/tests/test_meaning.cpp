// SPDX-License-Identifier: LicenseRef-Proprietary
// Settings that cannot work as written draw a warning on standard error and
// are sent all the same; settings that work draw none (every example).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "swctl_test.h"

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
		if (!c.warning) {
			EXPECT_THAT(r.err, ::testing::Not(HasSubstr("warning")));
			continue;
		}
		EXPECT_THAT(r.err, HasSubstr(std::string("swctl: ") + c.warning));
		const std::string head = std::string(c.warning).substr(std::string(c.warning).find("warning: "), 40);
		EXPECT_EQ(r.err.find(head), r.err.rfind(head)) << "said once";
	}
	// Sent all the same: the PVID is set.
	EXPECT_THAT(run_sim("vlan mode dot1q\nvlan pvid pc 100\nvlan pvid pc\n").text, HasSubstr("pc: pvid 100"));
	// The JSON object of the line carries it too.
	const SimRun j = run_json("vlan mode dot1q\nvlan pvid pc 100\n");
	EXPECT_THAT(j.lines.back().at("warnings").dump(), HasSubstr("VLAN 100 does not exist"));
	EXPECT_EQ(j.lines.back().at("status"), 0);
}

TEST(Meaning, NoExampleDrawsAWarning)
{
	for (const auto &e : std::filesystem::directory_iterator(std::string(SWCTL_SOURCE_DIR) + "/examples")) {
		if (e.path().extension() != ".swctl")
			continue;
		SCOPED_TRACE(e.path().filename().string());
		std::ifstream f(e.path());
		std::stringstream s;
		s << f.rdbuf();
		const SimRun r = run_sim(s.str());
		EXPECT_THAT(r.err, ::testing::Not(HasSubstr("warning")));
	}
}

} // namespace
} // namespace swctl_test
