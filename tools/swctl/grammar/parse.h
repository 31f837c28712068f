/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Words to a parsed command: finding a command of the table from its words
// and checking each argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table.h"
#include "words.h"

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
// A command from its words and arguments ("caps 1g", {"pc"}).
Parsed parse_words(const std::string &path, const std::vector<std::string> &args);

// The getter's port argument, which takes a list of ports (asked once per
// port); -1 when the command is no getter of a port.
int getter_port_param(const CommandDef &def);

} // namespace swctl
