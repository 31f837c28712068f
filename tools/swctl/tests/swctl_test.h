/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Helpers for the tests of swctl: run lines on the simulated switch and
// read back the JSON Lines or the transcript.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <sys/wait.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend.h"
#include "table.h"
#include "pcap_sink.h"
#include "runner.h"

namespace swctl_test
{

// Every --sim run of the tests starts from power-on unless a test gives it
// a state file: a SWCTL_SIM_STATE of the developer's shell is not theirs.
inline const bool kNoStateFromTheEnvironment = (unsetenv("SWCTL_SIM_STATE"), true);

using swctl::json;

// A folder of this run's own under the test temporary folder, ending in
// '/', removed at exit: two runs of the tests at once write no file of the
// same name.
inline const std::string &temp_dir()
{
	struct Dir {
		std::string path;
		Dir()
		{
			std::string tmpl = ::testing::TempDir() + "swctl-tests-XXXXXX";
			if (!mkdtemp(tmpl.data()))
				throw std::runtime_error("mkdtemp " + tmpl + " failed");
			path = tmpl + "/";
		}
		~Dir()
		{
			std::error_code ec;
			std::filesystem::remove_all(path, ec);
		}
	};
	static const Dir dir;
	return dir.path;
}

// The JSON lines of a run. A line past the last (or the last of none) fails
// the test that asks for it, by an exception gtest reports under the test's
// name, in place of reading past the end and ending the whole suite.
struct Lines : std::vector<json> {
	const json &operator[](size_t i) const
	{
		if (i >= size())
			throw std::out_of_range("JSON line " + std::to_string(i) + " asked of a run that printed " +
			                        std::to_string(size()));
		return std::vector<json>::operator[](i);
	}
	const json &back() const
	{
		return (*this)[size() - 1];
	}
};

struct SimRun {
	int rc = 0;
	Lines lines;      // --json: one object per line
	std::string text; // the transcript, without --json
	std::string err;
};

// Runs `script` (lines separated by newlines) as `swctl --sim -f -` would,
// the initial load included.
inline SimRun run_sim(const std::string &script, swctl::Options opts = {}, swctl::Board board = {})
{
	auto backend = swctl::make_sim_backend(board);
	std::ostringstream out, err;
	swctl::Runner runner(*backend, opts, out, err);
	SimRun r;
	r.rc = runner.run_line("load");
	if (r.rc == 0) {
		std::istringstream in(script);
		r.rc = runner.run_stream(in);
	}
	r.err = err.str();
	r.text = out.str();
	if (opts.json) {
		std::istringstream lines(r.text);
		std::string l;
		while (std::getline(lines, l))
			r.lines.push_back(json::parse(l));
	}
	return r;
}

// A word every parameter of its kind accepts.
inline std::string example_word(const swctl::Param &p)
{
	switch (p.kind) {
	case swctl::Kind::Ports:
	case swctl::Kind::FrontSet:
	case swctl::Kind::Port:
	case swctl::Kind::Front:
		return p.name == std::string("monitor_port") || p.name == std::string("dst_port_mask") ? "cpu" : "pc";
	case swctl::Kind::OnOff:
		return "on";
	case swctl::Kind::Number:
		return std::to_string(p.lo);
	case swctl::Kind::Choice:
		return p.choices.at(0).name;
	case swctl::Kind::Mac:
		return "00:11:22:33:44:55";
	case swctl::Kind::Vid:
		return "1";
	case swctl::Kind::VidRange:
		return "1-2";
	case swctl::Kind::Classes:
		for (const swctl::Choice &c : p.choices)
			if (c.value & p.hi)
				return c.name;
		return "?";
	case swctl::Kind::Flag:
		return p.key;
	case swctl::Kind::Rate:
		return "1000kbit";
	}
	return "?";
}

struct Exec {
	int rc;
	std::string out;
};

// Runs a shell command line, standard error into the output.
inline Exec run_shell(const std::string &cmd)
{
	FILE *p = popen(cmd.c_str(), "r");
	Exec e{-1, {}};
	if (!p)
		return e;
	char buf[4096];
	size_t n;
	while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
		e.out.append(buf, n);
	const int st = pclose(p);
	e.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
	return e;
}

// swctl with `args` (shell words), with `env` (NAME=VALUE) before it.
// `args` may end in a here-document ("-f - <<EOF\n...\nEOF\n"): the
// redirections go on its first line, so that the status and standard error
// are swctl's (after the document they would be a command of their own).
inline Exec run_swctl(const std::string &args, const std::string &env = "")
{
	const std::string cmd = env + (env.empty() ? "" : " ") + SWCTL_BINARY + " " + args;
	const size_t nl = cmd.find('\n');
	if (nl != std::string::npos)
		return run_shell(cmd.substr(0, nl) + " 2>&1" + cmd.substr(nl));
	return run_shell(cmd + " 2>&1 </dev/null");
}

inline SimRun run_json(const std::string &script, swctl::Board board = {})
{
	swctl::Options o;
	o.json = true;
	return run_sim(script, o, board);
}

} // namespace swctl_test
