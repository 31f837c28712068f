/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A simulated switch that persists between runs. The state file holds the
// state itself (version 2): the board options it was powered on with, the
// module's parameters, whether the module is loaded, the module's variables,
// the switch model's state (the virtual clock included) and the pending
// faults. A start reads it back whatever ran before; nothing is replayed.
//
// The file is opened without following links and only when it is a regular
// file of the caller (or root). It is locked (flock) from before it is read
// until after it is written, so runs on one file take turns, and written
// whole into a new file of the same directory, flushed and renamed over the
// old one: a run killed at any moment leaves the old state or the new.
//
// A version 1 file (a journal of the lines run since power-on) is still
// read: its lines of the kinds version 1 journaled are run again, output
// discarded, and the next write puts the state in version 2.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

#include "backend.h"
#include "exit.h"
#include "simulation.h"

namespace swctl
{

struct SimImage;

class SimState
{
public:
	enum class Open {
		Run,   // the state is read, and refused unless it is a whole state file
		Reset, // only the first line is checked: any version will be replaced
	};
	// Opens (creating) and locks `path`; throws UsageError when it cannot,
	// or (Run) when it holds no state this swctl reads.
	SimState(const std::string &path, Open how);
	~SimState();
	SimState(const SimState &) = delete;
	SimState &operator=(const SimState &) = delete;

	const std::string &path() const
	{
		return path_;
	}
	// No state yet (a new or empty file, or after reset()).
	bool fresh() const
	{
		return version_ == 0;
	}
	// 1: a journal to replay (journal()); 2: a state to restore().
	int version() const
	{
		return version_;
	}
	// The board options of the file (Reset: those that could be read; false
	// when none could).
	bool board_known() const
	{
		return board_known_;
	}
	const Board &board() const
	{
		return board_;
	}
	// Version 1: the lines to run again, only of the kinds it journaled.
	const std::vector<std::string> &journal() const
	{
		return journal_;
	}
	// Version 2: puts this process's simulated switch into the file's state
	// (after the backend powered it on with board()).
	void restore() const;
	// Powered off and on: the next save writes a fresh state with `board`.
	void reset(const Board &board);
	// A fresh file: the board it is powered on with.
	void use_board(const Board &board);
	// Call once the state is in place (restored, replayed or loaded): what
	// save() compares against.
	void started();
	// Writes this process's simulated switch if it differs from what the
	// run started with (or the file is of version 1, or fresh). Throws
	// StateNotSaved (naming the file) when it cannot.
	void save();
	// True when `path` names this state file (the same file, through any
	// link); false when it names another or none.
	bool is_this_file(const std::string &path) const;

private:
	void read_run(const std::vector<char> &bytes);
	void read_reset(const std::vector<char> &bytes);
	[[noreturn]] void refuse(const std::string &why) const;
	void remove_leftovers() const;

	std::string path_;
	int fd_ = -1;
	dev_t dev_ = 0;
	ino_t ino_ = 0;
	mode_t mode_ = 0644;
	bool read_only_ = false;
	bool reset_ = false;
	int version_ = 0;
	bool board_known_ = false;
	Board board_;
	std::vector<std::string> journal_;
	std::vector<unsigned char> image_;   // version 2: the file's bytes
	std::unique_ptr<SimImage> parsed_;   // and what they hold
	std::vector<unsigned char> started_; // the state the run started from
};

// The first line of every state file, "swctl-sim-state VERSION".
constexpr const char *kSimStateMagicPrefix = "swctl-sim-state ";
constexpr int kSimStateVersion = 2;
// The largest state file read (a version 1 journal could grow to this).
constexpr size_t kMaxStateFileBytes = 64 * 1024 * 1024;

// The encoded state of this process's simulated switch (a whole version 2
// file's bytes), and its check: the image's contents, or UsageError
// (naming `path`) for bytes that are no whole version 2 state of this
// build's layout.
std::vector<unsigned char> capture_sim_state(const Board &power_on);
struct SimImage {
	Board board;   // at power-on
	Board globals; // the module's parameters now
	bool loaded = false;
	std::vector<unsigned char> module; // the module's variables, by member
	std::vector<unsigned char> model;  // model_state_save's bytes
	std::vector<unsigned char> faults; // the fault table
};
// Values are checked against what the switch and the module can hold unless
// `own`: bytes this process captured of itself (a switch never powered on
// holds zeros no chip call would leave) are taken as they are.
SimImage parse_sim_state(const std::vector<unsigned char> &bytes, const std::string &path, bool own = false);
void apply_sim_image(const SimImage &image);

} // namespace swctl
