// SPDX-License-Identifier: LicenseRef-Proprietary
// The swctl binary as scripts call it: exit statuses, the command index and
// the example scripts.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "swctl_test.h"
#include "table.h"

namespace swctl_test
{
namespace
{

using ::testing::HasSubstr;

// Runs swctl with `args` (shell words), standard error into the output.
Exec swctl(const std::string &args)
{
	return run_swctl(args);
}

// A file that cannot be opened gives an empty string, with no failure reported here, so a caller
// that needs the contents has to check them itself, as ExamplesRunCleanly does.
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
	// The size is asserted before any entry is looked up, because at() throws on a position past
	// the end. Position equals command number in the entries checked: 0x30 is the 49th entry.
	ASSERT_EQ(index.size(), RTL8363NB_COMMAND_COUNT);
	EXPECT_EQ(index.at(0).at("code"), 0xC0046700u);
	EXPECT_EQ(index.at(0x30).at("code"), 0x30u);
}

TEST(Cli, OneCommandOnTheSimulatedSwitch)
{
	// With --json the first line of output is the module's load, so the command's own object is
	// the second line. Both have to be read in that order.
	Exec e = swctl("--sim --json ioctl 0xC004673B 00000000");
	ASSERT_EQ(e.rc, 0) << e.out;
	std::istringstream lines(e.out);
	std::string load, query;
	std::getline(lines, load);
	std::getline(lines, query);
	EXPECT_EQ(json::parse(load).at("line"), "load");
	EXPECT_EQ(json::parse(query).at("record"), "02000000");

	// A status of -95 leaves the exit status at 0, unlike the -22 of a refused link-mode, which
	// exits with 1. A script that must notice it has to read the status field.
	e = swctl("--sim --swap-port 1 --json ioctl 0x6736");
	EXPECT_EQ(e.rc, 0);
	EXPECT_THAT(e.out, HasSubstr("\"status\":-95"));
}

TEST(Cli, UsageErrorsExitWithTwo)
{
	// The sets cover a bad record, unknown options, a simulation option without --sim, nothing to
	// run, a missing script, an unknown topic and both transports at once. The last has a bad word
	// and a missing device: 2 rather than 3 shows that words are checked before the device is
	// opened.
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
	// The record is printed as bytes in groups of four: two 32-bit values, 1 and 5, low byte
	// first. Their eight bytes agree with the size bits (0x008) of the code 0xC0086705.
	EXPECT_EQ(e.out, "not sent: code 0xC0086705, record 01000000 05000000\n");
	// The same object without --dry-run does need the device, so the missing path now shows.
	// Status 3 keeps this apart from 1, a refusal, and 2, bad words.
	e = swctl("--device /nonexistent/ctl link-mode pc");
	EXPECT_EQ(e.rc, 3) << "device unavailable, not a refusal";
	EXPECT_THAT(e.out, HasSubstr("cannot open /nonexistent/ctl"));
	EXPECT_THAT(e.out, HasSubstr("module loaded"));
	EXPECT_THAT(e.out, HasSubstr("--sim"));
	// The assignment stands in front of the command, so the shell sets the variable for this one
	// run and the test's own environment stays as it was. The redirection is needed because popen
	// reads standard output only.
	const std::string env = "SWCTL_DEVICE=/nonexistent/env-ctl " + std::string(SWCTL_BINARY) + " link-mode pc 2>&1";
	FILE *p = popen(env.c_str(), "r");
	ASSERT_NE(p, nullptr);
	char buf[512] = {};
	// At most 511 bytes are read, so the message looked for must come early in the output. The
	// string is built from the count n and does not depend on a terminator.
	const size_t n = fread(buf, 1, sizeof(buf) - 1, p);
	pclose(p);
	EXPECT_THAT(std::string(buf, n), HasSubstr("cannot open /nonexistent/env-ctl"))
	    << "the default comes from SWCTL_DEVICE";
	// A device node that may not be opened for writing says the command
	// needs root, not that the module may be missing. A read-only sysfs
	// attribute refuses a write open even to root.
	const char *ro = "/sys/kernel/uevent_seqnum";
	// GTEST_SKIP returns from the test, so whatever follows is lost on a system without this file.
	// Checks that do not need it belong above this line.
	if (access(ro, R_OK) != 0)
		GTEST_SKIP() << ro << " is not there (no sysfs): the refused open cannot be made here";
	e = swctl(std::string("--device ") + ro + " aging");
	EXPECT_EQ(e.rc, 3);
	EXPECT_THAT(e.out, HasSubstr("Permission denied"));
	EXPECT_THAT(e.out, HasSubstr("the control device is root's: run the command as root"));
	EXPECT_THAT(e.out, ::testing::Not(HasSubstr("module loaded")));
}

// The bytes are written in binary mode, so NUL, CR and byte-order marks reach swctl unchanged. The
// stream is a temporary, closed at the end of its statement, so the file is complete before the
// path is returned. A second call with the same name overwrites the first file, and the caller
// removes it if that matters.
std::string temp_file(const std::string &name, const std::string &bytes)
{
	const std::string path = temp_dir() + "swctl-cli-" + name;
	std::ofstream(path, std::ios::binary) << bytes;
	return path;
}

// A device batch sends nothing when any line needs the simulated switch,
// a picture's line too: the device is never opened (exit 2, not 3).
TEST(Cli, ADeviceBatchRefusesEverySimulationLineBeforeSendingAny)
{
	// This only makes the path: the empty file is removed at once, also clearing one left by an
	// earlier run. A file found there at the end of the test was therefore written by swctl.
	const std::string svg = temp_file("device.svg", "");
	std::remove(svg.c_str());
	for (const std::string &line :
	     std::vector<std::string>{"explain --svg " + svg, "explain", "model tick 5", "fault clear", "unload"}) {
		SCOPED_TRACE(line);
		const Exec e = swctl("--device /nonexistent/ctl -f " + temp_file("device", "aging 33\n" + line + "\n"));
		EXPECT_EQ(e.rc, 2) << e.out;
		// The message quotes the first word only: \"model tick 5\" gives 'model'. For plain
		// \"explain\" find() returns npos, and substr(0, npos) is the whole line.
		EXPECT_THAT(e.out, HasSubstr("line 2: '" + line.substr(0, line.find(' ')) +
		                             "' lines need the simulated switch (--sim)"));
		EXPECT_THAT(e.out, HasSubstr("nothing sent: 1 bad line"));
		EXPECT_THAT(e.out, ::testing::Not(HasSubstr("cannot open")));
	}
	EXPECT_FALSE(std::ifstream(svg).good()) << "no picture written";
}

// Exit status 2 says nothing was sent: a line that fails with a bad word only
// when it runs (a picture that cannot be written) exits 1 once lines before it
// were sent, and says so.
TEST(Cli, ALineFoundBadWhenItRunsAfterOthersWereSentIsNoUsageError)
{
	// The words are well formed and only the directory is missing, so the check made before the
	// batch runs lets the line pass and it fails when the picture is written.
	const std::string svg = "explain --svg /nonexistent/dir/x.svg";
	Exec e = swctl("--sim -f " + temp_file("late", "aging 5\n" + svg + "\n"));
	EXPECT_EQ(e.rc, 1) << e.out;
	EXPECT_THAT(e.out, HasSubstr("line 2 failed: '" + svg + "' (the lines before it were sent)"));
	// The same line placed first fails before anything was sent, so the status is 2 again. The
	// order of the two lines is all that differs.
	e = swctl("--sim -f " + temp_file("first", svg + "\naging 5\n"));
	EXPECT_EQ(e.rc, 2) << e.out;
}

TEST(Cli, UnreadableOrEndlessScriptsAndBadWordsExitWithTwo)
{
	// The line has 12 + 60000 bytes, below the limit of 65536, so it is reported as a bad word and
	// not as a line that is too long. A larger count would test the other message.
	const std::string big = temp_file("big", "vlan create " + std::string(60000, '7') + "\n");
	// The length 22 must be given: without it the string would end at the NUL and the file would
	// hold just \"link-mode p\". It has to be recounted whenever the literal changes.
	const std::string nul = temp_file("nul", std::string("link-mode p\0c 100full\n", 22));
	struct Case {
		std::string args;
		const char *says;
	};
	// /dev/zero never ends and holds no newline, so only the limit on a line's length stops the
	// reading. /proc/self/mem can be opened but fails when read from its start, which makes it a
	// read error and not an open error.
	const Case cases[] = {
	    {"--sim -f " + ::testing::TempDir(), "is a directory"},
	    {"--sim -f /proc/self/mem", "cannot read /proc/self/mem"},
	    {"--sim -f /dev/zero", "line 1: longer than 65536 bytes"},
	    {"--sim -f " + big, "'7777777777777777777777777777777777777777...' (60000 bytes)"},
	    {"--sim -f " + nul, "a NUL byte inside the word 'p\\0c'"},
	    {"--sim --frob", "unknown option '--frob'"},
	    {"--sim link-mode pc --frob", "unknown option '--frob'"},
	    {"--sim -x aging", "unknown option '-x'"},
	    {"--sim --link-speed 2500 aging", "2500 not in {10,100,1000}"},
	    {"--sim --swap-port 2 aging", "2 not in {0,1}"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.args);
		const Exec e = swctl(c.args);
		EXPECT_EQ(e.rc, 2) << e.out;
		EXPECT_THAT(e.out, HasSubstr(c.says));
		EXPECT_LT(e.out.size(), 2000u) << "a bad word is not echoed whole";
	}
}

// swctl with `args` (shell words), standard output and error apart.
struct Streams {
	int rc;
	std::string out, err;
};
// Standard error goes to a file with a fixed name, read back once the command has ended and then
// removed, so two calls must not overlap. Standard input is /dev/null, so a command that reads it
// sees the end of input and does not wait.
Streams swctl_apart(const std::string &args)
{
	const std::string err_file = temp_dir() + "swctl-cli-stderr";
	const Exec e = run_shell(std::string(SWCTL_BINARY) + " " + args + " 2>" + err_file + " </dev/null");
	Streams s{e.rc, e.out, read_file(err_file)};
	std::remove(err_file.c_str());
	return s;
}

TEST(Cli, AWordIsTakenWholeAndANumberWithABlankOrControlByteIsBad)
{
	struct Case {
		std::string args;
		const char *says;
	};
	const Case cases[] = {
	    // Arguments: each word as the shell passed it.
	    {"--sim aging '450\n'", "bad SECONDS '450\\x0a'"},
	    {"--sim vlan create ' 5'", "bad VID ' 5'"},
	    {"--sim vlan create '5 '", "bad VID '5 '"},
	    {"--sim aging '4\t50'", "bad SECONDS '4\\x0950'"},
	    {"--sim aging '#5'", "bad SECONDS '#5'"},
	    {"--sim aging ''", "bad SECONDS ''"},
	    {"--sim --swap-port ' 1' aging", "--swap-port: bad number ' 1'"},
	    {"--sim --link-speed '100\n' aging", "--link-speed: bad number '100\\x0a'"},
	    // Batches: words apart at spaces and tabs only.
	    {"--sim -f " + temp_file("vt", "aging 450\v\n"), "line 1: bad SECONDS '450\\x0b'"},
	    {"--sim -f " + temp_file("ff", "aging 300\nvlan create \f5\n"), "line 2: bad VID '\\x0c5'"},
	    {"--sim -f " + temp_file("cr", "aging 4\r50\n"), "line 1: bad SECONDS '4\\x0d50'"},
	    {"--sim -f " + temp_file("ctl", "aging 45\x01\n"), "line 1: bad SECONDS '45\\x01'"},
	    {"--sim -f " + temp_file("bom2", "aging 300\n\xEF\xBB\xBF"
	                                     "aging 300\n"),
	     "line 2: unknown object"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.args);
		const Streams e = swctl_apart(c.args);
		EXPECT_EQ(e.rc, 2) << e.err;
		EXPECT_THAT(e.err, HasSubstr(c.says));
		EXPECT_THAT(e.out, ::testing::Not(HasSubstr("> aging"))) << "nothing sent";
	}

	// A CRLF line end is a line end; a byte-order mark at the start of a
	// batch is no part of its first line.
	for (const char *script : {"aging 450\r\naging\r\n", "\xEF\xBB\xBF"
	                                                     "aging 450\naging\n"}) {
		SCOPED_TRACE(script);
		const Streams e = swctl_apart("--sim -f " + temp_file("ok", script));
		EXPECT_EQ(e.rc, 0) << e.err;
		// The second command reads the value back, so 450 arrived whole, with no CR or mark
		// attached to either line.
		EXPECT_THAT(e.out, HasSubstr("> aging 450\n  ok\n> aging\n  aging time 450 s\n"));
		EXPECT_THAT(e.out, ::testing::Not(HasSubstr("\xEF\xBB\xBF")));
	}
	const Streams bom = swctl_apart("--sim --json -f " + temp_file("bomj", "\xEF\xBB\xBF"
	                                                                       "aging 450\n"));
	EXPECT_EQ(bom.rc, 0) << bom.err;
	EXPECT_THAT(bom.out, HasSubstr("{\"line\":\"aging 450\","));
}

TEST(Cli, ARefusalGoesToStandardErrorAndJsonStaysOnStandardOutput)
{
	// In text mode the refusal and the log lines all go to standard error. The log is compared
	// exactly, tabs and odd spacing included, so a change to the driver's wording fails here.
	Streams e = swctl_apart("--sim link-mode cpu auto");
	EXPECT_EQ(e.rc, 1);
	EXPECT_EQ(e.out, "");
	EXPECT_EQ(e.err, "swctl: refused: EINVAL (-22)\n"
	                 "<3>Error:Setting Autonegotiation mode\t\t\t\t on CPU is not supported\n"
	                 "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_SetLinkMode (info.port, info.linkmode ) "
	                 "which returned: 0xffffffea (-22)\n");
	e = swctl_apart("--sim --json link-mode cpu auto");
	EXPECT_EQ(e.rc, 1);
	std::istringstream lines(e.out);
	std::string load, line;
	std::getline(lines, load);
	std::getline(lines, line);
	EXPECT_EQ(json::parse(line).at("status"), -22) << "the object stays where it was";
	// With --json the log lines are not repeated on standard error, which gets the one-line
	// summary alone.
	EXPECT_EQ(e.err, "swctl: refused: EINVAL (-22)\n");
	// A refusal inside a batch stays in the transcript; standard error names
	// the line.
	e = swctl_apart("--sim -f " + temp_file("refused", "link-mode cpu auto\n"));
	EXPECT_EQ(e.rc, 1);
	EXPECT_THAT(e.out, HasSubstr("> link-mode cpu auto\n  refused: EINVAL (-22)\n"));
	EXPECT_EQ(e.err, "swctl: line 1 failed: 'link-mode cpu auto': refused: EINVAL (-22); the batch stops there\n");
}

TEST(Cli, ACaptureThatCannotBeWrittenExitsWithFourNamingItsFile)
{
	for (const char *args : {"--sim --pcap /nonexistent/dir/c.pcapng aging 450",
	                         "--sim --json --pcap /nonexistent/dir/c.pcapng aging 450",
	                         "--sim --pcap /dev/full rx 0102030405060708090a0b0c0800"}) {
		// The first two sets fail when the file is opened. /dev/full opens normally and fails on
		// writing, so swctl has to have written to the capture before the load for standard output
		// to be empty.
		SCOPED_TRACE(args);
		const Streams e = swctl_apart(args);
		EXPECT_EQ(e.rc, swctl::EXIT_CAPTURE);
		EXPECT_EQ(e.out, "") << "nothing ran, not even the load";
		EXPECT_THAT(e.err, ::testing::StartsWith("swctl: cannot write the capture /"));
		EXPECT_THAT(e.err, ::testing::AnyOf(HasSubstr("/nonexistent/dir/c.pcapng: No such file or directory"),
		                                    HasSubstr("/dev/full: No space left on device")));
	}
}

TEST(Cli, FaultsThatArmNothingFailTheScript)
{
	// A misspelt chip call: refused before anything runs.
	Exec e = swctl("--sim -f " + temp_file("typo", "fault rtk_vlan_sett 1 -1\nvlan create 10\n"));
	EXPECT_EQ(e.rc, 2) << e.out;
	EXPECT_THAT(e.out, HasSubstr("did you mean 'rtk_vlan_set'?"));
	EXPECT_THAT(e.out, ::testing::Not(HasSubstr("> vlan create")));
	// The call's name is right this time, but 0 as the last word is refused as a usage error,
	// where -1 is accepted below.
	e = swctl("--sim fault rtk_vlan_set 1 0");
	EXPECT_EQ(e.rc, 2) << e.out;

	// The seventeenth pending fault does not fit the table.
	std::string script;
	// The numbers run from 101 to 117, so no two of the faults are alike, and no line of this
	// script makes the call that would use one up.
	for (int i = 1; i <= 17; i++)
		script += "fault rtk_vlan_set " + std::to_string(100 + i) + " -1\n";
	const SimRun r = run_json(script + "aging\n");
	EXPECT_EQ(r.rc, swctl::EXIT_REFUSED);
	// The 18 objects are the load and 17 faults; the closing \"aging\" would be a nineteenth. With
	// the load at index 0, the sixteenth fault is at index 16 and still fits, and the one at index
	// 17 fails.
	ASSERT_EQ(r.lines.size(), 18u) << "the batch stops at the fault that did not fit";
	EXPECT_EQ(r.lines[16].at("status"), 0);
	EXPECT_EQ(r.lines[17].at("status"), -1);
	EXPECT_THAT(r.err, HasSubstr("line 17: the fault table is full (16 pending faults)"));
}

TEST(Cli, VersionHelpAndPrettyJson)
{
	std::string version = read_file(std::string(SWCTL_SOURCE_DIR) + "/VERSION");
	version = version.substr(0, version.find('\n'));
	EXPECT_EQ(swctl("-V").out, "swctl " + version + "\n");
	EXPECT_EQ(swctl("--version").out, "swctl " + version + "\n");
	const Exec help = swctl("help");
	EXPECT_EQ(help.rc, 0);
	for (const swctl::Topic &t : swctl::command_topics())
		EXPECT_THAT(help.out, HasSubstr("  " + std::string(t.object))) << t.object;
	const Exec pretty = swctl("--sim -j -p aging");
	ASSERT_EQ(pretty.rc, 0) << pretty.out;
	EXPECT_THAT(pretty.out, HasSubstr("\n  \"command\": \"aging\",\n")) << "indented";
	EXPECT_EQ(swctl("reset").rc, 2) << "reset is for the simulated switch";
	// Words of a command that look like options but are its own.
	const std::string svg = temp_dir() + "swctl-cli-explain.svg";
	// --svg comes after the command's first word and must reach explain. Treated as an option of
	// swctl, it would end in \"unknown option\" and status 2.
	EXPECT_EQ(swctl("--sim explain --svg " + svg).rc, 0);
	EXPECT_EQ(swctl("help --completion").rc, 0);
	std::remove(svg.c_str());
}

TEST(Cli, AnObjectAloneAndTheScriptLinesHaveTheirUsage)
{
	for (const char *object : {"vlan", "rules", "fdb", "qos", "mirror", "dos", "phy"}) {
		SCOPED_TRACE(object);
		const Exec e = swctl(std::string("--sim ") + object);
		EXPECT_EQ(e.rc, 2) << e.out;
		EXPECT_THAT(e.out, HasSubstr("needs a verb"));
		// The newline and two blanks before the object, and the blank after it, make this match
		// the start of a usage line and not a mention of the word within the message.
		EXPECT_THAT(e.out, HasSubstr("\n  " + std::string(object) + " ")) << "its commands, one a line";
	}
	for (const char *topic : {"explain", "model"}) {
		const Exec e = swctl(std::string("help ") + topic);
		EXPECT_EQ(e.rc, 0) << e.out;
		EXPECT_THAT(e.out, HasSubstr("  " + std::string(topic) + " ")) << topic;
	}
	EXPECT_THAT(swctl("help model").out, HasSubstr("model tick MS"));
	const Exec help = swctl("help");
	EXPECT_THAT(help.out, HasSubstr("explain [--json] [--live] [--vlan LIST] [--svg FILE]"));
	EXPECT_THAT(help.out, HasSubstr("tick"));
}

TEST(Cli, JsonStartsWithTheLoadWithOrWithoutAStateFile)
{
	// The process id keeps test processes that run at the same time from sharing a state. The file
	// must be absent before the first run that names it, or that run would resume instead of
	// powering on.
	const std::string state = temp_dir() + "swctl-cli-load-" + std::to_string(getpid());
	std::remove(state.c_str());
	auto first = [](const Exec &e) { return json::parse(e.out.substr(0, e.out.find('\n'))); };
	const json none = first(swctl("--sim -j aging"));
	// The order matters: this run creates the state file and the next one, with the same path,
	// resumes from it. The whole object must equal the one without a state, so it may not carry a
	// \"resumed\" field that the other lacks.
	const json powered_on = first(run_swctl("--sim -j aging", "SWCTL_SIM_STATE=" + state));
	const json resumed = first(run_swctl("--sim -j aging", "SWCTL_SIM_STATE=" + state));
	EXPECT_EQ(none.at("line"), "load");
	EXPECT_EQ(powered_on, none);
	EXPECT_EQ(resumed.at("line"), "load") << "a resumed switch gives its power-on load";
	EXPECT_EQ(resumed.at("status"), 0);
	EXPECT_EQ(resumed.at("resumed"), true);
	EXPECT_EQ(resumed.at("board"), none.at("board"));
	EXPECT_EQ(run_swctl("--sim aging", "SWCTL_SIM_STATE=" + state).out, "aging time 300 s\n") << "text: unchanged";
	std::remove(state.c_str());
}

TEST(Cli, ScriptFromStandardInput)
{
	// The here-document is read by the shell that runs the command. Its closing EOF must stand
	// alone on a line, hence the newline before and after it.
	const Exec e = swctl("--sim --json -f - <<EOF\nioctl 0x6736\nEOF\n");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_THAT(e.out, HasSubstr("{\"line\":\"ioctl 0x6736\",\"status\":-95,"));
}

TEST(Cli, ExamplesRunCleanly)
{
	// Every example, those for the device and those for the simulated
	// switch: no refusal, and nothing on standard error (no warning).
	unsigned n = 0;
	for (const auto &e : std::filesystem::directory_iterator(std::string(SWCTL_SOURCE_DIR) + "/examples")) {
		if (e.path().extension() != ".swctl")
			continue;
		n++;
		SCOPED_TRACE(e.path().filename().string());
		const std::string script = read_file(e.path().string());
		// read_file gives an empty string for a file it cannot read, and an empty script has no
		// command that could fail, so without this check such an example would pass.
		ASSERT_FALSE(script.empty());
		const SimRun r = run_json(script);
		EXPECT_EQ(r.rc, 0) << r.err;
		EXPECT_EQ(r.err, "");
		for (const json &l : r.lines) {
			EXPECT_FALSE(l.contains("error")) << l.dump();
			// Only objects of commands are held to status 0; other lines, such as the load, are
			// checked just for having no error.
			if (l.contains("command")) {
				EXPECT_EQ(l.at("status"), 0) << l.dump();
			}
		}
	}
	// The lower limit catches a directory with too few scripts, where the loop would otherwise
	// check little or nothing. Adding an example needs no change here.
	EXPECT_GE(n, 13u);
}

} // namespace
} // namespace swctl_test

