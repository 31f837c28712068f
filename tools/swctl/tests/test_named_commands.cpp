// SPDX-License-Identifier: LicenseRef-Proprietary
// Named commands end to end on the simulated switch: results read by name,
// refusals by name with exit 1, batches, JSON, dry run, the device
// transport and the pcap capture.
#include <gmock/gmock.h>

#include <cstdio>
#ifdef SWCTL_TEST_LIBPCAP
#include <pcap/pcap.h>
#endif
#include <unistd.h>

#include "chip_codes.h"
#include "help.h"
#include "words.h"
#include "swctl_test.h"

namespace swctl_test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(NamedCommands, GettersReadByName)
{
	// The first object returned answers the load that comes before the script, so script line n is
	// found at lines[n].
	const SimRun r = run_json("link-mode pc 100full\n"
	                          "link-mode pc\n"
	                          "model link 3 down\n"
	                          "link-status lan\n"
	                          "stp pc\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	const json &set = r.lines[1];
	EXPECT_EQ(set.at("command"), "link-mode");
	// The size field of an ioctl code is the length of its record: 0x008 here, and the record
	// below has 8 bytes, two little-endian words holding port 1 and mode 5. The getter's code
	// carries 0x00C, for a record of 12 bytes.
	EXPECT_EQ(set.at("code"), "0xC0086705");
	EXPECT_EQ(set.at("status"), 0);
	EXPECT_EQ(set.at("record"), "0100000005000000");
	// The port is an array even when a single one is given, so readers of the JSON handle one
	// form.
	EXPECT_EQ(set.at("args"), json::parse(R"({"port":["pc"],"link_mode":"100full"})"));
	EXPECT_FALSE(set.contains("log")) << "a named command's trace only with --trace";
	EXPECT_FALSE(set.contains("chip"));

	const json &get = r.lines[2];
	EXPECT_EQ(get.at("code"), "0xC00C6706");
	// The link takes the mode set by the first line, which is why speed and duplex follow it and
	// autoneg is false.
	EXPECT_EQ(get.at("values"),
	          json::parse(R"({"link_mode":"100full","link_up":true,"speed":100,"duplex":"full","autoneg":false})"));
	EXPECT_THAT(get.at("output"), ElementsAre("pc: link up 100full, configured 100full"));
	EXPECT_THAT(r.lines[4].at("output"), ElementsAre("lan: link down"));
	EXPECT_THAT(r.lines[5].at("output"), ElementsAre("pc: stp forwarding"));
}

TEST(NamedCommands, RefusalsByNameExitOne)
{
	// The words are valid, so the command passes the check made beforehand and is refused only
	// when it reaches the module.
	SimRun r = run_json("link-mode cpu auto\nlink-mode pc\n");
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED);
	ASSERT_EQ(r.lines.size(), 2u) << "the batch stops at the refusal";
	EXPECT_EQ(r.lines[1].at("status"), -22);
	EXPECT_EQ(r.lines[1].at("status_name"), "EINVAL");
	EXPECT_EQ(r.lines[1].at("values"), json::object()) << "a setter returns no values";
	EXPECT_EQ(r.lines[1].at("output"), json::array());

	// A refused getter keeps its keys, each null.
	r = run_json("unload\nlink-mode pc\n");
	EXPECT_EQ(r.lines[2].at("values"),
	          json::parse(R"({"link_mode":null,"link_up":null,"speed":null,"duplex":null,"autoneg":null})"));

