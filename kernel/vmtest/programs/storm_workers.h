/* SPDX-License-Identifier: LicenseRef-Proprietary */
// What the two storms share (vm-storm with the modules, vm-plainstorm
// without): each process's random sequence, the figures the processes
// count in shared memory, the kernel log reader that fails a storm on any
// report of the kernel, and the processes forked, stopped and waited for.
#pragma once

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vmtest.h"

namespace vmt
{

// xorshift: each process its own sequence.
struct Rng {
	uint64_t s;
	explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1)
	{
	}
	uint32_t next()
	{
		s ^= s << 13;
		s ^= s >> 7;
		s ^= s << 17;
		return static_cast<uint32_t>(s >> 11);
	}
	uint32_t below(uint32_t n)
	{
		return n ? next() % n : 0;
	}
};

// ---- figures shared by the processes --------------------------------------
// 32-bit counters: ARMv5 has atomic operations of that width only.
constexpr unsigned kStatusSlots = 64;
struct Shared {
	volatile int stop;
	uint32_t calls, absent, bad_statuses, frames, bad_frames, reloads, load_failures, faults, swaps;
	uint32_t kmsg_records, kmsg_lost, kmsg_reports;
	char first_report[256];
	int32_t status[kStatusSlots];
	uint32_t status_count[kStatusSlots];
	char first_bad[256];
};
inline Shared *g_shared;

inline void count_status(int32_t st)
{
	for (unsigned i = 0; i < kStatusSlots; i++) {
		int32_t cur = __atomic_load_n(&g_shared->status[i], __ATOMIC_ACQUIRE);
		if (g_shared->status_count[i] && cur == st) {
			__atomic_fetch_add(&g_shared->status_count[i], 1, __ATOMIC_RELAXED);
			return;
		}
		if (!__atomic_load_n(&g_shared->status_count[i], __ATOMIC_ACQUIRE)) {
			int32_t expected = 0;
			// Claim the free slot (status 0 stands for "free" until counted).
			if (__atomic_compare_exchange_n(&g_shared->status[i], &expected, st, false, __ATOMIC_ACQ_REL,
			                                __ATOMIC_ACQUIRE) ||
			    expected == st) {
				__atomic_fetch_add(&g_shared->status_count[i], 1, __ATOMIC_RELEASE);
				return;
			}
		}
	}
}

// Every kernel log record written during the storm, read as it comes (the
// ring may overwrite it later): a report of the kernel fails the storm.
inline const char *const kReports[] = {"BUG",
                                       "WARNING",
                                       "Oops",
                                       "general protection",
                                       "blocked for more than",
                                       "stall",
                                       "soft lockup",
                                       "scheduling while atomic",
                                       "Poison overwritten",
                                       "Redzone",
                                       "usercopy",
                                       "Unable to handle"};

inline void kmsg_worker()
{
	const int fd = open("/dev/kmsg", O_RDONLY | O_NONBLOCK);
	if (fd < 0)
		return;
	lseek(fd, 0, SEEK_END);
	char rec[8192];
	for (bool last = false;;) {
		const ssize_t n = read(fd, rec, sizeof(rec) - 1);
		if (n < 0 && errno == EPIPE) {
			g_shared->kmsg_lost++;
			continue;
		}
		if (n <= 0) {
			if (last)
				break;
			last = g_shared->stop != 0; // one more pass after the stop
			usleep(2000);
			continue;
		}
		rec[n] = '\0';
		g_shared->kmsg_records++;
		const int level = atoi(rec) & 7; // NOLINT(cert-err34-c): "PRI,SEQ,..." always starts with digits
		const char *text = strchr(rec, ';');
		if (level > 4 || !text)
			continue;
		for (const char *r : kReports) {
			if (strstr(text, r)) {
				if (g_shared->kmsg_reports++ == 0)
					snprintf(g_shared->first_report, sizeof(g_shared->first_report), "%s",
					         text + 1);
				break;
			}
		}
	}
	close(fd);
}

// The storm's processes: the figures they share, each worker forked, and
// the end: after `seconds` every one is told to stop and waited for; false
// when one has not come back (from the kernel) within 30 s.
struct Workers {
	std::vector<pid_t> kids;
	double started = 0; // when run_for began

	Workers()
	{
		g_shared = static_cast<Shared *>(
		    mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
	}

	template <typename F> void spawn(F fn)
	{
		const pid_t pid = fork();
		if (pid == 0) {
			fn();
			_exit(0);
		}
		kids.push_back(pid);
	}

	bool run_for(int seconds)
	{
		started = now();
		while (now() - started < seconds)
			sleep(1);
		g_shared->stop = 1;
		bool ended = true;
		for (pid_t pid : kids) {
			int status = 0;
			const double waited = now();
			while (waitpid(pid, &status, WNOHANG) == 0) {
				if (now() - waited > 30) {
					ended = false;
					break;
				}
				usleep(10000);
			}
		}
		return ended;
	}
};

} // namespace vmt
