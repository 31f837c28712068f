/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The named commands of the table: finding a command from its words,
// checking and encoding its arguments, and reading the record that comes
// back. Also the commands that ask several getters (show, caps).
#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "runner.h"
#include "table.h"

namespace swctl
{

// One argument as given and as encoded.
struct Value {
	std::string text; // the word as given ("" when left out)
	uint32_t n = 0;   // the number it stands for (a range's start)
	uint32_t n2 = 0;  // a range's end
	Bytes bytes;      // a MAC address
};

// A command found in the table, with its checked arguments.
struct Parsed {
	const CommandDef *def = nullptr;
	std::vector<Value> values; // one per parameter
};

// Finds the command named by `words` and checks every argument; throws
// UsageError naming the bad word and what is allowed.
Parsed parse_command(const std::vector<std::string> &words);
// The command record of a parsed command, `def->size` bytes.
Bytes encode(const Parsed &p);
// The named fields of a returned record, and the output line.
json decode(const CommandDef &def, const Bytes &rec);
// The same fields as people read them (name -> text).
json decode_texts(const CommandDef &def, const Bytes &rec);
std::vector<std::string> format_output(const Parsed &p, const json &values, const json &texts);

// One parsed command through the backend: its status, the record as it
// came back, and on success its fields and output lines.
struct Sent {
	int status = 0;
	Bytes rec;
	json values;
	json texts;
	std::vector<std::string> lines;
};
Sent send(const Parsed &p, Backend &backend);
// A command from its words and arguments ("caps 1g", {"pc"}).
Parsed parse_words(const std::string &path, const std::vector<std::string> &args);
// A field's value as text ("on", "up 100full", "8").
std::string value_text(const json &v);

// The show forms of tables (vlan show, fdb show, rate-limit show, dos show,
// qos show, stats for every port).
int run_read_back(const std::string &which, Backend &backend, const Options &opts, json &out);
// The lines of a log (not its KERN_DEBUG lines), as text.
std::vector<std::string> log_texts(const json &log);

// rules show as a table, from the module's listing (its log lines), one row
// a rule with the ports by name under `swap_port` (-1: unknown, chip port
// numbers); `rows` gets the same as data.
std::vector<std::string> rules_table(const std::vector<std::string> &listing, int swap_port, json &rows);

// A chip API error code by its declared name ("CHIP_ERR_L2_NOT_FOUND"), and
// with its meaning ("CHIP_ERR_L2_NOT_FOUND, no such address entry"); "" for
// a code the chip API does not declare.
std::string chip_code_name(uint32_t code);
std::string chip_code_text(uint32_t code);
// For each chip code that log lines print (eight hex digits), once: "0x0006000a
// is the chip API's CHIP_ERR_L2_NOT_FOUND, no such address entry".
std::vector<std::string> chip_codes_in(const std::vector<std::string> &lines);
// What to do about a refusal, where swctl knows more than its status (the
// host driver's ENODEV: no switch module); "" otherwise.
std::string refusal_hint(int status, bool simulated);

// The port counters by their MIB names, and each one's key in JSON.
std::vector<std::string> counter_names();
std::string counter_key(const std::string &mib);

// The keys of a getter's values, read or not.
std::vector<std::string> out_keys(const CommandDef &def);

// show and caps.
int run_show(Backend &backend, const Options &opts, json &out);
int run_caps(Backend &backend, const Options &opts, json &out);

// The getter's port argument, which takes a list of ports (asked once per
// port); -1 when the command is no getter of a port.
int getter_port_param(const CommandDef &def);

// Runs the named command in `words` on the backend, filling `out` with its
// result. Returns the exit status; throws UsageError for a bad word before
// anything is sent.
int run_command(const std::vector<std::string> &words, Backend &backend, const Options &opts, json &out);

// Help text: every command, or those of one object ("vlan").
std::string help_text(const std::string &object);
// The manual page, in roff.
std::string man_page();
// The bash completion script.
std::string bash_completion();

} // namespace swctl
