// The swctl binary as scripts call it: exit statuses, the command index and
// the example scripts.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "swctl_test.h"

namespace swctl_test
{
namespace
{

using ::testing::HasSubstr;

struct Exec {
	int rc;
	std::string out;
};

// Runs swctl with `args` (shell words), standard error into the output.
Exec swctl(const std::string &args)
{
	const std::string cmd = std::string(SWCTL_BINARY) + " " + args + " 2>&1 </dev/null";
	FILE *p = popen(cmd.c_str(), "r");
	Exec e{-1, {}};
	if (!p)
		return e;
	char buf[4096];
	size_t n;
	while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
		e.out.append(buf, n);
	const int st = pclose(p);
	e.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
	return e;
}

std::string read_file(const std::string &path)
{
	std::ifstream in(path);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

TEST(Cli, CommandsJsonIsTheIndex)
{
	const Exec e = swctl("commands --json");
	ASSERT_EQ(e.rc, 0) << e.out;
	const json index = json::parse(e.out);
	ASSERT_EQ(index.size(), RTL8363NB_COMMAND_COUNT);
	EXPECT_EQ(index[0].at("code"), 0xC0046700u);
	EXPECT_EQ(index[0x30].at("code"), 0x30u);
}

TEST(Cli, OneCommandOnTheSimulatedSwitch)
{
	Exec e = swctl("--sim --json ioctl 0xC004673B 00000000");
	ASSERT_EQ(e.rc, 0) << e.out;
	std::istringstream lines(e.out);
	std::string load, query;
	std::getline(lines, load);
	std::getline(lines, query);
	EXPECT_EQ(json::parse(load).at("line"), "load");
	EXPECT_EQ(json::parse(query).at("record"), "02000000");

	e = swctl("--sim --swap-port 1 --json ioctl 0x6736");
	EXPECT_EQ(e.rc, 0);
	EXPECT_THAT(e.out, HasSubstr("\"status\":-95"));
}

TEST(Cli, UsageErrorsExitWithTwo)
{
	for (const char *args : {"--sim ioctl 0x6735 zz", "--sim --bogus", "--swap-port 1 ioctl 0x6735", "--sim",
	                         "--sim -f /nonexistent/file", "help nothing", "--device /dev/null --sim aging",
	                         "--device /nonexistent link-mode pc fast"}) {
		SCOPED_TRACE(args);
		const Exec e = swctl(args);
		EXPECT_EQ(e.rc, 2) << e.out;
		EXPECT_THAT(e.out, HasSubstr("swctl: "));
	}
	EXPECT_THAT(swctl("--sim ioctl 0x6735 zz").out, HasSubstr("'zz'"));
}

TEST(Cli, DeviceTransportWithoutADevice)
{
	// The device is opened only to send: a dry run needs none, a command
	// fails with exit 1 naming the path.
	Exec e = swctl("--device /nonexistent/ctl --dry-run link-mode pc 100full");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_EQ(e.out, "not sent: code 0xC0086705, record 01000000 05000000\n");
	e = swctl("--device /nonexistent/ctl link-mode pc");
	EXPECT_EQ(e.rc, 1);
	EXPECT_THAT(e.out, HasSubstr("cannot open /nonexistent/ctl"));
	const std::string env = "SWCTL_DEVICE=/nonexistent/env-ctl " + std::string(SWCTL_BINARY) + " link-mode pc 2>&1";
	FILE *p = popen(env.c_str(), "r");
	ASSERT_NE(p, nullptr);
	char buf[512] = {};
	const size_t n = fread(buf, 1, sizeof(buf) - 1, p);
	pclose(p);
	EXPECT_THAT(std::string(buf, n), HasSubstr("cannot open /nonexistent/env-ctl"))
	    << "the default comes from SWCTL_DEVICE";
}

TEST(Cli, ScriptFromStandardInput)
{
	const Exec e = swctl("--sim --json -f - <<EOF\nioctl 0x6736\nEOF\n");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_THAT(e.out, HasSubstr("{\"line\":\"ioctl 0x6736\",\"status\":-95,"));
}

TEST(Cli, ExamplesRunCleanly)
{
	for (const char *name :
	     {"demo", "bring-up", "dot1x", "vlan-separation", "mirroring", "rate-limit", "forwarding"}) {
		SCOPED_TRACE(name);
		const std::string script = read_file(std::string(SWCTL_SOURCE_DIR) + "/examples/" + name + ".swctl");
		ASSERT_FALSE(script.empty());
		const SimRun r = run_json(script);
		EXPECT_EQ(r.rc, 0) << r.err;
		EXPECT_EQ(r.err, "");
		for (const json &l : r.lines) {
			EXPECT_FALSE(l.contains("error")) << l.dump();
			if (l.contains("command")) {
				EXPECT_EQ(l.at("status"), 0) << l.dump();
			}
		}
	}
}

} // namespace
} // namespace swctl_test
