/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The script lines of the simulation: the machine interface that tests and
// scripts drive the module with (raw commands, faults, frames, board
// globals, load and unload, the switch model's set-up).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "words.h"

namespace swctl
{

enum class LineKind {
	Ioctl,       // ioctl CODE [BYTES...|@bad]
	Fault,       // fault FUNCTION NTH CODE
	FaultClear,  // fault clear
	Rx,          // rx BYTES... [nonlinear N] [nomem]
	Tx,          // tx INFOBYTES BYTES... [headroom N] [cloned] [nomem]
	Set,         // set swap_port|link_speed|rgmii_mode N
	Load,        // load
	Unload,      // unload
	ModelLink,   // model link PORT up|down [SPEED DUPLEX]
	ModelPhyreg, // model phyreg PORT REG VALUE
	ModelFrame,  // model frame PORT BYTES... (PORT a chip port or pc|lan|cpu)
	ModelTick,   // model tick MS
	Explain,     // explain [--live] [--vlan LIST] [--svg FILE]
	Command,     // a named command of the grammar
};

struct ScriptLine {
	std::string text; // the line as written, without surrounding blanks
	LineKind kind = LineKind::Command;
	std::vector<std::string> words;

	// ioctl
	uint32_t code = 0;
	Bytes bytes; // ioctl record, rx/tx/model frame
	bool bad_address = false;
	// fault
	std::string function;
	uint32_t nth = 0;
	int32_t fault_code = 0;
	// rx / tx
	Bytes info;                       // tx: the 8 port tag info bytes
	std::optional<uint32_t> headlen;  // rx: bytes in the linear part
	std::optional<uint32_t> headroom; // tx
	bool cloned = false;
	bool nomem = false;
	// set
	std::string global;
	int32_t value = 0;
	// model
	uint32_t port = 0, up = 0, speed = 0, duplex = 0, reg = 0, regval = 0;
	std::string port_role; // model frame: pc, lan or cpu, mapped when the line runs
	uint32_t ms = 0;       // model tick
	std::string svg;       // explain: the picture's file, if any
	// explain --live (the switch's dynamic state as it is) and --vlan LIST
	// (the VLAN ids of the tagged rows)
	bool live = false;
	std::vector<uint32_t> vlans;
};

// True when the first word starts a script line rather than a named command.
bool is_script_keyword(const std::string &word);

// Parses one non-empty line; throws UsageError naming the bad word.
ScriptLine parse_script_line(const std::string &text);
// The same for words already apart (a command's arguments), each taken whole:
// a blank or control character inside one is part of it, so that a number
// such as "450\n" or " 5" is refused. `text` is the line shown for them.
ScriptLine parse_script_words(const std::vector<std::string> &words, const std::string &text);

} // namespace swctl
