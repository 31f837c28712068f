// SPDX-License-Identifier: LicenseRef-Proprietary
// The command cases against the real module: each table of
// kernel/vmtest/cases (format in its README) on a freshly loaded module, each
// case's status, record after the call and kernel log checked.
//
//   vm-cases FILE...
#include <algorithm>
#include <fstream>

#include "kernel/vmtest/case_table.h"
#include "kmsg.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

// Expected lines must appear in the log in their order; "none" asks for an
// empty log.
std::string check_log(const vmcase::Case &c, const std::vector<std::string> &got)
{
	if (c.log == vmcase::Log::unchecked)
		return "";
	if (c.log == vmcase::Log::nothing)
		return got.empty() ? "" : "logged " + join_lines(got) + ", expected nothing";
	const std::vector<std::string> &lines = c.lines;
	size_t at = 0;
	for (const std::string &g : got)
		if (at < lines.size() && g == vmcase::text_of(lines[at]))
			at++;
	if (at == lines.size())
		return "";
	return "log " + join_lines(got) + ", missing " + join_lines({lines[at]});
}

void run_case(int ctl, const Pages &mem, Kmsg &kmsg, const std::string &name, const vmcase::Case &c)
{
	unsigned long addr = 0;
	uint8_t *p = nullptr;
	switch (c.address) {
	case vmcase::Address::bad:
	case vmcase::Address::none: // no record: any access would fault
		addr = mem.fault();
		break;
	case vmcase::Address::kernel:
		addr = KERNEL_ADDRESS;
		break;
	case vmcase::Address::record:
		p = mem.place(c.rec);
		addr = reinterpret_cast<unsigned long>(p);
		break;
	}

	kmsg.skip();
	const int status = command(ctl, static_cast<unsigned long>(c.code), addr);
	const std::vector<std::string> log = kmsg.collect();

	std::string why;
	if (status != c.status)
		why = "status " + std::to_string(status) + ", expected " + std::to_string(c.status);
	if (why.empty() && c.check_rec) {
		const std::string got = p ? to_hex(p, c.rec.size()) : "";
		const std::string want = to_hex(c.want_rec.data(), c.want_rec.size());
		if (got != want)
			why = "record " + got + ", expected " + want;
	}
	if (why.empty())
		why = check_log(c, log);
	if (!why.empty() && c.log != vmcase::Log::unchecked && why.rfind("log ", 0) != 0)
		why += "; log " + join_lines(log);
	report(name, why);
}

std::string base_name(const std::string &path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

void run_cases(const std::vector<std::string> &files, Kmsg &kmsg)
{
	unsigned open_lines = 0;
	Pages mem;
	if (!mem.ok()) {
		notok("cases", "cannot map test memory");
		return;
	}
	for (const std::string &file : files) {
		const std::string family = base_name(file);
		// Each file starts from a freshly loaded module on a switch that
		// its load has just initialised, with the default board.
		set_board(0, 1000, 1);
		if (!unload_module()) {
			notok(family + ": reload", std::string("unload: ") + std::strerror(errno));
			continue;
		}
		const int err = load_module();
		if (err) {
			notok(family + ": reload", "load: " + std::string(std::strerror(-err)));
			continue;
		}
		const int ctl = open(CTL_DEVICE, O_RDWR);
		if (ctl < 0) {
			notok(family, std::string(CTL_DEVICE) + ": " + std::strerror(errno));
			continue;
		}
		std::ifstream in(file);
		std::vector<vmcase::Case> cases;
		std::vector<vmcase::Error> errors;
		vmcase::parse_table(in, cases, errors);
		for (const vmcase::Error &e : errors)
			notok(family + ": line " + std::to_string(e.line), e.what);
		for (const vmcase::Case &c : cases) {
			run_case(ctl, mem, kmsg, family + ": " + c.name, c);
			for (const std::string &l : c.lines)
				open_lines += vmcase::left_open(l);
		}
		close(ctl);
	}
	skip("cases: the line ends of " + std::to_string(open_lines) + " lines left open",
	     "/dev/kmsg does not show where a line ends: their text is checked here, their end by the unit tests on "
	     "the simulated switch");
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 2) {
		std::fprintf(stderr, "usage: vm-cases FILE...\n");
		return 2;
	}
	Kmsg kmsg;
	if (!kmsg.ok()) {
		notok("/dev/kmsg", std::strerror(errno));
		return 1;
	}
	std::vector<std::string> files(argv + 1, argv + argc);
	std::sort(files.begin(), files.end());
	run_cases(files, kmsg);
	return exit_status();
}
