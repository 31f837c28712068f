// SPDX-License-Identifier: LicenseRef-Proprietary
// Link status and link mode: the tables for the PC, LAN and CPU ports, the
// CPU port's refusals, the order of reads and writes, and the masks and
// values that are refused before any chip access.
#include "harness.h"

namespace sw_test
{
namespace
{

using nlohmann::json;
using ::testing::ElementsAre;

// Builds the expected ability record in the form in which the call log shows it. The JSON object
// sorts its keys, so a comparison through dump() does not depend on the order written here. The
// flow control values default to 0, which fits ports whose pause bits were not set beforehand.
json ability_json(uint32_t an, uint32_t h10, uint32_t f10, uint32_t h100, uint32_t f100, uint32_t f1000,
                  uint32_t fc = 0, uint32_t asyfc = 0)
{
	return json{{"AutoNegotiation", an}, {"Half_10", h10},     {"Full_10", f10}, {"Half_100", h100},
	            {"Full_100", f100},      {"Full_1000", f1000}, {"FC", fc},       {"AsyFC", asyfc}};
}

// The chip port and value of each call that changes a port, in order.
std::vector<std::string> writes(const std::vector<json> &calls)
{
	std::vector<std::string> out;
	for (const auto &c : calls) {
		const std::string fn = c["call"];
		// Setters are picked out by the "_set" in their name, so reads drop out and each entry
		// looks like "rtk_port_adminEnable_set [1,0]".
		if (fn.find("_set") != std::string::npos)
			out.push_back(fn + " " + c["args"].dump());
	}
	return out;
}

using Link = Sim;

// On a front port, link status 1 and 2 act on the administrative state, while 3 and 4 set the
// spanning tree state to 3 and 0. The CPU port has no such split: 1 and 3 both write the interface
// mode, 2 and 4 both write mode 0.
TEST_F(Link, SetLinkStatusActsPerPortKind)
{
	// The CPU link's record as read at power-on. The driver must write it back unchanged, because
	// a status change alters only the mode argument in front of it.
	const json cpu_rec = json{{"force_mode", 1},       {"speed", 2},    {"duplex", 1},  {"link", 1},
	                          {"auto_negotiation", 0}, {"tx_pause", 0}, {"rx_pause", 0}};
	struct Case {
		uint32_t mask, status;
		std::vector<std::string> writes;
	};
	const Case cases[] = {
	    {0x001, 2, {"rtk_port_adminEnable_set [1,0]"}},
	    {0x002, 2, {"rtk_port_adminEnable_set [3,0]"}},
	    {0x001, 3, {"rtk_stp_mstpState_set [0,1,3]"}},
	    {0x002, 4, {"rtk_stp_mstpState_set [0,3,0]"}},
	    {0x400, 1, {"rtk_port_macForceLinkExt_set [16,1," + cpu_rec.dump() + "]"}},
	    {0x400, 2, {"rtk_port_macForceLinkExt_set [16,0," + cpu_rec.dump() + "]"}},
	    {0x400, 3, {"rtk_port_macForceLinkExt_set [16,1," + cpu_rec.dump() + "]"}},
	    {0x400, 4, {"rtk_port_macForceLinkExt_set [16,0," + cpu_rec.dump() + "]"}},
	    // PC, then LAN, then the CPU link.
	    {0x403,
	     2,
	     {"rtk_port_adminEnable_set [1,0]", "rtk_port_adminEnable_set [3,0]",
	      "rtk_port_macForceLinkExt_set [16,0," + cpu_rec.dump() + "]"}},
	    {0x001, 1, {}}, // already enabled: the setter does nothing
	    {0x000, 2, {}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.mask) + "/" + std::to_string(c.status));
		// Each case needs fresh ports. The first two cases disable chip ports 1 and 3, and the
		// later case that enables an already enabled port expects no write at all.
		model_power_on();
		clear();
		auto r = ioctl(RTL8363NB_IOC_SET_LINK_STATUS,
		               RECORD(rtl8363nb_link_status_rec, port, c.mask, linkstatus, c.status));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(writes(chip()), c.writes);
		EXPECT_EQ(line(0), "<7>rtl8363nb_ioctl_hook(): Calling rtl8363nb_SetLinkStatus (info.port, "
		                   "info.linkstatus ) ...");
	}
}

// With the board's third argument at 0, link up writes interface mode 7 to the CPU port, where the
// table above expects 1 on the fixture's board.
TEST_F(Link, CpuLinkUpUsesTheInterfaceModeOfTheBoard)
{
	host::eth_set_board(0, 1000, 0);
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_STATUS, RECORD(rtl8363nb_link_status_rec, port, 0x400, linkstatus, 3)).status,
	    0);
	EXPECT_EQ(last_call()["args"][1], 7);
}

