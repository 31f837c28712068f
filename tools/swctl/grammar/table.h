/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The table of named commands: for each, its words, its arguments, how they
// are encoded into the command record, and how the record that comes back
// reads. Help text, the manual page and the index test all come from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swctl
{

// What an argument may be.
enum class Kind {
	Ports,    // pc, lan, cpu, lists (pc,lan) and all: a port selection mask
	FrontSet, // pc, lan, pc,lan or all (the front ports only)
	Port,     // exactly one of pc, lan, cpu
	Front,    // exactly one of pc, lan
	OnOff,    // on | off -> 1 | 0
	Number,   // lo..hi, decimal or 0x hex
	Choice,   // one of the named choices (numbers in lo..hi too when hi > lo)
	Mac,      // aa:bb:cc:dd:ee:ff -> six bytes
	Vid,      // 0..4095, or a named choice (all, any -> 0xFFFF)
	VidRange, // 10 or 10-20 -> start, end
	Classes,  // packet class names, comma-separated -> flag word
	Flag,     // a bare keyword: present 1, absent 0
	Rate,     // off, or a rate with a unit (1000kbit, 10mbit; a bare number is kbit/s)
};

// The VLAN id reserved by 802.1Q, which no VLAN set-up may use.
constexpr uint32_t kReservedVid = 4095;

// The storm meters count bits, in units of 1 kbit/s, up to this rate.
constexpr uint32_t kMeterKbitMax = 0x3FFFF8;

struct Choice {
	const char *name;
	uint32_t value;
};

struct Param {
	const char *name; // field name in --json and in output formats
	const char *key;  // nullptr: positional; otherwise "key VALUE" (or the bare flag)
	const char *meta; // what help shows: PORTS, MODE, ...
	Kind kind;
	uint32_t lo = 0, hi = 0;          // Number; Classes: the allowed flag bits in hi
	std::vector<Choice> choices = {}; // Choice, Vid, Classes (names of flags), Ports (extra words)
	bool optional = false;            // positional: may be left out; keyword: always optional
	uint32_t dflt = 0;                // value when left out
	const char *help = "";
	std::vector<uint32_t> masks = {}; // Ports: the only masks allowed (empty: any)
	const char *refused = nullptr;    // "word: why": a word the module cannot express
	bool all_front = false;           // Ports: all is pc,lan (the CPU uplink only by name)
};

// One field of the record: from an argument (part 1: a range's end) or a
// constant.
struct Put {
	int param; // index into params, or -1 for the constant
	uint16_t off;
	uint16_t width; // 1, 2, 4, or 6 (MAC)
	uint32_t value = 0;
	int part = 0;
};

// How a field of the returned record reads.
enum class Show {
	Number,
	Hex,
	OnOff,
	Choice, // by name from the choices, the number otherwise
	Ports,  // a port selection mask by names
	Mac,
	Counters,  // the port counter record, every counter by name
	Supported, // 1 supported, 0 not (a boolean)
	Bits,      // a flag word: the set bits, by the choices' names where given
	LinkState, // the resolved link mode: link_up, speed, duplex
};

struct Out {
	const char *name;
	uint16_t off;
	uint16_t width;
	Show show;
	std::vector<Choice> choices = {};
};

// Where save writes a setter, in the order the batch runs: each step may
// rely on the ones before it and none undoes one before it.
enum class SaveStep {
	None,       // never written (SaveAs::not_saved says why)
	Bringup,    // early-init, reset-defaults: the batch starts from them
	Ports,      // each front port's settings, from their getters
	PortsDown,  // the ports taken down, from the switch model
	SwitchWide, // from their getters
	QosInit,    // the number of queues: before the PVIDs, priorities and queue table it resets
	VlanInit,   // vlan init where the reserved VLAN ids' handling shows it ran, from the switch model
	VlanMode,   // from its getter
	VlanTable,  // the VLAN table, from the switch model
	Pvid,       // each port's VLAN id, from its getter
	Priorities, // port priorities and the 802.1p remap, from their getters
	QueueMap,   // the entries the initialisation does not leave so
	Rates,      // the storm limits, from the switch model
	MirrorSet,  // mirroring, from its getter
	Mirror,     // mirror isolation, from its getter
	Dos,        // from its getter
	Fdb,        // the configured addresses, from the switch model
	Rules,      // the rule table as the commands that write it, from the switch model
	RuleLookup, // rule lookup per port, from the switch model
};

// How save treats a setter, and what reads it back.
struct SaveAs {
	SaveStep step = SaveStep::None;
	const char *getter = nullptr;    // the getter row (its words) that reads what this sets
	const char *field = nullptr;     // the getter's field holding the value (null: its first)
	const char *no_getter = nullptr; // setters no getter reads: why
	const char *not_saved = nullptr; // setters save never writes: why
};

struct CommandDef {
	std::string path;    // "vlan add"
	const char *summary; // one line for help
	uint32_t code = 0;   // command code; 0 with `special` for commands of several codes
	uint16_t size = 0;   // the record's size
	std::vector<Param> params = {};
	std::vector<Put> puts = {};
	std::vector<Out> outs = {};
	const char *format = nullptr;  // output line; {name} is a field or an argument
	const char *special = nullptr; // "show", "caps": served by code of their own
	const char *details = "";      // more help text
	// How the command goes beyond one record each way, which the command
	// path reads from the row:
	int split_cpu = -1;   // this Ports parameter given a front port and the CPU port goes as two
	                      // commands, the front port first (the module takes the CPU port alone)
	bool listing = false; // the answer is the rule listing it prints to the kernel log, read into rows
	// save, show and side effects
	SaveAs save = {};
	bool shown = false;                   // getters: part of show's line for each port
	const char *effect = nullptr;         // what else it sets, said in help, the manual page and its output
	std::vector<std::string> resets = {}; // setter rows whose settings it puts back (a batch warns)
};

const std::vector<CommandDef> &command_table();
// The getter row named `path` (a row with a code and outputs); null for none.
const CommandDef *getter_row(const std::string &path);
// Objects in help order ("link-mode", "vlan", ...), each with its one-line description.
struct Topic {
	const char *object;
	const char *summary;
};
const std::vector<Topic> &command_topics();

// The usage of a command: "vlan add VID PORTS [untagged PORTS]".
std::string synopsis(const CommandDef &c);

} // namespace swctl
