// SPDX-License-Identifier: LicenseRef-Proprietary
// Load and unload: the four chip steps, each failing in turn, the board
// globals' effect on the forced CPU link, and unload's two steps.
#include "harness.h"

namespace sw_test
{
namespace
{

// Runs the driver's load and unload against the chip model and checks the chip calls, the log and
// whether the Ethernet hooks are registered. Loading makes four chip calls and registers the hooks
// only after all of them succeed; unloading switches CPU tagging off and removes the hooks. The
// model, the hooks, the log and the board settings are global, so the fixture resets them around
// each test, and the parameterised suites derive from it to get the same clean start.
class Load : public ::testing::Test
{
protected:
	void SetUp() override
	{
		host::chip_trace_install();
		model_fault_clear();
		model_power_on();
		agn_remove_eth_sw_dep_hooks();
		// The log and the trace are emptied last, so that nothing done by the earlier set-up steps
		// is counted in a test.
		host::log_clear();
		host::chip_trace_clear();
	}
	void TearDown() override
	{
		model_fault_clear();
		agn_remove_eth_sw_dep_hooks();
		// Tests change the board globals, so the usual values go back for whatever runs next.
		host::eth_set_board(0, 1000, 1);
	}
};

TEST_F(Load, MakesTheFourStepsThenRegistersTheHooks)
{
	host::eth_set_board(0, 1000, 1);
	ASSERT_EQ(rtl8363nb_init(), 0);
	const auto calls = host::chip_trace();
	EXPECT_THAT(host::chip_trace_names(calls),
	            ::testing::ElementsAre("rtk_switch_init", "rtk_port_macForceLinkExt_set", "rtk_cpu_tagPort_set",
	                                   "rtk_cpu_enable_set"));
	// nth counts from 0, so this is the second call, the one that forces the link of chip port 16.
	EXPECT_EQ(nth(calls, 1)["args"][0], 16);
	EXPECT_EQ(nth(calls, 1)["args"][1], 1);
	EXPECT_EQ(nth(calls, 1)["args"][2], (nlohmann::json{{"force_mode", 1},
	                                                    {"speed", 2},
	                                                    {"duplex", 1},
	                                                    {"link", 1},
	                                                    {"auto_negotiation", 0},
	                                                    {"tx_pause", 0},
	                                                    {"rx_pause", 0}}));
	EXPECT_EQ(nth(calls, 2)["args"], nlohmann::json::array({16, 0}));
	EXPECT_EQ(nth(calls, 3)["args"], nlohmann::json::array({1}));
	EXPECT_TRUE(host::eth_hooks_registered());
	EXPECT_EQ(host::eth_register_flags(), 0);
	EXPECT_TRUE(host::log_lines().empty());
}

struct Board {
	// The first two are the board globals and the last two the expected chip arguments. Link speed
	// 1000 gives speed 2, while 100, 10 and 0 give 1. Any non-zero rgmii here, even 5, gives mode
	// 1, and 0 gives mode 7.
	int link_speed, rgmii;
	uint32_t speed, mode;
};

class LoadBoard : public Load, public ::testing::WithParamInterface<Board>
{
};

TEST_P(LoadBoard, ForcesTheCpuLinkFromTheBoardGlobals)
{
	const Board &b = GetParam();
	host::eth_set_board(0, b.link_speed, b.rgmii);
	ASSERT_EQ(rtl8363nb_init(), 0);
	const auto calls = host::chip_trace();
	EXPECT_EQ(nth(calls, 1)["args"][1], b.mode);
	EXPECT_EQ(nth(calls, 1)["args"][2]["speed"], b.speed);
}

INSTANTIATE_TEST_SUITE_P(Globals, LoadBoard,
                         ::testing::Values(Board{1000, 1, 2, 1}, Board{100, 1, 1, 1}, Board{10, 0, 1, 7},
                                           Board{0, 5, 1, 1}, Board{1000, 0, 2, 7}));

struct Step {
	const char *fn;
	// Counts the failing call too, so a failure in the second step leaves 2 calls in the trace.
	size_t calls_made;
	const char *line;
};

class LoadFailure : public Load, public ::testing::WithParamInterface<Step>
{
};

TEST_P(LoadFailure, StopsAtTheStepRegistersNoHookAndReturnsEio)
{
	const Step &s = GetParam();
	// The chip's code 0x60001 appears only in the log line; the caller gets -5 whichever step
	// fails.
	model_fault_add(s.fn, 1, 0x60001);
	EXPECT_EQ(rtl8363nb_init(), -5);
	EXPECT_EQ(host::chip_trace().size(), s.calls_made);
	EXPECT_FALSE(host::eth_hooks_registered());
	const auto lines = host::log_lines();
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(host::dmesg_r(nth(lines, 0)), s.line);
	EXPECT_TRUE(nth(lines, 0).terminated) << "the line ends with its newline";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LoadFailure,
    ::testing::Values(Step{"rtk_switch_init", 1, "<3>error: rtk_switch_init() returned 0x00060001"},
                      Step{"rtk_port_macForceLinkExt_set", 2,
                           "<3>error: rtk_port_macForceLinkExt_set() returned 0x00060001"},
                      Step{"rtk_cpu_tagPort_set", 3, "<3>error: rtk_cpu_tagPort_set() returned 0x00060001"},
                      Step{"rtk_cpu_enable_set", 4, "<3>error: rtk_cpu_enable_set() returned 0x00060001"}));

TEST_F(Load, UnloadTurnsTaggingOffAndRemovesTheHooksEvenOnFailure)
{
	ASSERT_EQ(rtl8363nb_init(), 0);
	// Drops the four load calls, so that entry 0 below is unload's own call.
	host::chip_trace_clear();
	rtl8363nb_exit();
	EXPECT_EQ(nth(host::chip_trace(), 0)["args"], nlohmann::json::array({0}));
	EXPECT_FALSE(host::eth_hooks_registered());
	EXPECT_EQ(model_cpu_tag_enabled(), 0u);

	ASSERT_EQ(rtl8363nb_init(), 0);
	host::log_clear();
	// Armed only after the second load, because loading calls the same function and would use up
	// the fault.
	model_fault_add("rtk_cpu_enable_set", 1, 0x60001);
	rtl8363nb_exit();
	EXPECT_FALSE(host::eth_hooks_registered());
	ASSERT_EQ(host::log_lines().size(), 1u);
	EXPECT_EQ(host::dmesg_r(nth(host::log_lines(), 0)),
	          "<3>error: rtk_cpu_enable_set(DISABLE) returned 0x00060001");
	EXPECT_TRUE(nth(host::log_lines(), 0).terminated) << "the line ends with its newline";
}

TEST_F(Load, ReloadStartsFromZeroedModuleVariables)
{
	ASSERT_EQ(rtl8363nb_init(), 0);
	// Leaves non-zero values behind, as a used module would. They are checked only after the
	// second load, so the test does not depend on whether unload or load clears them.
	nextFreeRuleNum = 7;
	pri2qid[3] = 2;
	last_requested_ability[1].Full_10 = 1;
	rtl8363nb_exit();
	ASSERT_EQ(rtl8363nb_init(), 0);
	EXPECT_EQ(nextFreeRuleNum, 0u);
	EXPECT_EQ(pri2qid[3], 0u);
	EXPECT_EQ(last_requested_ability[1].Full_10, 0u);
}

} // namespace
} // namespace sw_test
