/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The simulated switch of one run (--sim): its state file, the board it is
// powered on with, the capture, and the module's load or resume ahead of
// the commands. A swctl built without the simulation refuses it
// (run/no_sim.cpp).
#pragma once

#include <memory>
#include <string>

#include "backend.h"
#include "options.h"
#include "runner.h"

namespace swctl
{

struct SimRequest {
	Board board; // as given on the command line (the defaults otherwise)
	bool swap_given = false, speed_given = false, rgmii_given = false;
	std::string state_path; // "" for none
	bool reset = false;     // swctl --sim reset
	std::string pcap;       // "" for no capture
};

class SimSession
{
public:
	// Opens the state file and settles the board (UsageError when they do
	// not agree), then opens the capture: the whole start-up before
	// anything runs.
	explicit SimSession(SimRequest request);
	~SimSession();
	SimSession(const SimSession &) = delete;
	SimSession &operator=(const SimSession &) = delete;

	Backend &backend();
	// The load, or the resume of the state file, printed by `runner` as
	// `opts` ask; then the capture starts. Returns the exit status so far.
	int start(Runner &runner, const Options &opts);
	// The state written back after the commands: `rc`, or the status of a
	// state that could not be saved.
	int finish(int rc, const Options &opts);

private:
	struct Impl;
	std::unique_ptr<Impl> impl_;
};

} // namespace swctl