namespace swctl_test
{
namespace
{

// The VM's swctl cases, run here on the simulated switch first, in order on
// one loaded module as the VM runs them: the same statuses, output and log.
TEST(Cli, TheVmSwctlCasesHoldOnTheSimulatedSwitch)
{
	std::istringstream in(read_file(std::string(SWCTL_SOURCE_DIR) + "/kernel/vmtest/swctl.tsv"));
	std::string line, script;
	std::vector<std::vector<std::string>> cases;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		std::vector<std::string> c;
		std::stringstream cols(line);
		for (std::string col; std::getline(cols, col, '\t');)
			c.push_back(col);
		// The columns are the case's name, the swctl line, the status and what is expected.
		// getline yields no column for an empty field at the end of a line, so a case that expects
		// nothing more writes \"-\" there.
		ASSERT_EQ(c.size(), 4u) << line;
		cases.push_back(c);
		script += c[1] + "\n";
	}
	swctl::Options o;
	// A plain batch stops at its first refusal, while the table may expect refusals, so force is
	// set: the count below needs an object for every case.
	o.json = o.force = true;
	const SimRun r = run_sim(script, o);
	ASSERT_EQ(r.lines.size(), cases.size() + 1) << r.err;
	for (size_t i = 0; i < cases.size(); i++) {
		const std::vector<std::string> &c = cases[i];
		SCOPED_TRACE(c[0]);
		// Object 0 is the load, so case i is answered by object i + 1.
		const json &j = r.lines[i + 1];
		EXPECT_EQ(j.at("status"), std::stol(c[2])) << j.dump();
		const std::string want = c[3];
		// The text after the first '~' is searched for in each entry: \"log~abc\" looks for
		// \"abc\" in the log and \"output~abc\" in the output. Anything else but \"-\" is the
		// exact record in hex, or \"null\" for a command that gives none.
		const bool in_log = want.rfind("log~", 0) == 0;
		if (in_log || want.rfind("output~", 0) == 0) {
			bool found = false;
			// Log entries are objects whose words are under \"text\", while output entries are
			// plain strings, so the two are unpacked differently. One matching entry is enough.
			for (const json &o : j.at(in_log ? "log" : "output"))
				found = found || (in_log ? o.at("text") : o)
				                         .get<std::string>()
				                         .find(want.substr(want.find('~') + 1)) != std::string::npos;
			EXPECT_TRUE(found) << j.dump();
		} else if (want != "-") {
			EXPECT_EQ(j.at("record").is_null() ? "null" : j.at("record").get<std::string>(), want);
		}
	}
}

} // namespace
} // namespace swctl_test

