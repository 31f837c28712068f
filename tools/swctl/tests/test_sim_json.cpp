// SPDX-License-Identifier: LicenseRef-Proprietary
// The --json output of the simulation: one object per line, the load
// first, records, log pieces, chip calls and frames as scripts read them.
#include <gmock/gmock.h>

#include "index_json.h"
#include "commands/index.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "swctl_test.h"

namespace swctl_test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Lists the chip call names of one output object in the order they were made. A line without a
// "chip" field makes at() throw, which fails the calling test.
std::vector<std::string> calls(const json &line)
{
	std::vector<std::string> names;
	for (const json &c : line.at("chip"))
		names.push_back(c.at("call").get<std::string>());
	return names;
}

// An empty script still prints one object, because the simulation loads the module before the
// first script line. That is why the script's own results start at lines[1] in the tests below.
TEST(SimJson, LoadComesFirstWithItsChipCalls)
{
	const SimRun r = run_json("", swctl::Board{0, 100, 0});
	ASSERT_EQ(r.lines.size(), 1u);
	const json &load = r.lines[0];
	EXPECT_EQ(load.at("line"), "load");
	EXPECT_EQ(load.at("status"), 0);
	EXPECT_EQ(load.at("log"), json::array());
	// ElementsAre checks the order and the count as well, so an added, dropped or moved call in
	// the load fails here.
	EXPECT_THAT(calls(load), ElementsAre("rtk_switch_init", "rtk_port_macForceLinkExt_set", "rtk_cpu_tagPort_set",
	                                     "rtk_cpu_enable_set"));
	// Scalars are numbers, records objects keyed by field name; the forced
	// CPU link follows the board globals.
	const json &force = load.at("chip").at(1);
	EXPECT_EQ(force.at("args").at(0), 16);
	EXPECT_EQ(force.at("args").at(2).at("speed"), 1) << "link_speed 100";
	EXPECT_EQ(force.at("result"), 0);
	// Fields in the documented order.
	std::vector<std::string> keys;
	// The expected order isn't alphabetical, so this holds only while json keeps the order of
	// insertion; a json type that sorts its keys would put "board" first.
	for (auto it = load.begin(); it != load.end(); ++it)
		keys.push_back(it.key());
	EXPECT_THAT(keys, ElementsAre("line", "status", "board", "log", "chip"));
}

// Bits 16 to 29 of the code 0xC0086738 give a record of 8 bytes. The script's buffer may be longer
// or shorter, and "record" shows that buffer as it stands after the call, not the record's nominal
// size.
TEST(SimJson, IoctlRecordsAreTheCallersWholeBuffer)
{
	const SimRun r = run_json("ioctl 0xC0086738 ffffffff ffffffff ff\n" // one byte longer than the record
	                          "ioctl 0xC0086738 ffffffff\n"             // too short: copy back fails
	                          "ioctl 0x6736 5a5a\n"
	                          "ioctl 0xC0086738 @bad\n"
	                          "ioctl 0x6735\n");
	ASSERT_EQ(r.lines.size(), 6u);
	EXPECT_EQ(r.lines[1].at("status"), 0);
	EXPECT_EQ(r.lines[1].at("record"), "0800000001000000ff") << "bytes past the record stay as sent";
	// The 8 bytes are overwritten and the ninth, ff, is left alone.
	EXPECT_EQ(r.lines[2].at("status"), -14);
	// Only 4 of the 8 bytes fit: they are written, and the status is still -14.
	EXPECT_EQ(r.lines[2].at("record"), "08000000") << "the copy back stops at the end of the mapping";
	EXPECT_EQ(r.lines[3].at("status"), -95);
	// The refused command leaves the buffer untouched.
	EXPECT_EQ(r.lines[3].at("record"), "5a5a");
	EXPECT_EQ(r.lines[3].at("log"), json::array());
	EXPECT_EQ(r.lines[4].at("status"), -14);
	// A bad address gives null, while a command sent without a record gives an empty string;
	// scripts can tell the two apart.
	EXPECT_TRUE(r.lines[4].at("record").is_null());
	EXPECT_EQ(r.lines[5].at("record"), "");
	EXPECT_EQ(r.rc, 0) << "a refused raw command is a result, not a script failure";
}

