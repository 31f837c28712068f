// SPDX-License-Identifier: LicenseRef-Proprietary
// The virtual-machine test's runner: drives the switch module through the
// host driver stand-in's devices and checks statuses, records, frames and
// the kernel log. Static, so that it runs in the test's initramfs.
//
//   vmtest-runner cases FILE...   command cases (kernel/vmtest/cases/README.md);
//                                 the switch module is reloaded before each file
//   vmtest-runner frames FILE     frames through the hooks (kernel/vmtest/frames.tsv)
//   vmtest-runner bench FRAMES    frames per second through each hook and without it
//   vmtest-runner ioctl CODE      one command without a record: prints the status
//   vmtest-runner frame rx|tx     one untagged frame through a hook: prints the result
//   vmtest-runner load            loads the switch module once: prints the status
//   vmtest-runner swctl FILE      swctl --device lines (kernel/vmtest/swctl.tsv)
//   vmtest-runner stress N        commands from two processes and frames from a
//                                 third at the same time, N rounds each
//
// Each check prints "ok - NAME" or "not ok - NAME: why"; the exit status is
// the number of failed checks (at most 125).
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../standin/frame_bench.h"
#include "../standin/frame_inject.h"
#include "case_table.h"
#include "kernel_address.h"

namespace
{

using vmcase::parse_code;
using vmcase::split;

const char CTL_DEVICE[] = "/dev/rtl8363nb_ctl";
const char FRAME_DEVICE[] = "/dev/" SW_FRAME_DEVICE;
const char BENCH_DEVICE[] = "/dev/" SW_BENCH_DEVICE;
const char MODULE_NAME[] = "kelto_switch_specific_rtl8363nb";
const char STANDIN_PARAMS[] = "/sys/module/agn_eth_standin/parameters/";
const unsigned long KERNEL_ADDRESS = VMTEST_KERNEL_ADDRESS;

int g_failed;
int g_passed;

void report(const std::string &name, const std::string &why)
{
	if (why.empty()) {
		g_passed++;
		std::printf("ok - %s\n", name.c_str());
	} else {
		g_failed++;
		std::printf("not ok - %s: %s\n", name.c_str(), why.c_str());
	}
	std::fflush(stdout);
}

bool parse_hex(const std::string &s, std::vector<uint8_t> &out)
{
	out.clear();
	if (s.size() % 2)
		return false;
	for (size_t i = 0; i < s.size(); i += 2) {
		char *end = nullptr;
		const std::string byte = s.substr(i, 2);
		const unsigned long v = std::strtoul(byte.c_str(), &end, 16);
		if (*end || !std::isxdigit(static_cast<unsigned char>(byte[0])))
			return false;
		out.push_back(static_cast<uint8_t>(v));
	}
	return true;
}

std::string to_hex(const uint8_t *p, size_t n)
{
	std::string s;
	char b[3];
	for (size_t i = 0; i < n; i++) {
		std::snprintf(b, sizeof(b), "%02x", p[i]);
		s += b;
	}
	return s;
}

std::string lower(std::string s)
{
	for (char &c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

bool parse_long(const std::string &s, long &v, int base = 0)
{
	char *end = nullptr;
	errno = 0;
	v = std::strtol(s.c_str(), &end, base);
	return !s.empty() && *end == '\0' && errno == 0;
}

bool write_file(const std::string &path, const std::string &text)
{
	const int fd = open(path.c_str(), O_WRONLY);
	if (fd < 0)
		return false;
	const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
	close(fd);
	return ok;
}

// ---- the kernel log -------------------------------------------------------
// Records of /dev/kmsg from the kernel itself (facility 0), as `dmesg -r`
// shows them: "<level>text", one entry per line of a record.
class Kmsg
{
public:
	Kmsg()
	{
		rd_ = open("/dev/kmsg", O_RDONLY | O_NONBLOCK);
		wr_ = open("/dev/kmsg", O_WRONLY);
	}

	bool ok() const
	{
		return rd_ >= 0 && wr_ >= 0;
	}

	// Forget what is in the log so far.
	void skip()
	{
		lseek(rd_, 0, SEEK_END);
	}

	// Lines logged since the last skip or collect. A marker record closes a
	// line that a piece left without its newline, as the next message
	// would.
	std::vector<std::string> collect()
	{
		const std::string mark = "vmtest-mark-" + std::to_string(++marks_);
		const std::string rec = "<7>" + mark + "\n";
		if (!write_marker(rec))
			return {"(cannot write /dev/kmsg)"};
		std::vector<std::string> lines;
		char buf[8192];
		for (int tries = 0; tries < 100000; tries++) {
			const ssize_t n = read(rd_, buf, sizeof(buf) - 1);
			if (n < 0) {
				if (errno == EPIPE)
					continue; // overwritten records: go on with the next
				break;
			}
			buf[n] = '\0';
			std::string r(buf, static_cast<size_t>(n));
			const size_t semi = r.find(';');
			if (semi == std::string::npos)
				continue;
			const long pri = std::strtol(r.c_str(), nullptr, 10);
			std::string text = r.substr(semi + 1);
			const size_t nl = text.find('\n'); // dictionary lines follow
			if (nl != std::string::npos)
				text.resize(nl);
			text = unescape(text);
			if (text == mark)
				return lines;
			if ((pri >> 3) != 0)
				continue;
			for (const std::string &line : split(text, '\n'))
				lines.push_back("<" + std::to_string(pri & 7) + ">" + line);
		}
		lines.push_back("(marker not found in /dev/kmsg)");
		return lines;
	}

private:
	// Before 4.9 a record written to /dev/kmsg continues a line that the
	// writing task left without its newline, so there the marker comes
	// from another process. VMTEST_KMSG_CHILD=1 takes that way on any
	// kernel.
	static bool own_lines_continued()
	{
		if (const char *e = std::getenv("VMTEST_KMSG_CHILD"))
			return std::strcmp(e, "1") == 0;
		utsname u{};
		unsigned major = 0, minor = 0;
		if (uname(&u) != 0 || std::sscanf(u.release, "%u.%u", &major, &minor) != 2)
			return false;
		return major < 4 || (major == 4 && minor < 9);
	}

	bool write_marker(const std::string &rec) const
	{
		if (!child_marker_)
			return write(wr_, rec.data(), rec.size()) == static_cast<ssize_t>(rec.size());
		const pid_t pid = fork();
		if (pid == 0)
			_exit(write(wr_, rec.data(), rec.size()) == static_cast<ssize_t>(rec.size()) ? 0 : 1);
		int st = 0;
		return pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0;
	}

	static std::string unescape(const std::string &s)
	{
		std::string out;
		for (size_t i = 0; i < s.size(); i++) {
			if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
				out += static_cast<char>(std::strtoul(s.substr(i + 2, 2).c_str(), nullptr, 16));
				i += 3;
			} else {
				out += s[i];
			}
		}
		return out;
	}

	int rd_ = -1;
	int wr_ = -1;
	bool child_marker_ = own_lines_continued();
	unsigned marks_ = 0;
};

std::string join_lines(const std::vector<std::string> &lines)
{
	std::string s;
	for (const std::string &l : lines) {
		if (!s.empty())
			s += " | ";
		for (char c : l)
			s += c == '\t' ? std::string("\\t") : std::string(1, c);
	}
	return s.empty() ? "(nothing)" : s;
}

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

// ---- user memory ----------------------------------------------------------
// A record placed so that its last byte is the last one before an
// inaccessible page: a copy of more bytes than the caller gave faults.
class Guarded
{
public:
	Guarded()
	{
		const long page = sysconf(_SC_PAGESIZE);
		page_ = static_cast<size_t>(page);
		base_ = static_cast<uint8_t *>(
		    mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
		if (base_ == MAP_FAILED) {
			base_ = nullptr;
			return;
		}
		mprotect(base_, page_, PROT_NONE);
		mprotect(base_ + 2 * page_, page_, PROT_NONE);
	}

	bool ok() const
	{
		return base_ != nullptr;
	}

	uint8_t *place(const std::vector<uint8_t> &bytes)
	{
		uint8_t *p = base_ + 2 * page_ - bytes.size();
		std::memcpy(p, bytes.data(), bytes.size());
		return p;
	}

	// Mapped but never accessible: passes the range check, faults in the copy.
	unsigned long bad() const
	{
		return reinterpret_cast<unsigned long>(base_ + 2 * page_);
	}

private:
	size_t page_ = 0;
	uint8_t *base_ = nullptr;
};

int status_of(long ret)
{
	return ret < 0 ? -errno : static_cast<int>(ret);
}

// ---- module handling ------------------------------------------------------
bool unload_module()
{
	return syscall(SYS_delete_module, MODULE_NAME, O_NONBLOCK) == 0 || errno == ENOENT;
}

// One load, no retry (busybox insmod tries a second way when the first fails).
// The module comes from /lib/modules/RELEASE, or from VMTEST_MODULE_DIR.
int load_module()
{
	utsname u{};
	uname(&u);
	const char *dir = std::getenv("VMTEST_MODULE_DIR");
	const std::string path =
	    (dir ? std::string(dir) : std::string("/lib/modules/") + u.release) + "/" + MODULE_NAME + ".ko";
	const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return -errno;
	const long r = syscall(SYS_finit_module, fd, "", 0);
	const int err = r == 0 ? 0 : -errno;
	close(fd);
	return err;
}

void set_board(int swap, int speed, int rgmii)
{
	write_file(std::string(STANDIN_PARAMS) + "swap_port", std::to_string(swap));
	write_file(std::string(STANDIN_PARAMS) + "link_speed", std::to_string(speed));
	write_file(std::string(STANDIN_PARAMS) + "rgmii_mode", std::to_string(rgmii));
}

std::string base_name(const std::string &path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- command cases --------------------------------------------------------
void run_case(int ctl, Guarded &mem, Kmsg &kmsg, const std::string &name, const vmcase::Case &c)
{
	unsigned long addr = 0;
	uint8_t *p = nullptr;
	switch (c.address) {
	case vmcase::Address::bad:
	case vmcase::Address::none: // no record: any access would fault
		addr = mem.bad();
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
	const int status = status_of(ioctl(ctl, static_cast<unsigned long>(c.code), addr));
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

void run_cases(const std::vector<std::string> &files, Kmsg &kmsg)
{
	unsigned open_lines = 0;
	Guarded mem;
	if (!mem.ok()) {
		report("cases", "cannot map test memory");
		return;
	}
	for (const std::string &file : files) {
		const std::string family = base_name(file);
		// Each file starts from a freshly loaded module on a switch that
		// its load has just initialised, with the default board.
		set_board(0, 1000, 1);
		if (!unload_module()) {
			report(family + ": reload", std::string("unload: ") + std::strerror(errno));
			continue;
		}
		const int err = load_module();
		if (err) {
			report(family + ": reload", "load: " + std::string(std::strerror(-err)));
			continue;
		}
		const int ctl = open(CTL_DEVICE, O_RDWR);
		if (ctl < 0) {
			report(family, std::string(CTL_DEVICE) + ": " + std::strerror(errno));
			continue;
		}
		std::ifstream in(file);
		std::vector<vmcase::Case> cases;
		std::vector<vmcase::Error> errors;
		vmcase::parse_table(in, cases, errors);
		for (const vmcase::Error &e : errors)
			report(family + ": line " + std::to_string(e.line), e.what);
		for (const vmcase::Case &c : cases) {
			run_case(ctl, mem, kmsg, family + ": " + c.name, c);
			for (const std::string &l : c.lines)
				open_lines += vmcase::left_open(l);
		}
		close(ctl);
	}
	std::printf("ok - cases: the line ends of %u lines left open # SKIP /dev/kmsg does not show where a line "
	            "ends: their text is checked here, their end by the unit tests on the simulated switch\n",
	            open_lines);
}

// ---- frames ---------------------------------------------------------------
// Columns: name, hook (rx|tx), shape (linear|nonlinear|cloned), headroom,
// headlen (non-linear: linear bytes) , swap_port, info (hex), frame (hex),
// expected result, expected info, expected frame, expected growth (-1: the
// header stayed), sibling (intact|-). "-" leaves a column unchecked.
void run_frames(const std::string &file)
{
	const int fd = open(FRAME_DEVICE, O_RDWR);
	if (fd < 0) {
		report("frames", std::string(FRAME_DEVICE) + ": " + std::strerror(errno));
		return;
	}
	std::ifstream in(file);
	std::string line;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		const std::vector<std::string> c = split(line, '\t');
		const std::string name = "frames: " + c[0];
		if (c.size() != 13) {
			report(name, std::to_string(c.size()) + " columns, expected 13");
			continue;
		}
		sw_frame_req req{};
		std::vector<uint8_t> info, frame;
		long headroom = 0, headlen = 0, swap = 0, want_result = 0;
		if (!parse_long(c[3], headroom) || !parse_long(c[4], headlen) || !parse_long(c[5], swap) ||
		    !parse_hex(c[6], info) || info.size() != 8 || !parse_hex(c[7], frame) ||
		    frame.size() > SW_FRAME_MAX - SW_FRAME_ROOM || !parse_long(c[8], want_result)) {
			report(name, "bad column");
			continue;
		}
		req.hook = c[1] == "tx" ? SW_FRAME_TX : SW_FRAME_RX;
		req.shape = c[2] == "nonlinear" ? SW_SHAPE_NONLINEAR
		            : c[2] == "cloned"  ? SW_SHAPE_CLONED
		                                : SW_SHAPE_LINEAR;
		req.headroom = static_cast<__u32>(headroom);
		req.headlen = static_cast<__u32>(headlen);
		std::memcpy(req.info, info.data(), 8);
		req.len = static_cast<__u32>(frame.size());
		std::memcpy(req.frame, frame.data(), frame.size());
		write_file(std::string(STANDIN_PARAMS) + "swap_port", std::to_string(swap));

		std::string why;
		if (ioctl(fd, SW_FRAME_INJECT, &req) != 0) {
			why = std::string("inject: ") + std::strerror(errno);
		} else if (req.result != want_result) {
			why = "result " + std::to_string(req.result) + ", expected " + std::to_string(want_result);
		} else if (c[9] != "-" && to_hex(req.info, 8) != lower(c[9])) {
			why = "info " + to_hex(req.info, 8) + ", expected " + lower(c[9]);
		} else if (c[10] != "-" && to_hex(req.frame, req.len) != lower(c[10])) {
			why = "frame " + to_hex(req.frame, req.len) + ", expected " + lower(c[10]);
		} else if (c[11] != "-" && std::to_string(req.grew) != c[11]) {
			why = "growth " + std::to_string(req.grew) + ", expected " + c[11];
		} else if (c[12] == "intact" && !req.sibling_intact) {
			why = "the other clone changed";
		}
		report(name, why);
	}
	write_file(std::string(STANDIN_PARAMS) + "swap_port", "0");
	close(fd);
}

// ---- frames per second ----------------------------------------------------
// The frame injector's timed loop (frame_bench.h) through each hook and
// through the same path without it, alternating in chunks of a few thousand
// frames so that whatever else slows the machine down slows both alike; the
// medians over the chunks count (a chunk slowed by the host is an outlier).
// Prints "vmtest: bench ..." lines with the
// figures and one check per hook that every frame got result 0.
double bench_once(int fd, __u32 path, __u32 hook, __u32 frames, __u32 len, __u32 &failures)
{
	sw_frame_bench_req req{};
	req.path = path;
	req.hook = hook;
	req.frames = frames;
	req.len = len;
	timespec t0{}, t1{};
	clock_gettime(CLOCK_MONOTONIC, &t0);
	if (ioctl(fd, SW_FRAME_BENCH, &req) != 0)
		return -1;
	clock_gettime(CLOCK_MONOTONIC, &t1);
	failures += req.failures;
	return double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
}

double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	return v.empty() ? 0 : v[v.size() / 2];
}

void run_bench(const std::string &frames_text)
{
	constexpr long CHUNK = 2000;
	long frames = 0;
	const int fd = open(BENCH_DEVICE, O_RDWR);
	if (fd < 0 || !parse_long(frames_text, frames) || frames < CHUNK || frames > SW_BENCH_FRAMES_MAX) {
		report("bench", std::string(BENCH_DEVICE) + ": " + (fd < 0 ? std::strerror(errno) : "bad frame count"));
		if (fd >= 0)
			close(fd);
		return;
	}
	const long chunks = frames / CHUNK;
	const struct {
		const char *name;
		__u32 path, len;
	} paths[] = {{"rx", SW_BENCH_RX, 64}, {"tx", SW_BENCH_TX, 60}};
	for (const auto &p : paths) {
		__u32 failures = 0, none_failures = 0;
		std::vector<double> hook, none, ratio;
		bool ok = true;
		for (long c = 0; c < chunks && ok; c++) {
			const double h = bench_once(fd, p.path, 1, CHUNK, p.len, failures);
			const double n = bench_once(fd, p.path, 0, CHUNK, p.len, none_failures);
			ok = h > 0 && n > 0;
			hook.push_back(h);
			none.push_back(n);
			ratio.push_back(n / h);
		}
		if (!ok) {
			report(std::string("bench ") + p.name, std::string("ioctl: ") + std::strerror(errno));
			continue;
		}
		report(std::string("bench ") + p.name + ": result 0 for every frame",
		       failures ? std::to_string(failures) + " frames failed" : "");
		std::printf(
		    "vmtest: bench %s %u bytes, %ld chunks of %ld frames: median %.0f frames/s through the hook, "
		    "%.0f without, median ratio %.3f\n",
		    p.name, p.len, chunks, CHUNK, CHUNK / median(hook), CHUNK / median(none), median(ratio));
	}
	close(fd);
}

// ---- swctl ----------------------------------------------------------------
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
		report("swctl: reload", std::strerror(-err));
		return;
	}
	std::ifstream in(file);
	std::string line;
	while (std::getline(in, line)) {
		if (line.empty() || line[0] == '#')
			continue;
		const std::vector<std::string> c = split(line, '\t');
		const std::string name = "swctl: " + c[0];
		long want_status = 0;
		if (c.size() != 4 || !parse_long(c[2], want_status)) {
			report(name, "bad line (4 columns: name, line, status, record)");
			continue;
		}
		const std::string cmd = std::string("swctl --device ") + CTL_DEVICE + " --json " + c[1] + " 2>&1";
		FILE *p = popen(cmd.c_str(), "r");
		if (!p) {
			report(name, "cannot run swctl");
			continue;
		}
		std::string out;
		char buf[4096];
		size_t n;
		while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0)
			out.append(buf, n);
		pclose(p);
		const std::vector<std::string> outs = split(out, '\n');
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
			if (!found)
				why =
				    std::string(in_log ? "log" : "output") + " has no line with '" + want + "': " + out;
		} else if (c[3] != "-") {
			const std::string got =
			    j["record"].is_string() ? j["record"].get<std::string>() : j["record"].dump();
			if (got != lower(c[3]))
				why = "record " + got + ", expected " + lower(c[3]);
		}
		report(name, why);
	}
}

