// SPDX-License-Identifier: LicenseRef-Proprietary
// The simulated switch kept in a state file between runs: what one run sets
// the next reads, reset powers it off and on, and runs on one file at once
// take turns.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "swctl_test.h"

namespace swctl_test
{
namespace
{

using ::testing::HasSubstr;

class SimState : public ::testing::Test
{
protected:
	void SetUp() override
	{
		path_ = ::testing::TempDir() + "swctl-state-" + std::to_string(getpid()) + "-" +
		        ::testing::UnitTest::GetInstance()->current_test_info()->name();
		std::remove(path_.c_str());
	}
	void TearDown() override
	{
		std::remove(path_.c_str());
	}

	// swctl with SWCTL_SIM_STATE set to this test's file.
	Exec swctl(const std::string &args) const
	{
		return run_swctl(args, "SWCTL_SIM_STATE=" + path_);
	}

	std::string path_;
};

TEST_F(SimState, WhatOneRunSetsTheNextReadsUntilReset)
{
	EXPECT_EQ(swctl("--sim link-mode pc 100full").out, "") << "a setter says nothing";
	EXPECT_EQ(swctl("--sim link-mode pc").out, "pc: link up 100full, configured 100full\n");
	EXPECT_EQ(swctl("--sim -f - <<EOF\nunload\nEOF\n").rc, 0);
	EXPECT_EQ(swctl("--sim aging").rc, 1) << "unloaded stays unloaded: " << swctl("--sim aging").out;

	Exec e = swctl("--sim reset");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_EQ(swctl("--sim link-mode pc").out, "pc: link up 1000full, configured auto\n");

	// The board is chosen at power-on, and kept.
	e = swctl("--sim --swap-port 1 aging");
	EXPECT_EQ(e.rc, 2);
	EXPECT_THAT(e.out, HasSubstr("--sim reset"));
	EXPECT_EQ(swctl("--sim --swap-port 1 reset").rc, 0);
	EXPECT_THAT(swctl("--sim --json ioctl 0x6736").out, HasSubstr("\"status\":-95")) << "swap_port 1 kept";

	// A dry run changes nothing; a file that is not a state file is left alone.
	EXPECT_EQ(swctl("--sim --dry-run link-mode pc 10full").rc, 0);
	std::ofstream(path_) << "precious\n";
	e = swctl("--sim aging");
	EXPECT_EQ(e.rc, 2);
	EXPECT_THAT(e.out, HasSubstr("not a swctl state file"));
	std::ifstream in(path_);
	std::string first;
	std::getline(in, first);
	EXPECT_EQ(first, "precious");
}

TEST_F(SimState, PendingFaultsAndTheClockPersistAndACutLineIsDropped)
{
	ASSERT_EQ(swctl("--sim reset").rc, 0);
	ASSERT_EQ(swctl("--sim fault rtk_vlan_set 1 0x60001").rc, 0);
	Exec e = swctl("--sim vlan create 10");
	EXPECT_EQ(e.rc, 1) << "the fault armed in the last run fires in this one: " << e.out;
	EXPECT_THAT(e.out, HasSubstr("0x60001"));
	EXPECT_EQ(swctl("--sim vlan create 10").rc, 0) << "and only once";
	ASSERT_EQ(swctl("--sim model tick 1500").rc, 0);
	EXPECT_THAT(swctl("--sim --json model tick 1").out, HasSubstr("\"clock_ms\":1501"));

	// A run that died while writing left half a line: it is not replayed,
	// and the next run writes the journal whole again.
	{
		std::ofstream cut(path_, std::ios::app);
		cut << "vlan crea";
	}
	e = swctl("--sim aging");
	EXPECT_EQ(e.rc, 0) << e.out;
	std::ifstream in(path_);
	std::stringstream text;
	text << in.rdbuf();
	EXPECT_THAT(text.str(), ::testing::Not(HasSubstr("vlan crea\n")));
	EXPECT_THAT(text.str(), ::testing::EndsWith("aging\n"));
}

TEST_F(SimState, ConcurrentRunsTakeTurns)
{
	// Eight runs at once each send one broadcast into the LAN port; the
	// port's counter sees all eight only if no run's work was lost.
	constexpr int kRuns = 8;
	ASSERT_EQ(swctl("--sim reset").rc, 0);
	std::string cmd;
	for (int i = 0; i < kRuns; i++)
		cmd += "SWCTL_SIM_STATE=" + path_ + " " + SWCTL_BINARY +
		       " --sim model frame 3 ffffffffffff 020000000099 0806 0001080006040001 " +
		       std::string(2 * 38, '0') + " >/dev/null 2>&1 & ";
	cmd += "wait";
	ASSERT_EQ(system(cmd.c_str()), 0);
	const Exec e = swctl("--sim --json stats lan");
	ASSERT_EQ(e.rc, 0) << e.out;
	// The load of the switch's power-on first, then the command.
	const std::string last = e.out.substr(e.out.rfind('\n', e.out.size() - 2) + 1);
	EXPECT_EQ(json::parse(last).at("values").at("counters").at("ether_stats_bcast_pkts"), kRuns);
}

} // namespace
} // namespace swctl_test