// The fault is armed while the module is unloaded, so it hits the second load. The fault line
// prints an object of its own, which puts that load at lines[3] and the clean one at lines[5].
TEST(SimJson, LogPiecesKeepLevelAndText)
{
	const SimRun r = run_json("unload\n"
	                          "fault rtk_cpu_tagPort_set 1 0x00060003\n"
	                          "load\n"
	                          "ioctl 0xC0086738 0000000000000000\n"
	                          "load\n");
	ASSERT_EQ(r.lines.size(), 6u);
	EXPECT_EQ(r.lines[2].at("status"), 0);
	const json &failed = r.lines[3];
	EXPECT_EQ(failed.at("status"), -5);
	EXPECT_EQ(failed.at("log"),
	          json::parse(R"([{"level":3,"text":"error: rtk_cpu_tagPort_set() returned 0x00060003\n"}])"));
	// The load stops at the failed call: rtk_cpu_enable_set, the fourth call of a good load, is
	// not made.
	EXPECT_THAT(calls(failed),
	            ElementsAre("rtk_switch_init", "rtk_port_macForceLinkExt_set", "rtk_cpu_tagPort_set"));
	// The chip call keeps its raw code here, while the load's status above turns it into -5.
	EXPECT_EQ(failed.at("chip").at(2).at("result"), 0x60003);
	EXPECT_EQ(r.lines[4].at("status"), -19) << "no module: the host driver has no hook";
	EXPECT_EQ(r.lines[5].at("status"), 0) << "the fault fired once";
}

// The simulation has already loaded the module, so the script's first load is the second one and
// gets -17. The first unload works and the next gets -2 without touching the chip.
TEST(SimJson, LoadAndUnloadRefuseTheWrongState)
{
	const SimRun r = run_json("load\nunload\nunload\n");
	EXPECT_EQ(r.lines[1].at("status"), -17);
	EXPECT_EQ(r.lines[2].at("status"), 0);
	EXPECT_EQ(r.lines[3].at("status"), -2);
	EXPECT_EQ(r.lines[3].at("chip"), json::array());
}

// Sends frames both ways through the hooks. On receive the 8-byte tag after the two addresses is
// removed and its port reported in info; on transmit the tag is put in. A result of 1 goes with an
// unchanged frame, as lines[3] and lines[6] show.
TEST(SimJson, FramesThroughTheHooks)
{
	const std::string addrs = "010203040506 111213141516";
	const SimRun r =
	    run_json("rx " + addrs + " 8899040000000003 0800 4500\n" + "rx " + addrs + " 88990400000000\n" + // 19 bytes
	             "rx " + addrs + " 8899040000000001 0800 4500 nonlinear 14 nomem\n" + // pull fails
	             "tx 0100000003000000 " + addrs + " 0800 headroom 5\n" + "tx 0100000001000000 " + addrs +
	             " 0800 cloned\n" + "tx 0100000001000000 " + addrs + " 0800 headroom 5 nomem\n" +
	             "set swap_port 1\n" + "tx 0100000001000000 " + addrs + " 0800\n");
	ASSERT_EQ(r.lines.size(), 9u);
	const json &lan = r.lines[1];
	EXPECT_EQ(lan.at("result"), 0);
	EXPECT_EQ(lan.at("frame"), "01020304050611121314151608004500");
	// Two little-endian words, 1 and 1: the tag's port 3 is reported as the LAN port, number 1.
	EXPECT_EQ(lan.at("info"), "0100000001000000");
	EXPECT_TRUE(lan.at("grew").is_null());
	EXPECT_FALSE(lan.contains("status")) << "frames report a result in place of a status";

	EXPECT_EQ(r.lines[2].at("result"), 1);
	EXPECT_EQ(r.lines[3].at("result"), 1);
	EXPECT_EQ(r.lines[3].at("frame"), "010203040506111213141516889904000000000108004500");
	EXPECT_EQ(r.lines[3].at("info"), "0000000000000000");

	// The info's second word is a set of ports: 3 is LAN and PC together, and the tag ends in
	// 800a, with bits 1 and 3 set for chip ports 1 and 3.
	EXPECT_EQ(r.lines[4].at("frame"), "010203040506111213141516889904000000800a0800");
	// 5 bytes of headroom can't hold the 8-byte tag, so the buffer is reallocated with 32 more.
	EXPECT_EQ(r.lines[4].at("grew"), 32);
	EXPECT_EQ(r.lines[5].at("grew"), 0) << "shared header copied";
	EXPECT_EQ(r.lines[6].at("result"), 1);
	// The same short headroom, but the allocation fails: the frame comes back without a tag.
	EXPECT_EQ(r.lines[6].at("frame"), "0102030405061112131415160800");
	// With the ports swapped, the LAN port is chip port 1, so the tag ends in 8002 (bit 1) instead
	// of using bit 3.
	EXPECT_EQ(r.lines[8].at("frame"), "01020304050611121314151688990400000080020800")
	    << "swap_port is read at the next frame";
}