// ---- at the same time ------------------------------------------------------
// Commands from two processes (answers checked, a refused one among them so
// that the log is written concurrently too) and frames through both hooks
// from a third. Each process exits with its count of wrong answers.
int stress_commands(int rounds)
{
	const int ctl = open(CTL_DEVICE, O_RDWR);
	if (ctl < 0)
		return 1;
	int wrong = 0;
	for (int i = 0; i < rounds; i++) {
		uint8_t q[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
		const uint8_t q_want[8] = {8, 0, 0, 0, 1, 0, 0, 0};
		if (ioctl(ctl, 0xC0086738u, q) != 0 || std::memcmp(q, q_want, 8) != 0)
			wrong++;
		uint8_t g[8] = {0x00, 0x04, 0, 0, 0, 0, 0, 0};
		if (ioctl(ctl, 0xC0086723u, g) != 0 || g[4] != 1)
			wrong++;
		uint8_t bad[8] = {0x03, 0, 0, 0, 0x55, 0, 0, 0};
		if (status_of(ioctl(ctl, 0xC0086723u, bad)) != -22 || bad[4] != 0x55)
			wrong++;
	}
	close(ctl);
	return wrong;
}

int stress_frames(int rounds)
{
	const int fd = open(FRAME_DEVICE, O_RDWR);
	if (fd < 0)
		return 1;
	static const uint8_t addrs[12] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6};
	int wrong = 0;
	for (int i = 0; i < rounds; i++) {
		sw_frame_req req{};
		req.hook = i % 2 ? SW_FRAME_TX : SW_FRAME_RX;
		req.shape = static_cast<__u32>(i % 3);
		req.headroom = static_cast<__u32>(i % 16);
		req.headlen = 14;
		req.len = 64;
		std::memcpy(req.frame, addrs, 12);
		if (req.hook == SW_FRAME_RX) {
			const uint8_t tag[8] = {0x88, 0x99, 0x04, 0, 0, 0, 0, 0x01};
			std::memcpy(req.frame + 12, tag, 8);
		} else {
			req.info[0] = 1;
			req.info[4] = 1;
		}
		if (ioctl(fd, SW_FRAME_INJECT, &req) != 0 || req.result != 0 || std::memcmp(req.frame, addrs, 12) != 0)
			wrong++;
		else if (req.hook == SW_FRAME_RX && (req.len != 56 || req.info[4] != 2))
			wrong++;
		else if (req.hook == SW_FRAME_TX && (req.len != 72 || req.frame[18] != 0x80 || req.frame[19] != 0x08))
			wrong++;
	}
	close(fd);
	return wrong;
}

