/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Runs lines (script lines and named commands) on a backend and prints each
// result: one JSON object per line with --json, a transcript otherwise.
#pragma once

#include <iosfwd>
#include <map>
#include <vector>
#include <string>

#include "backend.h"
#include "exit.h"
#include "options.h"
#include "script_file.h"
#include "status.h"

namespace swctl
{

class Runner
{
public:
	Runner(Backend &backend, const Options &opts, std::ostream &out, std::ostream &err);

	// One line of a script or one command; returns its exit status.
	int run_line(const std::string &text);
	// One command given as its words (swctl's arguments), each taken whole.
	int run_words(const std::vector<std::string> &words);
	// The simulation's load at start: a transcript without echo shows it
	// only when it fails.
	int run_load();
	// A batch: every line is checked first, and a bad word anywhere sends
	// nothing (forced: the bad lines are skipped). Then every line in turn,
	// stopping at the first failure unless forced. Returns the first
	// failure's status (forced: the worst).
	int run_stream(std::istream &in);
	int run_batch(const Batch &lines);
	// The check of one line without sending: "" or what is wrong.
	std::string check_line(const std::string &text) const;

private:
	int run_words(const std::vector<std::string> &words, const std::string &text);
	int run_parsed(const ScriptLine &line, json &out);
	// On the device: what the line applied, into the backend's record.
	void note_applied(const ScriptLine &line, json &out);
	void warn_undone(const std::string &text, std::map<std::string, std::pair<unsigned, std::string>> &set_at);
	void print(const json &result);
	bool quiet_success_ = false;

	Backend &backend_;
	Options opts_;
	std::ostream &out_;
	std::ostream &err_;
	unsigned lineno_ = 0;
	std::string refusal_; // the batch's failing line: "refused: EINVAL (-22)"
	bool batch_ = false;
	std::vector<std::string> warned_; // a warning is said once a run
};

// The result of a line as people read it (several lines of text).
std::string transcript(const json &result, bool verbose, bool echo = true);

} // namespace swctl