	// A chip code passed through is shown in hex and by the chip API's
	// name; so are the codes the module's log lines print.
	r = run_sim("fault rtk_vlan_set 1 0x00060001\nvlan create 10\n");
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED);
	EXPECT_THAT(r.text, HasSubstr("> vlan create 10\n  refused: 0x60001 CHIP_ERR_FAILED (393217)\n"
	                              "  <3>error: Create VLAN failed with error 0x00060001\n"
	                              "  (0x00060001 is the chip API's CHIP_ERR_FAILED, generic failure)\n"));
	// Here the status is the module's own EIO and the chip's code appears only in a log line, so
	// the explanation in brackets has to be drawn from the log.
	r = run_sim("fdb del 00:11:22:33:44:55 lan\n");
	EXPECT_THAT(r.text,
	            HasSubstr("  refused: EIO (-5)\n  <3>error: rtk_l2_addr_get() returned 0x0006000a\n"
	                      "  <3>error: DelMacAddr Failed\n"
	                      "  (0x0006000a is the chip API's CHIP_ERR_L2_NOT_FOUND, no such address entry)\n"));
	EXPECT_EQ(run_json("fdb del 00:11:22:33:44:55 lan\n").lines[1].at("status_name"), "EIO");

	// ENODEV: no module behind the host driver; swctl says how to load it.
	r = run_json("unload\naging\n");
	EXPECT_EQ(r.lines[2].at("status_name"), "ENODEV");
	EXPECT_THAT(r.lines[2].at("hint").get<std::string>(), HasSubstr("a load line loads it again"));
	// The simulation gives its own hint, about the load line. Putting the other wording into a
	// copy of the object shows how the transcript prints it, with no device needed.
	json refused = r.lines[2];
	refused["hint"] = swctl::refusal_hint(-19, false);
	EXPECT_THAT(swctl::transcript(refused, false),
	            HasSubstr("  refused: ENODEV (-19)\n  the host driver has no switch module to hand the command to: "
	                      "load it with modprobe kelto_switch_specific_rtl8363nb\n"));
	// A status with nothing useful to advise gives an empty hint.
	EXPECT_EQ(swctl::refusal_hint(-5, false), "");
	for (const char *summary : {"show", "caps", "vlan show", "stats"})
		EXPECT_TRUE(run_json(std::string("unload\n") + summary + "\n").lines[2].contains("hint")) << summary;
	// With the module loaded the key is left out altogether, not set to null or to an empty
	// string.
	EXPECT_FALSE(run_json("show\n").lines[1].contains("hint"));

	// Forced, the batch goes on; the worst status is the exit status.
	swctl::Options forced;
	forced.force = true;
	r = run_sim("link-mode cpu auto\nlink-mode pc 10\naging\n", forced);
	EXPECT_EQ(r.rc, swctl::EXIT_USAGE);
	EXPECT_THAT(r.text, HasSubstr("refused: EINVAL (-22)"));
	EXPECT_THAT(r.text, HasSubstr("> aging\n"));
	EXPECT_THAT(r.err, HasSubstr("line 2: bad link_mode '10'"));
}

