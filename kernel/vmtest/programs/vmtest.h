/* SPDX-License-Identifier: LicenseRef-Proprietary */
// What the virtual-machine test's programs share: their checks as TAP lines
// ("ok - NAME", "not ok - NAME: why", "ok - NAME # SKIP why"), the devices
// and parameters of the modules, and the few steps every program takes on
// them. The programs are static, one a job, and run in the test machine's
// initramfs; each exits with the number of its failed checks (at most 125).
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/vmtest/case_table.h"
#include "kernel/vmtest/kernel_address.h"

namespace vmt
{

inline const char CTL_DEVICE[] = "/dev/rtl8363nb_ctl";
inline const char MODULE_NAME[] = "kelto_switch_specific_rtl8363nb";
inline const char MODULE_SYSFS[] = "/sys/module/kelto_switch_specific_rtl8363nb";
inline const char STANDIN_PARAMS[] = "/sys/module/agn_eth_standin/parameters/";
inline const char MODEL_PARAMS[] = "/sys/module/rtl8363nb_chip_model/parameters/";
constexpr unsigned long KERNEL_ADDRESS = VMTEST_KERNEL_ADDRESS;
constexpr int32_t ENODEV_STATUS = -ENODEV; // no module, or no hook

// ---- TAP --------------------------------------------------------------------
inline int g_failed;

inline void ok(const std::string &name)
{
	std::printf("ok - %s\n", name.c_str());
	std::fflush(stdout);
}

inline void notok(const std::string &name, const std::string &why)
{
	g_failed++;
	std::printf("not ok - %s: %s\n", name.c_str(), why.c_str());
	std::fflush(stdout);
}

// A check that could not run: counted apart, never as passed.
inline void skip(const std::string &name, const std::string &why)
{
	std::printf("ok - %s # SKIP %s\n", name.c_str(), why.c_str());
	std::fflush(stdout);
}

// ok when why is empty, else not ok with why.
inline void report(const std::string &name, const std::string &why)
{
	if (why.empty())
		ok(name);
	else
		notok(name, why);
}

inline int exit_status()
{
	return g_failed < 125 ? g_failed : 125;
}

// ---- small steps --------------------------------------------------------------
inline double now()
{
	timespec ts{};
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline bool parse_long(const std::string &s, long &v, int base = 0)
{
	char *end = nullptr;
	errno = 0;
	v = std::strtol(s.c_str(), &end, base);
	return !s.empty() && *end == '\0' && errno == 0;
}

inline bool parse_hex(const std::string &s, std::vector<uint8_t> &out)
{
	out.clear();
	if (s.size() % 2)
		return false;
	for (size_t i = 0; i < s.size(); i += 2) {
		if (!std::isxdigit(static_cast<unsigned char>(s[i])) ||
		    !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
			return false;
		out.push_back(static_cast<uint8_t>(std::strtoul(s.substr(i, 2).c_str(), nullptr, 16)));
	}
	return true;
}

inline std::string to_hex(const uint8_t *p, size_t n)
{
	std::string s;
	char b[3];
	for (size_t i = 0; i < n; i++) {
		std::snprintf(b, sizeof(b), "%02x", p[i]);
		s += b;
	}
	return s;
}

inline std::string lower(std::string s)
{
	for (char &c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

inline bool write_file(const std::string &path, const std::string &text)
{
	const int fd = open(path.c_str(), O_WRONLY);
	if (fd < 0)
		return false;
	const bool done = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
	close(fd);
	return done;
}

// A short file (a module parameter), its trailing blanks and newline cut.
inline std::string read_file(const std::string &path)
{
	char buf[256] = {};
	const int fd = open(path.c_str(), O_RDONLY);
	if (fd < 0)
		return "";
	const ssize_t n = read(fd, buf, sizeof(buf) - 1);
	close(fd);
	std::string s(buf, n > 0 ? static_cast<size_t>(n) : 0);
	while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
		s.pop_back();
	return s;
}

// The rows of a table of tab-separated columns (frames.tsv, swctl.tsv):
// blank lines and # comments skipped.
inline std::vector<std::vector<std::string>> table_rows(const std::string &path)
{
	std::vector<std::vector<std::string>> rows;
	std::ifstream in(path);
	std::string line;
	while (std::getline(in, line))
		if (!line.empty() && line[0] != '#')
			rows.push_back(vmcase::split(line, '\t'));
	return rows;
}

// An ioctl's status as the module returns it: the value, or -errno.
inline int32_t command(int fd, unsigned long code, unsigned long arg)
{
	const long r = ioctl(fd, code, arg);
	return r < 0 ? -errno : static_cast<int32_t>(r);
}

inline int32_t command(int fd, unsigned long code, void *rec)
{
	return command(fd, code, reinterpret_cast<unsigned long>(rec));
}

// ---- the switch module ----------------------------------------------------------
inline bool unload_module()
{
	return syscall(SYS_delete_module, MODULE_NAME, O_NONBLOCK) == 0 || errno == ENOENT;
}

// One load of the .ko at path, no retry (busybox insmod tries a second way
// when the first fails): 0 or -errno.
inline int load_module(const std::string &path)
{
	const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return -errno;
	const long r = syscall(SYS_finit_module, fd, "", 0);
	const int err = r == 0 ? 0 : -errno;
	close(fd);
	return err;
}

// The switch module of /lib/modules/RELEASE, or of VMTEST_MODULE_DIR.
inline int load_module()
{
	utsname u{};
	uname(&u);
	const char *dir = std::getenv("VMTEST_MODULE_DIR");
	return load_module((dir ? std::string(dir) : std::string("/lib/modules/") + u.release) + "/" + MODULE_NAME +
	                   ".ko");
}

// The .ko at path loaded, by this call or before it.
inline bool load_or_loaded(const std::string &path)
{
	const int err = load_module(path);
	return err == 0 || err == -EEXIST;
}

inline void set_board(int swap, int speed, int rgmii)
{
	write_file(std::string(STANDIN_PARAMS) + "swap_port", std::to_string(swap));
	write_file(std::string(STANDIN_PARAMS) + "link_speed", std::to_string(speed));
	write_file(std::string(STANDIN_PARAMS) + "rgmii_mode", std::to_string(rgmii));
}

// ---- the caller's memory ----------------------------------------------------------
// A read-write page between two pages that are mapped but never accessible:
// a record placed at the end of it is followed by a fault, so a copy of more
// bytes than the caller gave fails, and fault() passes the user-copy range
// check and faults in the copy.
class Pages
{
public:
	Pages()
	{
		page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
		void *base = mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (base == MAP_FAILED)
			return;
		base_ = static_cast<uint8_t *>(base);
		mprotect(base_, page_, PROT_NONE);
		mprotect(base_ + 2 * page_, page_, PROT_NONE);
	}

	bool ok() const
	{
		return base_ != nullptr;
	}

	uint8_t *rw() const
	{
		return base_ + page_;
	}

	size_t size() const
	{
		return page_;
	}

	// The bytes at the end of the read-write page.
	uint8_t *place(const std::vector<uint8_t> &bytes) const
	{
		uint8_t *p = rw() + page_ - bytes.size();
		std::memcpy(p, bytes.data(), bytes.size());
		return p;
	}

	unsigned long fault() const
	{
		return reinterpret_cast<unsigned long>(rw() + page_);
	}

private:
	size_t page_ = 0;
	uint8_t *base_ = nullptr;
};

// ---- processes ------------------------------------------------------------------
// A child that runs fn and exits with its result (0..255).
template <typename Fn> pid_t child(Fn fn)
{
	const pid_t pid = fork();
	if (pid == 0)
		_exit(fn());
	return pid;
}

// Waits for pid, secs at most: true and its status when it ended.
inline bool wait_for(pid_t pid, double secs, int *status)
{
	const double start = now();
	while (now() - start < secs) {
		if (waitpid(pid, status, WNOHANG) == pid)
			return true;
		usleep(10000);
	}
	return false;
}

} // namespace vmt
