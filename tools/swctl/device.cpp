// The device transport: ioctl(fd, code, record) on the host driver's
// control device, which hands each command to the module's command hook.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "backend.h"
#include "runner.h"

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
			if (fd_ < 0)
				throw DeviceUnavailable("cannot open " + path_ + ": " + strerror(errno));
		}
		return fd_;
	}

	std::string path_;
	int fd_ = -1;
};

} // namespace

std::unique_ptr<Backend> make_device_backend(const std::string &path)
{
	return std::make_unique<DeviceBackend>(path);
}

} // namespace swctl
