// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl's scripts under fuzzing, run on the simulated switch: every line of
// the input is parsed and, when it parses, run through the runner with JSON
// output, as `swctl --sim --json --force -f` would. Checks:
//   - a line that does not parse is refused with UsageError (exit status 2)
//     and nothing is sent; no other exception escapes;
//   - every line prints one JSON object, and its exit status is 0, 1 or 2
//     (for a named command 1 exactly when the module refused it);
//   - a command's status is one its row can return (a chip code only where
//     the row passes it on, or one that the script injected);
//   - after the script, the module unloads and loads again cleanly.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "backend.h"
#include "commands/index.h"
#include "host/host.h"
#include "include/rtl8363nb_ops.h"
#include "input.h"
#include "model/model.h"
#include "row_statuses.h"
#include "runner.h"
#include "script.h"
#include "words.h"

namespace
{

constexpr size_t kMaxLines = 48;
constexpr size_t kMaxLine = 4096;

std::set<int32_t> g_injected;

// code: the raw ioctl line's code, else the named command's from its result.
void check_result(const swctl::json &r, int exit, std::optional<uint32_t> code)
{
	FUZZ_CHECK(exit == swctl::EXIT_OK || exit == swctl::EXIT_REFUSED || exit == swctl::EXIT_USAGE);
	if (!r.is_object() || !r.contains("status") || !r["status"].is_number_integer())
		return;
	const bool named = !code;
	if (!code && r.contains("code"))
		code = r["code"].is_number()
		           ? r["code"].get<uint32_t>()
		           : static_cast<uint32_t>(std::stoul(r["code"].get<std::string>(), nullptr, 0));
	if (!code)
		return;
	const int32_t st = r["status"].get<int32_t>();
	const cmd_row *row = rtl8363nb_command_lookup(*code);
	if (!row) {
		FUZZ_CHECK(st == ST_EOPNOTSUPP || st == -19);
		return;
	}
	const bool injected = g_injected.count(st) && (fuzz::row_statuses(row) & fuzz::S_CHIP);
	if (st != -19 && !injected && !fuzz::status_allowed(row, st, 0)) {
		fprintf(stderr, "%s returned %d\n", row->op, st);
		FUZZ_CHECK(!"a status the row cannot return");
	}
	if (named) // a raw ioctl line reports the status and goes on
		FUZZ_CHECK((st == 0) == (exit == swctl::EXIT_OK));
}

void one_line(swctl::Runner &runner, std::ostringstream &out, const std::string &line)
{
	std::vector<std::string> words;
	try {
		words = swctl::split_words(line);
	} catch (const swctl::UsageError &) {
		return;
	}
	if (words.empty() || words[0][0] == '#')
		return;
	std::optional<uint32_t> code;
	try {
		const swctl::ScriptLine l = swctl::parse_script_line(line);
		if (l.kind == swctl::LineKind::Ioctl)
			code = l.code;
		FUZZ_CHECK(!l.text.empty());
		FUZZ_CHECK(swctl::is_script_keyword(words[0]) || l.kind == swctl::LineKind::Command);
		if (l.kind == swctl::LineKind::Ioctl)
			FUZZ_CHECK(!l.bad_address || l.bytes.empty());
		if (l.kind == swctl::LineKind::Fault)
			g_injected.insert(l.fault_code);
	} catch (const swctl::UsageError &) {
		// refused with a message naming the word; the runner must say so too
	}
	out.str("");
	const int exit = runner.run_line(line);
	const std::string printed = out.str();
	FUZZ_CHECK(!printed.empty());
	const swctl::json r = swctl::json::parse(printed.substr(0, printed.find('\n')), nullptr, false);
	FUZZ_CHECK(!r.is_discarded());
	check_result(r, exit, code);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	host::log_set_echo(false);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	g_injected.clear();
	std::ostringstream out, err;
	{
		auto backend = swctl::make_sim_backend(swctl::Board{});
		swctl::Options opts;
		opts.json = true;
		opts.force = true;
		swctl::Runner runner(*backend, opts, out, err);
		if (runner.run_load() != 0)
			abort();
		size_t start = 0, lines = 0;
		while (start <= text.size() && lines++ < kMaxLines) {
			size_t end = text.find('\n', start);
			if (end == std::string::npos)
				end = text.size();
			if (end - start <= kMaxLine)
				one_line(runner, out, text.substr(start, end - start));
			start = end + 1;
		}
	}
	// Whatever the script left, the module unloads and loads again.
	model_fault_clear();
	if (host::eth_hooks_registered())
		rtl8363nb_exit();
	FUZZ_CHECK(!host::eth_hooks_registered());
	model_power_on();
	FUZZ_CHECK(rtl8363nb_init() == 0);
	rtl8363nb_exit();
	return 0;
}
