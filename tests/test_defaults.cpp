// SPDX-License-Identifier: LicenseRef-Proprietary
// The early initialisation and the reset to defaults: their exact order,
// swap_port, a failure part-way (what stays changed), and the module-wide
// variables afterwards. Also: every code of the index is served.
#include <cstring>

#include "commands/index.h"
#include "harness.h"
#include "model/traffic.h"
#include "traffic_util.h"

namespace sw_test
{
namespace
{

// The whole line is compared, so the spacing inside the parentheses and the leading <7>, the
// kernel's debug level, are part of the expectation.
constexpr const char *kEarlyInitCalling =
    "<7>rtl8363nb_ioctl_hook(): Calling rtl8363nb_EarlyInit ( info.mdixStatus ) ...";

// Chip calls other than the port setters' own reads and writes.
std::vector<std::string> non_setter_calls(const std::vector<nlohmann::json> &calls)
{
	std::vector<std::string> out;
	for (const auto &c : calls) {
		const std::string fn = c.at("call");
		// rfind from position 0 can match only at the start, so this is a prefix test:
		// rtk_port_phyMdx_get is dropped, rtk_rate_shareMeter_set stays.
		if (fn.rfind("rtk_port_", 0) != 0)
			out.push_back(call_text(c));
	}
	return out;
}

// A failed read is reported here but does not stop the test; the caller then gets whatever the
// zeroed struct holds.
rtk_port_phy_ability_t advertised(uint32_t port)
{
	rtk_port_phy_ability_t a{};
	EXPECT_EQ(rtk_port_phyAutoNegoAbility_get(port, &a), 0);
	return a;
}

uint32_t mdix_mode(uint32_t port)
{
	// 99 is no mode these tests expect, so a read that leaves m unwritten fails the caller's
	// comparison.
	uint32_t m = 99;
	EXPECT_EQ(rtk_port_phyMdx_get(port, &m), 0);
	return m;
}

// Flattens the struct so that a mismatch prints as a list. The expected lists in the tests follow
// this order, with flow control (FC) seventh.
std::vector<uint32_t> ability_words(const rtk_port_phy_ability_t &a)
{
	return {a.AutoNegotiation, a.Half_10, a.Full_10, a.Half_100, a.Full_100, a.Full_1000, a.FC, a.AsyFC};
}

TEST_F(Sim, EarlyInitRunsItsStepsInOrder)
{
	for (int swap : {0, 1}) {
		SCOPED_TRACE(swap);
		// Without a fresh chip the second pass would start from the meters, queues and abilities
		// the first one wrote.
		model_power_on();
		std::memset(last_requested_ability, 0, sizeof(last_requested_ability)); // as at load
		host::eth_set_board(swap, 1000, 1);
		// With swap 0 the PC is on port 1 and the LAN on port 3; with swap 1 they change places,
		// and so must each port number expected below.
		const uint32_t pc = swap ? 3 : 1, lan = swap ? 1 : 3;
		// Both ports start with settings that differ from the expected result, so a step that is
		// skipped, or that goes to the wrong port, shows in the final state.
		ASSERT_EQ(rtk_port_phyMdx_set(pc, PHY_MDX_FORCE_MDI), 0);
		ASSERT_EQ(rtk_port_phyMdx_set(lan, PHY_MDX_FORCE_MDI), 0);
		rtk_port_phy_ability_t only_10 = {1, 1, 1, 0, 0, 0, 0, 0};
		ASSERT_EQ(rtk_port_phyAutoNegoAbility_set(pc, &only_10), 0);
		ASSERT_EQ(rtk_port_phyAutoNegoAbility_set(lan, &only_10), 0);
		// Drops the calls made by the setup above; the list compared below has to begin with the
		// command's own first call.
		clear();
		auto r = ioctl(RTL8363NB_IOC_EARLY_INIT, RECORD(rtl8363nb_early_init_rec, mdixStatus, 0));
		EXPECT_EQ(r.status, 0);
		std::vector<std::string> want = {"rtk_l2_aging_set(300)", "rtk_rate_shareMeter_set(16, 1, 5000, 1)"};
		for (int q = 0; q < 8; q++)
			want.push_back("rtk_rate_egrQueueBwCtrlRate_set(16, " + std::to_string(q) + ", 16)");
		want.push_back("rtk_rate_egrQueueBwCtrlEnable_set(16, 255, 1)");
		// This list leaves out the port setters, so it proves the order of the aging, meter and
		// queue steps among themselves, not where the port steps fall between them.
		EXPECT_EQ(non_setter_calls(chip()), want);
		// The setters: MDI/MDIX of the PC port first, then LAN, then PC abilities.
		EXPECT_EQ(calls_named(chip(), "rtk_port_phyMdx_set"),
		          std::vector<std::string>{"rtk_port_phyMdx_set(" + std::to_string(pc) + ", 2)"});
		const auto an = calls_named(chip(), "rtk_port_phyAutoNegoAbility_set");
		ASSERT_EQ(an.size(), 2u);
		EXPECT_EQ(nth(an, 0).rfind("rtk_port_phyAutoNegoAbility_set(" + std::to_string(lan) + ",", 0), 0u);
		EXPECT_EQ(nth(an, 1).rfind("rtk_port_phyAutoNegoAbility_set(" + std::to_string(pc) + ",", 0), 0u);

		EXPECT_EQ(mdix_mode(pc), uint32_t{PHY_MDX_FORCE_MDIX});
		EXPECT_EQ(mdix_mode(lan), uint32_t{PHY_MDX_FORCE_MDI}) << "the LAN port's MDI/MDIX is not touched";
		// The two ports differ in the seventh word only: flow control is advertised to the PC and
		// not to the LAN.
		EXPECT_EQ(ability_words(advertised(lan)), (std::vector<uint32_t>{1, 1, 1, 1, 1, 1, 0, 0}));
		EXPECT_EQ(ability_words(advertised(pc)), (std::vector<uint32_t>{1, 1, 1, 1, 1, 1, 1, 0}));
		model_meter m{};
		ASSERT_EQ(model_meter_get(16, &m), 0);
		EXPECT_EQ(m.type, 1u);
		EXPECT_EQ(m.rate, 5000u);
		for (uint32_t q = 0; q < 8; q++) {
			uint32_t meter = 0, en = 0;
			ASSERT_EQ(model_egr_queue_get(16, q, &meter, &en), 0);
			EXPECT_EQ(meter, 16u);
			EXPECT_EQ(en, 1u);
		}
		EXPECT_EQ(log().at(0), kEarlyInitCalling);
	}
}

TEST_F(Sim, EarlyInitMdixFollowsTheRecord)
{
	// Zero selects mode 2, forced MDIX, and the non-zero values tried select mode 0. 0x80000000
	// shows that the top bit counts too, and the repeated 0 that the port can go back.
	for (auto [status, mode] : {std::pair{0u, 2u}, {1u, 0u}, {0x80000000u, 0u}, {0u, 2u}}) {
		// Starts each pass from the same mode, so the final 2 cannot be left over from the first
		// pass.
		ASSERT_EQ(rtk_port_phyMdx_set(1, PHY_MDX_FORCE_MDI), 0);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_EARLY_INIT, RECORD(rtl8363nb_early_init_rec, mdixStatus, status)).status,
		          0);
		EXPECT_EQ(mdix_mode(1), mode) << status;
	}
}