TEST(NamedCommands, AGetterGivenSeveralPortsReadsEachInTurn)
{
	// Each port set apart, so that a value shown under the wrong port shows.
	const std::string setup = "link-mode pc 100full\nlink-mode lan 10half\nvlan pvid pc 5\nvlan pvid lan 6\n";
	struct Case {
		const char *line;
		std::vector<std::string> output;
	};
	// Ports are answered in the fixed order pc, lan, cpu, however the command lists them: lan,pc
	// gives pc first, and cpu,lan gives lan first.
	for (const Case &c : std::vector<Case>{
	         {"link-mode lan,pc",
	          {"pc: link up 100full, configured 100full", "lan: link up 10half, configured 10half"}},
	         {"link-mode all",
	          {"pc: link up 100full, configured 100full", "lan: link up 10half, configured 10half",
	           "cpu: link up 1000full, configured 1000full"}},
	         {"vlan pvid cpu,lan", {"lan: pvid 6", "cpu: pvid 1"}},
	         {"mdix all", {"pc: mdix auto", "lan: mdix auto"}}, // a front-port getter: all is pc,lan
	     }) {
		SCOPED_TRACE(c.line);
		const SimRun r = run_json(setup + c.line + "\n");
		ASSERT_EQ(r.rc, 0) << r.err;
		const json &got = r.lines.back();
		EXPECT_EQ(got.at("status"), 0);
		EXPECT_FALSE(got.contains("values")) << "the values are in each port's object";
		EXPECT_EQ(got.at("output"), json(c.output));
		// This has to stop the test on a mismatch, because the loop below indexes both lists with
		// the same i.
		ASSERT_EQ(got.at("ports").size(), c.output.size());
		for (size_t i = 0; i < c.output.size(); i++) {
			const json &port = got.at("ports").at(i);
			// A search that may only match at position 0 is a prefix test. It ties output line i
			// to port object i, so swapped ports fail even when both lists are complete.
			EXPECT_EQ(c.output[i].rfind(port.at("port").get<std::string>() + ":", 0), 0u) << port;
			EXPECT_EQ(port.at("status"), 0);
			EXPECT_EQ(port.at("errors"), json::array());
		}
	}

	const SimRun r = run_json(setup + "link-mode pc,lan\n");
	const json &got = r.lines.back();
	EXPECT_EQ(got.at("args"), json::parse(R"({"port":["pc","lan"]})"));
	// Three little-endian words: port 1, then 5 twice, the value that setting 100full sends, once
	// for the link and once for the configured mode.
	EXPECT_EQ(got.at("ports").at(0).at("record"), "010000000500000005000000");
	EXPECT_EQ(got.at("ports").at(1).at("speed"), 10);
	EXPECT_EQ(got.at("ports").at(1).at("duplex"), "half");

	// The transcript, and a front-port getter refusing the CPU port.
	const SimRun text = run_sim(setup + "vlan pvid all\n");
	EXPECT_THAT(text.text, HasSubstr("> vlan pvid all\n  pc: pvid 5\n  lan: pvid 6\n  cpu: pvid 1\n"));
	// The port list is judged as a whole: one port the getter does not take makes it a usage
	// error, unlike a refusal by the module, which is reported port by port.
	const SimRun bad = run_json("stp pc,cpu\n");
	EXPECT_EQ(bad.rc, swctl::EXIT_USAGE);
	EXPECT_THAT(bad.lines.back().at("error").get<std::string>(), HasSubstr("'pc,cpu'"));

	// A dry run shows each port's record.
	swctl::Options dry;
	dry.json = dry.dry_run = true;
	const SimRun d = run_sim("stats pc,lan\n", dry);
	const json &ports = d.lines.back().at("ports");
	ASSERT_EQ(ports.size(), 2u);
	EXPECT_EQ(ports.at(0).at("port"), "pc");
	// The first two words are the port and 0x108, which is 264: the length of the counter block,
	// 33 counters of 8 bytes. Only the port word differs between the two records.
	EXPECT_EQ(ports.at(0).at("record").get<std::string>().substr(0, 16), "0100000008010000");
	EXPECT_EQ(ports.at(1).at("port"), "lan");
	EXPECT_EQ(ports.at(1).at("record").get<std::string>().substr(0, 16), "0200000008010000");
	EXPECT_EQ(d.lines.back().at("codes").size(), 2u);
}