// Sends one frame, then reads the counters of both ports to show that the hook's frame really went
// through the modelled switch.
TEST(SimJson, HookFramesPassTheSwitchsCpuPort)
{
	// A frame sent to the LAN port enters the switch on the CPU port, leaves
	// on the LAN port, and both ports count it (frames counted with their FCS;
	// the host's MAC pads the short frame to 60 bytes, the CPU tag in them).
	const std::string zeros(2 * 264, '0');
	// The code's size field is 0x110, or 272 bytes: two 4-byte words and 264 bytes of counters.
	// The zeros only make the buffer long enough for the reply.
	const SimRun r = run_json("tx 0100000001000000 010203040506 111213141516 0800\n"
	                          "ioctl 0xC1106748 le32:0x002 le32:264 " +
	                          zeros + "\n" + "ioctl 0xC1106748 le32:0x400 le32:264 " + zeros + "\n");
	ASSERT_EQ(r.lines.size(), 4u);
	ASSERT_EQ(r.lines[1].at("result"), 0);
	const std::string lan = r.lines[2].at("record");
	const std::string cpu = r.lines[3].at("record");
	// Offsets count hex digits, two to a byte. The counters start at byte 8 and this one is the
	// second, at byte 16; 60 + 4 = 64 is 0x40, low byte first.
	EXPECT_EQ(lan.substr(2 * 16, 16), "4000000000000000") << "LAN ifOutOctets: 60 bytes + FCS";
	EXPECT_EQ(cpu.substr(2 * 8, 16), "4000000000000000")
	    << "CPU ifInOctets: counted without the CPU tag, padded again";
}

// Covers what a model line reports on success and how a failure ends the batch. The third script
// line never runs, which is why only the load and two frames are printed.
TEST(SimJson, ModelLinesReportTheModelsAnswer)
{
	// 14 bytes of header, the 2 bytes 0001 and these 44 make 60, so the frame needs no padding and
	// can be compared whole at the host.
	const std::string pad(2 * 44, '0');
	const SimRun r = run_json("model frame 1 ffffffffffff 020000000001 0806 0001" + pad +
	                          "\nmodel frame 2 ffffffffffff 020000000001 0806 0001" + pad +
	                          "\n"
	                          "model phyreg 2 0 0\n");
	ASSERT_EQ(r.lines.size(), 3u) << "the batch stops at the frame for no port";
	const json &flood = r.lines[1];
	EXPECT_EQ(flood.at("status"), 0);
	EXPECT_EQ(flood.at("dropped"), false);
	EXPECT_TRUE(flood.at("rule").is_null());
	// The broadcast from port 1 goes to the other LAN-side port and to the CPU, but not back to
	// port 1.
	ASSERT_EQ(flood.at("egress").size(), 2u);
	EXPECT_EQ(flood.at("egress").at(0).at("port"), 3);
	const json &cpu = flood.at("egress").at(1);
	EXPECT_EQ(cpu.at("port"), 16);
	EXPECT_EQ(cpu.at("host").at("info"), "0100000002000000") << "the host sees the PC port";
	// The host gets the frame exactly as it was sent, with the CPU tag already removed by the
	// receive hook.
	EXPECT_EQ(cpu.at("host").at("frame"), "ffffffffffff02000000000108060001" + pad);
	// A model failure shows the chip's own positive code as its status, not a negative errno.
	EXPECT_EQ(r.lines[2].at("status"), 0x60003) << "no chip port 2";
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED) << "a frame for no port is a failure";
	EXPECT_THAT(r.err, ::testing::HasSubstr("line 2: no switch port 2: "));
	EXPECT_THAT(r.err, ::testing::HasSubstr("the batch stops there"));
	// Model lines for a port without a PHY fail alike; --force goes on.
	swctl::Options o;
	o.json = true;
	o.force = true;
	for (const char *line : {"model phyreg 2 0 0", "model link 16 up"}) {
		// The tick is there to prove that the batch went on: its clock is the last object printed.
		// The exit code still tells of the earlier failure.
		const SimRun f = swctl_test::run_sim(std::string(line) + "\nmodel tick 1\n", o);
		EXPECT_EQ(f.rc, swctl::EXIT_REFUSED) << line;
		EXPECT_THAT(f.err, ::testing::HasSubstr("no PHY on chip port ")) << line;
		EXPECT_EQ(f.lines.back().at("clock_ms"), 1) << line;
	}
}

