// SPDX-License-Identifier: LicenseRef-Proprietary
// The storm, in a real kernel: for SECONDS, four processes issue random
// ioctls (every index code and random ones, random sizes and bytes, every
// address kind: null, faulting, page-straddling, short, kernel-space) while
// others inject frames in every shape, flip swap_port, inject chip faults
// through the chip model's `fault` parameter, and unload and reload the
// module (MODULE, its .ko) with calls in flight. INDEX is the command index,
// one row a line: "CODE IN OUT NAME STATUSES CHIP". Every status must be one
// the command can return; afterwards a set-then-get round trip of a few
// commands holds and the chip model saw no two chip calls overlap. Prints
// its figures.
//
//   vm-storm SECONDS INDEX MODULE
#include <map>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "kernel/standin/frame_inject.h"
#include "platform/chip_api.h"
#include "storm_workers.h"

namespace
{

using namespace vmt;

const char FRAME_DEVICE[] = "/dev/" SW_FRAME_DEVICE;
const std::string SWAP_PORT = std::string(STANDIN_PARAMS) + "swap_port";
const std::string FAULT = std::string(MODEL_PARAMS) + "fault";
const std::string OVERLAPS = std::string(MODEL_PARAMS) + "overlaps";
constexpr int32_t CHIP_FAULT = CHIP_ERR_FAILED; // what the injected faults return

// A code of the chip API, as a row that passes them on may return.
bool is_chip_code(int32_t st)
{
	return st >= CHIP_ERR_FAILED && st <= 0x000600FF;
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
		return st == -EOPNOTSUPP;
	for (const int32_t s : row->statuses)
		if (s == st)
			return true;
	return row->chip_codes && is_chip_code(st);
}

// ---- the storm's processes ---------------------------------------------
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
		for (size_t i = 0; i < mem.size(); i += 4) {
			const uint32_t v = rng.below(4) ? rng.below(0x404) : rng.next();
			memcpy(mem.rw() + i, &v, 4);
		}
		unsigned long addr;
		switch (rng.below(8)) {
		case 0:
			addr = 0;
			break;
		case 1:
			addr = mem.fault();
			break;
		case 2: // the record runs off the end of the page
			addr = reinterpret_cast<unsigned long>(mem.rw() + mem.size() - (size > 1 ? size / 2 : 1));
			break;
		case 3: // a buffer one byte short, ending at the page's end
			addr = reinterpret_cast<unsigned long>(mem.rw() + mem.size() - (size > 0 ? size - 1 : 0));
			break;
		case 4:
			addr = KERNEL_ADDRESS + rng.below(0x10000);
			break;
		default: // a whole record at the end of the page
			addr = reinterpret_cast<unsigned long>(mem.rw() + mem.size() - size);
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
		if (!unload_module())
			continue;
		usleep(rng.below(20000));
		__atomic_fetch_add(&g_shared->reloads, 1, __ATOMIC_RELAXED);
		if (!load_or_loaded(module)) {
			__atomic_fetch_add(&g_shared->load_failures, 1, __ATOMIC_RELAXED);
			// The fault that failed it is spent; the next try loads.
			for (int i = 0; i < 5 && !load_or_loaded(module); i++)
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
	if (!load_or_loaded(module)) {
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
	kmsg_checked("storm: no kernel report in the log during the storm");
	const std::string overlaps_after = read_file(OVERLAPS);
	if (overlaps_before.empty() || overlaps_after != overlaps_before)
		notok("storm: no two chip calls overlapped",
		      "the chip model counted " + overlaps_before + " before, " + overlaps_after + " after");
	else
		ok("storm: no two chip calls overlapped");
	round_trip();
	return g_failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
	setvbuf(stdout, nullptr, _IOLBF, 0);
	long seconds = 0;
	if (argc != 4 || !parse_long(argv[1], seconds) || seconds < 1) {
		std::fprintf(stderr, "usage: vm-storm SECONDS INDEX MODULE\n");
		return 2;
	}
	return storm(static_cast<int>(seconds), argv[2], argv[3]);
}