TEST_F(Link, StpLinkStatusLeavesTheAdministrativeStateAlone)
{
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_STATUS, RECORD(rtl8363nb_link_status_rec, port, 0x001, linkstatus, 4)).status,
	    0);
	// Both start at 9, a value neither getter should give, so a read that stored nothing fails the
	// checks. Status 4 must move the spanning tree state to 0 and leave the port enabled.
	uint32_t admin = 9, state = 9;
	rtk_port_adminEnable_get(1, &admin);
	rtk_stp_mstpState_get(0, 1, &state);
	EXPECT_EQ(admin, 1u);
	EXPECT_EQ(state, 0u);
}

// The value is checked even when the mask names no port, so mask 0 with status 5 also gives -22.
// With bit 0x400 set, the CPU record has already been read by then, but nothing is written in any
// of the cases.
TEST_F(Link, UnknownLinkStatusIsRefusedAfterTheCpuRead)
{
	for (uint32_t mask : {0x403u, 0x003u, 0u}) {
		clear();
		auto r =
		    ioctl(RTL8363NB_IOC_SET_LINK_STATUS, RECORD(rtl8363nb_link_status_rec, port, mask, linkstatus, 5));
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(chip_names(), (mask & 0x400) ? std::vector<std::string>{"rtk_port_macForceLinkExt_get"}
		                                       : std::vector<std::string>{});
		EXPECT_THAT(log(), ElementsAre("<7>rtl8363nb_ioctl_hook(): Calling rtl8363nb_SetLinkStatus (info.port, "
		                               "info.linkstatus ) ...",
		                               "<3>error: unknown link status variable" NO_NEWLINE,
		                               "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_SetLinkStatus "
		                               "(info.port, info.linkstatus ) which returned: 0xffffffea (-22)"));
	}
}

TEST_F(Link, GetLinkStatusReportsTheNamedPort)
{
	// Taking the LAN link down while the PC link stays up gives the two ports different answers, 2
	// for down and 1 for up, so the result tells which port was reported.
	model_phy_link_set(3, 0, 0, 0);
	// port_read is the chip port of the last call as JSON text. A null pointer marks the masks
	// with the CPU bit, where the CPU record must be the single chip read even if a front port is
	// named too, as in 0x401.
	struct Case {
		uint32_t mask, want;
		const char *port_read;
	};
	for (const Case &c : {Case{0x001, 1, "1"}, Case{0x002, 2, "3"}, Case{0x003, 2, "3"}, Case{0x401, 1, nullptr},
	                      Case{0x400, 1, nullptr}}) {
		SCOPED_TRACE(c.mask);
		clear();
		auto r = ioctl(RTL8363NB_IOC_GET_LINK_STATUS,
		               RECORD(rtl8363nb_link_status_rec, port, c.mask, linkstatus, 0x77));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_link_status_rec, port, c.mask, linkstatus, c.want));
		const auto calls = chip();
		if (c.port_read)
			EXPECT_EQ(last(calls)["args"][0].dump(), c.port_read);
		else
			EXPECT_THAT(chip_names(), ElementsAre("rtk_port_macForceLinkExt_get"));
	}
	EXPECT_TRUE(log().empty());
}