TEST_F(Sim, EarlyInitQueueFailureLeavesEarlierQueuesLimited)
{
	// The sixth rate call is the one for queue 5, as queues count from 0. Queues 0 to 4 therefore
	// keep meter 16 and queues 5 to 7 stay at 0.
	ASSERT_EQ(model_fault_add("rtk_rate_egrQueueBwCtrlRate_set", 6, 0x00060001), 0);
	auto r = ioctl(RTL8363NB_IOC_EARLY_INIT, RECORD(rtl8363nb_early_init_rec, mdixStatus, 0));
	EXPECT_EQ(r.status, -5);
	for (uint32_t q = 0; q < 8; q++) {
		// en starts at 1 so that the 0 expected below must come from the model. It is 0 for the
		// limited queues too, because the single enable call follows the whole loop and is not
		// reached.
		uint32_t meter = 0, en = 1;
		ASSERT_EQ(model_egr_queue_get(16, q, &meter, &en), 0);
		EXPECT_EQ(meter, q < 5 ? 16u : 0u) << q;
		EXPECT_EQ(en, 0u);
	}
	EXPECT_TRUE(calls_named(chip(), "rtk_port_phyAutoNegoAbility_get").empty()) << "the ability steps do not run";
}

// Builds the full call list of a successful reset. Order matters beyond this list: the failure
// test picks its faults by the nth call of a function, so a step moved here may also change what
// those cases expect.
std::vector<std::string> reset_calls(uint32_t pc, uint32_t lan)
{
	const std::string p = std::to_string(pc), l = std::to_string(lan);
	std::vector<std::string> w = {"rtk_filter_igrAcl_init()",
	                              "rtk_l2_aging_set(300)",
	                              "rtk_trap_unknownMcastPktAction_set(" + p + ", 1, 0)",
	                              "rtk_trap_unknownMcastPktAction_set(" + p + ", 2, 0)",
	                              "rtk_trap_unknownMcastPktAction_set(" + l + ", 1, 0)",
	                              "rtk_trap_unknownMcastPktAction_set(" + l + ", 2, 0)",
	                              "rtk_igmp_static_router_port_set(0)"};
	for (int m : {16, 8, 9, 24, 25})
		w.push_back("rtk_rate_shareMeter_set(" + std::to_string(m) + ", 0, 4194296, 1)");
	// Groups go from 3 down to 1, PC port first. With the PC on port 1, the fourth call is thus
	// port 3, group 3.
	for (const std::string &port : {p, l})
		for (int g : {3, 2, 1})
			w.push_back("rtk_rate_stormControlPortEnable_set(" + port + ", " + std::to_string(g) + ", 0)");
	w.push_back("rtk_vlan_init()");
	w.push_back("rtk_vlan_reset()");
	const auto valid = [](int n) { return n == 1 || n == 3 || n == 16; };
	// All 32 numbers are checked, but only 1, 3 and 16 pass and get the two writes. The ingress
	// filter has its own second sweep, so the checks appear twice.
	for (int n = 0; n < 32; n++) {
		w.push_back("rtk_switch_logicalPortCheck(" + std::to_string(n) + ")");
		if (valid(n)) {
			w.push_back("rtk_vlan_portPvid_set(" + std::to_string(n) + ", 0, 0)");
			w.push_back("rtk_vlan_tagMode_set(" + std::to_string(n) + ", 3)");
		}
	}
	for (int n = 0; n < 32; n++) {
		w.push_back("rtk_switch_logicalPortCheck(" + std::to_string(n) + ")");
		if (valid(n))
			w.push_back("rtk_vlan_portIgrFilterEnable_set(" + std::to_string(n) + ", 0)");
	}
	w.push_back("rtk_vlan_egrFilterEnable_set(0)");
	w.push_back("rtk_l2_table_clear()");
	w.push_back("rtk_qos_init(8)");
	for (const std::string &port : {std::string("16"), l, p})
		w.push_back("rtk_vlan_portPvid_set(" + port + ", 0, 0)");
	for (int i = 0; i < 8; i++)
		w.push_back("rtk_qos_1pPriRemap_set(" + std::to_string(i) + ", " + std::to_string(i) + ")");
	// Every priority goes to queue 0, using the map for one queue; the remap before it is the
	// identity, 0 to 0 up to 7 to 7.
	w.push_back("rtk_qos_priMap_set(1, [0,0,0,0,0,0,0,0])");
	w.push_back("rtk_mirror_portBased_set(0, 0, 0)");
	for (int t = 0; t < 10; t++)
		w.push_back("rtl8367c_setAsicPortDos(" + std::to_string(t) + ", 0)");
	return w;
}

