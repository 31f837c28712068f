/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Runs lines (script lines and named commands) on a backend and prints each
// result: one JSON object per line with --json, a transcript otherwise.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <vector>
#include <string>

#include "backend.h"

namespace swctl
{

struct Options {
	bool json = false;
	bool dry_run = false;
	bool force = false;   // a batch goes on after a failed line
	bool verbose = false; // the transcript shows the chip calls too
	bool trace = false;   // named commands' JSON carries their log and chip calls
	bool pretty = false;  // indented JSON
	bool echo = true;     // the transcript repeats each line (off for one command)
};

// Exit statuses.
enum Exit : int {
	EXIT_OK = 0,
	EXIT_REFUSED = 1,         // the module refused a command
	EXIT_USAGE = 2,           // a bad word; nothing was sent
	EXIT_NO_DEVICE = 3,       // the control device cannot be opened
	EXIT_CAPTURE = 4,         // the capture file (--pcap) cannot be written
	EXIT_STATE_NOT_SAVED = 5, // the commands ran, the state file could not be written
	EXIT_NOT_REBUILT = 6,     // save: its batch, replayed from power-on, does not rebuild the configuration
};

// The control device is missing or cannot be opened (exit status 3).
class DeviceUnavailable : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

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
	int run_batch(const std::vector<std::string> &lines);
	// The check of one line without sending: "" or what is wrong.
	std::string check_line(const std::string &text) const;

private:
	int run_words(const std::vector<std::string> &words, const std::string &text);
	int run_parsed(const ScriptLine &line, json &out);
	void print(const json &result);
	bool quiet_success_ = false;

	Backend &backend_;
	Options opts_;
	std::ostream &out_;
	std::ostream &err_;
	unsigned lineno_ = 0;
	bool batch_ = false;
};

// The result of a line as people read it (several lines of text).
std::string transcript(const json &result, bool verbose, bool echo = true);
// "EIO", "EINVAL", ... or the chip code in hex, for a nonzero status.
std::string status_name(int status);

} // namespace swctl
