// swctl: the control tool of the rtl8363nb switch module, on the device
// (--device) or on the simulated switch in this process (--sim).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "backend.h"
#include "grammar.h"
#include "index_json.h"
#include "pcap_sink.h"
#include "runner.h"

namespace
{

constexpr const char *kDefaultDevice = "/dev/rtl8363nb_ctl";
constexpr const char *kDeviceEnv = "SWCTL_DEVICE";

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
	take("--dry-run", o.dry_run);
	take("--force", o.force);
	take("--verbose", o.verbose);
}

std::string join(const std::vector<std::string> &w)
{
	std::string s;
	for (const auto &x : w)
		s += (s.empty() ? "" : " ") + x;
	return s;
}

} // namespace

int run(int argc, char **argv);

int main(int argc, char **argv)
{
	try {
		return run(argc, argv);
	} catch (const std::exception &e) {
		std::cerr << "swctl: " << e.what() << "\n";
		return swctl::EXIT_REFUSED;
	}
}

int run(int argc, char **argv)
{
	CLI::App app{"Control the rtl8363nb switch module, on the device or on the simulated switch.", "swctl"};
	std::string device;
	bool sim = false;
	swctl::Board board;
	swctl::Options opts;
	std::string file;
	auto *dev_opt = app.add_option(
	    "--device", device, std::string("control device (default: $") + kDeviceEnv + " or " + kDefaultDevice + ")");
	auto *sim_opt = app.add_flag("--sim", sim, "load the module on the simulated switch in this process");
	dev_opt->excludes(sim_opt);
	app.add_option("--swap-port", board.swap_port, "board global swap_port before the load (--sim)")
	    ->needs(sim_opt);
	app.add_option("--link-speed", board.link_speed, "board global link_speed before the load (--sim)")
	    ->needs(sim_opt);
	app.add_option("--rgmii-mode", board.rgmii_mode, "board global rgmii_mode before the load (--sim)")
	    ->needs(sim_opt);
	app.add_flag("--json", opts.json, "one JSON object per line (JSON Lines)");
	app.add_flag("--dry-run", opts.dry_run, "print the code and the encoded record, send nothing");
	app.add_flag("--force", opts.force, "go on after a failed line of a batch");
	app.add_flag("-v,--verbose", opts.verbose, "show the chip calls in the transcript (--sim)");
	app.add_option("-f,--file", file, "run the lines of FILE, or of standard input for '-'");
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
	std::vector<std::string> words = app.remaining();
	take_trailing_flags(words, opts);

	if (!words.empty() && words[0] == "help") {
		try {
			if (words.size() == 2 && words[1] == "--man")
				std::cout << swctl::man_page();
			else if (words.size() <= 2)
				std::cout << swctl::help_text(words.size() == 2 ? words[1] : "");
			else
				throw swctl::UsageError("usage: swctl help [OBJECT | --man]");
		} catch (const swctl::UsageError &e) {
			std::cerr << "swctl: " << e.what() << "\n";
			return swctl::EXIT_USAGE;
		}
		return swctl::EXIT_OK;
	}
	if (!words.empty() && words[0] == "commands") {
		if (words.size() > 1) {
			std::cerr << "swctl: usage: swctl commands [--json]\n";
			return swctl::EXIT_USAGE;
		}
		const swctl::json index = swctl::command_index_json();
		if (opts.json) {
			std::cout << index.dump() << "\n";
		} else {
			for (const auto &r : index)
				printf("0x%02X  %-10s in %3d  out %3d  %s\n", r["number"].get<unsigned>(),
				       r["hex"].get<std::string>().c_str(), r["in"].get<int>(), r["out"].get<int>(),
				       r["name"].get<std::string>().c_str());
		}
		return swctl::EXIT_OK;
	}
	if (words.empty() && file.empty()) {
		std::cerr << "swctl: nothing to do: give a command or -f FILE (swctl --help)\n";
		return swctl::EXIT_USAGE;
	}
	// explain may follow a configuration script: swctl --sim -f FILE explain
	const bool explain_after = !words.empty() && words[0] == "explain" && !file.empty();
	if (!words.empty() && !file.empty() && !explain_after) {
		std::cerr << "swctl: give either a command or -f FILE, not both\n";
		return swctl::EXIT_USAGE;
	}

	std::unique_ptr<swctl::Backend> backend;
	try {
		if (sim) {
			backend = swctl::make_sim_backend(board, pcap.empty() ? swctl::FrameSink{}
			                                                      : swctl::open_pcap_sink(pcap));
		} else {
			if (device.empty()) {
				const char *env = getenv(kDeviceEnv);
				device = env && *env ? env : kDefaultDevice;
			}
			backend = swctl::make_device_backend(device);
		}
	} catch (const std::exception &e) {
		std::cerr << "swctl: " << e.what() << "\n";
		return swctl::EXIT_REFUSED;
	}

	opts.echo = !file.empty();
	swctl::Runner runner(*backend, opts, std::cout, std::cerr);
	if (sim) {
		const int rc = runner.run_load();
		if (rc != swctl::EXIT_OK)
			return rc;
	}
	if (!file.empty()) {
		int rc;
		if (file == "-") {
			rc = runner.run_stream(std::cin);
		} else {
			std::ifstream in(file);
			if (!in) {
				std::cerr << "swctl: cannot read " << file << "\n";
				return swctl::EXIT_USAGE;
			}
			rc = runner.run_stream(in);
		}
		if (rc != swctl::EXIT_OK || !explain_after)
			return rc;
	}
	return runner.run_line(join(words));
}
