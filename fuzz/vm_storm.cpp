// SPDX-License-Identifier: LicenseRef-Proprietary
// Abuse of the module in a real kernel, for the virtual-machine test.
//
//   vm-storm storm SECONDS INDEX MODULE   the storm: for SECONDS, four
//       processes issue random ioctls (every index code and random ones,
//       random sizes and bytes, every address kind: null, unmapped,
//       page-straddling, short, kernel-space) while others inject frames in
//       every shape, flip swap_port, inject chip faults through the chip
//       model's `fault` parameter, and unload and reload the module (MODULE,
//       its .ko) with calls in flight. INDEX is the command index, one row a
//       line: "CODE IN OUT NAME". Every status must be one the command can
//       return; afterwards a set-then-get round trip of a few commands holds
//       and the chip model saw no two chip calls overlap.
//   vm-storm plain SECONDS                the storm's processes and timers
//       with no module of ours: ioctls on /dev/null, pipes, short sleeps,
//       short-lived children.
//   vm-storm stall MODULE                 a caller whose record lies on a
//       page whose fault is never served (userfaultfd): another command and
//       frames get through meanwhile; an unload waits for the stalled call
//       while commands and frames are answered (-19, no hook), and ends once
//       the stalled caller dies on SIGKILL; then MODULE loads again.
//   vm-storm lock                         a command held inside its chip
//       call (the chip model's `hold`) holds the dispatch lock: a second
//       caller waiting for it dies on SIGKILL, its command not run.
//   vm-storm printk                       the module's log routine calls
//       printk with interrupts on (a kprobe on vprintk_emit reads the
//       caller's interrupt flag).
//
// Each check prints "ok - NAME" or "not ok - NAME: why"; the storm also
// prints its figures. Exit status 0 when every check passed.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "fuzz/row_statuses.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "kernel/standin/frame_inject.h"
#include "kernel/vmtest/kernel_address.h"