TEST(NamedCommands, APortRefusedAmongOthersIsShownForThatPort)
{
	// The second port's chip read fails: pc and cpu are read, lan is refused.
	const std::string script = "fault rtk_port_phyStatus_get 2 1\nlink-mode all\n";
	// The fault hits the second call of the chip function. Ports are read in the order pc, lan,
	// cpu, so that call is the one for lan, and cpu is still read after it.
	const SimRun r = run_json(script);
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED);
	const json &got = r.lines.back();
	EXPECT_EQ(got.at("status"), -5) << "the first refused port's status";
	ASSERT_EQ(got.at("ports").size(), 3u);
	EXPECT_EQ(got.at("ports").at(0).at("link_up"), true);
	EXPECT_EQ(got.at("ports").at(2).at("link_mode"), "1000full");
	const json &lan = got.at("ports").at(1);
	EXPECT_EQ(lan.at("port"), "lan");
	EXPECT_EQ(lan.at("status"), -5);
	EXPECT_EQ(lan.at("link_mode"), nullptr) << "the same keys, each null";
	EXPECT_EQ(lan.at("speed"), nullptr);
	// The part is worded as the command that would read this port alone.
	EXPECT_EQ(lan.at("errors"), json::parse(R"([{"part":"link-mode lan","status":-5,"status_name":"EIO"}])"));
	for (const size_t i : {0u, 2u})
		EXPECT_EQ(got.at("ports").at(i).at("errors"), json::array());

	const SimRun text = run_sim(script);
	EXPECT_EQ(text.rc, swctl::EXIT_REFUSED);
	// The module's log lines follow after all the ports, so they do not break up the list.
	EXPECT_THAT(text.text, HasSubstr("> link-mode all\n  pc: link up 1000full, configured auto\n"
	                                 "  lan: refused: EIO (-5)\n  cpu: link up 1000full, configured 1000full\n"
	                                 "  <3>error: rtk_port_phyStatus_get()"));

	// Given alone, the ports read stay on standard output; the refused port
	// and the module's reason go to standard error.
	{
		// The runner is driven line by line here because a command given alone splits its output
		// differently from a batch, and because the stream can then be emptied between lines.
		auto backend = swctl::make_sim_backend({});
		std::ostringstream out, err;
		swctl::Options alone;
		alone.echo = false;
		swctl::Runner runner(*backend, alone, out, err);
		ASSERT_EQ(runner.run_load(), 0);
		ASSERT_EQ(runner.run_line("fault rtk_port_phyStatus_get 2 1"), 0);
		// Drops whatever the load and the fault line printed, so that the comparison below can be
		// exact.
		out.str("");
		EXPECT_EQ(runner.run_line("link-mode all"), swctl::EXIT_REFUSED);
		EXPECT_EQ(out.str(), "pc: link up 1000full, configured auto\nlan: refused: EIO (-5)\n"
		                     "cpu: link up 1000full, configured 1000full\n");
		// Only the start is compared; the rest of the module's message is left open.
		EXPECT_THAT(err.str(), ::testing::StartsWith("swctl: lan: refused: EIO (-5)\n"
		                                             "<3>error: rtk_port_phyStatus_get()"));
	}

	// Every port refused (no module): exit 1, each port says so.
	const SimRun none = run_sim("unload\nflow-control all\n");
	EXPECT_EQ(none.rc, swctl::EXIT_REFUSED);
	EXPECT_THAT(none.text, HasSubstr("  pc: refused: ENODEV (-19)\n  lan: refused: ENODEV (-19)\n"));
}

TEST(NamedCommands, BadArgumentsSendNothing)
{
	// VLAN ids have 12 bits, so 4096 is the first number that does not fit.
	const SimRun r = run_json("vlan create 4096\n");
	EXPECT_EQ(r.rc, swctl::EXIT_USAGE);
	ASSERT_EQ(r.lines.size(), 2u);
	// A missing status tells a command that was never sent from one that was sent and refused.
	EXPECT_FALSE(r.lines[1].contains("status"));
	EXPECT_THAT(r.lines[1].at("error").get<std::string>(), HasSubstr("'4096'"));
}

TEST(NamedCommands, DryRunPrintsCodeAndRecord)
{
	swctl::Options o;
	o.dry_run = true;
	const SimRun r = run_sim("vlan add 10 pc,lan untagged pc\nshow\n", o);
	EXPECT_EQ(r.rc, 0);
	// The record is VLAN 10, members 3 and untagged 1, each a little-endian word. The members are
	// a bit mask, pc 1 plus lan 2.
	EXPECT_THAT(r.text, HasSubstr("> vlan add 10 pc,lan untagged pc\n  not sent: code 0xC00C672C, record 0a000000 "
	                              "03000000 01000000\n"));
	// A summary needs several ioctls, so it lists its codes; only the first is pinned here.
	EXPECT_THAT(r.text, HasSubstr("not sent: codes 0xC00C6706"));
}

