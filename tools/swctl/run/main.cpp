// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl: the control tool of the rtl8363nb switch module, on the device
// (--device) or on the simulated switch in this process (--sim).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>

#include "applied.h"
#include "backend.h"
#include "index_json.h"
#include "runner.h"
#include "script_file.h"
#include "sim_session.h"
#include "help.h"
#include "words.h"
#include <sstream>

namespace
{

constexpr const char *kDefaultDevice = "/dev/rtl8363nb_ctl";
constexpr const char *kDeviceEnv = "SWCTL_DEVICE";
constexpr const char *kStateEnv = "SWCTL_SIM_STATE";

// Global flags may also follow the command's words ("stats lan --json").
void take_trailing_flags(std::vector<std::string> &words, swctl::Options &o)
{
	auto take = [&](const char *flag, bool &v) {
		auto it = std::find(words.begin(), words.end(), flag);
		if (it != words.end()) {
			v = true;
			words.erase(it);
		}
	};
	take("--json", o.json);
	take("-j", o.json);
	take("--pretty", o.pretty);
	take("-p", o.pretty);
	take("--dry-run", o.dry_run);
	take("--force", o.force);
	take("--verbose", o.verbose);
	take("-v", o.verbose);
	take("--trace", o.trace);
}

// A number option's word: digits as the shell gave them, no blank or
// control character around or inside (CLI11 would skip leading blanks).
const CLI::Validator kPlainWord(
    [](std::string &w) {
	    for (const char c : w)
		    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
			    return "bad number " + swctl::quote_word(w) + ": no blanks or control characters";
	    return std::string();
    },
    "");

} // namespace

int run(int argc, char **argv);

int main(int argc, char **argv)
{
	try {
		return run(argc, argv);
	} catch (const swctl::DeviceUnavailable &e) {
		std::cerr << "swctl: " << e.what() << "\n";
		if (e.error() == EACCES || e.error() == EPERM)
			std::cerr << "swctl: the control device is root's: run the command as root (sudo swctl ...); "
			             "--dry-run checks it without the device, --sim runs it on the simulated switch\n";
		else
			std::cerr << "swctl: is the module loaded (lsmod | grep rtl8363nb)? swctl --sim runs the same "
			             "commands on the simulated switch\n";
		return swctl::EXIT_NO_DEVICE;
	} catch (const swctl::UsageError &e) {
		std::cerr << "swctl: " << e.what() << "\n";
		return swctl::EXIT_USAGE;
	} catch (const swctl::CaptureError &e) {
		std::cerr << "swctl: " << e.what() << "\n";
		return swctl::EXIT_CAPTURE;
	} catch (const std::exception &e) {
		std::cerr << "swctl: " << e.what() << "\n";
		return swctl::EXIT_REFUSED;
	}
}

namespace
{

// A word where a command's word belongs that looks like an option.
bool looks_like_option(const std::string &w)
{
	return w.size() > 1 && w[0] == '-' && (w[1] == '-' || isalpha(static_cast<unsigned char>(w[1])));
}

int print_commands(const swctl::Options &opts)
{
	const swctl::json index = swctl::command_index_json();
	if (opts.json) {
		std::cout << index.dump(opts.pretty ? 2 : -1) << "\n";
	} else {
		for (const auto &r : index)
			printf("0x%02X  %-10s in %3d  out %3d  %s\n", r["number"].get<unsigned>(),
			       r["hex"].get<std::string>().c_str(), r["in"].get<int>(), r["out"].get<int>(),
			       r["name"].get<std::string>().c_str());
	}
	return swctl::EXIT_OK;
}

} // namespace

