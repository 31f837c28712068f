// Named commands end to end on the simulated switch: results read by name,
// refusals by name with exit 1, batches, JSON, dry run, the device
// transport and the pcap capture.
#include <gmock/gmock.h>

#include <cstdio>
#ifdef SWCTL_TEST_LIBPCAP
#include <pcap/pcap.h>
#endif
#include <unistd.h>

#include "swctl_test.h"

namespace swctl_test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(NamedCommands, GettersReadByName)
{
	const SimRun r = run_json("link-mode pc 100full\n"
	                          "link-mode pc\n"
	                          "model link 3 down\n"
	                          "link-status lan\n"
	                          "stp pc\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	const json &set = r.lines[1];
	EXPECT_EQ(set.at("command"), "link-mode");
	EXPECT_EQ(set.at("code"), "0xC0086705");
	EXPECT_EQ(set.at("status"), 0);
	EXPECT_EQ(set.at("record"), "0100000005000000");
	EXPECT_EQ(set.at("args"), json::parse(R"({"port":1,"linkmode":5})"));
	EXPECT_FALSE(set.at("log").empty()) << "the setter's trace";

	const json &get = r.lines[2];
	EXPECT_EQ(get.at("code"), "0xC00C6706");
	EXPECT_EQ(get.at("values"), json::parse(R"({"linkmode":"100full","actualmode":"up 100full"})"));
	EXPECT_THAT(get.at("output"), ElementsAre("pc: link up 100full, configured 100full"));
	EXPECT_THAT(r.lines[4].at("output"), ElementsAre("lan: link down"));
	EXPECT_THAT(r.lines[5].at("output"), ElementsAre("pc: stp forwarding"));
}

TEST(NamedCommands, RefusalsByNameExitOne)
{
	SimRun r = run_json("link-mode cpu auto\nlink-mode pc\n");
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED);
	ASSERT_EQ(r.lines.size(), 2u) << "the batch stops at the refusal";
	EXPECT_EQ(r.lines[1].at("status"), -22);
	EXPECT_EQ(r.lines[1].at("status_name"), "EINVAL");
	EXPECT_FALSE(r.lines[1].contains("values"));

	// A chip code passed through is shown in hex.
	r = run_sim("fault rtk_vlan_set 1 0x00060001\nvlan create 10\n");
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED);
	EXPECT_THAT(r.text, HasSubstr("> vlan create 10\n  refused: 0x60001 (393217)\n"
	                              "  <3>error: Create VLAN failed with error 0x00060001\n"));

	// Forced, the batch goes on; the worst status is the exit status.
	swctl::Options forced;
	forced.force = true;
	r = run_sim("link-mode cpu auto\nlink-mode pc 10\naging\n", forced);
	EXPECT_EQ(r.rc, swctl::EXIT_USAGE);
	EXPECT_THAT(r.text, HasSubstr("refused: EINVAL (-22)"));
	EXPECT_THAT(r.text, HasSubstr("> aging\n"));
	EXPECT_THAT(r.err, HasSubstr("line 2: bad linkmode '10'"));
}

TEST(NamedCommands, BadArgumentsSendNothing)
{
	const SimRun r = run_json("vlan create 4096\n");
	EXPECT_EQ(r.rc, swctl::EXIT_USAGE);
	ASSERT_EQ(r.lines.size(), 2u);
	EXPECT_FALSE(r.lines[1].contains("status"));
	EXPECT_THAT(r.lines[1].at("error").get<std::string>(), HasSubstr("'4096'"));
}

TEST(NamedCommands, DryRunPrintsCodeAndRecord)
{
	swctl::Options o;
	o.dry_run = true;
	const SimRun r = run_sim("vlan add 10 pc,lan untagged pc\nshow\n", o);
	EXPECT_EQ(r.rc, 0);
	EXPECT_THAT(r.text, HasSubstr("> vlan add 10 pc,lan untagged pc\n  not sent: code 0xC00C672C, record 0a000000 "
	                              "03000000 01000000\n"));
	EXPECT_THAT(r.text, HasSubstr("not sent: codes 0xC00C6706"));
}