TEST(NamedCommands, ShowAndStatsSummariseByName)
{
	// The frame has 12 bytes of addresses, 2 of EtherType, 8 of ARP header and 38 zeros, 60 in
	// all. The counters below show 64 because the 4 bytes of FCS are counted.
	const SimRun r = run_json("show\n"
	                          "model frame 3 ffffffffffff 020000000099 0806 0001080006040001" +
	                          std::string(2 * 38, '0') +
	                          "\n"
	                          "stats lan\n"
	                          "stats pc\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	ASSERT_EQ(r.lines.size(), 5u);
	const json &show = r.lines[1];
	ASSERT_EQ(show.at("ports").size(), 3u);
	const json &pc_port = show.at("ports").at(0);
	EXPECT_EQ(pc_port.at("port"), "pc");
	EXPECT_EQ(pc_port.at("link_up"), true);
	EXPECT_EQ(pc_port.at("speed"), 1000);
	EXPECT_EQ(pc_port.at("flow_control"), false);
	EXPECT_EQ(pc_port.at("errors"), json::array());
	const json &cpu_port = show.at("ports").at(2);
	// Flow control is read for front ports only. The CPU port therefore shows null and keeps the
	// key, which the size comparison confirms.
	EXPECT_EQ(cpu_port.at("flow_control"), nullptr) << "the same keys for every port";
	EXPECT_EQ(cpu_port.size(), pc_port.size());
	ASSERT_EQ(show.at("output").size(), 3u);
	EXPECT_THAT(show.at("output").at(0).get<std::string>(), HasSubstr("pc: link up 1000full, configured auto"));

	// A 60-byte broadcast in on the LAN port and out on the PC port: each
	// counter read at its own offset of the port counter record.
	const json &lan = r.lines[3].at("values").at("counters");
	EXPECT_EQ(lan.size(), 33u);
	EXPECT_EQ(lan.at("if_in_octets"), 64);
	EXPECT_EQ(lan.at("ether_stats_bcast_pkts"), 1);
	// A broadcast is not sent back out of the port it came in on.
	EXPECT_EQ(lan.at("if_out_octets"), 0);
	const json &pc = r.lines[4].at("values").at("counters");
	EXPECT_EQ(pc.at("if_out_octets"), 64);
	EXPECT_EQ(pc.at("if_out_brocast_pkts"), 1);
	EXPECT_EQ(pc.at("out_oampdu_pkts"), 0);
	// The text output keeps the counter's mixed-case name, while the JSON key is the same name in
	// lower case with underscores.
	EXPECT_THAT(r.lines[3].at("output"), ::testing::Contains("  etherStatsBcastPkts 1"));
}

TEST(NamedCommands, DeviceTransportIssuesTheIoctl)
{
	// /dev/null takes the ioctl and answers ENOTTY: the code and record
	// went out through the device, and the status comes back by name.
	auto dev = swctl::make_device_backend("/dev/null");
	std::ostringstream out, err;
	swctl::Options o;
	// With the echo off nothing else is written to standard output, so it can be compared with the
	// empty string.
	o.echo = false;
	swctl::Runner runner(*dev, o, out, err);
	EXPECT_EQ(runner.run_line("link-mode pc"), swctl::EXIT_REFUSED);
	// A command refused on its own says so on standard error.
	EXPECT_EQ(out.str(), "");
#ifdef SWCTL_TEST_EMULATED
	// qemu's user emulation passes on only the ioctls it knows; the rest
	// fail there with ENOSYS, which still comes back as the status.
	EXPECT_EQ(err.str(), "swctl: refused: 0xFFFFFFDA (-38)\n");
#else
	EXPECT_EQ(err.str(), "swctl: refused: ENOTTY (-25)\n");
#endif
	EXPECT_EQ(runner.run_line("rx 0102"), swctl::EXIT_USAGE) << "frames need the simulation";
	auto missing = swctl::make_device_backend("/nonexistent/rtl8363nb_ctl");
	// Eight bytes, to match the size field 0x008 in the code used below. Creating the backend for
	// a missing path succeeds; it is the first ioctl that throws.
	swctl::Bytes rec(8, 0);
	EXPECT_THROW(missing->ioctl(0xC0086701, rec), std::runtime_error);
}

#ifdef SWCTL_TEST_LIBPCAP
TEST(NamedCommands, PcapHoldsEveryFrameBeforeAndAfter)
{
	// A writable array, because mkstemp puts the name it chose in place of the X characters.
	char path[] = "/tmp/swctl-test-XXXXXX";
	const int fd = mkstemp(path);
	ASSERT_GE(fd, 0);
	close(fd);
	{
		// The enclosing block matters: backend and sink are destroyed at its end, before the file
		// is opened for reading.
		auto backend = swctl::make_sim_backend({}, swctl::open_pcap_sink(path));
		std::ostringstream out, err;
		swctl::Runner runner(*backend, {}, out, err);
		runner.run_line("load");
		runner.run_line("rx 010203040506111213141516 8899040000000001 0800");
		runner.run_line("tx 0100000001000000 010203040506111213141516 0800");
	}
	char errbuf[PCAP_ERRBUF_SIZE];
	pcap_t *p = pcap_open_offline(path, errbuf);
	ASSERT_NE(p, nullptr) << errbuf;
	EXPECT_EQ(pcap_datalink(p), DLT_EN10MB);
	std::vector<std::string> frames;
	pcap_pkthdr *h;
	const u_char *data;
	// pcap_next_ex returns 1 for each packet and another value at the end of the file or on an
	// error, either of which ends the loop.
	while (pcap_next_ex(p, &h, &data) == 1)
		frames.push_back(swctl::hex(swctl::Bytes(data, data + h->caplen)));
	pcap_close(p);
	unlink(path);
	// Each command leaves two frames. On receive the 8-byte tag starting with 8899 is there before
	// and gone after; on transmit it is the other way round. The first 8 bytes given to tx do not
	// appear in the captured frames.
	EXPECT_THAT(frames,
	            ElementsAre("01020304050611121314151688990400000000010800", "0102030405061112131415160800",
	                        "0102030405061112131415160800", "01020304050611121314151688990400000080080800"));
}
#endif

} // namespace
} // namespace swctl_test