// A line that can't be parsed gives an object with "error" and ends the batch; with force the next
// line runs too, but the exit code stays EXIT_USAGE.
TEST(SimJson, BadLinesStopTheBatchUnlessForced)
{
	SimRun r = run_json("ioctl 0x6735 zz\nioctl 0x6736\n");
	EXPECT_EQ(r.rc, swctl::EXIT_USAGE);
	// The load and the refused line; the second ioctl was not sent.
	ASSERT_EQ(r.lines.size(), 2u);
	EXPECT_EQ(r.lines[1].at("line"), "ioctl 0x6735 zz");
	EXPECT_THAT(r.lines[1].at("error").get<std::string>(), HasSubstr("'zz'"));
	EXPECT_THAT(r.err, HasSubstr("line 1: bad record byte 'zz'"));

	swctl::Options forced;
	forced.json = forced.force = true;
	r = run_sim("# comment\n\nioctl 0x6735 zz\nioctl 0x6736\n", forced);
	EXPECT_EQ(r.rc, swctl::EXIT_USAGE);
	ASSERT_EQ(r.lines.size(), 3u) << "comments and blank lines give no object";
	EXPECT_EQ(r.lines[2].at("status"), -95);
	// The comment and the blank line count towards the number, although they give no object.
	EXPECT_THAT(r.err, HasSubstr("line 3:"));
}

// A dry run prints each line's code and record as they would be sent. The absence of "status"
// marks that nothing answered, so a reader must not take it for success.
TEST(SimJson, DryRunSendsNothing)
{
	swctl::Options o;
	o.json = o.dry_run = true;
	const SimRun r = run_sim("ioctl 0xC0086738 0000000000000000\nunload\n", o);
	ASSERT_EQ(r.lines.size(), 3u);
	EXPECT_EQ(r.lines[1].at("code"), "0xC0086738");
	EXPECT_EQ(r.lines[1].at("record"), "0000000000000000");
	EXPECT_FALSE(r.lines[1].contains("status"));
	EXPECT_FALSE(r.lines[2].contains("status"));
}

TEST(SimTranscript, ShowsLinesStatusRecordAndLogAsDmesg)
{
	// The first load after the unload takes the fault and fails; the second succeeds, which the
	// ioctl needs to get an answer.
	const SimRun r = run_sim("unload\nfault rtk_switch_init 1 0x00060001\nload\nload\nioctl 0xC004673B ffffffff\n");
	EXPECT_THAT(r.text, HasSubstr("> load\n  status -5 (EIO)\n"));
	EXPECT_THAT(r.text, HasSubstr("  <3>error: rtk_switch_init() returned 0x00060001\n"));
	EXPECT_THAT(r.text, HasSubstr("> ioctl 0xC004673B ffffffff\n  status 0, record 02000000\n"));
	// Chip calls appear in the transcript only when verbose is set, as the run of an empty script
	// below shows.
	EXPECT_THAT(r.text, ::testing::Not(HasSubstr("chip rtk_switch_init")));
	swctl::Options v;
	v.verbose = true;
	EXPECT_THAT(run_sim("", v).text, HasSubstr("  chip rtk_cpu_tagPort_set(16, 0) = 0\n"));
}