namespace swctl_test
{
namespace
{

// The README's swctl example, run as shown: each "$ " line through a
// shell (swctl on the PATH, the state file in a scratch place), the other
// lines the output expected.
TEST(Cli, TheReadmeExampleRunsAsShown)
{
#ifdef SWCTL_TEST_EMULATED
	GTEST_SKIP() << "the example runs swctl from the PATH, not through the emulator";
#endif
	const std::string readme = read_file(std::string(SWCTL_SOURCE_DIR) + "/README.md");
	// The comment and the opening fence must stay on adjacent lines in the README exactly as
	// written here, or the block is not found.
	const std::string marker = "<!-- the README test runs this block and compares the output -->\n```\n";
	const size_t at = readme.find(marker);
	ASSERT_NE(at, std::string::npos);
	const size_t start = at + marker.size();
	std::string block = readme.substr(start, readme.find("```", start) - start);
	const std::string state = temp_dir() + "swctl-readme.state";
	// 17 is the length of \"/tmp/switch.state\". Each search starts from the beginning again, so
	// the replacement must not contain that text, or the loop would not end.
	for (size_t i; (i = block.find("/tmp/switch.state")) != std::string::npos;)
		block.replace(i, 17, state);
	// A state left by an earlier run would be resumed and change the output, so the example has to
	// start without one.
	std::remove(state.c_str());
	std::string script, want;
	std::istringstream lines(block);
	// Commands and expected lines are gathered apart, each in the README's order, and only the
	// joined outputs are compared. Each command's errors are sent into its output so that they
	// appear in their place.
	for (std::string l; std::getline(lines, l);) {
		if (l.rfind("$ ", 0) == 0)
			script += l.substr(2) + " 2>&1\n";
		else
			want += l + "\n";
	}
	std::string dir = SWCTL_BINARY;
	dir = dir.substr(0, dir.rfind('/'));
	const std::string path = temp_dir() + "swctl-readme.sh";
	// The directory of the tested binary goes first in PATH, so it is found before an installed
	// swctl. The temporary stream closes the file at the end of this statement, before bash reads
	// it.
	std::ofstream(path) << "export PATH=" << dir << ":$PATH\n" << script;
	FILE *p = popen(("bash --norc " + path + " </dev/null").c_str(), "r");
	ASSERT_NE(p, nullptr);
	std::string got;
	char buf[4096];
	// Reading until the end of the output, before pclose, puts no limit on its size and lets the
	// script finish writing.
	for (size_t n; (n = fread(buf, 1, sizeof(buf), p)) > 0;)
		got.append(buf, n);
	pclose(p);
	EXPECT_EQ(got, want);
	std::remove(path.c_str());
	std::remove(state.c_str());
}

} // namespace
} // namespace swctl_test