// Something in every family that the reset puts back.
void change_everything(Sim *)
{
	// The failure test relies on these calls leaving the rule counter, pri2qid[0] and the storm
	// control of port 3, group 3 set; otherwise its "not yet reset" cases could not be told from
	// reset ones.
	EXPECT_EQ(rtl8363nb_QoSInit(4), 0);
	EXPECT_EQ(rtl8363nb_RateLimit(0x1000, 0x003, 1000), 0);
	EXPECT_EQ(rtl8363nb_SetPortMirror(0x001, 0x400, 1), 0);
	EXPECT_EQ(rtl8363nb_SetDoSProtection(0, 1), 0);
	EXPECT_EQ(rtl8363nb_ForwardBPDUs(0x001, 0x400, 0x0002, 0), 0);
	// If no rule had been counted, a counter of 0 after the reset would prove nothing.
	EXPECT_GT(nextFreeRuleNum, 0u);
}

TEST_F(Sim, ResetRunsItsStepsInOrder)
{
	for (int swap : {0, 1}) {
		SCOPED_TRACE(swap);
		// The chip is not powered on again between passes: the second reset runs on top of the
		// first, after change_everything has altered the settings once more.
		host::eth_set_board(swap, 1000, 1);
		change_everything(this);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_RESET_SETTINGS).status, 0);
		EXPECT_EQ(call_texts(chip()), swap ? reset_calls(3, 1) : reset_calls(1, 3));
		EXPECT_TRUE(log().empty());
	}
}

