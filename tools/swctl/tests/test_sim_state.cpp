// SPDX-License-Identifier: LicenseRef-Proprietary
// The simulated switch kept in a state file between runs: what one run sets
// the next reads, reset powers it off and on keeping the board, runs on one
// file at once take turns, version 1 journals are read, and files that are
// no state of this swctl's (or no regular file of the caller's) are refused
// by name, untouched.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/model.h"
#include "sim_state.h"
#include "swctl_test.h"
#include "words.h"

namespace swctl_test
{
namespace
{

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

std::string slurp(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

void spit(const std::string &path, const std::string &bytes)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

uint64_t fnv1a(const std::string &b, size_t n)
{
	uint64_t h = 0xcbf29ce484222325ull;
	for (size_t i = 0; i < n; i++)
		h = (h ^ static_cast<unsigned char>(b[i])) * 0x100000001b3ull;
	return h;
}

// The checksum of a version 2 file made right again after an edit.
void reseal(std::string &b)
{
	const uint64_t h = fnv1a(b, b.size() - 8);
	for (int i = 0; i < 8; i++)
		b[b.size() - 8 + i] = static_cast<char>(h >> (8 * i));
}

// The body size (after the first line) made to cover the bytes up to the
// checksum again, and the checksum made right.
void rebody(std::string &b)
{
	const uint32_t body = static_cast<uint32_t>(b.size() - 18 - 4 - 8);
	for (int i = 0; i < 4; i++)
		b[18 + i] = static_cast<char>(body >> (8 * i));
	reseal(b);
}

class SimState : public ::testing::Test
{
protected:
	void SetUp() override
	{
		dir_ = ::testing::TempDir() + "swctl-state-" + std::to_string(getpid()) + "-" +
		       ::testing::UnitTest::GetInstance()->current_test_info()->name();
		ASSERT_EQ(system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str()), 0);
		path_ = dir_ + "/sw.state";
	}
	void TearDown() override
	{
		(void)system(("chmod -R u+w '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'").c_str());
	}

	// swctl with SWCTL_SIM_STATE set to this test's file.
	Exec swctl(const std::string &args) const
	{
		return run_swctl(args, "SWCTL_SIM_STATE=" + path_);
	}
	// The board the switch in the file was powered on with: the --json load
	// line's.
	json board() const
	{
		const Exec e = swctl("--sim --json aging");
		const json load = json::parse(e.out.substr(0, e.out.find('\n')), nullptr, false);
		return load.is_object() && load.contains("board") ? load.at("board") : json(e.out);
	}

	std::string dir_;
	std::string path_;
};

TEST_F(SimState, WhatOneRunSetsTheNextReadsUntilReset)
{
	EXPECT_EQ(swctl("--sim link-mode pc 100full").out, "") << "a setter says nothing";
	EXPECT_EQ(swctl("--sim link-mode pc").out, "pc: link up 100full, configured 100full\n");
	EXPECT_EQ(swctl("--sim -f - <<EOF\nunload\nEOF\n").rc, 0);
	EXPECT_EQ(swctl("--sim aging").rc, 1) << "unloaded stays unloaded: " << swctl("--sim aging").out;
	// --json gives the load of the switch's power-on first: the module stays
	// unloaded after it.
	const Exec unloaded = swctl("--sim --json aging");
	EXPECT_EQ(unloaded.rc, 1) << unloaded.out;
	const size_t at = unloaded.out.find("{\"line\":\"aging\"");
	ASSERT_NE(at, std::string::npos) << unloaded.out;
	const json aging = json::parse(unloaded.out.substr(at, unloaded.out.find('\n', at) - at));
	EXPECT_EQ(aging.at("status"), -19) << "unloaded after --json's load";

	Exec e = swctl("--sim reset");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_EQ(swctl("--sim link-mode pc").out, "pc: link up 1000full, configured auto\n");

	// The board is chosen at power-on, and kept by a reset that names none.
	e = swctl("--sim --swap-port 1 aging");
	EXPECT_EQ(e.rc, 2);
	EXPECT_THAT(e.out, HasSubstr("--sim reset"));
	const json swapped = {{"swap_port", 1}, {"link_speed", 1000}, {"rgmii_mode", 1}};
	EXPECT_EQ(swctl("--sim --swap-port 1 reset").rc, 0);
	EXPECT_EQ(board(), swapped) << "swap_port 1 kept";
	EXPECT_EQ(swctl("--sim reset").rc, 0);
	EXPECT_EQ(board(), swapped) << "and kept by reset";
	EXPECT_EQ(swctl("--sim --link-speed 100 reset").rc, 0);
	EXPECT_EQ(board(), json({{"swap_port", 1}, {"link_speed", 100}, {"rgmii_mode", 1}})) << "one option replaced";
	EXPECT_EQ(swctl("--sim --swap-port 0 reset").rc, 0);
	EXPECT_EQ(board(), json({{"swap_port", 0}, {"link_speed", 100}, {"rgmii_mode", 1}})) << "and back";

	// A dry run changes nothing; a file that is not a state file is left alone.
	EXPECT_EQ(swctl("--sim --dry-run link-mode pc 10full").rc, 0);
	spit(path_, "precious\n");
	for (const char *args : {"--sim aging", "--sim reset"}) {
		e = swctl(args);
		EXPECT_EQ(e.rc, 2) << args;
		EXPECT_THAT(e.out, HasSubstr("the state file " + path_ + " is not a swctl state file")) << args;
	}
	EXPECT_EQ(slurp(path_), "precious\n");
}

TEST_F(SimState, TheModuleTheModelTheClockAndPendingFaultsPersistInAFileThatDoesNotGrow)
{
	ASSERT_EQ(swctl("--sim reset").rc, 0);
	ASSERT_EQ(swctl("--sim fault rtk_vlan_set 1 0x60001").rc, 0);
	Exec e = swctl("--sim vlan create 10");
	EXPECT_EQ(e.rc, 1) << "the fault armed in the last run fires in this one: " << e.out;
	EXPECT_THAT(e.out, HasSubstr("0x60001"));
	EXPECT_EQ(swctl("--sim vlan create 10").rc, 0) << "and only once";
	ASSERT_EQ(swctl("--sim model tick 1500").rc, 0);
	EXPECT_THAT(swctl("--sim --json model tick 1").out, HasSubstr("\"clock_ms\":1501"));
	// The rule counter: rules written in two runs take consecutive indices.
	ASSERT_EQ(swctl("--sim rules drop pc broadcast").rc, 0);
	ASSERT_EQ(swctl("--sim rules drop lan broadcast").rc, 0);
	EXPECT_THAT(swctl("--sim rules show").out, HasSubstr("1"));

	const size_t size = slurp(path_).size();
	EXPECT_THAT(slurp(path_), StartsWith("swctl-sim-state 2\n"));
	for (int i = 0; i < 20; i++)
		ASSERT_EQ(swctl("--sim aging " + std::to_string(300 + i)).rc, 0);
	EXPECT_EQ(slurp(path_).size(), size) << "the state, not the history";
	EXPECT_EQ(swctl("--sim aging").out, "aging time 319 s\n");

	// A run that only reads leaves the file as it is; one that writes
	// replaces it, leaving nothing else in the directory.
	struct stat before, after;
	ASSERT_EQ(stat(path_.c_str(), &before), 0);
	ASSERT_EQ(swctl("--sim aging").rc, 0);
	ASSERT_EQ(stat(path_.c_str(), &after), 0);
	EXPECT_EQ(after.st_ino, before.st_ino);
	ASSERT_EQ(swctl("--sim aging 30").rc, 0);
	ASSERT_EQ(stat(path_.c_str(), &after), 0);
	EXPECT_NE(after.st_ino, before.st_ino);
	const Exec ls = run_shell("ls -A '" + dir_ + "'");
	EXPECT_EQ(ls.out, "sw.state\n");
}

// Every example, and a script that leans on each of the module's variables
// (the remembered abilities, the priority-to-queue table, the rule
// counter), the pending faults and the clock, its first half run in one
// process and its second in another, answers its second half exactly as
// one run of the whole does, log lines included: nothing the second half
// reads is lost between runs.
TEST_F(SimState, AScriptSplitInTwoRunsAnswersAsInOne)
{
	std::vector<std::pair<std::string, std::vector<std::string>>> scripts = {
	    {"module variables",
	     {"link-mode pc 100full", "qos queue-map 3 2", "rules drop pc broadcast", "fault rtk_vlan_set 2 0x60001",
	      "vlan create 10", "model tick 700", "link-mode pc auto", // the second half:
	      "link-mode pc auto", "qos queue-map 3", "rules drop lan broadcast", "vlan create 11", "vlan create 12",
	      "rules show", "model tick 1"}}};
	for (const char *name : {"bring-up-sim", "demo-sim", "dot1x-sim", "forwarding-sim", "mirroring-sim",
	                         "rate-limit-sim", "vlan-separation-sim", "access-trunk"}) {
		std::ifstream in(std::string(SWCTL_SOURCE_DIR) + "/examples/" + name + ".swctl");
		std::vector<std::string> lines;
		std::string l;
		while (std::getline(in, l))
			lines.push_back(l);
		scripts.emplace_back(name, lines);
	}
	for (const auto &[name, lines] : scripts) {
		SCOPED_TRACE(name);
		std::string first, second;
		for (size_t i = 0; i < lines.size(); i++)
			(i < lines.size() / 2 ? first : second) += lines[i] + "\n";
		spit(dir_ + "/first", first);
		spit(dir_ + "/second", second);
		spit(dir_ + "/whole", first + second);
		std::remove(path_.c_str());
		// Standard output only: the messages of failed lines name their
		// line numbers, which differ.
		const std::string run = std::string(SWCTL_BINARY) + " --sim --json --trace --force -f " + dir_;
		const Exec whole = run_shell(run + "/whole 2>/dev/null");
		run_shell("SWCTL_SIM_STATE=" + path_ + " " + run + "/first 2>/dev/null");
		const Exec later = run_shell("SWCTL_SIM_STATE=" + path_ + " " + run + "/second 2>/dev/null");
		ASSERT_EQ(later.rc, whole.rc) << later.out;
		// The resumed switch's load of its power-on first: the whole run's
		// first line, marked resumed.
		const size_t nl = later.out.find('\n');
		ASSERT_NE(nl, std::string::npos);
		json load = json::parse(later.out.substr(0, nl));
		EXPECT_EQ(load.value("resumed", false), true);
		load.erase("resumed");
		EXPECT_EQ(load, json::parse(whole.out.substr(0, whole.out.find('\n'))));
		const std::string rest = later.out.substr(nl + 1);
		ASSERT_FALSE(rest.empty());
		EXPECT_THAT(whole.out, ::testing::EndsWith(rest));
	}
}

TEST_F(SimState, ConcurrentRunsTakeTurns)
{
	// Eight runs at once each send one broadcast into the LAN port; the
	// port's counter sees all eight only if no run's work was lost (each
	// run replaces the file: a run waiting for the lock of the old one
	// must read the new).
	// Once on a reset file, once on none (each run may create it).
	constexpr int kRuns = 8;
	for (bool fresh : {false, true}) {
		SCOPED_TRACE(fresh ? "no file" : "a reset file");
		if (fresh)
			std::remove(path_.c_str());
		else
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
}

TEST_F(SimState, AVersion1JournalIsRunAgainWithoutItsPicturesAndConverted)
{
	const std::string svg = dir_ + "/planted.svg";
	spit(path_, "swctl-sim-state 1\nboard 1 100 1\nload\nlink-mode lan 100full\nexplain --svg " + svg +
	                "\nmodel tick 250\nvlan crea");
	Exec e = swctl("--sim link-mode lan");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_EQ(e.out, "lan: link up 100full, configured 100full\n");
	EXPECT_NE(access(svg.c_str(), F_OK), 0) << "a journal's explain wrote its picture";
	EXPECT_THAT(slurp(path_), StartsWith("swctl-sim-state 2\n"));
	EXPECT_THAT(swctl("--sim --json model tick 0").out, HasSubstr("\"clock_ms\":250"));
	const json journal_board = {{"swap_port", 1}, {"link_speed", 100}, {"rgmii_mode", 1}};
	EXPECT_EQ(board(), journal_board) << "the journal's board kept";

	// reset keeps a journal's board too.
	spit(path_, "swctl-sim-state 1\nboard 1 100 1\nload\n");
	ASSERT_EQ(swctl("--sim reset").rc, 0);
	EXPECT_EQ(board(), journal_board);
}

TEST_F(SimState, FilesThatHoldNoStateAreRefusedByNameAndResetReplacesOnlyStateFiles)
{
	ASSERT_EQ(swctl("--sim aging 77").rc, 0);
	const std::string good = slurp(path_);
	ASSERT_THAT(good, StartsWith("swctl-sim-state 2\n"));
	std::string flipped = good;
	flipped[flipped.size() / 2] ^= 0x40;
	std::string relayout = good; // the first block's size, one more
	const size_t modl = relayout.find("MODL") + 8 + 8;
	relayout[modl] = static_cast<char>(relayout[modl] + 4);
	reseal(relayout);
	std::string renumbered = good; // another layout number, the same blocks
	renumbered[good.find("MODL") + 8] ^= 0x02;
	reseal(renumbered);
	std::string retagged = good; // a tag that differs in its last byte only
	retagged[good.find("BORD") + 3] = 'X';
	reseal(retagged);
	std::string trailing = good; // bytes between the last section and the checksum
	trailing.insert(trailing.size() - 8, std::string(4, '\0'));
	reseal(trailing);
	std::string covered = trailing; // and counted in the body
	rebody(covered);
	std::string extra = good; // a whole section after the last
	extra.insert(extra.size() - 8, std::string("XTRA\4\0\0\0\1\0\0\0", 12));
	rebody(extra);
	struct Case {
		const char *what;
		std::string bytes;
		const char *says;
		bool reset_replaces; // a state file of some version: reset works on it
	};
	const std::vector<Case> cases = {
	    {"a first line without its newline", "swctl-sim-state 1", "ends within its first line", true},
	    {"a first line cut in its first word", "swctl-sim", "ends within its first line", true},
	    {"a board line out of range", "swctl-sim-state 1\nboard 5 99999 -1\nload\n",
	     "bad board line 'board 5 99999 -1'", true},
	    {"a board line cut short", "swctl-sim-state 1\nboard 0 10", "its board line is cut short", true},
	    {"a version to come", "swctl-sim-state 9\n\x01\x02", "of version 9", true},
	    {"a changed byte", flipped, "checksum does not match", true},
	    {"a cut file", good.substr(0, good.size() - 100), "cut short", true},
	    {"another model layout", relayout, "keeps its state differently (block 0", true},
	    {"another layout number of as many blocks", renumbered, "keeps its state differently (layout ", true},
	    {"a section tag wrong in its last byte", retagged, "section 'BORX' where 'BORD' belongs", true},
	    {"bytes after the sections", trailing, "longer than its sections", true},
	    {"bytes after the sections, counted", covered, "an unknown section after the last", true},
	    {"a section after the last", extra, "an unknown section after the last", true},
	    {"text", "hello\n", "is not a swctl state file", false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		spit(path_, c.bytes);
		Exec e = swctl("--sim aging");
		EXPECT_EQ(e.rc, 2) << e.out;
		EXPECT_THAT(e.out, HasSubstr("the state file " + path_));
		EXPECT_THAT(e.out, HasSubstr(c.says));
		EXPECT_TRUE(slurp(path_) == c.bytes) << "refused, and left as it was";
		e = swctl("--sim reset");
		EXPECT_EQ(e.rc, c.reset_replaces ? 0 : 2) << e.out;
		if (c.reset_replaces)
			EXPECT_EQ(swctl("--sim aging").rc, 0);
		else
			EXPECT_TRUE(slurp(path_) == c.bytes);
	}
}

TEST_F(SimState, OnlyARegularFileOfTheCallersIsOpenedAndNoneHangs)
{
	ASSERT_EQ(swctl("--sim aging 77").rc, 0);
	const std::string target = dir_ + "/target";
	spit(target, "someone else's\n");
	const std::string link = dir_ + "/link", fifo = dir_ + "/fifo", sub = dir_ + "/sub";
	ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
	ASSERT_EQ(symlink((dir_ + "/nowhere").c_str(), (dir_ + "/dangling").c_str()), 0);
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
	struct Case {
		std::string path;
		const char *says;
	};
	std::vector<Case> cases = {
	    {link, "is a symbolic link (not followed)"},
	    {dir_ + "/dangling", "is a symbolic link (not followed)"},
	    {fifo, "is a FIFO"},
	    {sub, "is a directory"},
	    {"/dev/null", "is a device"},
	    {"/dev/zero", "is a device"},
	};
	if (geteuid() == 0) {
		const std::string theirs = dir_ + "/theirs";
		ASSERT_EQ(system(("cp '" + path_ + "' '" + theirs + "' && chown 65534 '" + theirs + "'").c_str()), 0);
		cases.push_back({theirs, "belongs to"});
	}
	for (const Case &c : cases)
		for (const char *args : {"aging", "reset", "aging 30"}) {
			SCOPED_TRACE(c.path + " " + args);
			const Exec e =
			    run_swctl("--sim --sim-state '" + c.path + "' " + args + " </dev/null", "timeout 20");
			EXPECT_EQ(e.rc, 2) << e.out;
			EXPECT_THAT(e.out, HasSubstr("the state file " + c.path + " " + c.says));
		}
	EXPECT_EQ(slurp(target), "someone else's\n");
	EXPECT_NE(access((dir_ + "/nowhere").c_str(), F_OK), 0);
}

TEST_F(SimState, AReadOnlyFileServesReadsAndAChangeItCannotKeepIsNoUsageError)
{
	ASSERT_EQ(swctl("--sim aging 77").rc, 0);
	const std::string before = slurp(path_);
	ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
	Exec e = swctl("--sim aging");
	EXPECT_EQ(e.rc, 0) << e.out;
	EXPECT_EQ(e.out, "aging time 77 s\n");
	e = swctl("--sim aging 90");
	EXPECT_EQ(e.rc, swctl::EXIT_STATE_NOT_SAVED) << e.out;
	EXPECT_THAT(e.out, HasSubstr("the state file " + path_ + " is read-only: the commands of this run ran"));
	EXPECT_TRUE(slurp(path_) == before) << "the state file changed";
	EXPECT_EQ(swctl("--sim reset").rc, swctl::EXIT_STATE_NOT_SAVED);
	EXPECT_TRUE(slurp(path_) == before) << "the state file changed";
	// A forced batch with a bad line sent the others: not kept, it is no
	// usage error (which says nothing was sent).
	e = swctl("--sim --force -f - <<EOF\naging 90\nvlan craete 5\nEOF\n");
	EXPECT_EQ(e.rc, swctl::EXIT_STATE_NOT_SAVED) << e.out;
	EXPECT_TRUE(slurp(path_) == before) << "the state file changed";
}

TEST_F(SimState, NoOutputFileOverwritesTheStateFile)
{
	ASSERT_EQ(swctl("--sim aging 77").rc, 0);
	const std::string before = slurp(path_);
	const std::string link = dir_ + "/also";
	ASSERT_EQ(symlink(path_.c_str(), link.c_str()), 0);
	for (const std::string &out : {path_, link}) {
		spit(dir_ + "/batch", "aging 5\nexplain --svg " + out + "\n");
		for (const std::string &args : {"--sim --pcap '" + out + "' aging 5",
		                                "--sim explain --svg '" + out + "'", "--sim -f " + dir_ + "/batch"}) {
			SCOPED_TRACE(args);
			const Exec e = swctl(args);
			EXPECT_EQ(e.rc, 2) << e.out;
			EXPECT_THAT(e.out, HasSubstr("is the state file " + path_));
			EXPECT_TRUE(slurp(path_) == before) << "the state file changed";
		}
	}
	EXPECT_EQ(swctl("--sim aging").out, "aging time 77 s\n") << "nothing sent";
}

// The framing of a state file read back after random edits made to look
// whole (the checksum made right): every edit is refused with a message or
// read as some state, never read out of bounds (the sanitizer build checks).
TEST(SimStateFraming, EditedFilesAreRefusedOrReadNeverOverrun)
{
	auto backend = swctl::make_sim_backend(swctl::Board{});
	std::ostringstream out, err;
	swctl::Runner runner(*backend, swctl::Options{}, out, err);
	ASSERT_EQ(runner.run_line("load"), 0);
	ASSERT_EQ(runner.run_line("rules drop pc broadcast"), 0);
	const std::vector<unsigned char> good = swctl::capture_sim_state(swctl::Board{});
	ASSERT_NO_THROW(swctl::parse_sim_state(good, "good"));
	// The sections' framing lies in the first bytes and around each tag.
	std::vector<size_t> framing;
	for (size_t i = 0; i < 40; i++)
		framing.push_back(18 + i);
	const std::string text(good.begin(), good.end());
	for (const char *tag : {"MODV", "MODL", "FALT"})
		for (size_t i = 0; i < 24; i++)
			framing.push_back(text.find(tag) + i);
	unsigned seed = 1, refused = 0;
	for (int round = 0; round < 3000; round++) {
		std::string b = text;
		seed = seed * 1103515245u + 12345u;
		const size_t at = round % 3 == 2 ? (seed >> 8) % (b.size() - 8) : framing[(seed >> 8) % framing.size()];
		b[at] = static_cast<char>(b[at] ^ (1u << ((seed >> 4) % 8)) ^ (round % 5 == 0 ? 0xff : 0));
		if (round % 7 == 0)
			b.resize(18 + (seed >> 12) % (b.size() - 18));
		if (b.size() >= 8)
			reseal(b);
		try {
			(void)swctl::parse_sim_state(std::vector<unsigned char>(b.begin(), b.end()), "edited");
		} catch (const swctl::UsageError &e) {
			refused++;
			EXPECT_THAT(e.what(), StartsWith("the state file edited: "));
		}
	}
	EXPECT_GT(refused, 1000u);
}

TEST_F(SimState, TheNewFileKeepsTheStateFilesMode)
{
	for (const mode_t mode : {0640, 0604, 0600}) {
		SCOPED_TRACE(mode);
		ASSERT_EQ(swctl("--sim aging 77").rc, 0);
		ASSERT_EQ(chmod(path_.c_str(), mode), 0);
		ASSERT_EQ(swctl("--sim aging " + std::to_string(100 + mode % 50)).rc, 0);
		struct stat st;
		ASSERT_EQ(stat(path_.c_str(), &st), 0);
		EXPECT_EQ(st.st_mode & 07777, mode) << "replaced by a file of the same mode";
	}
}

TEST_F(SimState, TheRunHoldingTheLockRemovesNewFilesThatDeadRunsLeft)
{
	ASSERT_EQ(swctl("--sim aging 77").rc, 0);
	// What runs killed before their rename leave, and what is not theirs.
	const std::vector<std::string> leftovers = {".sw.state.AbC123", ".sw.state.zzzzzz"};
	const std::vector<std::string> kept = {".sw.state.AbC12", ".sw.state.AbC1234", ".other.state.AbC123",
	                                       "sw.state.AbC123", ".sw.state.Ab-123"};
	for (const std::string &n : leftovers)
		spit(dir_ + "/" + n, "half a state");
	for (const std::string &n : kept)
		spit(dir_ + "/" + n, "not a leftover");
	ASSERT_EQ(symlink("sw.state", (dir_ + "/.sw.state.link12").c_str()), 0);
	EXPECT_EQ(swctl("--sim aging").out, "aging time 77 s\n") << "a run that only reads";
	for (const std::string &n : leftovers)
		EXPECT_NE(access((dir_ + "/" + n).c_str(), F_OK), 0) << n;
	for (const std::string &n : kept)
		EXPECT_EQ(slurp(dir_ + "/" + n), "not a leftover") << n;
	struct stat st;
	EXPECT_EQ(lstat((dir_ + "/.sw.state.link12").c_str(), &st), 0) << "a link is no leftover of a run";
	EXPECT_EQ(swctl("--sim aging").out, "aging time 77 s\n");
}

// A state whose framing and checksum are right but whose values are none
// the switch or the module can hold is refused by name, like a damaged
// file: a PVID past the VLAN table, a rule longer than the table, and the
// rest of what is read from the file. Each case sets the switch up, changes
// one stored value (where it lies is asserted first) and reads it back.
TEST(SimStateValues, ValuesTheSwitchCannotHoldAreRefused)
{
	using Buf = std::vector<unsigned char>;
	auto u32_at = [](const Buf &b, size_t at) {
		uint32_t v = 0;
		for (int i = 0; i < 4; i++)
			v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
		return v;
	};
	auto put_u32 = [](Buf &b, size_t at, uint32_t v) {
		for (int i = 0; i < 4; i++)
			b[at + i] = static_cast<unsigned char>(v >> (8 * i));
	};
	// Where block `block` of the model's snapshot begins.
	auto block_at = [](uint32_t block) {
		uint32_t sizes[64];
		model_state_blocks(sizes, 64);
		size_t at = 0;
		for (uint32_t i = 0; i < block; i++)
			at += sizes[i];
		return at;
	};
	enum Block { SWITCH, PORT, ACL, L2, VLAN, MCAST, QOS, RATE, MIRROR };
	struct Case {
		const char *what, *setup;
		// Changes the model's snapshot, its fault table or the file's bytes;
		// false when the value is not where it was expected.
		std::function<bool(Buf &model, unsigned char *faults, Buf &file)> change;
		const char *refusal; // "" accepted
	};
	const std::string holds = "its switch model state holds what the switch cannot (in its ";
	const std::vector<Case> cases = {
	    {"a PVID above 4095", "vlan pvid pc 1234",
	     [&](Buf &m, unsigned char *, Buf &) {
		     for (size_t at = block_at(VLAN); at + 4 <= block_at(MCAST); at += 4)
			     if (u32_at(m, at) == 1234) {
				     put_u32(m, at, 5000);
				     return true;
			     }
		     return false;
	     },
	     "vlan state)"},
	    {"PVID 4095", "vlan pvid pc 1234",
	     [&](Buf &m, unsigned char *, Buf &) {
		     for (size_t at = block_at(VLAN); at + 4 <= block_at(MCAST); at += 4)
			     if (u32_at(m, at) == 1234) {
				     put_u32(m, at, 4095);
				     return true;
			     }
		     return false;
	     },
	     ""},
	    {"a VLAN entry with a port the switch lacks", "vlan add 7 pc",
	     [&](Buf &m, unsigned char *, Buf &) {
		     const size_t at = block_at(VLAN) + 7 * sizeof(rtk_vlan_cfg_t);
		     put_u32(m, at, u32_at(m, at) | 0x4);
		     return u32_at(m, at) == 0x6;
	     },
	     "vlan state)"},
	    {"a rule longer than the table", "rules drop pc broadcast",
	     [&](Buf &m, unsigned char *, Buf &) {
		     const size_t at = block_at(ACL);
		     const bool there = u32_at(m, at) == 1 && u32_at(m, at + 4) == 0 && u32_at(m, at + 8) == 1;
		     put_u32(m, at + 8, 200);
		     return there;
	     },
	     "acl state)"},
	    {"an address on a port the switch lacks", "fdb add 02:00:00:00:00:03 lan type static",
	     [&](Buf &m, unsigned char *, Buf &) {
		     const unsigned char mac[6] = {2, 0, 0, 0, 0, 3};
		     for (size_t at = block_at(L2); at + 32 <= block_at(VLAN); at++)
			     if (std::equal(mac, mac + 6, m.begin() + static_cast<long>(at))) {
				     const size_t port = at + 8 + offsetof(rtk_l2_ucastAddr_t, port);
				     put_u32(m, port, u32_at(m, port) == 3 ? 7 : 3);
				     return u32_at(m, port) == 7;
			     }
		     return false;
	     },
	     "l2 state)"},
	    {"a monitor port the switch lacks", "mirror set pc cpu",
	     [&](Buf &m, unsigned char *, Buf &) {
		     const size_t at = block_at(MIRROR);
		     const bool there = u32_at(m, at) == 16;
		     put_u32(m, at, 40);
		     return there;
	     },
	     "mirror state)"},
	    {"nine queues", "qos init 4",
	     [&](Buf &m, unsigned char *, Buf &) {
		     const size_t at = block_at(QOS);
		     const bool there = u32_at(m, at) == 4;
		     put_u32(m, at, 9);
		     return there;
	     },
	     "qos state)"},
	    {"a pending fault of no chip call", "fault rtk_vlan_set 3 0x60001",
	     [&](Buf &, unsigned char *f, Buf &) {
		     if (memcmp(f, "rtk_vlan_set", 13) != 0)
			     return false;
		     f[11] = 'x';
		     return true;
	     },
	     "a pending fault names no chip call or returns 0"},
	    {"a rule counter past the rule table", "rules drop pc broadcast",
	     [&](Buf &, unsigned char *, Buf &file) {
		     if (file.empty())
			     return false;
		     const std::string text(file.begin(), file.end());
		     const size_t at = text.find("MODV") + 8;
		     const bool there = u32_at(file, at) == 1;
		     put_u32(file, at, 97);
		     return there;
	     },
	     "the module's variables hold what the module cannot"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		auto backend = swctl::make_sim_backend(swctl::Board{});
		std::ostringstream out, err;
		swctl::Runner runner(*backend, swctl::Options{}, out, err);
		ASSERT_EQ(runner.run_line("load"), 0);
		ASSERT_EQ(runner.run_line(c.setup), 0) << err.str();
		Buf m(model_state_size()), file;
		model_state_save(m.data());
		uint32_t fsize = 0;
		auto *faults = static_cast<unsigned char *>(model_fault_state(&fsize));
		Buf unused;
		bool there = c.change(m, faults, unused);
		model_state_restore(m.data());
		file = swctl::capture_sim_state(swctl::Board{});
		there = c.change(m, faults, file) || there;
		ASSERT_TRUE(there) << "the value is not where it was";
		std::string sealed(file.begin(), file.end());
		reseal(sealed);
		file.assign(sealed.begin(), sealed.end());
		if (!*c.refusal) {
			EXPECT_NO_THROW(swctl::parse_sim_state(file, "crafted"));
			continue;
		}
		try {
			(void)swctl::parse_sim_state(file, "crafted");
			ADD_FAILURE() << "read";
		} catch (const swctl::UsageError &e) {
			EXPECT_THAT(e.what(), StartsWith("the state file crafted: "));
			EXPECT_THAT(e.what(), HasSubstr(std::string(c.refusal).rfind("state)") != std::string::npos
			                                    ? holds + c.refusal
			                                    : c.refusal));
		}
	}
}

// The module's writable variables are exactly those a state file keeps: a
// new one must be added to the file (and here). Names of the toolchain's
// own (__odr_asan...) are not the module's.
TEST(SimStateCoverage, TheModuleHasNoVariableTheStateFileMisses)
{
	if (std::string(SW_OBJDUMP).empty())
		GTEST_SKIP() << "no objdump";
	const Exec e = run_shell(
	    std::string(SW_OBJDUMP) + " -t " + SW_MODULE_LIB +
	    " | awk '$0 ~ / O \\.(data|bss)[. \\t]/ && $0 !~ /\\.data\\.rel\\.ro/ && $NF !~ /^__/ { print $NF }' | "
	    "sort -u");
	ASSERT_EQ(e.rc, 0) << e.out;
	EXPECT_EQ(e.out, "last_requested_ability\nnextFreeRuleNum\npri2qid\n");
}

} // namespace
} // namespace swctl_test