namespace swctl_test
{
namespace
{

using ::testing::HasSubstr;

TEST(ReadBack, EveryShowReadsBackWhatWasSet)
{
	// Eight setting lines come first and seven reading lines after them, so with the load's object
	// at index 0 the answers to read are lines[9] to lines[15], sixteen objects in all.
	const SimRun r = run_json("vlan mode dot1q\n"
	                          "vlan create 100\n"
	                          "vlan add 100 pc,lan untagged pc\n"
	                          "vlan pvid pc 100\n"
	                          "fdb add 00:11:22:33:44:55 lan vlan 100 type static\n"
	                          "rate-limit broadcast lan 10mbit\n"
	                          "qos port-priority lan 5\n"
	                          "rules default\n"
	                          "vlan show\nfdb show\nrate-limit show\nqos show\ndos show\nstats\nrules show\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	ASSERT_EQ(r.lines.size(), 16u);
	const json &vlan = r.lines[9];
	EXPECT_EQ(vlan.at("vlan_mode"), "dot1q");
	EXPECT_EQ(vlan.at("pvids").at(0), json::parse(R"({"port":"pc","pvid":100})"));
	EXPECT_EQ(vlan.at("source"), "module and switch model") << "says where it read";
	// Must stop the test when the list is empty, because back() on an empty array is undefined.
	ASSERT_FALSE(vlan.at("vlans").empty());
	const json v100 = vlan.at("vlans").back();
	EXPECT_EQ(v100.at("vid"), 100);
	EXPECT_EQ(v100.at("members"), json::parse(R"(["pc","lan"])"));
	// Only pc was named as untagged, so lan stays a tagged member.
	EXPECT_EQ(v100.at("untagged"), json::parse(R"(["pc"])"));

	const json &fdb = r.lines[10].at("entries");
	ASSERT_EQ(fdb.size(), 1u);
	EXPECT_EQ(fdb.at(0).at("mac"), "00:11:22:33:44:55");
	EXPECT_EQ(fdb.at(0).at("port"), "lan");
	EXPECT_EQ(fdb.at(0).at("static"), true);

	const json &rate = r.lines[11];
	EXPECT_THAT(rate.at("output"), ::testing::Contains("lan broadcast: 10mbit")) << "shown back in its unit";
	EXPECT_THAT(rate.at("output"), ::testing::Contains("pc broadcast: off"));

	EXPECT_EQ(r.lines[12].at("port_priority").at(1), json::parse(R"({"port":"lan","priority":5})"));
	EXPECT_EQ(r.lines[13].at("checks").size(), 6u);

	// One table: a header and a row per counter, columns aligned.
	const json &stats = r.lines[14].at("output");
	// One header and 33 counters, the same number the JSON form of stats holds for a port.
	ASSERT_EQ(stats.size(), 34u);
	EXPECT_THAT(stats.at(0).get<std::string>(), ::testing::MatchesRegex("counter +pc +lan +cpu"));
	for (const json &row : stats)
		EXPECT_EQ(row.get<std::string>().size(), stats.at(0).get<std::string>().size());

	EXPECT_THAT(r.lines[15].at("output"), ::testing::Contains("ACL Rule Index: 0")) << "the listing returned";
}

TEST(ReadBack, EveryPortSetJoinsAVlanAndAddressesShowTheirDatabase)
{
	// pc,cpu and lan,cpu go as two commands, the front port first.
	SimRun r = run_json("vlan create 10\nvlan add 10 pc,cpu untagged pc\nvlan add 20 lan,cpu\n"
	                    "fault rtk_vlan_set 2 0x60001\nvlan add 30 lan,cpu\n",
	                    swctl::Board{1, 1000, 1});
	ASSERT_EQ(r.lines.size(), 6u) << r.err;
	const json &pc_cpu = r.lines[2];
	EXPECT_EQ(pc_cpu.at("status"), 0);
	// The same VLAN and untagged words go out twice and only the member word changes: 1 for pc,
	// then 00040000, which read as little-endian is 0x400, for cpu.
	EXPECT_EQ(pc_cpu.at("sent"),
	          json::parse(R"([{"member_mask":["pc"],"status":0,"record":"0a0000000100000001000000"},
		{"member_mask":["cpu"],"status":0,"record":"0a0000000004000001000000"}])"));
	const json &refused = r.lines[5];
	// Calls are counted from the fault line on: the lan half is the first and succeeds, the cpu
	// half is the second and fails. What the first half did is still reported, with its status 0.
	EXPECT_EQ(refused.at("status"), 0x60001) << "the second command's refusal";
	EXPECT_EQ(refused.at("sent").size(), 2u);
	EXPECT_EQ(refused.at("sent").at(0).at("status"), 0);
	// The front port's command refused: the CPU port's is not sent, and the
	// batch stops there with the refusal's exit status.
	r = run_json("vlan create 40\nfault rtk_vlan_set 1 0x60001\nvlan add 40 pc,cpu\nvlan show\n");
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED);
	// The load, the create, the fault and the refused add; vlan show is never reached.
	ASSERT_EQ(r.lines.size(), 4u) << r.err;
	EXPECT_EQ(r.lines[3].at("status"), 0x60001);
	EXPECT_EQ(r.lines[3].at("sent"),
	          json::parse(R"([{"member_mask":["pc"],"status":393217,"record":"280000000100000000000000"}])"));
	// vlan add makes a VLAN that does not exist yet, so no create is needed. Reading back joins
	// the two commands into one member list.
	r = run_json("vlan add 10 pc,cpu untagged pc\nvlan add 20 lan,cpu\nvlan show\n");
	const json &vlans = r.lines.back().at("vlans");
	EXPECT_EQ(vlans.at(0), json::parse(R"({"vid":10,"members":["pc","cpu"],"untagged":["pc"],"learning":"shared",
		"fid":0})"));
	EXPECT_EQ(vlans.at(1).at("members"), json::parse(R"(["lan","cpu"])"));

	// An address learned under shared learning has no VLAN id: its
	// database is the fid; under independent learning it is the VLAN.
	const std::string arp = " 0806 0001080006040001 020000000001 c0a80101 000000000000 c0a801fe 0000000000000000"
	                        "00000000000000000000";
	swctl::Options o;
	o.echo = false;
	r = run_sim("vlan mode dot1q\nvlan create 100 learning independent\nvlan add 100 pc,lan\n"
	            "vlan pvid pc 100\nvlan create 200\nvlan add 200 pc,lan\nvlan pvid lan 200\n"
	            "model frame pc ffffffffffff 020000000001" +
	                arp + "\nmodel frame lan ffffffffffff 020000000002" + arp +
	                "\nfdb add 00:11:22:33:44:55 lan vlan 200 type static\nfdb show\n",
	            o);
	// Both frames arrive untagged, so the PVID decides the VLAN: 100 with its own database for pc,
	// 200 with the shared one for lan. The static entry was given a VLAN by its command, so that
	// id can be shown beside the fid.
	EXPECT_THAT(r.text, HasSubstr("mac                vlan/fid            port  type     learning\n"
	                              "02:00:00:00:00:01  vlan 100            pc    dynamic  independent\n"
	                              "02:00:00:00:00:02  fid 0               lan   dynamic  shared\n"
	                              "00:11:22:33:44:55  fid 0 (vlan 200)    lan   static   shared\n"));
	// The default learning mode is said where it is chosen.
	for (const char *object : {"vlan", "fdb"})
		EXPECT_THAT(swctl::help_text(object), HasSubstr("learning: shared (the default)"));
	// The man page has the same sentence, with the option's name set in italics by the roff font
	// escape.
	EXPECT_THAT(swctl::man_page(), HasSubstr("\\fIlearning\\fR: shared (the default)"));
}

TEST(ReadBack, TheDeviceSaysWhatItCannotRead)
{
	auto dev = swctl::make_device_backend("/dev/null");
	for (const char *line : {"fdb show", "rate-limit show", "vlan show"}) {
		SCOPED_TRACE(line);
		std::ostringstream out, err;
		swctl::Options o;
		o.echo = false;
		swctl::Runner runner(*dev, o, out, err);
		EXPECT_EQ(runner.run_line(line), swctl::EXIT_REFUSED);
		// The explanation goes to standard output as the command's answer, and it points to the
		// simulation, where these tables can be read.
		EXPECT_THAT(out.str(), HasSubstr("cannot be read on the device"));
		EXPECT_THAT(out.str(), HasSubstr("--sim"));
	}
}

} // namespace
} // namespace swctl_test

