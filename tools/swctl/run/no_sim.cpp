// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl for the device alone (SWCTL_SIM=OFF): what the simulated switch
// answers elsewhere. --sim is refused before anything runs, and no
// simulation line gets past the runner, so the rest is never asked.
#include "sim_session.h"
#include "simulation.h"
#include "words.h"

namespace swctl
{

struct SimSession::Impl {
};

SimSession::SimSession(SimRequest)
{
	throw UsageError("this swctl was built for the device alone, without the simulated switch: use --device "
	                 "(or a swctl built with the simulation)");
}

SimSession::~SimSession() = default;

Backend &SimSession::backend()
{
	throw UsageError("no simulated switch");
}

int SimSession::start(Runner &, const Options &)
{
	return EXIT_OK;
}

int SimSession::finish(int rc, const Options &)
{
	return rc;
}

bool sim_chip_call_known(const std::string &)
{
	return true;
}

std::vector<std::string> sim_chip_calls()
{
	return {};
}

unsigned sim_fault_max()
{
	return 0;
}

std::string explain_text(const json &)
{
	return "";
}

std::string sim_replay(const std::vector<std::string> &, int, const std::function<void(Backend &)> &, SimReplayCache *)
{
	return "this swctl was built for the device alone, without the simulated switch, which reads the record";
}

void refuse_state_file_as_output(const std::string &, const std::string &)
{
}

} // namespace swctl