// Checks the index against rules that the codes themselves carry: a row stands at its own command
// number, and the size in the code is that of its record.
TEST(CommandIndex, EveryRowWithItsSizes)
{
	const json index = swctl::command_index_json();
	ASSERT_EQ(index.size(), RTL8363NB_COMMAND_COUNT);
	for (size_t i = 0; i < index.size(); i++) {
		const json &row = index.at(i);
		EXPECT_EQ(row.at("number"), i);
		const uint32_t code = row.at("code");
		if (code != 0x30) {
			EXPECT_EQ(code & 0xff, i);
		}
		// The record size is the 14 bits from bit 16: 0xC0086705 gives 8. A code with size 0, such
		// as 0x6735, says nothing of its record and skips the check.
		const unsigned size = (code >> 16) & 0x3fff;
		if (size) {
			EXPECT_TRUE(size == row.at("in") || size == row.at("out")) << row.dump();
		}
	}
	EXPECT_EQ(index.at(0x30).at("in"), 16);
	EXPECT_EQ(index.at(0x48).at("name"), "rtl8363nb_GetStatCounters");
	EXPECT_EQ(index.at(0x48).at("traced"), true);
	EXPECT_EQ(index.at(0x38).at("traced"), false);
	EXPECT_EQ(index.at(0x05).at("hex"), "0xC0086705");
	// The statuses each row can return: the counters' every one, a capability
	// query's 0 and its record's -14, the VLAN mode's -95.
	EXPECT_EQ(index.at(0x48).at("statuses"), json::parse("[0, -14, -5, -22, -1]"));
	EXPECT_EQ(index.at(0x48).at("chip_codes"), true);
	EXPECT_EQ(index.at(0x38).at("statuses"), json::parse("[0, -14]"));
	EXPECT_EQ(index.at(0x38).at("chip_codes"), false);
	EXPECT_EQ(index.at(0x28).at("name"), "rtl8363nb_VlanSetMode");
	EXPECT_EQ(index.at(0x28).at("statuses"), json::parse("[0, -14, -5, -22, -95]"));
}

// The index swctl reports comes from the ABI's table; the module serves its
// own. They must say the same of every command.
TEST(CommandIndex, TheAbiTableIsTheModulesIndex)
{
	const json index = swctl::command_index_json();
	u32 count = 0;
	const cmd_row *rows = rtl8363nb_command_index(&count);
	// Fatal, because the loop below uses one counter for both tables and would run past the
	// shorter one.
	ASSERT_EQ(index.size(), count);
	for (u32 i = 0; i < count; i++) {
		const cmd_row &r = rows[i];
		const json &c = index.at(i);
		SCOPED_TRACE(r.op);
		EXPECT_EQ(c.at("code"), r.code);
		EXPECT_EQ(c.at("name"), r.op);
		EXPECT_EQ(c.at("in"), r.in);
		EXPECT_EQ(c.at("out"), r.out);
		EXPECT_EQ(c.at("traced"), r.log == CMD_LOG_TRACED || r.log == CMD_LOG_TRACED_CALLING);
		EXPECT_EQ(c.at("chip_codes"), (r.may & CMD_MAY_CHIP) != 0);
		// Rebuilds the expected list from the module's flags: 0 comes first, then -14 if a record
		// is copied in or out.
		json statuses = json::array({0});
		if (r.in || r.out)
			statuses.push_back(-14);
		// The order of these pairs is part of the check. A row with a record and the EIO, EINVAL
		// and NOSUP flags gives 0, -14, -5, -22, -95, as the VLAN mode does above.
		for (const auto &[bit, status] : {std::pair{CMD_MAY_EIO, -5}, std::pair{CMD_MAY_EINVAL, -22},
		                                  std::pair{CMD_MAY_EPERM, -1}, std::pair{CMD_MAY_NOSUP, -95}})
			if (r.may & bit)
				statuses.push_back(status);
		EXPECT_EQ(c.at("statuses"), statuses);
	}
}

// The tests above index lines freely, and many do so without checking the count first. This holds
// only because a missing line throws, on an index as on back(): the framework catches it and fails
// that one test, and the others still run.
TEST(SimJson, ALineTheRunDidNotPrintFailsTheTestNotTheSuite)
{
	const SimRun r = run_json("");
	ASSERT_EQ(r.lines.size(), 1u) << "the load";
	EXPECT_EQ(r.lines.back().at("line"), "load");
	EXPECT_THROW(r.lines[1], std::out_of_range);
	EXPECT_THROW(SimRun().lines.back(), std::out_of_range);
}

} // namespace
} // namespace swctl_test