namespace
{

const char CTL_DEVICE[] = "/dev/rtl8363nb_ctl";
const char FRAME_DEVICE[] = "/dev/" SW_FRAME_DEVICE;
const char MODULE_NAME[] = "kelto_switch_specific_rtl8363nb";
const char SWAP_PORT[] = "/sys/module/agn_eth_standin/parameters/swap_port";
const char FAULT[] = "/sys/module/rtl8363nb_chip_model/parameters/fault";
const char OVERLAPS[] = "/sys/module/rtl8363nb_chip_model/parameters/overlaps";
const unsigned long KERNEL_ADDRESS = VMTEST_KERNEL_ADDRESS;
constexpr int32_t ENODEV_STATUS = -19;
constexpr int32_t CHIP_FAULT = 0x00060001; // what the injected faults return

int g_failed;

void ok(const std::string &name)
{
	printf("ok - %s\n", name.c_str());
	fflush(stdout);
}

void notok(const std::string &name, const std::string &why)
{
	printf("not ok - %s: %s\n", name.c_str(), why.c_str());
	fflush(stdout);
	g_failed++;
}

double now()
{
	timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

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

int32_t command(int fd, unsigned long code, unsigned long arg)
{
	const long r = ioctl(fd, code, arg);
	return r < 0 ? -errno : static_cast<int32_t>(r);
}

bool write_file(const char *path, const std::string &text)
{
	const int fd = open(path, O_WRONLY);
	if (fd < 0)
		return false;
	const bool done = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
	close(fd);
	return done;
}

std::string read_file(const char *path)
{
	char buf[256] = {};
	const int fd = open(path, O_RDONLY);
	if (fd < 0)
		return "";
	const ssize_t n = read(fd, buf, sizeof(buf) - 1);
	close(fd);
	std::string s(buf, n > 0 ? static_cast<size_t>(n) : 0);
	while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
		s.pop_back();
	return s;
}

// ---- the command index --------------------------------------------------
// One line a command, from the index swctl prints: "CODE IN OUT NAME
// STATUSES CHIP", STATUSES the comma-separated statuses the row can return
// (0 and -14 included where they apply), CHIP true when it passes the chip
// API's codes on.
struct Row {
	uint32_t code;
	uint16_t in, out;
	std::string name;
	std::vector<int32_t> statuses;
	bool chip_codes;
};

std::vector<Row> read_index(const char *path)
{
	std::vector<Row> rows;
	FILE *f = fopen(path, "r");
	if (!f)
		return rows;
	char line[512];
	while (fgets(line, sizeof(line), f)) {
		// CODE IN OUT NAME STATUSES CHIP
		char *p = line;
		const unsigned long code = strtoul(p, &p, 10);
		const unsigned long in = strtoul(p, &p, 10);
		const unsigned long out = strtoul(p, &p, 10);
		std::vector<std::string> words;
		for (char *w = strtok(p, " \n"); w; w = strtok(nullptr, " \n"))
			words.emplace_back(w);
		if (words.size() != 3)
			continue;
		Row r{static_cast<uint32_t>(code), static_cast<uint16_t>(in), static_cast<uint16_t>(out), words[0], {},
		      words[2] == "true"};
		for (const char *s = words[1].c_str(); *s;) {
			char *end = nullptr;
			const long st = strtol(s, &end, 10);
			if (end == s)
				break;
			r.statuses.push_back(static_cast<int32_t>(st));
			s = *end == ',' ? end + 1 : end;
		}
		rows.push_back(std::move(r));
	}
	fclose(f);
	return rows;
}

const Row *row_of(const std::vector<Row> &rows, uint32_t code)
{
	for (const Row &r : rows)
		if (r.code == code)
			return &r;
	return nullptr;
}

// Whether a status is one the command can return during the storm: the
// row's own, -19 while the module is away, and the injected chip code or the
// chip's own where the row passes codes on.
bool storm_status_allowed(const Row *row, int32_t st)
{
	if (st == ENODEV_STATUS)
		return true;
	if (!row)
		return st == ST_EOPNOTSUPP;
	for (const int32_t s : row->statuses)
		if (s == st)
			return true;
	return row->chip_codes && fuzz::is_chip_code(st);
}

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
Shared *g_shared;

void count_status(int32_t st)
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

// ---- the storm's processes ---------------------------------------------
// The caller's memory: a read-write page between two pages mapped nowhere.
struct Pages {
	uint8_t *rw;
	size_t page;
	Pages()
	{
		page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
		auto *base = static_cast<uint8_t *>(
		    mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
		munmap(base, page);
		munmap(base + 2 * page, page);
		rw = base + page;
	}
	unsigned long unmapped() const
	{
		return reinterpret_cast<unsigned long>(rw + page);
	}
};

void ioctl_worker(const std::vector<Row> &rows, uint64_t seed)
{
	Rng rng(seed);
	Pages mem;
	int fd = -1;
	useconds_t away_wait = 1000;
	while (!g_shared->stop) {
		if (fd < 0)
			fd = open(CTL_DEVICE, O_RDWR);
		if (fd < 0) {
			usleep(1000);
			continue;
		}
		// The code: a row, a random 'g' code with a random size, any value.
		uint32_t code;
		const uint32_t pick = rng.below(100);
		const Row *row = nullptr;
		if (pick < 75) {
			row = &rows[rng.below(static_cast<uint32_t>(rows.size()))];
			code = row->code;
		} else if (pick < 90) {
			code = 0xC0000000u | (rng.below(0x120) << 16) | 0x6700 | rng.below(0x60);
		} else {
			code = rng.next() ^ (rng.next() << 21);
		}
		if (!row)
			row = row_of(rows, code);
		const size_t size = row ? (row->in > row->out ? row->in : row->out) : rng.below(300);
		// The record: random bytes, mostly zero-ish port fields so that
		// commands get past their checks now and then.
		for (size_t i = 0; i < mem.page; i += 4) {
			const uint32_t v = rng.below(4) ? rng.below(0x404) : rng.next();
			memcpy(mem.rw + i, &v, 4);
		}
		unsigned long addr;
		switch (rng.below(8)) {
		case 0:
			addr = 0;
			break;
		case 1:
			addr = mem.unmapped();
			break;
		case 2: // the record runs off the end of the page
			addr = reinterpret_cast<unsigned long>(mem.rw + mem.page - (size > 1 ? size / 2 : 1));
			break;
		case 3: // a buffer one byte short, ending at the page's end
			addr = reinterpret_cast<unsigned long>(mem.rw + mem.page - (size > 0 ? size - 1 : 0));
			break;
		case 4:
			addr = KERNEL_ADDRESS + rng.below(0x10000);
			break;
		default: // a whole record at the end of the page
			addr = reinterpret_cast<unsigned long>(mem.rw + mem.page - size);
			break;
		}
		const int32_t st = command(fd, code, addr);
		__atomic_fetch_add(&g_shared->calls, 1, __ATOMIC_RELAXED);
		if (st == ENODEV_STATUS) {
			// The module is away: wait for the reload, a little longer
			// each time (1 ms up to 32 ms), so that a slow reload does
			// not fill the storm with calls that meet no module.
			__atomic_fetch_add(&g_shared->absent, 1, __ATOMIC_RELAXED);
			usleep(away_wait);
			away_wait = away_wait < 32000 ? away_wait * 2 : away_wait;
		} else {
			away_wait = 1000;
		}
		count_status(st);
		if (!storm_status_allowed(row, st)) {
			if (__atomic_fetch_add(&g_shared->bad_statuses, 1, __ATOMIC_RELAXED) == 0)
				snprintf(g_shared->first_bad, sizeof(g_shared->first_bad),
				         "%s (0x%08X) returned %d (0x%08x)", row ? row->name.c_str() : "unknown code",
				         code, st, static_cast<unsigned>(st));
		}
	}
	if (fd >= 0)
		close(fd);
}

void frame_worker(uint64_t seed)
{
	Rng rng(seed);
	const int fd = open(FRAME_DEVICE, O_RDWR);
	if (fd < 0)
		return;
	static sw_frame_req req;
	while (!g_shared->stop) {
		memset(&req, 0, sizeof(req));
		req.hook = rng.below(2);
		req.shape = rng.below(3);
		req.headroom = rng.below(4) ? rng.below(40) : rng.below(257);
		req.len = rng.below(4) ? 12 + rng.below(100) : rng.below(SW_FRAME_MAX - SW_FRAME_ROOM + 1);
		req.headlen = rng.below(req.len + 1);
		for (uint8_t &b : req.info)
			b = static_cast<uint8_t>(rng.below(4) ? rng.below(4) : rng.next());
		for (uint32_t i = 0; i < req.len; i++)
			req.frame[i] = static_cast<uint8_t>(rng.next());
		if (req.len >= 20 && rng.below(2)) { // a CPU tag from a front port
			req.frame[12] = 0x88;
			req.frame[13] = 0x99;
			req.frame[14] = 0x04;
			req.frame[19] = static_cast<uint8_t>(rng.below(2) ? 1 : 3);
		}
		const long r = ioctl(fd, SW_FRAME_INJECT, &req);
		__atomic_fetch_add(&g_shared->frames, 1, __ATOMIC_RELAXED);
		if (r == 0 && req.result != 0 && req.result != 1 && req.result != ENODEV_STATUS)
			__atomic_fetch_add(&g_shared->bad_frames, 1, __ATOMIC_RELAXED);
	}
	close(fd);
}

const char *const kFaultFunctions[] = {
    "rtk_l2_aging_get",
    "rtk_l2_aging_set",
    "rtk_port_phyReg_get",
    "rtk_port_phyStatus_get",
    "rtk_filter_igrAcl_field_add",
    "rtk_filter_igrAcl_cfg_add",
    "rtk_vlan_set",
    "rtk_vlan_get",
    "rtk_port_macForceLinkExt_get",
    "rtk_qos_priMap_get",
    "rtk_mirror_portBased_get",
    "rtk_stat_port_getAll",
    "rtk_cpu_enable_set",
    "rtk_switch_init",
    "rtk_port_phyAutoNegoAbility_get",
    "rtk_vlan_portPvid_get",
};

void board_worker(uint64_t seed)
{
	Rng rng(seed);
	while (!g_shared->stop) {
		if (write_file(SWAP_PORT, rng.below(2) ? "1" : "0"))
			__atomic_fetch_add(&g_shared->swaps, 1, __ATOMIC_RELAXED);
		if (rng.below(8) == 0) {
			char line[96];
			snprintf(line, sizeof(line), "%s %u 0x%x",
			         kFaultFunctions[rng.below(sizeof(kFaultFunctions) / sizeof(kFaultFunctions[0]))],
			         1 + rng.below(4), CHIP_FAULT);
			if (write_file(FAULT, line))
				__atomic_fetch_add(&g_shared->faults, 1, __ATOMIC_RELAXED);
		}
		usleep(500 + rng.below(2000));
	}
}

// Every kernel log record written during the storm, read as it comes (the
// ring may overwrite it later): a report of the kernel fails the storm.
const char *const kReports[] = {"BUG",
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

void kmsg_worker()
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

bool unload()
{
	return syscall(SYS_delete_module, MODULE_NAME, O_NONBLOCK) == 0 || errno == ENOENT;
}

bool load(const char *path)
{
	const int fd = open(path, O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return false;
	const long r = syscall(SYS_finit_module, fd, "", 0);
	const int err = errno;
	close(fd);
	return r == 0 || err == EEXIST;
}

// The share of the storm's calls that met a loaded module, in thousandths.
uint32_t reached_permille()
{
	const uint32_t calls = __atomic_load_n(&g_shared->calls, __ATOMIC_RELAXED);
	const uint32_t absent = __atomic_load_n(&g_shared->absent, __ATOMIC_RELAXED);
	return calls ? static_cast<uint32_t>((static_cast<uint64_t>(calls - absent) * 1000) / calls) : 1000;
}

// Unloads and reloads with calls in flight. Where loading is slow (the ARM
// board under emulation takes about a second), the calls made while the
// module is away would outnumber the rest: the module stays loaded until
// 90 % of all calls so far have met it again.
constexpr uint32_t kReachedTarget = 900; // permille
void reload_worker(const char *module, uint64_t seed)
{
	Rng rng(seed);
	while (!g_shared->stop) {
		usleep(100000 + rng.below(300000));
		while (!g_shared->stop && reached_permille() < kReachedTarget)
			usleep(10000);
		if (g_shared->stop)
			break;
		if (!unload())
			continue;
		usleep(rng.below(20000));
		__atomic_fetch_add(&g_shared->reloads, 1, __ATOMIC_RELAXED);
		if (!load(module)) {
			__atomic_fetch_add(&g_shared->load_failures, 1, __ATOMIC_RELAXED);
			// The fault that failed it is spent; the next try loads.
			for (int i = 0; i < 5 && !load(module); i++)
				usleep(1000);
		}
	}
}

// The round trip after the storm: each setter's value comes back.
void round_trip()
{
	const int fd = open(CTL_DEVICE, O_RDWR);
	if (fd < 0) {
		notok("storm: round trip", std::string("cannot open ") + CTL_DEVICE);
		return;
	}
	struct rtl8363nb_age_time_rec age = {301};
	struct rtl8363nb_age_time_rec age_back = {0};
	const bool aging = command(fd, RTL8363NB_IOC_SET_AGE_TIMER, reinterpret_cast<unsigned long>(&age)) == 0 &&
	                   command(fd, RTL8363NB_IOC_GET_AGE_TIMER, reinterpret_cast<unsigned long>(&age_back)) == 0 &&
	                   age_back.age_time == 301;
	struct rtl8363nb_pri_to_queue_rec q = {5, 3};
	struct rtl8363nb_pri_to_queue_rec q_back = {5, 0x7777};
	const bool queue = command(fd, RTL8363NB_IOC_SET_PRI_TO_QUEUE, reinterpret_cast<unsigned long>(&q)) == 0 &&
	                   command(fd, RTL8363NB_IOC_GET_PRI_TO_QUEUE, reinterpret_cast<unsigned long>(&q_back)) == 0 &&
	                   q_back.queue_id == 3;
	struct rtl8363nb_mirror_rec m = {0x001, 0x400, 1};
	struct rtl8363nb_mirror_rec m_back = {};
	const bool mirror = command(fd, RTL8363NB_IOC_SET_PORT_MIRROR, reinterpret_cast<unsigned long>(&m)) == 0 &&
	                    command(fd, RTL8363NB_IOC_GET_PORT_MIRROR, reinterpret_cast<unsigned long>(&m_back)) == 0 &&
	                    m_back.mirrored_port == 0x001 && m_back.monitor_port == 0x400 && m_back.mirror_enable == 1;
	close(fd);
	if (aging && queue && mirror)
		ok("storm: set-then-get round trip (aging, queue map, mirror) after the storm");
	else
		notok("storm: round trip", std::string(aging ? "" : "aging ") + (queue ? "" : "queue map ") +
		                               (mirror ? "" : "mirror ") + "did not read back");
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

int storm(int seconds, const char *index, const char *module)
{
	const std::vector<Row> rows = read_index(index);
	if (rows.empty()) {
		notok("storm", std::string("no command index in ") + index);
		return 1;
	}
	for (const Row &r : rows)
		if (r.statuses.empty()) {
			notok("storm", "no statuses for " + r.name);
			return 1;
		}
	Workers w;
	const std::string overlaps_before = read_file(OVERLAPS);
	for (int i = 0; i < 4; i++)
		w.spawn([&, i] { ioctl_worker(rows, 100 + i); });
	for (int i = 0; i < 2; i++)
		w.spawn([i] { frame_worker(200 + i); });
	w.spawn([] { board_worker(300); });
	w.spawn([module] { reload_worker(module, 400); });
	w.spawn([] { kmsg_worker(); });

	// A process still in the kernel after 30 s is stuck there.
	if (!w.run_for(seconds)) {
		notok("storm: every process ended", "a process did not come back from the kernel within 30 s");
		return 1;
	}
	const double secs = now() - w.started;

	// The module back as it was: loaded, no pending fault, default board.
	write_file(FAULT, "clear");
	write_file(SWAP_PORT, "0");
	if (!load(module)) {
		notok("storm: load after the storm", "the module does not load");
		return 1;
	}

	const Shared &s = *g_shared;
	std::map<int32_t, uint64_t> statuses;
	for (unsigned i = 0; i < kStatusSlots; i++)
		if (s.status_count[i])
			statuses[s.status[i]] += s.status_count[i];
	std::string figures;
	for (const auto &[st, n] : statuses) {
		char buf[48];
		snprintf(buf, sizeof(buf), "%s%d: %llu", figures.empty() ? "" : ", ", st,
		         static_cast<unsigned long long>(n));
		figures += buf;
	}
	const uint32_t reached = reached_permille();
	printf("vmtest: storm %.0f s: %llu calls (statuses %s), %u.%u %% of them reached a loaded module, %llu "
	       "frames, %llu reloads (%llu loads failed at an injected fault), %llu faults injected, %llu swap_port "
	       "flips\n",
	       secs, static_cast<unsigned long long>(s.calls), figures.c_str(), reached / 10, reached % 10,
	       static_cast<unsigned long long>(s.frames), static_cast<unsigned long long>(s.reloads),
	       static_cast<unsigned long long>(s.load_failures), static_cast<unsigned long long>(s.faults),
	       static_cast<unsigned long long>(s.swaps));
	if (reached < 800)
		notok("storm: at least 80 % of the calls reached a loaded module",
		      std::to_string(reached / 10) + "." + std::to_string(reached % 10) + " %");
	else
		ok("storm: at least 80 % of the calls reached a loaded module");
	if (s.bad_statuses)
		notok("storm: every status one the command can return",
		      std::to_string(s.bad_statuses) + " not, the first: " + s.first_bad);
	else
		ok("storm: every status one the command can return (" + std::to_string(s.calls) + " calls)");
	if (s.bad_frames)
		notok("storm: every hook result 0, 1 or -19", std::to_string(s.bad_frames) + " frames had another");
	else
		ok("storm: every hook result 0, 1 or -19 (" + std::to_string(s.frames) + " frames)");
	if (s.calls == 0 || s.frames == 0 || s.reloads == 0)
		notok("storm: all of it ran", "calls, frames or reloads are 0");
	if (s.kmsg_reports)
		notok("storm: no kernel report in the log during the storm",
		      std::to_string(s.kmsg_reports) + ", the first: " + s.first_report);
	else
		ok("storm: no kernel report in the log during the storm (" + std::to_string(s.kmsg_records) +
		   " records read, " + std::to_string(s.kmsg_lost) + " overruns)");
	const std::string overlaps_after = read_file(OVERLAPS);
	if (overlaps_before.empty() || overlaps_after != overlaps_before)
		notok("storm: no two chip calls overlapped",
		      "the chip model counted " + overlaps_before + " before, " + overlaps_after + " after");
	else
		ok("storm: no two chip calls overlapped");
	round_trip();
	return g_failed ? 1 : 0;
}

// ---- the storm's load without the modules ------------------------------------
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
				    rng.below(2) ? mem.unmapped() : reinterpret_cast<unsigned long>(mem.rw);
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
	if (s.kmsg_reports)
		notok("plain storm: no kernel report in the log",
		      std::to_string(s.kmsg_reports) + ", the first: " + s.first_report);
	else
		ok("plain storm: every process ended, no kernel report in the log");
	return g_failed ? 1 : 0;
}

// ---- a record on a page whose fault is never served ------------------------
// Waits for pid, `secs` at most: true and its status when it ended.
bool wait_for(pid_t pid, double secs, int *status)
{
	const double start = now();
	while (now() - start < secs) {
		if (waitpid(pid, status, WNOHANG) == pid)
			return true;
		usleep(10000);
	}
	return false;
}

// A child that runs fn and exits with its result (0..255).
template <typename Fn> pid_t child(Fn fn)
{
	const pid_t pid = fork();
	if (pid == 0)
		_exit(fn());
	return pid;
}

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
	if (load(module))
		ok("stall: the module loads again");
	else
		notok("stall: the module loads again", "the load failed");
	return g_failed ? 1 : 0;
}

// ---- a caller killed while it waits for the dispatch lock -------------------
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

// ---- printk with interrupts on ----------------------------------------------
int printk_irqs()
{
	const char *tr = "/sys/kernel/tracing";
	mkdir(tr, 0755);
	mount("nodev", tr, "tracefs", 0, nullptr);
	// The flags register as hexadecimal where the kernel knows that type
	// (4.20 on), else as unsigned decimal (4.4 knows u8..u64, not x64/x32).
#if defined(__x86_64__)
	const char *probes[] = {"p:swlog vprintk_emit flags=%flags:x64", "p:swlog vprintk_emit flags=%flags:u64"};
	const unsigned long irq_on_bit = 0x200; // EFLAGS.IF set: interrupts on
	const bool on_when_set = true;
#else
	const char *probes[] = {"p:swlog vprintk_emit flags=%cpsr:x32", "p:swlog vprintk_emit flags=%cpsr:u32"};
	const unsigned long irq_on_bit = 0x80; // CPSR.I set: interrupts off
	const bool on_when_set = false;
#endif
	bool probed = false;
	for (const char *probe : probes)
		if (write_file("/sys/kernel/tracing/kprobe_events", probe)) {
			probed = true;
			break;
		}
	if (!probed || !write_file("/sys/kernel/tracing/events/kprobes/swlog/enable", "1")) {
		ok("printk: interrupts on in the log routine # SKIP no kprobe events in this kernel");
		return 0;
	}
	write_file("/sys/kernel/tracing/trace", "");
	// A failing command: the operation's line and the dispatcher's.
	const int fd = open(CTL_DEVICE, O_RDWR);
	struct rtl8363nb_link_status_rec rec = {0x001, 5};
	for (int i = 0; i < 5; i++)
		command(fd, RTL8363NB_IOC_SET_LINK_STATUS, reinterpret_cast<unsigned long>(&rec));
	close(fd);
	write_file("/sys/kernel/tracing/events/kprobes/swlog/enable", "0");
	FILE *f = fopen("/sys/kernel/tracing/trace", "r");
	unsigned seen = 0, off = 0, traced = 0;
	char line[512];
	// The task column: COMM-PID, the name maybe unknown ("<...>").
	const std::string me = "-" + std::to_string(getpid()) + " ";
	while (f && fgets(line, sizeof(line), f)) {
		if (line[0] == '#')
			continue;
		traced++;
		if (!strstr(line, me.c_str()))
			continue;
		const char *fl = strstr(line, "flags=");
		char *end = nullptr;
		const unsigned long flags = fl ? strtoul(fl + 6, &end, 0) : 0;
		if (!fl || end == fl + 6)
			continue;
		seen++;
		if (((flags & irq_on_bit) != 0) != on_when_set)
			off++;
	}
	if (f)
		fclose(f);
	write_file("/sys/kernel/tracing/kprobe_events", "-:swlog");
	if (seen == 0)
		notok("printk: interrupts on in the log routine",
		      "no printk call of this process was traced (" + std::to_string(traced) + " of others)");
	else if (off)
		notok("printk: interrupts on in the log routine",
		      std::to_string(off) + " of " + std::to_string(seen) + " printk calls with interrupts off");
	else
		ok("printk: interrupts on in the log routine (" + std::to_string(seen) + " printk calls)");
	return g_failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
	setvbuf(stdout, nullptr, _IOLBF, 0);
	const std::string what = argc > 1 ? argv[1] : "";
	if (what == "storm" && argc == 5)
		return storm(static_cast<int>(strtol(argv[2], nullptr, 10)), argv[3], argv[4]);
	if (what == "plain" && argc == 3)
		return plain(static_cast<int>(strtol(argv[2], nullptr, 10)));
	if (what == "stall" && argc == 3)
		return stall(argv[2]);
	if (what == "lock")
		return lock_wait();
	if (what == "printk")
		return printk_irqs();
	fprintf(stderr, "usage: vm-storm storm SECONDS INDEX MODULE | plain SECONDS | stall MODULE | lock | printk\n");
	return 2;
}