// The CPU link counts as up when its mode matches the board: 1 with rgmii set, 7 without. Mode 0
// is down. Any other pairing listed here, such as mode 7 with rgmii set, returns 0 as status and
// leaves linkstatus at the caller's 0x77.
TEST_F(Link, GetLinkStatusOfTheCpuLinkByInterfaceMode)
{
	rtk_port_mac_ability_t rec{1, 2, 1, 1, 0, 0, 0};
	struct Case {
		int rgmii;
		uint32_t mode, want;
	};
	for (const Case &c : {Case{1, 1, 1}, Case{0, 7, 1}, Case{1, 0, 2}, Case{1, 7, 0x77}, Case{0, 1, 0x77}}) {
		host::eth_set_board(0, 1000, c.rgmii);
		rtk_port_macForceLinkExt_set(16, c.mode, &rec);
		auto r = ioctl(RTL8363NB_IOC_GET_LINK_STATUS,
		               RECORD(rtl8363nb_link_status_rec, port, 0x400, linkstatus, 0x77));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_link_status_rec, linkstatus), c.want) << c.rgmii << "/" << c.mode;
	}
}

// None of these masks contains 0x001, 0x002 or 0x400. The getters refuse them with -22, unlike the
// link status setter, which accepts mask 0 as a request with nothing to do.
TEST_F(Link, GettersRefuseAMaskNamingNoPort)
{
	for (uint32_t mask : {0u, 0x800u, 0x004u}) {
		for (auto [code, size] :
		     {std::pair<uint32_t, int>{RTL8363NB_IOC_GET_LINK_STATUS, 2}, {RTL8363NB_IOC_GET_LINK_MODE, 3}}) {
			clear();
			// size counts the fields of the record and selects its layout. The bytes are kept so
			// that the refused call can be shown to hand them back unchanged.
			const Bytes rec = size == 2
			                      ? RECORD(rtl8363nb_link_status_rec, port, mask, linkstatus, 7)
			                      : RECORD(rtl8363nb_link_mode_rec, port, mask, linkmode, 7, actualmode, 7);
			auto r = ioctl(code, rec);
			EXPECT_EQ(r.status, -22);
			EXPECT_EQ(r.rec, rec);
			EXPECT_TRUE(chip().empty());
			EXPECT_EQ(line(0), "<3>error : portmask not supported");
		}
	}
}

TEST_F(Link, GetLinkStatusFailure)
{
	model_fault_add("rtk_port_phyStatus_get", 1, FAULT);
	auto r = ioctl(RTL8363NB_IOC_GET_LINK_STATUS, RECORD(rtl8363nb_link_status_rec, port, 0x001, linkstatus, 7));
	EXPECT_EQ(r.status, -5);
	// The failure is logged twice: first with the chip's own code, then by the hook with the value
	// returned to the caller, where -5 appears as 0xfffffffb in 32 bits.
	EXPECT_THAT(log(), ElementsAre("<3>error: rtk_port_phyStatus_get()\t\t\t\t\treturned 0x00060001",
	                               "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_GetLinkStatus (info.port, "
	                               "&info.linkstatus ) which returned: 0xfffffffb (-5)"));
}

// Modes 2 to 5 force one speed and duplex with auto-negotiation off. Mode 6 negotiates but offers
// 1000 full alone, and mode 1 offers all six abilities. The expected records end in 1, 1 because
// the poked 0x0DE1 adds the two flow control bits, 0x0C00, to the power-on value 0x01E1. The cases
// run on from each other without a reset, so those bits must also survive the earlier writes.
TEST_F(Link, SetLinkModeRecordsForTheFrontPorts)
{
	// Flow control bits on the PC port survive every link mode.
	model_phy_reg_poke(1, 4, 0x0DE1);
	struct Case {
		uint32_t mode;
		const char *setter;
		json record;
	};
	const Case cases[] = {
	    {2, "rtk_port_phyForceModeAbility_set", ability_json(0, 1, 0, 0, 0, 0, 1, 1)},
	    {3, "rtk_port_phyForceModeAbility_set", ability_json(0, 0, 1, 0, 0, 0, 1, 1)},
	    {4, "rtk_port_phyForceModeAbility_set", ability_json(0, 0, 0, 1, 0, 0, 1, 1)},
	    {5, "rtk_port_phyForceModeAbility_set", ability_json(0, 0, 0, 0, 1, 0, 1, 1)},
	    {6, "rtk_port_phyAutoNegoAbility_set", ability_json(1, 0, 0, 0, 0, 1, 1, 1)},
	    {1, "rtk_port_phyAutoNegoAbility_set", ability_json(1, 1, 1, 1, 1, 1, 1, 1)},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.mode);
		clear();
		auto r = ioctl(RTL8363NB_IOC_SET_LINK_MODE,
		               RECORD(rtl8363nb_link_mode_set_rec, port, 0x001, linkmode, c.mode));
		EXPECT_EQ(r.status, 0);
		const auto sets = calls_of(chip(), c.setter);
		// Exactly one write per case also proves that none of these requests was skipped as a
		// repeat.
		ASSERT_EQ(sets.size(), 1u);
		EXPECT_EQ(nth(sets, 0)["args"], json::array({1, c.record}));
	}
}

