// SPDX-License-Identifier: LicenseRef-Proprietary
#include "runner.h"
#include "batch.h"

#include <algorithm>
#include <istream>
#include <map>
#include <sstream>
#include <ostream>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "script_file.h"
#include "simulation.h"
#include "chip_codes.h"
#include "command.h"
#include "parse.h"
#include "script.h"
#include "words.h"
#include "read_back.h"
#include "host/log.h"

namespace swctl
{

namespace
{

std::string grouped_hex_of(const json &v)
{
	if (!v.is_string())
		return "-";
	const std::string s = v.get<std::string>();
	std::string g;
	for (size_t i = 0; i < s.size(); i += 8) {
		if (i)
			g += ' ';
		g += s.substr(i, 8);
	}
	return g.empty() ? "(none)" : g;
}

std::string status_text(const json &st)
{
	const int s = st.get<int>();
	const std::string chip = chip_code_name(static_cast<uint32_t>(s));
	return s == 0 ? "0" : std::to_string(s) + " (" + status_name(s) + (chip.empty() ? "" : " " + chip) + ")";
}

// The kernel log of a line as dmesg -r shows it; KERN_DEBUG lines only
// with --verbose.
void log_lines_of(const json &log, std::string &t, bool verbose)
{
	if (!log.is_array())
		return;
	std::vector<host::LogPiece> pieces;
	for (const json &p : log)
		pieces.push_back(host::LogPiece{p.at("level").is_null() ? -1 : p.at("level").get<int>(),
		                                p.at("text").get<std::string>()});
	for (const host::LogLine &l : host::assemble(pieces))
		if (l.level != 7 || verbose)
			t += "  " + host::dmesg_r(l) + "\n";
}

void chip_lines_of(const json &chip, std::string &t)
{
	if (!chip.is_array())
		return;
	for (const json &c : chip) {
		std::string args;
		for (const json &a : c.at("args"))
			args += (args.empty() ? "" : ", ") + a.dump();
		const int r = c.at("result").get<int>();
		const std::string name = chip_code_name(static_cast<uint32_t>(r));
		t += "  chip " + c.at("call").get<std::string>() + "(" + args + ") = " + (r ? hex32(r) : "0") +
		     (name.empty() ? "" : " " + name) + "\n";
	}
}

std::string frame_text(const json &r, const std::string &indent)
{
	std::string t =
	    "result " + std::to_string(r.at("result").get<int>()) + ", info " + grouped_hex_of(r.at("info"));
	// Port tag info: byte 0 bit 0 port known, byte 4 bit 0 LAN, bit 1 PC.
	const std::string info = r.at("info").get<std::string>();
	if (info.size() == 16 && (std::stoul(info.substr(0, 2), nullptr, 16) & 1)) {
		const unsigned ports = std::stoul(info.substr(8, 2), nullptr, 16) & 3;
		t += ports == 3 ? " (pc and lan)" : ports == 2 ? " (pc)" : ports == 1 ? " (lan)" : " (no port)";
	}
	if (!r.at("grew").is_null())
		t += ", pskb_expand_head head +" + std::to_string(r.at("grew").get<long>());
	return t + "\n" + indent + "frame " + grouped_hex_of(r.at("frame"));
}

std::string transcript_lines(const json &r, bool verbose);

} // namespace

std::string transcript(const json &r, bool verbose, bool echo)
{
	const std::string t = transcript_lines(r, verbose);
	if (echo)
		return t;
	// Without the echoed line, and without its indent.
	std::string plain;
	size_t i = t.find('\n') + 1;
	while (i < t.size()) {
		const size_t nl = t.find('\n', i);
		std::string line = t.substr(i, nl - i);
		plain += (line.rfind("  ", 0) == 0 ? line.substr(2) : line) + "\n";
		i = nl + 1;
	}
	return plain;
}

namespace
{

std::string transcript_lines(const json &r, bool verbose)
{
	std::string t = "> " + r.value("line", std::string()) + "\n";
	if (r.contains("error")) {
		t += "  refused: " + r.at("error").get<std::string>() + "\n";
		return t;
	}
	if (r.contains("command")) {
		if (r.contains("dry_run")) {
			if (r.contains("codes")) {
				std::string codes;
				for (const json &c : r.at("codes"))
					codes += " " + c.get<std::string>();
				t += "  not sent: codes" + codes + "\n";
			} else {
				t += "  not sent: code " + r.at("code").get<std::string>() + ", record " +
				     grouped_hex_of(r.at("record")) + "\n";
			}
			return t;
		}
		if (r.contains("output"))
			for (const json &o : r.at("output"))
				t += "  " + o.get<std::string>() + "\n";
		const int st = r.at("status").get<int>();
		const std::string chip = chip_code_name(static_cast<uint32_t>(st));
		if (st != 0 && r.contains("status_name"))
			t += "  refused: " + status_name(st) + (chip.empty() ? "" : " " + chip) + " (" +
			     std::to_string(st) + ")\n";
		else if (st == 0 && (!r.contains("output") || r.at("output").empty()))
			t += "  ok\n";
		if (r.contains("hint"))
			t += "  " + r.at("hint").get<std::string>() + "\n";
		// The module's log with a refusal (its reason), all of it with -v;
		// the chip codes it prints by name.
		if (verbose || st != 0) {
			log_lines_of(r.value("log", json()), t, verbose);
			if (st != 0)
				for (const std::string &n : chip_codes_in(log_texts(r.value("log", json()))))
					t += "  (" + n + ")\n";
		}
		if (verbose)
			chip_lines_of(r.value("chip", json()), t);
		return t;
	}
	if (r.contains("dry_run")) {
		t += "  not sent: code " + r.at("code").get<std::string>() + ", record " +
		     grouped_hex_of(r.at("record")) + "\n";
		return t;
	}
	if (r.contains("explain")) {
		t += explain_text(r.at("explain"));
		if (r.contains("svg"))
			t += "  picture in " + r.at("svg").get<std::string>() + "\n";
	} else if (r.contains("result")) {
		t += "  " + frame_text(r, "  ") + "\n";
	} else if (r.contains("egress")) {
		// The ingress port first, by name with its chip port.
		const std::string from = r.value("ingress", std::string("?"));
		t += "  " + (from == "none" ? std::string("port") : from);
		if (r.contains("ingress_port"))
			t += from == "none" ? " " + r.at("ingress_port").dump()
			                    : " (chip port " + r.at("ingress_port").dump() + ")";
		t += ": " + r.at("reason").get<std::string>();
		if (!r.at("rule").is_null())
			t += " (rule " + std::to_string(r.at("rule").get<int>()) + ")";
		if (r.value("dropped", false))
			t += ", dropped";
		if (r.contains("queue") && !r.value("dropped", false))
			t += ", priority " + std::to_string(r.at("priority").get<int>()) + " queue " +
			     std::to_string(r.at("queue").get<int>());
		if (r.at("status").get<int>() != 0)
			t += ", status " + status_text(r.at("status"));
		t += "\n";
		for (const json &e : r.at("egress")) {
			t += "  -> " + e.value("role", std::string("port")) + " (chip port " +
			     std::to_string(e.at("port").get<int>()) +
			     (e.value("mirror", false) ? ", mirror copy" : "") + "): " + grouped_hex_of(e.at("frame")) +
			     "\n";
			if (e.contains("host"))
				t += "     the host's receive hook: " + frame_text(e.at("host"), "       ") + "\n";
		}
	} else if (r.contains("clock_ms")) {
		t += "  clock " + r.at("clock_ms").dump() + " ms\n";
	} else if (r.contains("status")) {
		t += "  status " + status_text(r.at("status"));
		if (r.contains("record") && !r.at("record").is_null())
			t += ", record " + grouped_hex_of(r.at("record"));
		else if (r.contains("record"))
			t += ", record at a bad address";
		t += "\n";
	}
	if (r.contains("board")) {
		const json &b = r.at("board");
		t += "  board swap_port " + b.at("swap_port").dump() + ", link_speed " + b.at("link_speed").dump() +
		     ", rgmii_mode " + b.at("rgmii_mode").dump() + "\n";
	}
	log_lines_of(r.value("log", json()), t, verbose);
	if (verbose)
		chip_lines_of(r.value("chip", json()), t);
	return t;
}

} // namespace

namespace
{

// "swctl: refused: EINVAL (-22)" (for each refused port of a getter given
// several, its line: "swctl: lan: refused: EIO (-5)"), then, but with --json,
// what the transcript shows beneath it (the hint, the module's log lines and
// the chip codes they name; with -v the chip calls too).
std::string refusal_text(const json &r, bool json_mode, bool verbose)
{
	const json output = r.value("output", json::array());
	std::string head;
	if (r.contains("ports"))
		for (const json &p : r.at("ports")) {
			const std::string mark = p.value("port", std::string("?")) + ": refused: ";
			for (const json &o : output)
				if (p.value("status", 0) != 0 && o.get<std::string>().rfind(mark, 0) == 0)
					head += "swctl: " + o.get<std::string>() + "\n";
		}
	// The transcript without the values read: the refusal and its reason.
	const std::string t = transcript(r, verbose, false);
	size_t at = 0;
	for (size_t i = 0; i < output.size() && at < t.size(); i++)
		at = t.find('\n', at) + 1;
	std::string rest = t.substr(at);
	if (rest.rfind("refused: ", 0) == 0) {
		const size_t nl = rest.find('\n') + 1;
		head += "swctl: " + rest.substr(0, nl);
		rest = rest.substr(nl);
	}
	return json_mode ? head : head + rest;
}

} // namespace

Runner::Runner(Backend &backend, const Options &opts, std::ostream &out, std::ostream &err)
    : backend_(backend), opts_(opts), out_(out), err_(err)
{
}

void Runner::print(const json &result)
{
	// What cannot work as written, or cannot be known, on standard error,
	// before what the line printed.
	if (result.contains("warnings"))
		for (const json &w : result.at("warnings")) {
			if (std::find(warned_.begin(), warned_.end(), w.get<std::string>()) != warned_.end())
				continue;
			warned_.push_back(w.get<std::string>());
			err_ << "swctl: " << (batch_ ? "line " + std::to_string(lineno_) + ": " : "")
			     << "warning: " << w.get<std::string>() << "\n";
		}
	// A setter that did what it was told says nothing (-v shows it).
	const bool silent = !opts_.json && !opts_.echo && !opts_.verbose && result.contains("command") &&
	                    !result.contains("dry_run") && result.value("status", 1) == 0 &&
	                    (!result.contains("output") || result.at("output").empty());
	if (silent)
		return;
	// A command refused on its own (not a line of a batch's transcript):
	// what it read stays on standard output, the refusal and the module's
	// reason go to standard error.
	const bool refused_alone = !batch_ && !opts_.echo && result.contains("command") &&
	                           !result.contains("dry_run") && result.value("status", 0) != 0;
	if (opts_.json)
		out_ << result.dump(opts_.pretty ? 2 : -1, ' ', false, json::error_handler_t::replace) << "\n";
	else if (refused_alone)
		for (const json &o : result.value("output", json::array()))
			out_ << o.get<std::string>() << "\n";
	else if (!(quiet_success_ && result.value("status", 0) == 0))
		out_ << transcript(result, opts_.verbose, opts_.echo);
	out_.flush();
	if (refused_alone)
		err_ << refusal_text(result, opts_.json, opts_.verbose);
	// A batch's failing line is named on standard error with its refusal.
	if (batch_ && result.contains("command") && !result.contains("dry_run") && result.value("status", 0) != 0) {
		// The last of its lines ("swctl: lan: refused: EIO (-5)\n"), without
		// the tool's name.
		std::string head = refusal_text(result, true, false);
		while (!head.empty() && head.back() == '\n')
			head.pop_back();
		const size_t from = head.rfind('\n') == std::string::npos ? 0 : head.rfind('\n') + 1;
		refusal_ = head.substr(from);
		if (refusal_.rfind("swctl: ", 0) == 0)
			refusal_.erase(0, 7);
	}
}

std::string Runner::check_line(const std::string &text) const
{
	try {
		const ScriptLine l = parse_script_line(text);
		if (l.kind == LineKind::Command)
			(void)parse_command(l.words);
		else if (l.kind != LineKind::Ioctl && !backend_.simulated())
			throw UsageError(quote_word(l.words[0]) + " lines need the simulated switch (--sim)");
		else if (l.kind == LineKind::Explain && !l.svg.empty())
			refuse_state_file_as_output(l.svg, "the picture");
	} catch (const UsageError &e) {
		return e.what();
	}
	return "";
}

int Runner::run_parsed(const ScriptLine &l, json &out)
{
	if (l.kind == LineKind::Command)
		return run_command(l.words, backend_, opts_, out);
	if (l.kind == LineKind::Ioctl) {
		if (opts_.dry_run) {
			out["dry_run"] = true;
			out["code"] = hex32(l.code);
			out["record"] = l.bad_address ? json(nullptr) : json(hex(l.bytes));
			return EXIT_OK;
		}
		if (l.bad_address) {
			out["status"] = backend_.ioctl_bad_address(l.code);
			out["record"] = nullptr;
		} else {
			Bytes rec = l.bytes;
			out["status"] = backend_.ioctl(l.code, rec);
			out["record"] = hex(rec);
		}
		return EXIT_OK;
	}
	if (!backend_.simulated())
		throw UsageError(quote_word(l.words[0]) + " lines need the simulated switch (--sim)");
	if (opts_.dry_run) {
		out["dry_run"] = true;
		out["code"] = "-";
		out["record"] = nullptr;
		return EXIT_OK;
	}
	backend_.run_sim_line(l, out);
	if (l.kind == LineKind::Fault && out.value("status", 0) != 0) {
		err_ << "swctl: " << (batch_ ? "line " + std::to_string(lineno_) + ": " : "")
		     << "the fault table is full (" << sim_fault_max()
		     << " pending faults): nothing armed; fault clear "
		     << "forgets them\n";
		return EXIT_REFUSED;
	}
	const bool model_line =
	    l.kind == LineKind::ModelFrame || l.kind == LineKind::ModelLink || l.kind == LineKind::ModelPhyreg;
	if (model_line && out.value("status", 0) != 0) {
		// The switch has no such port (or no PHY there): nothing was done,
		// and the batch stops as at any other failure.
		err_ << "swctl: " << (batch_ ? "line " + std::to_string(lineno_) + ": " : "")
		     << (l.kind == LineKind::ModelFrame
		             ? "no switch port " + std::to_string(out.value("ingress_port", l.port)) +
		                   ": the ports are pc, lan and cpu (chip ports 1, 3 and 16)"
		             : "no PHY on chip port " + std::to_string(l.port) +
		                   ": the PHY ports are chip ports 1 and 3 (pc and lan)")
		     << "\n";
		return EXIT_REFUSED;
	}
	return EXIT_OK;
}

namespace
{

// A refusal after which the switch is as it was: the dispatcher's own
// (unknown code, a record it could not copy, no module), a refused argument,
// or the control device's.
bool changed_nothing(int status)
{
	return status == -14 || status == -19 || status == -22 || status == -95 || status == -25 || status == -38;
}

// A code only getters of the table send.
bool getter_code(uint32_t code)
{
	bool getter = false;
	for (const CommandDef &c : command_table()) {
		if (c.code != code)
			continue;
		if (c.outs.empty() && code != RTL8363NB_IOC_SHOW_ALL_RULES)
			return false;
		getter = true;
	}
	return getter;
}

} // namespace

void Runner::note_applied(const ScriptLine &l, json &out)
{
	const int st = out.contains("status") && out.at("status").is_number() ? out.at("status").get<int>() : 0;
	std::string warning;
	if (l.kind == LineKind::Command) {
		const Parsed p = parse_command(l.words);
		if (p.def->special || !p.def->outs.empty() || p.def->code == RTL8363NB_IOC_SHOW_ALL_RULES)
			return;
		std::string words;
		for (const std::string &w : l.words)
			words += (words.empty() ? "" : " ") + w;
		if (st == 0)
			warning = backend_.applied(words);
		else if (!changed_nothing(st))
			warning =
			    backend_.applied_unknown(quote_word(words, 80) + " was refused with " + status_name(st) +
			                             ", perhaps part way: what it changed is not known");
	} else if (l.kind == LineKind::Ioctl && st == 0 && !getter_code(l.code)) {
		warning = backend_.applied_unknown("an ioctl line (code " + hex32(l.code) +
		                                   ") changed the switch in a way no command line describes");
	}
	if (!warning.empty())
		out["warnings"].push_back(warning);
}

int Runner::run_load()
{
	quiet_success_ = !opts_.json && !opts_.echo;
	const int rc = run_line("load");
	quiet_success_ = false;
	return rc;
}

int Runner::run_line(const std::string &text)
{
	return run_words(split_words(text), text);
}

int Runner::run_words(const std::vector<std::string> &words)
{
	std::string text;
	for (const std::string &w : words)
		text += (text.empty() ? "" : " ") + w;
	return run_words(words, text);
}

int Runner::run_words(const std::vector<std::string> &words, const std::string &text)
{
	json out;
	try {
		const ScriptLine l = parse_script_words(words, text);
		out["line"] = l.text;
		backend_.mark();
		const int rc = run_parsed(l, out);
		if (!backend_.simulated() && !opts_.dry_run)
			note_applied(l, out);
		// A named command's JSON carries its log and chip calls only when
		// asked (--trace, -v); script lines always do.
		// A refusal carries the module's reason. On the device, script lines
		// keep the objects they always had (no log).
		const bool failed = out.value("status", 0) != 0;
		// A text run shows a command's log only with -v or a refusal: no
		// JSON of it is built otherwise.
		if (!out.contains("dry_run") &&
		    (l.kind != LineKind::Command || opts_.trace || opts_.verbose || failed)) {
			out["log"] =
			    l.kind == LineKind::Command || backend_.simulated() ? backend_.log_since_mark() : json();
			out["chip"] = backend_.chip_since_mark();
		}
		print(out);
		return rc;
	} catch (const UsageError &e) {
		err_ << "swctl: " << (batch_ ? "line " + std::to_string(lineno_) + ": " : "") << e.what() << "\n";
		if (opts_.json) {
			json j;
			j["line"] = trim(text);
			j["error"] = e.what();
			print(j);
		}
		return EXIT_USAGE;
	}
}

int Runner::run_stream(std::istream &in)
{
	Batch lines;
	try {
		lines = read_script_stream(in);
	} catch (const UsageError &e) {
		err_ << "swctl: " << e.what() << "\n";
		return EXIT_USAGE;
	}
	return run_batch(lines);
}

// A setter line of the batch that put back what earlier lines of it set
// (qos init after a PVID): a warning naming both. `set_at` holds the line
// that last set each setter.
void Runner::warn_undone(const std::string &text, std::map<std::string, std::pair<unsigned, std::string>> &set_at)
{
	const ScriptLine l = parse_script_line(text);
	if (l.kind != LineKind::Command)
		return;
	const CommandDef *def = parse_command(l.words).def;
	if (def->code == 0 || !def->outs.empty() || def->special)
		return;
	std::vector<std::pair<unsigned, std::string>> undone;
	for (const std::string &r : def->resets) {
		const auto it = set_at.find(r);
		if (it == set_at.end())
			continue;
		undone.push_back(it->second);
		set_at.erase(it);
	}
	std::sort(undone.begin(), undone.end());
	if (!undone.empty()) {
		std::string which;
		for (size_t i = 0; i < undone.size(); i++)
			which += std::string(i == 0                   ? ""
			                     : i + 1 == undone.size() ? " and "
			                                              : ", ") +
			         "line " + std::to_string(undone[i].first) + " (" + quote_word(undone[i].second, 80) +
			         ")";
		std::string effect = def->effect ? def->effect : "";
		if (!effect.empty())
			effect[0] = static_cast<char>(tolower(static_cast<unsigned char>(effect[0])));
		err_ << "swctl: line " << lineno_ << ": warning: " << quote_word(trim(text), 80) << " undoes what "
		     << which << " set: it " << effect << "\n";
	}
	set_at[def->path] = {lineno_, trim(text)};
}

int Runner::run_batch(const Batch &lines)
{
	// Every line is checked before the first is sent.
	std::vector<bool> bad(lines.size(), false);
	unsigned n_bad = 0;
	for (size_t i = 0; i < lines.size(); i++) {
		const std::string why = check_line(lines[i].text);
		if (why.empty())
			continue;
		bad[i] = true;
		n_bad++;
		err_ << "swctl: line " << lines[i].number << ": " << why << "\n";
		if (opts_.json) {
			json j;
			j["line"] = trim(lines[i].text);
			j["line_number"] = lines[i].number;
			j["error"] = why;
			print(j);
		}
	}
	if (n_bad && !opts_.force) {
		err_ << "swctl: nothing sent: " << n_bad << " bad line" << (n_bad > 1 ? "s" : "") << " in the batch\n";
		return EXIT_USAGE;
	}
	int worst = n_bad ? EXIT_USAGE : EXIT_OK;
	batch_ = true;
	std::map<std::string, std::pair<unsigned, std::string>> set_at;
	size_t first_good = 0;
	while (first_good < lines.size() && bad[first_good])
		first_good++;
	// What later lines do, for the warnings about what cannot work as
	// written (a PVID whose VLAN a later line makes).
	std::vector<Parsed> parsed(lines.size());
	for (size_t i = 0; i < lines.size(); i++) {
		const std::vector<std::string> w = split_words(lines[i].text);
		if (!bad[i] && !w.empty() && parse_script_words(w, lines[i].text).kind == LineKind::Command)
			parsed[i] = parse_command(w);
	}
	for (size_t i = 0; i < lines.size(); i++) {
		const std::string &text = lines[i].text;
		lineno_ = static_cast<unsigned>(lines[i].number);
		opts_.later = parsed.data() + i + 1;
		opts_.later_count = lines.size() - i - 1;
		if (bad[i])
			continue;
		refusal_.clear();
		int rc = run_line(text);
		if (rc == EXIT_OK)
			warn_undone(text, set_at);
		const bool sent_any = i > first_good;
		if (rc != EXIT_OK) {
			err_ << "swctl: line " << lineno_ << " failed: " << quote_word(trim(text), 80)
			     << (refusal_.empty() ? "" : ": " + refusal_);
			// Exit status 2 says nothing was sent: a line found bad only
			// when it runs, after others were sent, is a failure of its own.
			if (rc == EXIT_USAGE && sent_any) {
				rc = EXIT_REFUSED;
				err_ << " (the lines before it were sent)";
			}
			if (!opts_.force) {
				err_ << "; the batch stops there\n";
				return rc;
			}
			err_ << "\n";
			worst = std::max(worst, rc);
		}
	}
	opts_.later = nullptr;
	opts_.later_count = 0;
	return worst;
}

int run_batch_quietly(Backend &backend, const std::vector<std::string> &lines, std::string &err)
{
	Batch batch;
	for (size_t i = 0; i < lines.size(); i++)
		if (!split_words(lines[i]).empty())
			batch.push_back(BatchLine{i + 1, lines[i]});
	Options quiet;
	quiet.echo = false;
	std::ostringstream out, said;
	Runner r(backend, quiet, out, said);
	int rc = r.run_load();
	if (rc == EXIT_OK)
		rc = r.run_batch(batch);
	err = said.str();
	return rc;
}

} // namespace swctl
