/* SPDX-License-Identifier: LicenseRef-Proprietary */
// What the stages ask of the simulated switch beyond its backend. The
// simulation (sim/) answers; a swctl built without it (SWCTL_SIM=OFF)
// answers from run/no_sim.cpp, where no simulation line ever runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "json.h"

namespace swctl
{

class Backend;

// Whether a fault line may name chip API call `name`, and the calls it may
// name (for "did you mean"). Without the simulation every name passes: the
// line is refused when it runs.
bool sim_chip_call_known(const std::string &name);
std::vector<std::string> sim_chip_calls();
// How many faults the switch model holds pending at most.
unsigned sim_fault_max();
// An explain line's matrix as a table for people, one row a class, one
// column an ingress port.
std::string explain_text(const json &matrix);
// Runs `lines` (named commands) on the simulated switch from a fresh load
// with `swap_port`, then calls `read` on it; the process's simulated switch
// is as it was after. "" when every line ran, else why not (and without
// the simulation, that it is not there).
// With a cache, the switch as it stood after the lines of the last call
// is taken up again, and only the lines after those run (the lines only
// ever grow at their end between calls).
struct SimReplayCache {
	std::vector<unsigned char> image;
	size_t lines = 0;
};
std::string sim_replay(const std::vector<std::string> &lines, int swap_port, const std::function<void(Backend &)> &read,
                       SimReplayCache *cache = nullptr);
// Refuses (UsageError) an output file `path` that is the open state file.
void refuse_state_file_as_output(const std::string &path, const std::string &what);

} // namespace swctl
