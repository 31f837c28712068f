// SPDX-License-Identifier: LicenseRef-Proprietary
// The device transport: ioctl(fd, code, record) on the host driver's
// control device, which hands each command to the module's command hook.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <glob.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "backend.h"
#include "exit.h"
#include "script.h"
#include "words.h"

namespace swctl
{

namespace
{

class DeviceBackend : public Backend
{
public:
	explicit DeviceBackend(const std::string &path) : path_(path)
	{
	}

	~DeviceBackend() override
	{
		if (fd_ >= 0)
			close(fd_);
		if (kmsg_ >= 0)
			close(kmsg_);
	}

	bool simulated() const override
	{
		return false;
	}

	int ioctl(uint32_t code, Bytes &rec) override
	{
		// A record with no bytes still needs an address; give it one the
		// module will not read.
		uint8_t none = 0;
		const int r = ::ioctl(fd(), code, rec.empty() ? &none : rec.data());
		return r < 0 ? -errno : r;
	}

	int ioctl_bad_address(uint32_t code) override
	{
		// A page reserved with no access: mapped nowhere the module may copy.
		void *p = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (p == MAP_FAILED)
			return -errno;
		int r = -1;
		try {
			r = ::ioctl(fd(), code, p);
		} catch (...) {
			munmap(p, 4096);
			throw;
		}
		const int st = r < 0 ? -errno : r;
		munmap(p, 4096);
		return st;
	}

	// The kernel log a command produced: /dev/kmsg from just before the
	// command to just after it. Without access to it, nothing (null).
	void mark() override
	{
		if (kmsg_ < 0)
			kmsg_ = open("/dev/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		if (kmsg_ >= 0)
			lseek(kmsg_, 0, SEEK_END);
		captured_ = json::array();
	}

	json log_since_mark() override
	{
		if (kmsg_ < 0)
			return nullptr;
		json &a = captured_;
		char rec[8192];
		for (;;) {
			const ssize_t n = read(kmsg_, rec, sizeof(rec) - 1);
			if (n < 0 && errno == EPIPE)
				continue; // records overwritten meanwhile: go on with the next
			if (n <= 0)
				break;
			const std::string r(rec, static_cast<size_t>(n));
			const size_t semi = r.find(';');
			if (semi == std::string::npos)
				continue;
			const int level = atoi(r.c_str()) & 7;
			// The text ends at the record's newline; continuation lines
			// (" KEY=VALUE") follow it.
			const size_t end = r.find('\n', semi + 1);
			a.push_back(
			    json{{"level", level}, {"text", unescape(r.substr(semi + 1, end - semi - 1)) + "\n"}});
		}
		return a;
	}

	// The host driver's swap_port module parameter, where exactly one
	// loaded module has one.
	int board_swap_port() override
	{
		glob_t g;
		int swap = -1;
		if (glob("/sys/module/*/parameters/swap_port", 0, nullptr, &g) == 0 && g.gl_pathc == 1) {
			FILE *f = fopen(g.gl_pathv[0], "r");
			int v = -1;
			if (f && fscanf(f, "%d", &v) == 1 && (v == 0 || v == 1))
				swap = v;
			if (f)
				fclose(f);
		}
		globfree(&g);
		return swap;
	}

	void run_sim_line(const ScriptLine &, json &) override
	{
		throw UsageError("this line needs the simulated switch (--sim)");
	}

private:
	// Opened at the first command, so that a bad word is refused (and a dry
	// run printed) without a device.
	int fd()
	{
		if (fd_ < 0) {
			fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
			if (fd_ < 0) {
				const int e = errno;
				throw DeviceUnavailable("cannot open " + path_ + ": " + strerror(e), e);
			}
		}
		return fd_;
	}

	// /dev/kmsg shows control bytes (a tab) and backslashes as \xNN.
	static std::string unescape(const std::string &t)
	{
		std::string s;
		for (size_t i = 0; i < t.size(); i++) {
			if (t[i] == '\\' && i + 3 < t.size() && t[i + 1] == 'x' &&
			    isxdigit(static_cast<unsigned char>(t[i + 2])) &&
			    isxdigit(static_cast<unsigned char>(t[i + 3]))) {
				s += static_cast<char>(std::stoi(t.substr(i + 2, 2), nullptr, 16));
				i += 3;
			} else {
				s += t[i];
			}
		}
		return s;
	}

	std::string path_;
	int fd_ = -1;
	int kmsg_ = -1;
	json captured_ = json::array(); // since mark()
};

} // namespace

std::unique_ptr<Backend> make_device_backend(const std::string &path)
{
	return std::make_unique<DeviceBackend>(path);
}

} // namespace swctl
