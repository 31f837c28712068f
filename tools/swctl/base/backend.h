/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Where commands go: the module on the simulated switch (in this process)
// or the host driver's control device (the module in a kernel).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bytes.h"
#include "json.h"

namespace swctl
{

struct ScriptLine;

// A frame at one of the hook crossings, for captures: the hook ("rx" or
// "tx"), "before" or "after", and the bytes; or at a switch port ("port1"),
// "in" or "out" and what befell it after a comma ("in, dropped: REASON",
// "out, mirror copy").
using FrameSink = std::function<void(const char *hook, const char *when, const Bytes &frame)>;

class Backend
{
public:
	virtual ~Backend() = default;
	virtual bool simulated() const = 0;
	// The caller's buffer is `rec`, exactly as long as it is; on return it
	// holds what the module left in it. Returns the status.
	virtual int ioctl(uint32_t code, Bytes &rec) = 0;
	// The command with an address that is mapped nowhere.
	virtual int ioctl_bad_address(uint32_t code) = 0;
	// Start of a line: what the line logs and asks of the chip is
	// collected from here on.
	virtual void mark()
	{
	}
	// Every printk call since mark() ([{level, text}]), and the chip calls;
	// null where the transport cannot see them.
	virtual json log_since_mark()
	{
		return nullptr;
	}
	virtual json chip_since_mark()
	{
		return nullptr;
	}
	// The kernel log's lines since mark() as dmesg shows them, KERN_DEBUG
	// aside, without building the JSON of log_since_mark(); false where the
	// transport has no quicker way (then log_since_mark() is read).
	virtual bool log_lines_since_mark(std::vector<std::string> &lines)
	{
		(void)lines;
		return false;
	}
	// Lines only the simulation serves (frames, faults, globals, load,
	// unload, model): fills `out` with the line's result fields.
	virtual void run_sim_line(const ScriptLine &line, json &out) = 0;
	// What the module has no command to read, read from the switch model
	// ("vlans", "pvids", "fdb", "rate"); null where there is no model.
	virtual json model_read(const std::string &what)
	{
		(void)what;
		return nullptr;
	}
	// Where model_read answers from, as the output names it ("switch
	// model", "swctl's record"); "" where it answers nothing.
	virtual std::string model_source()
	{
		return simulated() ? "switch model" : "";
	}
	// Why model_read answers nothing here ("" where it answers).
	virtual std::string model_unknown()
	{
		return simulated() ? "" : "swctl keeps no record of what it applied through this transport";
	}
	// On the device: a command that changed the switch succeeded (its words
	// as one line), or a line changed it in a way no command describes
	// (why). Returns a warning when it cannot be kept, "" otherwise.
	virtual std::string applied(const std::string &line)
	{
		(void)line;
		return "";
	}
	virtual std::string applied_unknown(const std::string &why)
	{
		(void)why;
		return "";
	}
	// The simulation only: puts the switch, the module and the pending
	// faults aside and powers on a switch in their place, the module not yet
	// loaded and its variables as at load, the board options kept; false
	// where there is none. replay_end() puts the switch back as it was.
	virtual bool replay_begin()
	{
		return false;
	}
	virtual void replay_end()
	{
	}
	// The host driver's swap_port as it stands (-1 where it cannot be read):
	// which chip ports are the PC and the LAN port.
	virtual int board_swap_port()
	{
		return -1;
	}
	// Where frames at the hooks go from now on (the simulation only).
	virtual void set_frames(FrameSink)
	{
	}
};

struct Board {
	int swap_port = 0;
	int link_speed = 1000;
	int rgmii_mode = 1;
};

// The module on a freshly powered-on switch model, not yet loaded.
std::unique_ptr<Backend> make_sim_backend(const Board &board, FrameSink frames = {});
// The control device at `path`, opened at the first command; a command
// throws std::runtime_error when it cannot be opened.
std::unique_ptr<Backend> make_device_backend(const std::string &path);

} // namespace swctl