// Mode 6 comes first so that the first request for mode 1 is a real change. The second one equals
// the last request, so the driver reads the port twice and then stops without a write.
TEST_F(Link, SetLinkModeAutoTwiceIsSkippedTheSecondTime)
{
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x002, linkmode, 6)).status,
	    0);
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x002, linkmode, 1)).status,
	    0);
	clear();
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x002, linkmode, 1)).status,
	    0);
	EXPECT_THAT(chip_names(), ElementsAre("rtk_port_phyAutoNegoAbility_get", "rtk_port_phyAutoNegoAbility_get"));
	EXPECT_EQ(
	    last_line(),
	    "<7>kelto_port_phyAutoNegoAbility_set(): requested_ability == last_requested_ability Therefore, NOP.");
}

// A board with rgmii 0 writes interface mode 7; values 1 and 2 both write mode 1. Speed and duplex
// follow the link mode, so mode 4 gives speed 1 and duplex 0. Mode 6 is accepted only with rgmii
// 1, and auto-negotiation is refused.
TEST_F(Link, SetLinkModeOnTheCpuPort)
{
	const json read_rec = json{{"force_mode", 1},       {"speed", 2},    {"duplex", 1},  {"link", 1},
	                           {"auto_negotiation", 0}, {"tx_pause", 0}, {"rx_pause", 0}};
	struct Case {
		int rgmii;
		uint32_t mode;
		int status;
		uint32_t ext_mode, speed, duplex; // of the write
		const char *line;                 // for a refusal
	};
	const Case cases[] = {
	    {0, 5, 0, 7, 1, 1, nullptr},
	    {1, 2, 0, 1, 0, 0, nullptr},
	    {2, 4, 0, 1, 1, 0, nullptr},
	    {1, 6, 0, 1, 2, 1, nullptr}, // written back as read
	    {0, 6, -22, 0, 0, 0, "<3>Error:Setting Link mode 1000 Full\t\t\t\t Duplex on CPU is not supported"},
	    {2, 6, -22, 0, 0, 0, "<3>Error:Setting Link mode 1000 Full\t\t\t\t Duplex on CPU is not supported"},
	    {1, 1, -22, 0, 0, 0, "<3>Error:Setting Autonegotiation mode\t\t\t\t on CPU is not supported"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.rgmii) + "/" + std::to_string(c.mode));
		// Mode 6 writes back the speed and duplex it read. Without the power-on, it would find the
		// 1 and 0 left by the case before it instead of 2 and 1.
		model_power_on();
		host::eth_set_board(0, 1000, c.rgmii);
		clear();
		auto r = ioctl(RTL8363NB_IOC_SET_LINK_MODE,
		               RECORD(rtl8363nb_link_mode_set_rec, port, 0x400, linkmode, c.mode));
		EXPECT_EQ(r.status, c.status);
		const auto sets = calls_of(chip(), "rtk_port_macForceLinkExt_set");
		if (c.status != 0) {
			EXPECT_TRUE(sets.empty());
			// The refusal is the second log line, as another line is logged before it.
			EXPECT_EQ(line(1), c.line);
			continue;
		}
		ASSERT_EQ(sets.size(), 1u);
		// Starts from the record as read and changes two fields, so the write must carry the link,
		// force and pause values over untouched.
		json want = read_rec;
		want["speed"] = c.speed;
		want["duplex"] = c.duplex;
		EXPECT_EQ(nth(sets, 0)["args"], json::array({16, c.ext_mode, want}));
	}
}

