// SPDX-License-Identifier: LicenseRef-Proprietary
#include "command.h"

#include "chip_codes.h"
#include "codec.h"
#include "fanout.h"
#include "meaning.h"
#include "output.h"
#include "read_back.h"
#include "rules_table.h"
#include "save.h"
#include "send.h"
#include "summaries.h"
#include "ports.h"
#include "words.h"
#include "status.h"
#include "parts.h"

namespace swctl
{

namespace
{

int run_parsed_command(const Parsed &p, Backend &backend, const Options &opts, json &out);

} // namespace

int run_command(const std::vector<std::string> &words, Backend &backend, const Options &opts, json &out)
{
	const Parsed p = parse_command(words);
	if (opts.dry_run || p.def->special || !p.def->outs.empty())
		return run_parsed_command(p, backend, opts, out);
	// A setter: what cannot work as written is said, and it is sent all the same.
	MeaningCheck check = check_meaning(p, backend, std::span<const Parsed>(opts.later, opts.later_count));
	const int rc = run_parsed_command(p, backend, opts, out);
	check_meaning_after(p, backend, out.value("status", 0), check);
	for (const std::string &w : check.warnings)
		out["warnings"].push_back(w);
	return rc;
}

namespace
{

int run_parsed_command(const Parsed &p, Backend &backend, const Options &opts, json &out)
{
	if (p.def->special) {
		const std::string special = p.def->special;
		const int rc = special == "show"   ? run_show(backend, opts, out)
		               : special == "caps" ? run_caps(backend, opts, out)
		               : special == "save" ? run_save(backend, opts, out)
		                                   : run_read_back(special, backend, opts, out);
		// What to do about a part's refusal, where swctl knows more.
		for (const int status : part_statuses(out))
			if (const std::string h = refusal_hint(status, backend.simulated()); !h.empty()) {
				out["hint"] = h;
				break;
			}
		return rc;
	}
	out["command"] = p.def->path;
	out["code"] = hex32(p.def->code);
	out["args"] = args_json(p);
	if (p.def->split_cpu >= 0 && front_and_cpu(p.values[static_cast<size_t>(p.def->split_cpu)].n))
		return run_split_cpu(p, static_cast<size_t>(p.def->split_cpu), backend, opts, out);
	const int lp = getter_port_param(*p.def);
	if (lp >= 0 && (p.values[static_cast<size_t>(lp)].n & (p.values[static_cast<size_t>(lp)].n - 1)))
		return run_per_port(p, static_cast<size_t>(lp), backend, opts, out);
	if (opts.dry_run) {
		out["dry_run"] = true;
		out["record"] = hex(encode(p));
		return EXIT_OK;
	}
	const Sent r = send(p, backend);
	out["status"] = r.status;
	out["record"] = hex(r.rec);
	if (r.status != 0) {
		out["status_name"] = status_name(r.status);
		if (const std::string h = refusal_hint(r.status, backend.simulated()); !h.empty())
			out["hint"] = h;
		// The same keys as when it is done, nothing read.
		json none = json::object();
		for (const std::string &k : out_keys(*p.def))
			none[k] = nullptr;
		out["values"] = none;
		out["output"] = json::array();
		return EXIT_REFUSED;
	}
	out["values"] = r.values;
	out["output"] = r.lines;
	// What else it set, said each time it runs.
	if (p.def->effect) {
		std::string said = p.def->effect;
		said[0] = static_cast<char>(tolower(static_cast<unsigned char>(said[0])));
		out["output"].push_back(p.def->path + ": " + said);
	}
	if (p.def->listing) {
		// The listing goes to the kernel log: its lines are the output.
		std::vector<std::string> lines;
		bool logged = backend.log_lines_since_mark(lines);
		if (!logged) {
			const json log = backend.log_since_mark();
			lines = log_texts(log);
			logged = log.is_array();
		}
		out["output"] = lines;
		out["source"] = logged ? json("kernel log") : json(nullptr);
		if (logged) {
			json rows;
			const std::vector<std::string> table = rules_table(lines, backend.board_swap_port(), rows);
			if (rows.is_array())
				out["rules"] = rows;
			// People read the table; the JSON output keeps the listing.
			if (!opts.json && !opts.verbose && !p.values[0].n)
				out["output"] = table;
		}
	}
	return EXIT_OK;
}

} // namespace

} // namespace swctl