TEST_F(Sim, ResetLeavesTheKnownState)
{
	change_everything(this);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_RESET_SETTINGS).status, 0);

	EXPECT_EQ(nextFreeRuleNum, 0u);
	EXPECT_EQ(std::vector<uint32_t>(pri2qid, pri2qid + 8), std::vector<uint32_t>(8, 0));
	for (uint16_t p = 0; p < 8; p++) {
		Bytes rec = REC_NEW(rtl8363nb_pri_to_queue_rec);
		FIELD_PUT(rec, rtl8363nb_pri_to_queue_rec, priority, p);
		// 0xeeee must be overwritten by the command. For priority 5 the expected record is 5, 0,
		// 0, 0: two little-endian 16-bit fields, the priority kept and the queue now 0.
		FIELD_PUT(rec, rtl8363nb_pri_to_queue_rec, queue_id, 0xeeee);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, rec).rec, (Bytes{static_cast<uint8_t>(p), 0, 0, 0}))
		    << p;
	}
	// The 9s, like the non-zero starting values in the checks below, make a read that writes
	// nothing fail instead of passing as a reset value.
	std::vector<uint32_t> chip_map(8, 9);
	ASSERT_EQ(rtk_qos_priMap_get(1, chip_map.data()), 0);
	EXPECT_EQ(chip_map, std::vector<uint32_t>(8, 0));
	for (uint32_t port : {1u, 3u}) {
		for (uint32_t g : {1u, 2u, 3u}) {
			uint32_t meter = 0, en = 1;
			ASSERT_EQ(model_storm_get(port, g, &meter, &en), 0);
			EXPECT_EQ(en, 0u);
		}
	}
	for (uint32_t m : {8u, 9u, 16u, 24u, 25u}) {
		model_meter meter{};
		ASSERT_EQ(model_meter_get(m, &meter), 0);
		EXPECT_EQ(meter.rate, uint32_t{METER_RATE_MAX});
		EXPECT_EQ(meter.type, 0u);
	}
	model_mirror mirror{};
	model_mirror_state(&mirror);
	EXPECT_EQ(mirror.rx_mask | mirror.tx_mask, 0u);
	for (uint32_t t = 0; t < DOS_CHECK_NUM; t++)
		EXPECT_EQ(model_dos_check(t), 0u);
	for (uint32_t port : {1u, 3u, 16u}) {
		uint32_t pvid = 9, pri = 9;
		ASSERT_EQ(rtk_vlan_portPvid_get(port, &pvid, &pri), 0);
		EXPECT_EQ(pvid, 0u);
		EXPECT_EQ(pri, 0u);
	}

	// The next rule goes to index 0.
	clear();
	// Checks the counter by its effect: the first argument of the first rule added must be 0, so
	// the new rule reuses the start of the emptied table.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_FORWARD_BPDUS, RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001,
	                                                    dst_port_mask, 0x400, class_flags, 0x0002, keep_ctag, 0))
	              .status,
	          0);
	const auto adds = calls_named(chip(), "rtk_filter_igrAcl_cfg_add");
	ASSERT_FALSE(adds.empty());
	EXPECT_EQ(nth(adds, 0).rfind("rtk_filter_igrAcl_cfg_add(0,", 0), 0u);
}