int run(int argc, char **argv)
{
	CLI::App app{"Control the rtl8363nb switch module, on the device or on the simulated switch.", "swctl"};
	std::string device;
	bool sim = false;
	swctl::Board board;
	swctl::Options opts;
	std::string file;
	std::string state_path;
	bool version = false;
	auto *dev_opt = app.add_option(
	    "--device", device, std::string("control device (default: $") + kDeviceEnv + " or " + kDefaultDevice + ")");
	auto *sim_opt = app.add_flag("--sim", sim, "load the module on the simulated switch in this process");
	dev_opt->excludes(sim_opt);
	auto *swap_opt =
	    app.add_option("--swap-port", board.swap_port, "board global swap_port at power-on: 0 or 1 (--sim)")
	        ->needs(sim_opt)
	        ->check(kPlainWord)
	        ->check(CLI::IsMember({0, 1}));
	auto *speed_opt =
	    app.add_option("--link-speed", board.link_speed, "board global link_speed at power-on (--sim)")
	        ->needs(sim_opt)
	        ->check(kPlainWord)
	        ->check(CLI::IsMember({10, 100, 1000}));
	auto *rgmii_opt =
	    app.add_option("--rgmii-mode", board.rgmii_mode, "board global rgmii_mode at power-on: 0 or 1 (--sim)")
	        ->needs(sim_opt)
	        ->check(kPlainWord)
	        ->check(CLI::IsMember({0, 1}));
	app.add_option("--sim-state", state_path,
	               std::string("keep the simulated switch in FILE between runs (default: $") + kStateEnv + ")")
	    ->needs(sim_opt);
	app.add_flag("-j,--json", opts.json, "one JSON object per line (JSON Lines)");
	app.add_flag("-p,--pretty", opts.pretty, "indent the JSON");
	app.add_flag("--dry-run", opts.dry_run, "check and print the code and the encoded record, send nothing");
	app.add_flag("--force", opts.force, "go on after a failed line of a batch");
	app.add_flag("-v,--verbose", opts.verbose, "show the log and the chip calls of named commands too");
	app.add_flag("--trace", opts.trace, "--json: the log and the chip calls of named commands too");
	app.add_option("-f,--file", file, "run the lines of FILE, or of standard input for '-'");
	app.add_flag("-V,--version", version, "print the version");
	std::string pcap;
	app.add_option("--pcap", pcap,
	               "write the frames at the hooks and at the switch ports to FILE, as pcapng (--sim)")
	    ->needs(sim_opt);
	app.prefix_command();

	try {
		app.parse(argc, argv);
	} catch (const CLI::CallForHelp &e) {
		return app.exit(e);
	} catch (const CLI::ParseError &e) {
		std::cerr << "swctl: " << e.what() << "\n";
		return swctl::EXIT_USAGE;
	}
	if (version) {
		std::cout << "swctl " << SWCTL_VERSION << "\n";
		return swctl::EXIT_OK;
	}
	std::vector<std::string> words = app.remaining();
	take_trailing_flags(words, opts);
	for (const std::string &w : words)
		if (looks_like_option(w) && !(words[0] == "help" && (w == "--man" || w == "--completion")) &&
		    !(words[0] == "explain" && (w == "--svg" || w == "--live" || w == "--vlan")) &&
		    !(words[0] == "rules" && w == "--raw")) {
			std::cerr << "swctl: unknown option " << swctl::quote_word(w)
			          << " (swctl --help lists the options)\n";
			return swctl::EXIT_USAGE;
		}
	if (opts.verbose)
		opts.trace = true;

	if (!words.empty() && words[0] == "help") {
		if (words.size() == 2 && words[1] == "--man")
			std::cout << swctl::man_page();
		else if (words.size() == 2 && words[1] == "--completion")
			std::cout << swctl::bash_completion();
		else if (words.size() <= 2)
			std::cout << swctl::help_text(words.size() == 2 ? words[1] : "");
		else
			throw swctl::UsageError("usage: swctl help [OBJECT | --man | --completion]");
		return swctl::EXIT_OK;
	}
	if (!words.empty() && words[0] == "commands") {
		if (words.size() > 1)
			throw swctl::UsageError("usage: swctl commands [--json]");
		return print_commands(opts);
	}
	const bool reset = words.size() == 1 && words[0] == "reset";
	if (reset && !sim)
		throw swctl::UsageError("reset powers the simulated switch off and on: swctl --sim reset");
	if (words.empty() && file.empty())
		throw swctl::UsageError("nothing to do: give a command or -f FILE (swctl --help)");
	// explain may follow a configuration script: swctl --sim -f FILE explain
	const bool explain_after = !words.empty() && words[0] == "explain" && !file.empty();
	if (!words.empty() && !file.empty() && !explain_after)
		throw swctl::UsageError("give either a command or -f FILE, not both");

	// The whole batch is read, and the capture file opened, before anything
	// runs.
	swctl::Batch lines;
	if (!file.empty()) {
		try {
			lines = swctl::read_script_file(file);
		} catch (const std::bad_alloc &) {
			throw swctl::UsageError("the batch " + file + " does not fit in memory; nothing sent");
		}
	}

	std::unique_ptr<swctl::SimSession> simulated;
	std::unique_ptr<swctl::Backend> device_backend;
	if (sim) {
		if (state_path.empty()) {
			const char *env = getenv(kStateEnv);
			state_path = env && *env ? env : "";
		}
		simulated = std::make_unique<swctl::SimSession>(swctl::SimRequest{
		    .board = board,
		    .swap_given = swap_opt->count() > 0,
		    .speed_given = speed_opt->count() > 0,
		    .rgmii_given = rgmii_opt->count() > 0,
		    .state_path = state_path,
		    .reset = reset,
		    .pcap = pcap,
		});
	} else {
		if (device.empty()) {
			const char *env = getenv(kDeviceEnv);
			device = env && *env ? env : kDefaultDevice;
		}
		device_backend =
		    swctl::make_recorded_device(swctl::make_device_backend(device), swctl::default_record_path());
	}
	swctl::Backend &backend = simulated ? simulated->backend() : *device_backend;

	opts.echo = !file.empty();
	swctl::Runner runner(backend, opts, std::cout, std::cerr);
	int rc = simulated ? simulated->start(runner, opts) : swctl::EXIT_OK;
	if (rc == swctl::EXIT_OK && !reset && !file.empty())
		rc = runner.run_batch(lines);
	if (rc == swctl::EXIT_OK && !reset && !words.empty())
		rc = runner.run_words(words);
	if (simulated)
		rc = simulated->finish(rc, opts);
	return rc;
}
