// SPDX-License-Identifier: LicenseRef-Proprietary
// The places a command has besides its index row, walked from the index:
// each command of commands/index.cpp has its named command and its help
// topic in swctl, a case in the fault sweep's list and a case in a VM case
// table, every chip call it makes is one the model's fault injection
// knows, and its record's size and every member's offset are asserted in
// the ABI header. A command added without one of them fails here, naming the file to
// edit (HACKING.md, "Adding a command").
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "commands/index.h"
#include "kernel/vmtest/case_table.h"
#include "model/faults.h"
#include "tests/command_cases.h"
#include "swctl_test.h"
#include "parse.h"
#include "table.h"
#include "words.h"

namespace swctl
{
namespace
{

namespace fs = std::filesystem;

struct Row {
	uint32_t code;
	std::string op;
};

std::vector<Row> index_rows()
{
	u32 n = 0;
	const cmd_row *rows = rtl8363nb_command_index(&n);
	std::vector<Row> all;
	for (u32 i = 0; i < n; i++)
		all.push_back({rows[i].code, rows[i].op});
	return all;
}

std::string what(const Row &r)
{
	return hex32(r.code) + " " + r.op;
}

TEST(Checklist, EveryCommandHasItsSwctlRowAndHelpTopic)
{
	std::set<std::string> topics;
	for (const Topic &t : command_topics())
		topics.insert(t.object);
	for (const Row &r : index_rows()) {
		const auto named = std::find_if(command_table().begin(), command_table().end(),
		                                [&](const CommandDef &c) { return c.code == r.code; });
		EXPECT_NE(named, command_table().end())
		    << what(r) << ": no named command sends it; add its words to tools/swctl/table.cpp";
	}
	for (const CommandDef &c : command_table()) {
		const std::string object = c.path.substr(0, c.path.find(' '));
		EXPECT_TRUE(topics.count(object))
		    << "'" << c.path << "': its object '" << object
		    << "' has no help topic; add a row to command_topics() in tools/swctl/table.cpp";
	}
}

TEST(Checklist, EveryCommandHasAFaultSweepCase)
{
	std::set<uint32_t> covered;
	for (const sw_cases::Case &c : sw_cases::cases())
		covered.insert(c.code);
	for (const Row &r : index_rows())
		EXPECT_TRUE(covered.count(r.code)) << what(r) << ": no case; add one to tests/command_cases.h";
}

TEST(Checklist, EveryCommandHasAVmCase)
{
	const fs::path dir = fs::path(SWCTL_SOURCE_DIR) / "kernel/vmtest/cases";
	std::set<uint32_t> covered;
	for (const auto &e : fs::directory_iterator(dir)) {
		if (e.path().extension() != ".tsv")
			continue;
		std::ifstream in(e.path());
		std::vector<vmcase::Case> cases;
		std::vector<vmcase::Error> errors;
		vmcase::parse_table(in, cases, errors);
		for (const vmcase::Case &c : cases)
			covered.insert(c.code);
	}
	for (const Row &r : index_rows())
		EXPECT_TRUE(covered.count(r.code))
		    << what(r) << ": no case in kernel/vmtest/cases/<family>.tsv; add its success and refusal cases to "
		    << "the table of its family (core, defaults, l2vlan, port, rules, traffic)";
}

TEST(Checklist, EveryChipCallACommandMakesCanBeFailed)
{
	// The chip calls of each command's cases, as the trace shows them.
	std::map<std::string, std::string> unknown; // chip call -> a command that makes it
	size_t calls = 0;
	for (const sw_cases::Case &c : sw_cases::cases()) {
		std::string script;
		for (const auto &[code, rec] : c.setup)
			script += "ioctl " + hex32(code) + " " + hex(rec) + "\n";
		script += "ioctl " + hex32(c.code) + " " + hex(c.rec) + "\n";
		const swctl_test::SimRun r = swctl_test::run_json(script, Board{c.swap_port, 1000, 1});
		EXPECT_EQ(r.lines.size(), c.setup.size() + 2) << c.name << ": " << r.err;
		for (const json &line : r.lines)
			for (const json &call : line.value("chip", json::array())) {
				const std::string fn = call.at("call");
				calls++;
				if (!model_fault_known(fn.c_str()))
					unknown.emplace(fn, c.name);
			}
	}
	EXPECT_GT(calls, 0u) << "the trace shows the chip calls";
	for (const auto &[fn, name] : unknown)
		ADD_FAILURE()
		    << name << " calls " << fn
		    << ", which fault injection does not know; add it to the chip call names in model/trace.cpp";
}

// A setter row of swctl's table ("vlan pvid PORTS VID") by its words and code.
std::string setter_name(const CommandDef &c)
{
	return "'" + synopsis(c) + "' (" + hex32(c.code) + ")";
}

// Every setter says what reads it back and whether save writes it: a row
// with neither a getter nor a reason, or neither a place in the batch nor a
// reason it has none, fails here by name. And a row with a place is written:
// saved from a configuration that sets every setter save writes, the batch
// holds a line of each.
TEST(Checklist, EverySetterIsSavedOrSaysWhyNot)
{
	std::vector<const CommandDef *> saved;
	for (const CommandDef &c : command_table()) {
		// Not setters: getters, show forms, the rule listing.
		if (c.code == 0 || !c.outs.empty() || c.special || c.listing)
			continue;
		const std::string where = "; give its row in tools/swctl/grammar/table.cpp";
		EXPECT_TRUE(c.save.getter || c.save.no_getter)
		    << setter_name(c) << ": names no getter and no reason it has none" << where
		    << " .save.getter (the getter's words) or .save.no_getter (why)";
		if (c.save.getter) {
			EXPECT_NE(getter_row(c.save.getter), nullptr)
			    << setter_name(c) << ": its getter '" << c.save.getter << "' is no getter of the table";
		}
		EXPECT_TRUE(c.save.step != SaveStep::None || c.save.not_saved)
		    << setter_name(c) << ": save never writes it and says not why" << where
		    << " .save.step (where save writes it; a getter's or a part of save's) or .save.not_saved (why)";
		if (c.save.step != SaveStep::None)
			saved.push_back(&c);
	}
	ASSERT_FALSE(saved.empty());
	// A configuration with every part save writes in it.
	const std::string script = "early-init\nreset-defaults\nlink-status lan down\nqos init 4\nvlan init\n"
	                           "vlan mode dot1q\nvlan create 10\nvlan add 10 pc,lan untagged pc\n"
	                           "vlan range 20-22 lan,cpu\nqos queue-map 3 2\nrate-limit broadcast pc 1mbit\n"
	                           "mirror set pc cpu\nfdb add 02:00:00:00:00:11 lan vlan 10 type static\n"
	                           "rules default\nrules forward pc lan broadcast\nrules dot1x 1 1\n"
	                           "rules no-redirect lan tagged\nrules drop pc stp\n"
	                           "rules forward-bpdus lan cpu lldp\nrules on pc\nsave\n";
	const swctl_test::SimRun r = swctl_test::run_json(script);
	ASSERT_EQ(r.rc, 0) << r.err;
	std::set<const CommandDef *> written;
	for (const json &l : r.lines.back().at("output")) {
		const std::string line = l.get<std::string>();
		if (!line.empty() && line[0] != '#')
			written.insert(parse_command(split_words(line)).def);
	}
	for (const CommandDef *c : saved)
		EXPECT_TRUE(written.count(c)) << setter_name(*c)
		                              << ": its row says save writes it, and the batch saved from a "
		                                 "configuration that sets it holds no line of it";
}

std::string read_file(const std::string &path)
{
	std::ifstream f(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The record of every row that copies one: a size assert and an offset
// assert for each member, in include/uapi/rtl8363nb_ioctl.h, so that the
// layout user space relies on cannot move unnoticed.
TEST(Checklist, EveryRecordHasItsSizeAndOffsetAsserts)
{
	const std::string index = read_file(std::string(SWCTL_SOURCE_DIR) + "/commands/index.cpp");
	const std::string abi = read_file(std::string(SWCTL_SOURCE_DIR) + "/include/uapi/rtl8363nb_ioctl.h");
	// CMD_ROW(code, direction, record, ...): the rows as the index writes them.
	const std::regex row(R"(CMD_ROW\(\s*(RTL8363NB_IOC_\w+)\s*,\s*(\w+)\s*,\s*(\w+)\s*,)");
	std::map<std::string, std::string> records; // record -> a code that copies it
	size_t rows = 0;
	for (auto it = std::sregex_iterator(index.begin(), index.end(), row); it != std::sregex_iterator(); ++it) {
		rows++;
		if ((*it)[2] != "NONE")
			records.emplace((*it)[3], (*it)[1]);
	}
	u32 count = 0;
	rtl8363nb_command_index(&count);
	ASSERT_EQ(rows, count) << "commands/index.cpp's CMD_ROW lines were not all read";
	for (const auto &[rec, code] : records) {
		const std::string s = "struct rtl8363nb_" + rec + "_rec";
		const size_t at = abi.find(s + " {");
		ASSERT_NE(at, std::string::npos) << code << ": no " << s << " in the ABI header";
		const std::string body = abi.substr(at, abi.find("};", at) - at);
		const std::string where = code + " (" + s + "), include/uapi/rtl8363nb_ioctl.h: ";
		EXPECT_NE(abi.find("RTL_UAPI_ASSERT(sizeof(" + s + ") =="), std::string::npos)
		    << where << "add RTL_UAPI_ASSERT(sizeof(" << s << ") == N, ...)";
		const std::regex member(R"(\brtl_u\d+\s+(\w+)\s*(\[[^\]]*\])?\s*;)");
		size_t members = 0;
		for (auto m = std::sregex_iterator(body.begin(), body.end(), member); m != std::sregex_iterator();
		     ++m) {
			members++;
			EXPECT_NE(abi.find("RTL_UAPI_OFFSETOF(" + s + ", " + (*m)[1].str() + ") =="), std::string::npos)
			    << where << "add RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(" << s << ", " << (*m)[1]
			    << ") == N, ...)";
		}
		EXPECT_GT(members, 0u) << where << "no members read";
	}
}

} // namespace
} // namespace swctl
