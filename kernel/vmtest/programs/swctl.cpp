// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl on the device: each line of kernel/vmtest/swctl.tsv run as
// `swctl --device CTL --json LINE` on a freshly loaded module, its status and
// record or output checked.
//
//   vm-swctl FILE

#include <nlohmann/json.hpp>

#include "kernel/vmtest/case_table.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

// Columns: name, the swctl line, expected status, expected record (hex of
// the caller's buffer after the call, "null" for @bad, "-" unchecked; or
// output~TEXT, log~TEXT: a line of the output or of the captured kernel log
// contains TEXT). Each
// line runs as `swctl --device CTL --json LINE`, on a freshly loaded module.
void run_swctl(const std::string &file)
{
	// On a freshly loaded module, as a case file.
	set_board(0, 1000, 1);
	const int err = unload_module() ? load_module() : -errno;
	if (err) {
		notok("swctl: reload", std::strerror(-err));
		return;
	}
	for (const std::vector<std::string> &c : table_rows(file)) {
		const std::string name = "swctl: " + c[0];
		long want_status = 0;
		if (c.size() != 4 || !parse_long(c[2], want_status)) {
			notok(name, "bad line (4 columns: name, line, status, record)");
			continue;
		}
		const std::string cmd = std::string("swctl --device ") + CTL_DEVICE + " --json " + c[1] + " 2>&1";
		FILE *p = popen(cmd.c_str(), "r");
		if (!p) {
			notok(name, "cannot run swctl");
			continue;
		}
		std::string out;
		char buf[4096];
		size_t n;
		while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0)
			out.append(buf, n);
		pclose(p);
		const std::vector<std::string> outs = vmcase::split(out, '\n');
		nlohmann::json j;
		for (const std::string &o : outs)
			if (!o.empty() && o[0] == '{')
				j = nlohmann::json::parse(o, nullptr, false);
		std::string why;
		if (!j.is_object() || !j.contains("status")) {
			why = "no JSON result: " + out;
		} else if (j["status"] != want_status) {
			why = "status " + j["status"].dump() + ", expected " + c[2];
		} else if (c[3].rfind("output~", 0) == 0 || c[3].rfind("log~", 0) == 0) {
			// A line of the output (or of the kernel log swctl captured)
			// that must contain the text.
			const bool in_log = c[3][0] == 'l';
			const std::string want = c[3].substr(c[3].find('~') + 1);
			bool found = false;
			for (const auto &l : j.value(in_log ? "log" : "output", nlohmann::json::array()))
				found = found || (in_log ? l.value("text", "") : l.get<std::string>()).find(want) !=
				                     std::string::npos;
			if (!found) {
				why = in_log ? "log" : "output";
				why.append(" has no line with '").append(want).append("': ").append(out);
			}
		} else if (c[3] != "-") {
			const std::string got =
			    j["record"].is_string() ? j["record"].get<std::string>() : j["record"].dump();
			if (got != lower(c[3]))
				why = "record " + got + ", expected " + lower(c[3]);
		}
		report(name, why);
	}
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: vm-swctl FILE\n");
		return 2;
	}
	try {
		run_swctl(argv[1]);
	} catch (const std::exception &e) {
		notok("swctl", std::string("an answer of an unexpected shape: ") + e.what());
	}
	return exit_status();
}