void run_stress(int rounds)
{
	pid_t kids[3];
	for (int k = 0; k < 3; k++) {
		kids[k] = fork();
		if (kids[k] == 0)
			_exit(std::min(k < 2 ? stress_commands(rounds) : stress_frames(rounds), 125));
	}
	int wrong = 0;
	for (pid_t kid : kids) {
		int st = 0;
		if (kid < 0 || waitpid(kid, &st, 0) < 0 || !WIFEXITED(st))
			wrong += 1000;
		else
			wrong += WEXITSTATUS(st);
	}
	report("at the same time: " + std::to_string(2 * 3 * rounds) + " commands from two processes, " +
	           std::to_string(rounds) + " frames from a third",
	       wrong ? std::to_string(wrong) + " wrong answers" : "");
}

// ---- single steps for the init script --------------------------------------
int one_ioctl(const std::string &code_text)
{
	uint32_t code = 0;
	if (!parse_code(code_text, code))
		return 2;
	const int ctl = open(CTL_DEVICE, O_RDWR);
	if (ctl < 0) {
		std::printf("%s: %s\n", CTL_DEVICE, std::strerror(errno));
		return 2;
	}
	Guarded mem;
	std::printf("%d\n", status_of(ioctl(ctl, static_cast<unsigned long>(code), mem.bad())));
	close(ctl);
	return 0;
}

