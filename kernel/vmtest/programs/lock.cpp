// SPDX-License-Identifier: LicenseRef-Proprietary
// A command held inside its chip call (the chip model's `hold`) holds the
// dispatch lock: a second caller waiting for it dies on SIGKILL, its command
// not run.
//
//   vm-lock
#include <csignal>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

// GET_AGE_TIMER's status as an exit code: 0 when it is want, else 1.
int other_command(int32_t want)
{
	const int fd = open(CTL_DEVICE, O_RDWR);
	struct rtl8363nb_age_time_rec age = {0};
	const int32_t st = command(fd, RTL8363NB_IOC_GET_AGE_TIMER, reinterpret_cast<unsigned long>(&age));
	return st == want ? 0 : 1;
}

// A command stops inside its chip call (the chip model's `hold`), so it holds
// the dispatch lock; a second caller waits for the lock and is killed: it
// must die while waiting, and its command never runs.
uint16_t age_now()
{
	const int fd = open(CTL_DEVICE, O_RDWR);
	struct rtl8363nb_age_time_rec age = {0};
	command(fd, RTL8363NB_IOC_GET_AGE_TIMER, reinterpret_cast<unsigned long>(&age));
	close(fd);
	return age.age_time;
}

int lock_wait()
{
	const char *hold = "/sys/module/rtl8363nb_chip_model/parameters/hold";
	static uint16_t before;
	before = age_now();
	if (!write_file(hold, "rtk_l2_aging_get")) {
		notok("lock: a waiter for the dispatch lock dies on SIGKILL", "the chip model has no hold");
		return 1;
	}
	const pid_t holder = child([] { return other_command(0); });
	const double start = now();
	while (read_file(hold) != "held rtk_l2_aging_get" && now() - start < 5)
		usleep(10000);
	if (read_file(hold) != "held rtk_l2_aging_get") {
		notok("lock: a command held inside the chip", "hold reads '" + read_file(hold) + "'");
		write_file(hold, "release");
		waitpid(holder, nullptr, 0);
		return 1;
	}
	ok("lock: a command held inside the chip");
	const pid_t waiter = child([] {
		const int fd = open(CTL_DEVICE, O_RDWR);
		struct rtl8363nb_age_time_rec age = {static_cast<uint16_t>(before + 1)};
		command(fd, RTL8363NB_IOC_SET_AGE_TIMER, reinterpret_cast<unsigned long>(&age));
		return 0;
	});
	int status = 0;
	const bool early = wait_for(waiter, 0.5, &status);
	if (early)
		notok("lock: a second caller waits for the lock", "it returned while the first held it");
	else
		ok("lock: a second caller waits for the lock");
	kill(waiter, SIGKILL);
	const bool died = early || wait_for(waiter, 5, &status);
	if (!early && died && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
		ok("lock: the waiter dies on SIGKILL while the lock is held");
	else if (!early)
		notok("lock: the waiter dies on SIGKILL while the lock is held", "it waited on");
	write_file(hold, "release");
	int holder_status = 0;
	if (wait_for(holder, 5, &holder_status) && WIFEXITED(holder_status) && WEXITSTATUS(holder_status) == 0)
		ok("lock: the held command ends once released");
	else
		notok("lock: the held command ends once released", "it did not end with 0");
	if (!died)
		waitpid(waiter, &status, 0);
	const uint16_t after = age_now();
	if (after == before)
		ok("lock: the killed waiter's command did not run");
	else
		notok("lock: the killed waiter's command did not run",
		      "aging " + std::to_string(before) + " before, " + std::to_string(after) + " after");
	return g_failed ? 1 : 0;
}

} // namespace

int main(int argc, char **)
{
	setvbuf(stdout, nullptr, _IOLBF, 0);
	if (argc != 1) {
		std::fprintf(stderr, "usage: vm-lock\n");
		return 2;
	}
	return lock_wait();
}
