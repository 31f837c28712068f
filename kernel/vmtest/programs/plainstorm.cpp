// SPDX-License-Identifier: LicenseRef-Proprietary
// The storm's processes and timers with no module of ours (not among the
// default phases: VMTEST_PHASES=plainstorm), to tell the machine's behaviour
// under that load from the modules'.
//
//   vm-plainstorm SECONDS
#include "storm_workers.h"

namespace
{

using namespace vmt;

// Four processes making random ioctls on /dev/null (three in four followed
// by a 0.2 ms sleep, as the storm's callers wait for a reload), two
// exchanging a byte through pipes, one sleeping 0.5 to 2.5 ms at a time, one
// starting a short-lived child every 0.1 to 0.4 s, and the kernel log
// reader: the storm's processes and timers with no module of ours loaded, to
// tell how the machine behaves under that load from how the modules do.
int plain(int seconds)
{
	Workers w;
	for (int i = 0; i < 4; i++)
		w.spawn([i] {
			Rng rng(500 + i);
			Pages mem;
			const int fd = open("/dev/null", O_RDWR);
			while (!g_shared->stop) {
				const unsigned long addr =
				    rng.below(2) ? mem.fault() : reinterpret_cast<unsigned long>(mem.rw());
				command(fd, rng.next() ^ (rng.next() << 21), addr);
				__atomic_fetch_add(&g_shared->calls, 1, __ATOMIC_RELAXED);
				if (rng.below(4))
					usleep(200);
			}
		});
	int ping[2], pong[2];
	if (pipe(ping) != 0 || pipe(pong) != 0) {
		notok("plain storm", "no pipe");
		return 1;
	}
	w.spawn([&] {
		char b = 0;
		close(ping[0]);
		close(pong[1]);
		while (!g_shared->stop && write(ping[1], &b, 1) == 1 && read(pong[0], &b, 1) == 1)
			__atomic_fetch_add(&g_shared->frames, 1, __ATOMIC_RELAXED);
		close(ping[1]);
	});
	w.spawn([&] {
		char b = 0;
		close(ping[1]);
		close(pong[0]);
		while (read(ping[0], &b, 1) == 1 && write(pong[1], &b, 1) == 1) {
		}
	});
	close(ping[0]);
	close(ping[1]);
	close(pong[0]);
	close(pong[1]);
	w.spawn([] {
		Rng rng(600);
		const int fd = open("/dev/null", O_WRONLY);
		while (!g_shared->stop) {
			if (write(fd, "1", 1) == 1)
				__atomic_fetch_add(&g_shared->swaps, 1, __ATOMIC_RELAXED);
			usleep(500 + rng.below(2000));
		}
	});
	w.spawn([] {
		Rng rng(700);
		while (!g_shared->stop) {
			usleep(100000 + rng.below(300000));
			const pid_t child = fork();
			if (child == 0)
				_exit(0);
			if (child > 0 && waitpid(child, nullptr, 0) == child)
				__atomic_fetch_add(&g_shared->reloads, 1, __ATOMIC_RELAXED);
		}
	});
	w.spawn([] { kmsg_worker(); });

	if (!w.run_for(seconds)) {
		notok("plain storm: every process ended", "a process did not end within 30 s");
		return 1;
	}
	const Shared &s = *g_shared;
	printf("vmtest: plain storm %.0f s: %llu calls, %llu pipe round trips, %llu children, %llu sleeps\n",
	       now() - w.started, static_cast<unsigned long long>(s.calls), static_cast<unsigned long long>(s.frames),
	       static_cast<unsigned long long>(s.reloads), static_cast<unsigned long long>(s.swaps));
	kmsg_checked("plain storm: every process ended, no kernel report in the log");
	return g_failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
	setvbuf(stdout, nullptr, _IOLBF, 0);
	long seconds = 0;
	if (argc != 2 || !parse_long(argv[1], seconds) || seconds < 1) {
		std::fprintf(stderr, "usage: vm-plainstorm SECONDS\n");
		return 2;
	}
	return plain(static_cast<int>(seconds));
}
