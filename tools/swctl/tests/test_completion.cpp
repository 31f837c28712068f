// SPDX-License-Identifier: LicenseRef-Proprietary
// The bash completion, generated from the command table, driven as bash
// drives it: COMP_WORDS and COMP_CWORD set, the function called, COMPREPLY
// read back (compgen does the matching).
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "help.h"
#include "table.h"
#include "swctl_test.h"

namespace swctl_test
{
namespace
{

using ::testing::Contains;
using ::testing::IsSupersetOf;
using ::testing::Not;

// The words bash would offer for `line` (the last word is the one being
// completed; a line ending in a blank completes an empty word).
std::vector<std::string> complete(const std::string &script, const std::string &line)
{
	const std::string cmd = "bash --norc -c 'source " + script + "; COMP_WORDS=(" + line +
	                        (line.back() == ' ' ? " \"\"" : "") +
	                        "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); _swctl; printf \"%s\\n\" \"${COMPREPLY[@]}\"'";
	FILE *p = popen(cmd.c_str(), "r");
	std::vector<std::string> words;
	if (!p)
		return words;
	char buf[256];
	while (fgets(buf, sizeof(buf), p)) {
		std::string w(buf);
		if (!w.empty() && w.back() == '\n')
			w.pop_back();
		if (!w.empty())
			words.push_back(w);
	}
	pclose(p);
	return words;
}

TEST(Completion, ObjectsVerbsAndArgumentWordsFromTheTable)
{
	const std::string script = swctl_test::temp_dir() + "swctl-completion.bash";
	std::ofstream(script) << swctl::bash_completion();
	using V = std::vector<std::string>;
	EXPECT_EQ(complete(script, "swctl vl"), V{"vlan"});
	EXPECT_THAT(complete(script, "swctl vlan "), IsSupersetOf({"add", "create", "show", "range", "pvid"}));
	EXPECT_THAT(complete(script, "swctl --json -v li"), IsSupersetOf({"link-mode", "link-status"}));
	EXPECT_THAT(complete(script, "swctl link-mode pc "), IsSupersetOf({"100full", "auto", "speed", "autoneg"}));
	EXPECT_THAT(complete(script, "swctl mdix pc "), IsSupersetOf({"auto", "on"}));
	EXPECT_THAT(complete(script, "swctl mdix pc "), Not(Contains("off"))) << "the module cannot force MDI";
	EXPECT_THAT(complete(script, "swctl stats "), IsSupersetOf({"pc", "lan", "cpu"}));
	EXPECT_THAT(complete(script, "swctl --s"), IsSupersetOf({"--sim", "--sim-state"}));
	EXPECT_THAT(complete(script, "swctl --device /dev/ctl ru"), V{"rules"}) << "an option's value is skipped";
	EXPECT_THAT(complete(script, "swctl --link-speed "), IsSupersetOf({"10", "100", "1000"}));
	// Every object of the table is offered.
	const std::vector<std::string> objects = complete(script, "swctl ");
	for (const swctl::Topic &t : swctl::command_topics())
		EXPECT_THAT(objects, Contains(t.object));
	std::remove(script.c_str());
}

} // namespace
} // namespace swctl_test