namespace swctl_test
{
namespace
{

using ::testing::HasSubstr;

TEST(Batches, ABadWordAnywhereSendsNothingAndTheFailingLineIsNamed)
{
	// Line 3 is misspelt: lines 1 and 2 are not run either.
	SimRun r = run_json("vlan create 10\nvlan add 10 pc\nvlan craete 11\n");
	EXPECT_EQ(r.rc, swctl::EXIT_USAGE);
	// The whole batch is checked before its first line is sent. The load's object is still there
	// because the load is not part of the script.
	ASSERT_EQ(r.lines.size(), 2u) << "the load, then the refusal; nothing else ran";
	EXPECT_EQ(r.lines[1].at("line_number"), 3);
	EXPECT_THAT(r.err, HasSubstr("line 3: unknown verb 'craete' for vlan (did you mean 'create'?)"));
	EXPECT_THAT(r.err, HasSubstr("nothing sent"));

	// --dry-run is the same full check, model lines included.
	swctl::Options dry;
	dry.json = dry.dry_run = true;
	r = run_sim("model link 3 down\nvlan create 10\nmirror set lan lan\n", dry);
	// Every word here is valid by itself; what fails is the combination, and the check finds that
	// without sending anything.
	EXPECT_EQ(r.rc, swctl::EXIT_USAGE);
	EXPECT_THAT(r.err, HasSubstr("line 3: mirror set lan lan: the mirrored port and the monitor port must differ"));
	r = run_sim("model link 3 down\nvlan create 10\n", dry);
	EXPECT_EQ(r.rc, swctl::EXIT_OK) << r.err;

	// A refusal by the module stops the batch there and names the line.
	r = run_sim("vlan create 10\nlink-mode cpu auto\naging\n");
	// The second line passes the check, so vlan create 10 has already taken effect when the module
	// refuses. Stopping does not undo earlier lines.
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED);
	EXPECT_THAT(r.err,
	            HasSubstr("line 2 failed: 'link-mode cpu auto': refused: EINVAL (-22); the batch stops there"));
	EXPECT_THAT(r.text, HasSubstr("on CPU is not supported")) << "the module's reason";
	EXPECT_THAT(r.text, ::testing::Not(HasSubstr("> aging")));
}

} // namespace
} // namespace swctl_test