TEST(NamedCommands, ShowAndStatsSummariseByName)
{
	const SimRun r = run_json("show\n"
	                          "model frame 3 ffffffffffff 020000000099 0806 0001080006040001\n"
	                          "stats lan\n"
	                          "stats pc\n");
	ASSERT_EQ(r.rc, 0) << r.err;
	ASSERT_EQ(r.lines.size(), 5u);
	const json &show = r.lines[1];
	for (const char *p : {"pc", "lan", "cpu"})
		EXPECT_TRUE(show.at("ports").contains(p)) << p;
	EXPECT_EQ(show.at("ports").at("pc").at("actualmode"), "up 1000full");
	ASSERT_EQ(show.at("output").size(), 3u);
	EXPECT_THAT(show.at("output")[0].get<std::string>(), HasSubstr("pc: link up 1000full, configured auto"));

	// A 26-byte broadcast in on the LAN port and out on the PC port: each
	// counter read at its own offset of the port counter record.
	const json &lan = r.lines[3].at("values").at("counters");
	EXPECT_EQ(lan.size(), 33u);
	EXPECT_EQ(lan.at("ifInOctets"), 26);
	EXPECT_EQ(lan.at("etherStatsBcastPkts"), 1);
	EXPECT_EQ(lan.at("ifOutOctets"), 0);
	const json &pc = r.lines[4].at("values").at("counters");
	EXPECT_EQ(pc.at("ifOutOctets"), 26);
	EXPECT_EQ(pc.at("ifOutBrocastPkts"), 1);
	EXPECT_EQ(pc.at("outOampduPkts"), 0);
	EXPECT_THAT(r.lines[3].at("output"), ::testing::Contains("  etherStatsBcastPkts 1"));
}

TEST(NamedCommands, DeviceTransportIssuesTheIoctl)
{
	// /dev/null takes the ioctl and answers ENOTTY: the code and record
	// went out through the device, and the status comes back by name.
	auto dev = swctl::make_device_backend("/dev/null");
	std::ostringstream out, err;
	swctl::Options o;
	o.echo = false;
	swctl::Runner runner(*dev, o, out, err);
	EXPECT_EQ(runner.run_line("link-mode pc"), swctl::EXIT_REFUSED);
#ifdef SWCTL_TEST_EMULATED
	// qemu's user emulation passes on only the ioctls it knows; the rest
	// fail there with ENOSYS, which still comes back as the status.
	EXPECT_EQ(out.str(), "refused: 0xFFFFFFDA (-38)\n");
#else
	EXPECT_EQ(out.str(), "refused: ENOTTY (-25)\n");
#endif
	EXPECT_EQ(runner.run_line("rx 0102"), swctl::EXIT_USAGE) << "frames need the simulation";
	auto missing = swctl::make_device_backend("/nonexistent/rtl8363nb_ctl");
	swctl::Bytes rec(8, 0);
	EXPECT_THROW(missing->ioctl(0xC0086701, rec), std::runtime_error);
}

#ifdef SWCTL_TEST_LIBPCAP
TEST(NamedCommands, PcapHoldsEveryFrameBeforeAndAfter)
{
	char path[] = "/tmp/swctl-test-XXXXXX";
	const int fd = mkstemp(path);
	ASSERT_GE(fd, 0);
	close(fd);
	{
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
	while (pcap_next_ex(p, &h, &data) == 1)
		frames.push_back(swctl::hex(swctl::Bytes(data, data + h->caplen)));
	pcap_close(p);
	unlink(path);
	EXPECT_THAT(frames,
	            ElementsAre("01020304050611121314151688990400000000010800", "0102030405061112131415160800",
	                        "0102030405061112131415160800", "01020304050611121314151688990400000080080800"));
}
#endif

} // namespace
} // namespace swctl_test
