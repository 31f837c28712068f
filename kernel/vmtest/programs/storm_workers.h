/* SPDX-License-Identifier: LicenseRef-Proprietary */
// What the two storms share (vm-storm with the modules, vm-plainstorm
// without): each process's random sequence, the figures the processes
// count in shared memory, the kernel log reader that fails a storm on any
// report of the kernel, and the processes forked, stopped and waited for.
#pragma once

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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
	uint32_t kmsg_records, kmsg_lost, kmsg_overruns, kmsg_reports;
	int kmsg_realtime; // the reader runs at a real-time priority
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
// ring may overwrite it later): a report of the kernel fails the storm. The
// reader runs at a real-time priority and is woken by each record (poll),
// so that the storm's processes cannot write a ring's length ahead of it
// (at the same priority as eight busy writers it fell behind now and then
// and lost what the ring overwrote); the records' sequence numbers count any
// it lost all the same, and the storm's check fails on them.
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
	sched_param sp{};
	sp.sched_priority = 1;
	g_shared->kmsg_realtime = sched_setscheduler(0, SCHED_FIFO, &sp) == 0;
	lseek(fd, 0, SEEK_END);
	char rec[8192];
	unsigned long long next = 0; // the sequence number of the record due
	bool any = false;
	for (bool last = false;;) {
		const ssize_t n = read(fd, rec, sizeof(rec) - 1);
		if (n < 0 && errno == EPIPE) { // overwritten: the next record's number says how many
			g_shared->kmsg_overruns++;
			continue;
		}
		if (n <= 0) {
			if (last)
				break;
			last = g_shared->stop != 0; // one more pass after the stop
			pollfd p{fd, POLLIN, 0};
			poll(&p, 1, 10);
			continue;
		}
		rec[n] = '\0';
		g_shared->kmsg_records++;
		// "PRI,SEQ,TIME,FLAGS;TEXT"
		char *field = nullptr;
		const int level = static_cast<int>(strtol(rec, &field, 10)) & 7;
		const unsigned long long seq = *field == ',' ? strtoull(field + 1, nullptr, 10) : next;
		if (any && seq > next)
			g_shared->kmsg_lost += static_cast<uint32_t>(seq - next);
		any = true;
		next = seq + 1;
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

// The storm's check of the kernel log: no report, and every record read.
inline void kmsg_checked(const std::string &name)
{
	const Shared &s = *g_shared;
	const std::string figures = std::to_string(s.kmsg_records) + " records read" +
	                            (s.kmsg_realtime ? "" : ", the reader not at a real-time priority");
	if (s.kmsg_reports)
		notok(name, std::to_string(s.kmsg_reports) + ", the first: " + s.first_report);
	else if (s.kmsg_lost)
		notok(name, std::to_string(s.kmsg_lost) + " records lost before they were read (" +
		                std::to_string(s.kmsg_overruns) + " overruns; " + figures +
		                "): the log was read only in part");
	else
		ok(name + " (" + figures + ", none lost)");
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
