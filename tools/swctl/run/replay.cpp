// SPDX-License-Identifier: LicenseRef-Proprietary
// Lines run on a simulated switch of their own, within a process that may
// be using the simulated switch itself (simulation.h).
#include <memory>
#include <sstream>

#include "backend.h"
#include "runner.h"
#include "sim_state.h"
#include "simulation.h"
#include "words.h"

namespace swctl
{

std::string sim_replay(const std::vector<std::string> &lines, int swap_port, const std::function<void(Backend &)> &read,
                       SimReplayCache *cache)
{
	// The simulated switch this process uses, if any, is put back after. In
	// a process that never powered one on (swctl on the device) there is
	// none: its image does not read as a state, and nothing is put back.
	std::unique_ptr<SimImage> before;
	try {
		before =
		    std::make_unique<SimImage>(parse_sim_state(capture_sim_state(Board{}), "the simulated switch"));
	} catch (const UsageError &) {
	}
	std::string failed;
	{
		Board board;
		board.swap_port = swap_port;
		auto sim = make_sim_backend(board);
		std::ostringstream out, err;
		Options quiet;
		quiet.json = true;
		Runner runner(*sim, quiet, out, err);
		size_t from = 0;
		if (cache && !cache->image.empty() && cache->lines <= lines.size()) {
			apply_sim_image(parse_sim_state(cache->image, "the record's simulated switch"));
			from = cache->lines;
		} else if (runner.run_line("load") != EXIT_OK) {
			failed = "the module does not load on the simulated switch";
		}
		for (size_t i = from; failed.empty() && i < lines.size(); i++)
			if (runner.run_line(lines[i]) != EXIT_OK)
				failed = "its line " + quote_word(lines[i], 80) +
				         " fails on the simulated switch, where swctl reads the record";
		if (failed.empty()) {
			if (cache) {
				cache->image = capture_sim_state(board);
				cache->lines = lines.size();
			}
			read(*sim);
		} else if (cache) {
			*cache = SimReplayCache{};
		}
	}
	if (before)
		apply_sim_image(*before);
	return failed;
}

} // namespace swctl