TEST_F(Sim, ResetFailurePartWayKeepsWhatWasDone)
{
	struct Case {
		const char *fn;
		uint32_t nth;
		const char *line; // the step's own line, or null for a silent step
		bool counter_reset, storms_off, table_zeroed;
	};
	// The flags follow the step order. A failing first step leaves even the rule counter alone;
	// the fourth storm call fails with port 3, group 3 still on; rtk_qos_priMap_set fails with
	// pri2qid already zeroed, so the module's table is cleared before the chip's is written.
	const Case cases[] = {
	    {"rtk_filter_igrAcl_init", 1, nullptr, false, false, false},
	    {"rtk_trap_unknownMcastPktAction_set", 3, nullptr, true, false, false},
	    {"rtk_igmp_static_router_port_set", 1,
	     "<3>Error: rtk_igmp_static_router_port_set()\t\t\treturned 0x00060001", true, false, false},
	    {"rtk_rate_stormControlPortEnable_set", 4,
	     "<3>error:rtk_rate_stormControlPortEnable_set()\t\t\treturned 0x00060001", true, false, false},
	    {"rtk_vlan_reset", 1, nullptr, true, true, false},
	    {"rtk_vlan_portIgrFilterEnable_set", 2, nullptr, true, true, false},
	    {"rtk_qos_1pPriRemap_set", 4, "<3>error:rtk_qos_1pPriRemap_set() for Queue number 3 returned 0x00060001",
	     true, true, false},
	    {"rtk_qos_priMap_set", 1, nullptr, true, true, true},
	    {"rtl8367c_setAsicPortDos", 10, nullptr, true, true, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.fn);
		model_power_on();
		change_everything(this);
		clear();
		// Added only after change_everything, so that its chip calls neither meet the fault nor
		// use up the count.
		ASSERT_EQ(model_fault_add(c.fn, c.nth, 0x00060001), 0);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_RESET_SETTINGS).status, -5);
		model_fault_clear();
		// A step with a line of its own logs it first, then the general failure line follows; a
		// silent step leaves only the general one.
		std::vector<std::string> want;
		if (c.line)
			want.push_back(c.line);
		want.push_back("<3>error: Reset settings Failed" NO_NEWLINE);
		EXPECT_EQ(log(), want);
		// Comparing the two truth values tests both directions: the counter must be 0 where the
		// reset got past it and must not be 0 where it did not.
		EXPECT_EQ(nextFreeRuleNum == 0, c.counter_reset);
		uint32_t meter = 0, en = 0;
		ASSERT_EQ(model_storm_get(3, 3, &meter, &en), 0);
		EXPECT_EQ(en == 0, c.storms_off);
		EXPECT_EQ(pri2qid[0] == 0, c.table_zeroed);
		// Nothing after the failing call ran.
		EXPECT_EQ(last_call().at("call"), c.fn);
	}
}

TEST_F(Sim, EveryCodeOfTheIndexIsServed)
{
	uint32_t n = 0;
	const cmd_row *rows = rtl8363nb_command_index(&n);
	for (uint32_t i = 0; i < n; i++) {
		SCOPED_TRACE(rows[i].op);
		// One buffer serves both directions, so it takes the larger of the two record sizes.
		const size_t size = rows[i].in > rows[i].out ? rows[i].in : rows[i].out;
		// Only -95, the status for an unsupported code, counts as a failure; a handler may well
		// refuse an all-zero record with another status.
		EXPECT_NE(ioctl(rows[i].code, Bytes(size, 0)).status, -95);
	}
}

} // namespace
} // namespace sw_test
