// SPDX-License-Identifier: LicenseRef-Proprietary
// A caller whose record lies on a page whose fault is never served
// (userfaultfd): another command and frames get through meanwhile; an
// unload waits for the stalled call while commands and frames are answered
// (-19, no hook), and ends once the stalled caller dies on SIGKILL; then
// MODULE loads again.
//
//   vm-stall MODULE
#include <linux/userfaultfd.h>

#include <csignal>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "kernel/standin/frame_inject.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

const char FRAME_DEVICE[] = "/dev/" SW_FRAME_DEVICE;

// GET_AGE_TIMER's status as an exit code: 0 when it is want, else 1.
int other_command(int32_t want)
{
	const int fd = open(CTL_DEVICE, O_RDWR);
	struct rtl8363nb_age_time_rec age = {0};
	const int32_t st = command(fd, RTL8363NB_IOC_GET_AGE_TIMER, reinterpret_cast<unsigned long>(&age));
	return st == want ? 0 : 1;
}

// A frame through each hook from this process; true when both returned want.
bool frames_return(int32_t want)
{
	const int fd = open(FRAME_DEVICE, O_RDWR);
	if (fd < 0)
		return false;
	static sw_frame_req req;
	bool all = true;
	for (uint32_t hook : {SW_FRAME_RX, SW_FRAME_TX}) {
		memset(&req, 0, sizeof(req));
		req.hook = hook;
		req.shape = SW_SHAPE_LINEAR;
		req.headroom = 32;
		req.len = 60;
		all = all && ioctl(fd, SW_FRAME_INJECT, &req) == 0 && req.result == want;
	}
	close(fd);
	return all;
}

// A caller stalls in its record's copy; meanwhile other commands and frames
// are served, an unload waits for the stalled call (and holds up nobody
// while it does: commands and frames find no hook at once), and the unload
// ends when the stalled caller is killed. Then the module loads again.
int stall(const char *module)
{
	const long page = sysconf(_SC_PAGESIZE);
	const pid_t stalled = fork();
	if (stalled == 0) {
		const int uffd = static_cast<int>(syscall(SYS_userfaultfd, O_CLOEXEC));
		if (uffd < 0)
			_exit(3);
		uffdio_api api = {};
		api.api = UFFD_API;
		if (ioctl(uffd, UFFDIO_API, &api) != 0)
			_exit(3);
		void *rec = mmap(nullptr, static_cast<size_t>(page), PROT_READ | PROT_WRITE,
		                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		uffdio_register reg = {};
		reg.range.start = reinterpret_cast<unsigned long>(rec);
		reg.range.len = static_cast<unsigned long>(page);
		reg.mode = UFFDIO_REGISTER_MODE_MISSING;
		if (ioctl(uffd, UFFDIO_REGISTER, &reg) != 0)
			_exit(3);
		const int fd = open(CTL_DEVICE, O_RDWR);
		// The copy of the record faults, and the fault is never served.
		command(fd, RTL8363NB_IOC_SET_AGE_TIMER, reinterpret_cast<unsigned long>(rec));
		_exit(4);
	}
	usleep(500000);
	int status = 0;
	if (waitpid(stalled, &status, WNOHANG) != 0) {
		notok("stall: a caller stalls on its record", WIFEXITED(status) && WEXITSTATUS(status) == 3
		                                                  ? "userfaultfd is not available"
		                                                  : "the stalled command returned");
		return 1;
	}
	ok("stall: a caller stalls on its record (userfaultfd page)");

	// Another process's command and frames, waited for 5 s at most.
	pid_t other = child([] { return other_command(0) == 0 && frames_return(0) ? 0 : 1; });
	int other_status = 0;
	const bool through = wait_for(other, 5, &other_status);
	if (through && WIFEXITED(other_status) && WEXITSTATUS(other_status) == 0)
		ok("stall: another command and frames get through meanwhile");
	else
		notok("stall: another command and frames get through meanwhile",
		      through ? "a command or frame failed" : "they waited for the stalled caller");

	// The unload: it must wait for the stalled call, which is inside the
	// module, and meanwhile hold up no one.
	const pid_t unloader = child([] { return syscall(SYS_delete_module, MODULE_NAME, O_NONBLOCK) == 0 ? 0 : 1; });
	int unload_status = 0;
	if (wait_for(unloader, 1, &unload_status))
		notok("stall: the unload waits for the stalled call",
		      std::string("it ended (") +
		          (WIFEXITED(unload_status) && WEXITSTATUS(unload_status) == 0 ? "unloaded" : "refused") +
		          ") with a caller inside the module");
	else
		ok("stall: the unload waits for the stalled call");
	pid_t pending = child([] { return other_command(ENODEV_STATUS) == 0 && frames_return(ENODEV_STATUS) ? 0 : 1; });
	const bool answered = wait_for(pending, 5, &other_status);
	if (answered && WIFEXITED(other_status) && WEXITSTATUS(other_status) == 0)
		ok("stall: while the unload waits, commands and frames are answered (-19)");
	else
		notok("stall: while the unload waits, commands and frames are answered (-19)",
		      answered ? "a command or frame returned another status" : "they waited behind the unload");

	kill(stalled, SIGKILL);
	if (wait_for(stalled, 5, &status) && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
		ok("stall: the stalled caller dies on SIGKILL");
	else
		notok("stall: the stalled caller dies on SIGKILL", "it is still there 5 s after the signal");
	if (wait_for(unloader, 5, &unload_status) && WIFEXITED(unload_status) && WEXITSTATUS(unload_status) == 0 &&
	    access("/sys/module/kelto_switch_specific_rtl8363nb/initstate", F_OK) != 0)
		ok("stall: the unload ends once the stalled caller is gone");
	else
		notok("stall: the unload ends once the stalled caller is gone", "it did not within 5 s");
	if (!through)
		waitpid(other, &other_status, 0);
	if (!answered)
		waitpid(pending, &other_status, 0);
	waitpid(unloader, &unload_status, 0);
	if (load_or_loaded(module))
		ok("stall: the module loads again");
	else
		notok("stall: the module loads again", "the load failed");
	return g_failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
	setvbuf(stdout, nullptr, _IOLBF, 0);
	if (argc != 2) {
		std::fprintf(stderr, "usage: vm-stall MODULE\n");
		return 2;
	}
	return stall(argv[1]);
}
