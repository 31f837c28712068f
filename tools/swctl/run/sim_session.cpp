// SPDX-License-Identifier: LicenseRef-Proprietary
#include "sim_session.h"

#include <iostream>
#include <sstream>

#include "exit.h"
#include "pcap_sink.h"
#include "sim_state.h"
#include "words.h"

namespace swctl
{

struct SimSession::Impl {
	std::unique_ptr<SimState> state;
	FrameSink capture;
	std::unique_ptr<Backend> backend;
};

SimSession::SimSession(SimRequest r) : impl_(std::make_unique<Impl>())
{
	Board board = r.board;
	std::unique_ptr<SimState> &state = impl_->state;
	if (!r.state_path.empty()) {
		state = std::make_unique<SimState>(r.state_path, r.reset ? SimState::Open::Reset : SimState::Open::Run);
		const bool board_given = r.swap_given || r.speed_given || r.rgmii_given;
		if (r.reset) {
			// The file's board options, each replaced only when given.
			Board b = state->board_known() ? state->board() : Board{};
			if (!state->board_known() && !state->fresh() &&
			    !(r.swap_given && r.speed_given && r.rgmii_given))
				std::cerr << "swctl: the board options of the state file " << r.state_path
				          << " cannot be read: the defaults replace those not given\n";
			if (r.swap_given)
				b.swap_port = board.swap_port;
			if (r.speed_given)
				b.link_speed = board.link_speed;
			if (r.rgmii_given)
				b.rgmii_mode = board.rgmii_mode;
			board = b;
			state->reset(board);
		} else if (!state->fresh() && board_given) {
			throw UsageError("the board options take effect at power-on: swctl --sim reset with them "
			                 "powers the switch in " +
			                 r.state_path + " off and on");
		} else if (!state->fresh()) {
			board = state->board();
		} else {
			state->use_board(board);
		}
	}
	// (opened once the state file is known: a capture never overwrites it)
	if (!r.pcap.empty()) {
		refuse_state_file_as_output(r.pcap, "the capture");
		impl_->capture = open_pcap_sink(r.pcap);
	}
	impl_->backend = make_sim_backend(board);
}

SimSession::~SimSession() = default;

Backend &SimSession::backend()
{
	return *impl_->backend;
}

int SimSession::start(Runner &runner, const Options &opts)
{
	Backend &backend = *impl_->backend;
	SimState *state = impl_->state.get();
	int rc = EXIT_OK;
	if (state && state->version() == 2) {
		// --json starts with the load whether or not the switch was
		// powered on in this run: a resumed switch gives the load of its
		// power-on (the same board on a switch powered on just now),
		// marked resumed; then the state goes over it.
		if (opts.json) {
			std::ostringstream load_out, load_err;
			Options quiet;
			quiet.json = true;
			Runner loader(backend, quiet, load_out, load_err);
			loader.run_line("load");
			json load = json::parse(load_out.str(), nullptr, false);
			if (load.is_object()) {
				load["resumed"] = true;
				std::cout << load.dump(opts.pretty ? 2 : -1) << "\n";
			}
		}
		state->restore();
	} else if (state && state->version() == 1) {
		// A journal of version 1: its lines again, unseen.
		std::ostringstream null_out, null_err;
		Options quiet;
		quiet.force = true;
		quiet.json = true;
		Runner replay(backend, quiet, null_out, null_err);
		for (const std::string &l : state->journal())
			replay.run_line(l);
		// --json starts with the load whether or not the switch was
		// powered on in this run: a resumed switch gives the load of its
		// power-on, marked resumed.
		std::istringstream replayed(null_out.str());
		std::string first;
		if (opts.json && std::getline(replayed, first)) {
			json load = json::parse(first, nullptr, false);
			if (load.is_object() && load.value("line", "") == "load") {
				load["resumed"] = true;
				std::cout << load.dump(opts.pretty ? 2 : -1) << "\n";
			}
		}
	} else {
		rc = runner.run_load();
	}
	if (state)
		state->started();
	if (impl_->capture)
		backend.set_frames(impl_->capture);
	return rc;
}

int SimSession::finish(int rc, const Options &opts)
{
	if (!impl_->state || opts.dry_run)
		return rc;
	try {
		impl_->state->save();
	} catch (const StateNotSaved &e) {
		// Whatever the commands answered, they ran: not "nothing sent".
		std::cerr << "swctl: " << e.what() << "\n";
		return rc == EXIT_OK || rc == EXIT_USAGE ? EXIT_STATE_NOT_SAVED : rc;
	}
	return rc;
}

} // namespace swctl
