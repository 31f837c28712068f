/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A simulated switch that persists between runs: the state file is a
// journal of the lines run since power-on (and the board it was powered on
// with), replayed at start with its output discarded. The model has no wall
// time, so the replay reaches exactly the state the last run left. The file
// is locked (flock) from before it is read until after it is written, so
// runs on one file take turns.
#pragma once

#include <string>
#include <vector>

#include "backend.h"

namespace swctl
{

class SimState
{
public:
	// Opens (creating) and locks `path`; throws UsageError when it cannot,
	// or when it is not a state file of this version.
	explicit SimState(const std::string &path);
	~SimState();
	SimState(const SimState &) = delete;
	SimState &operator=(const SimState &) = delete;

	// No journal yet (a new or emptied file).
	bool fresh() const
	{
		return fresh_;
	}
	const Board &board() const
	{
		return board_;
	}
	const std::vector<std::string> &journal() const
	{
		return lines_;
	}
	// Powered off and on: the journal starts again with this board.
	void reset(const Board &board);
	// Adds the lines of this run and writes the file.
	void save(const std::vector<std::string> &ran);

private:
	std::string path_;
	int fd_ = -1;
	bool fresh_ = true;
	bool rewrite_ = false;
	size_t saved_ = 0; // lines already in the file
	Board board_;
	std::vector<std::string> lines_;
};

// The journal's first line.
constexpr const char *kSimStateMagic = "swctl-sim-state 1";

} // namespace swctl