TEST_F(Link, SetLinkModeReadsEverythingFirstAndRefusesTheCpuLast)
{
	// Forcing mode 5 on both front ports first makes the later change to mode 1 a real one, which
	// would otherwise be open to the skip for repeated requests.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x003, linkmode, 5)).status,
	    0);
	clear();
	auto r = ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x403, linkmode, 1));
	EXPECT_EQ(r.status, -22);
	const auto names = chip_names();
	ASSERT_GE(names.size(), 3u);
	EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 3),
	            ElementsAre("rtk_port_phyAutoNegoAbility_get", "rtk_port_phyAutoNegoAbility_get",
	                        "rtk_port_macForceLinkExt_get"));
	// Both front ports have been rewritten by the time the CPU port is refused. A caller that gets
	// -22 for mask 0x403 therefore cannot assume that nothing changed.
	EXPECT_EQ(writes(chip()),
	          (std::vector<std::string>{
	              "rtk_port_phyAutoNegoAbility_set [1," + ability_json(1, 1, 1, 1, 1, 1).dump() + "]",
	              "rtk_port_phyAutoNegoAbility_set [3," + ability_json(1, 1, 1, 1, 1, 1).dump() + "]"}));
	const auto lines = log();
	EXPECT_EQ(lines[lines.size() - 2], "<3>Error:Setting Autonegotiation mode\t\t\t\t on CPU is not supported");
}

TEST_F(Link, SetLinkModeRefusals)
{
	// The mode is checked before any port is read, even with the CPU bit set. That differs from an
	// unknown link status, which is found after the CPU read.
	for (uint32_t mode : {0u, 7u, 0xFFFFFFFFu}) {
		clear();
		EXPECT_EQ(
		    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x403, linkmode, mode))
		        .status,
		    -22);
		EXPECT_TRUE(chip().empty());
		EXPECT_EQ(line(1), "<3>error: unknown link mode variable" NO_NEWLINE);
	}
	// A failed read of the LAN port leaves the PC port untouched.
	clear();
	// The second ability read is the LAN port's. Since the driver finishes its reads before the
	// first write, the error leaves both ports as they were.
	model_fault_add("rtk_port_phyAutoNegoAbility_get", 2, FAULT);
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x003, linkmode, 5)).status,
	    -5);
	EXPECT_TRUE(writes(chip()).empty());
	EXPECT_EQ(line(1), "<3>error: rtk_port_phyAutoNegoAbility_get()\t\t\t\treturned 0x00060001");
	// A failed forced write.
	clear();
	model_fault_add("rtk_port_phyForceModeAbility_set", 1, FAULT);
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_LINK_MODE, RECORD(rtl8363nb_link_mode_set_rec, port, 0x002, linkmode, 4)).status,
	    -5);
	// The hook's own error is the last line, so the message about the failed chip call is the one
	// before it.
	const auto lines = log();
	EXPECT_EQ(lines[lines.size() - 2],
	          "<3>error: kelto_port_phyForceModeAbility_set()\t\t\t\t\t returned 0x00060001");
	EXPECT_EQ(last(lines), "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_SetLinkMode (info.port, "
	                       "info.linkmode ) which returned: 0xfffffffb (-5)");
}