int one_frame(const std::string &hook)
{
	const int fd = open(FRAME_DEVICE, O_RDWR);
	if (fd < 0)
		return 2;
	sw_frame_req req{};
	req.hook = hook == "tx" ? SW_FRAME_TX : SW_FRAME_RX;
	req.headroom = 32;
	req.len = 60;
	req.frame[12] = 0x08;
	if (ioctl(fd, SW_FRAME_INJECT, &req) != 0)
		return 2;
	std::printf("%d\n", req.result);
	close(fd);
	return 0;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 2) {
		std::fprintf(stderr, "usage: vmtest-runner cases FILE... | frames FILE | bench FRAMES | swctl FILE | "
		                     "stress N | ioctl CODE | frame rx|tx | load\n");
		return 2;
	}
	const std::string mode = argv[1];
	if (mode == "ioctl" && argc == 3)
		return one_ioctl(argv[2]);
	if (mode == "frame" && argc == 3)
		return one_frame(argv[2]);
	if (mode == "load" && argc == 2) {
		std::printf("%d\n", load_module());
		return 0;
	}

	Kmsg kmsg;
	if (!kmsg.ok()) {
		std::printf("not ok - /dev/kmsg: %s\n", std::strerror(errno));
		return 1;
	}
	if (mode == "cases") {
		std::vector<std::string> files(argv + 2, argv + argc);
		std::sort(files.begin(), files.end());
		run_cases(files, kmsg);
	} else if (mode == "frames" && argc == 3) {
		run_frames(argv[2]);
	} else if (mode == "stress" && argc == 3) {
		run_stress(std::atoi(argv[2]));
	} else if (mode == "bench" && argc == 3) {
		run_bench(argv[2]);
	} else if (mode == "swctl" && argc == 3) {
		run_swctl(argv[2]);
	} else {
		std::fprintf(stderr, "vmtest-runner: unknown mode %s\n", mode.c_str());
		return 2;
	}
	return std::min(g_failed, 125);
}