// linkmode is derived from the abilities set on the port, actualmode from the link that results.
// Auto-negotiation with 100 full and 1000 full reads as mode 6. A combination without a mode, such
// as 10 half with 1000 full, leaves 0x77 in linkmode while actualmode is still filled in.
TEST_F(Link, GetLinkModeOfAFrontPort)
{
	struct Case {
		const char *name;
		rtk_port_phy_ability_t an; // written with the chip API
		bool forced;
		uint32_t linkmode, actualmode;
	};
	const Case cases[] = {
	    {"power-on", {1, 1, 1, 1, 1, 1, 0, 0}, false, 1, 6},
	    {"100F and 1000F", {1, 0, 0, 0, 1, 1, 0, 0}, false, 6, 6},
	    {"10H and 1000F", {1, 1, 0, 0, 0, 1, 0, 0}, false, 0x77, 6},
	    {"10 and 100 only", {1, 1, 1, 1, 1, 0, 0, 0}, false, 0x77, 5},
	    {"forced 10H", {0, 1, 0, 0, 0, 0, 0, 0}, true, 2, 2},
	    {"forced 100H", {0, 0, 0, 1, 0, 0, 0, 0}, true, 4, 4},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		model_power_on();
		rtk_port_phy_ability_t a = c.an;
		if (c.forced)
			rtk_port_phyForceModeAbility_set(3, &a);
		else
			rtk_port_phyAutoNegoAbility_set(3, &a);
		// Mask 0x003 reports the LAN port, which is why the setup above writes to chip port 3.
		auto r = ioctl(RTL8363NB_IOC_GET_LINK_MODE,
		               RECORD(rtl8363nb_link_mode_rec, port, 0x003, linkmode, 0x77, actualmode, 0x77));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec,
		          RECORD(rtl8363nb_link_mode_rec, port, 0x003, linkmode, c.linkmode, actualmode, c.actualmode));
	}
}

TEST_F(Link, GetLinkModeOfALinkThatIsDown)
{
	model_phy_link_set(1, 0, 0, 0);
	auto r = ioctl(RTL8363NB_IOC_GET_LINK_MODE,
	               RECORD(rtl8363nb_link_mode_rec, port, 0x001, linkmode, 0x77, actualmode, 0x77));
	// The configured mode can still be read without a link, so linkmode is 1, while actualmode
	// becomes 0.
	EXPECT_EQ(r.rec, RECORD(rtl8363nb_link_mode_rec, port, 0x001, linkmode, 1, actualmode, 0));
}

// The CPU link's mode is 2 plus twice the speed plus the duplex for speeds 0 and 1, so speed 1
// with duplex 1 gives 5. Speed 2 gives 6 with either duplex. Both result fields get this value,
// and the CPU bit takes precedence over the PC port in mask 0x401.
TEST_F(Link, GetLinkModeOfTheCpuPort)
{
	struct Case {
		uint32_t speed, duplex, want;
	};
	for (const Case &c :
	     {Case{0, 0, 2}, Case{0, 1, 3}, Case{1, 0, 4}, Case{1, 1, 5}, Case{2, 0, 6}, Case{2, 1, 6}}) {
		rtk_port_mac_ability_t rec{1, c.speed, c.duplex, 1, 0, 0, 0};
		rtk_port_macForceLinkExt_set(16, 1, &rec);
		clear();
		auto r = ioctl(RTL8363NB_IOC_GET_LINK_MODE,
		               RECORD(rtl8363nb_link_mode_rec, port, 0x401, linkmode, 0x77, actualmode, 0x77));
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_link_mode_rec, port, 0x401, linkmode, c.want, actualmode, c.want));
		EXPECT_THAT(chip_names(), ElementsAre("rtk_port_macForceLinkExt_get"));
	}
}

// The getter accepts 0x003 and 0x401 but not all three ports together, and it decides this before
// touching the chip.
TEST_F(Link, GetLinkModeForAllThreePortsIsRefused)
{
	auto r = ioctl(RTL8363NB_IOC_GET_LINK_MODE,
	               RECORD(rtl8363nb_link_mode_rec, port, 0x403, linkmode, 7, actualmode, 7));
	EXPECT_EQ(r.status, -22);
	EXPECT_TRUE(chip().empty());
	EXPECT_THAT(
	    log(),
	    ElementsAre(
	        "<3>error: GetLINKMODe for the all the				ports are not supported" NO_NEWLINE,
	        "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_GetLinkMode (info.port, "
	        "&info.linkmode, &info.actualmode ) which returned: 0xffffffea (-22)"));
}

} // namespace
} // namespace sw_test
