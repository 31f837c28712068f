// SPDX-License-Identifier: LicenseRef-Proprietary
// What a setter's log records cost in a real kernel, against bare printk of
// the same records (make bench's figures; nothing timed is checked).
//
//   vm-logbench CALLS
#include "kernel/standin/frame_bench.h"
#include "kmsg.h"
#include "median.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

const char BENCH_DEVICE[] = "/dev/" SW_BENCH_DEVICE;

// The idempotent link-status setter (the PC port asked for the state it has:
// one chip read, its trace lines, no write) against the link-status getter
// (one chip read, no line): the difference is what the setter's records
// cost as the module logs them. The same records then go through the bench
// device's bare printk loops: with the module's formats and arguments, and
// as finished texts. Rounds of a few calls of each alternate, so that the
// machine's other work slows all of them alike; the medians over the rounds
// count. Per record: (setter - getter) / records against a bare loop's
// time / records.
double time_ioctls(int fd, unsigned long code, uint8_t *rec, size_t size, const uint8_t *init, long calls, bool &ok)
{
	const double t0 = now();
	for (long i = 0; i < calls; i++) {
		std::memcpy(rec, init, size);
		if (ioctl(fd, code, rec) != 0)
			ok = false;
	}
	return now() - t0;
}

void run_logbench(const std::string &calls_text, Kmsg &kmsg)
{
	constexpr long CHUNK = 10;
	constexpr unsigned long SET = 0xC0086702ul, GET = 0xC0086701ul;
	long calls = 0;
	if (!parse_long(calls_text, calls) || calls < CHUNK || calls > SW_PRINTK_BENCH_ROUNDS_MAX) {
		report("logbench", "bad call count " + calls_text);
		return;
	}
	const int ctl = open(CTL_DEVICE, O_RDWR);
	const int fd = open(BENCH_DEVICE, O_RDWR);
	if (ctl < 0 || fd < 0) {
		report("logbench", std::string(ctl < 0 ? CTL_DEVICE : BENCH_DEVICE) + ": " + std::strerror(errno));
		if (ctl >= 0)
			close(ctl);
		if (fd >= 0)
			close(fd);
		return;
	}
	// PC port up: asked once so that every later request is the repeat.
	const uint8_t set_rec[8] = {1, 0, 0, 0, 1, 0, 0, 0};
	const uint8_t get_rec[8] = {1, 0, 0, 0, 0, 0, 0, 0};
	uint8_t rec[8];
	bool ok = true;
	time_ioctls(ctl, SET, rec, sizeof(rec), set_rec, 1, ok);
	kmsg.skip();
	time_ioctls(ctl, SET, rec, sizeof(rec), set_rec, 1, ok);
	const std::vector<std::string> log = kmsg.collect();
	std::string texts;
	for (const std::string &line : log) {
		if (line.size() < 3 || line[0] != '<' || line[2] != '>')
			continue;
		texts += '\001';
		texts += line[1];
		texts += line.substr(3);
		texts += "\n";
		texts += '\0';
	}
	const long records = static_cast<long>(log.size());
	if (!ok || records == 0 || texts.size() > SW_PRINTK_BENCH_TEXT_MAX) {
		report("logbench",
		       !ok ? std::string("ioctl: ") + std::strerror(errno) : "the setter logged no records");
		close(ctl);
		close(fd);
		return;
	}
	sw_printk_bench_req texts_req{};
	texts_req.texts = reinterpret_cast<uintptr_t>(texts.data());
	texts_req.len = static_cast<__u32>(texts.size());
	texts_req.rounds = CHUNK;
	texts_req.kind = SW_PRINTK_TEXTS;
	sw_printk_bench_req same_req{};
	same_req.rounds = 1;
	same_req.kind = SW_PRINTK_LINK_STATUS_NOP;
	kmsg.skip();
	ok = ioctl(fd, SW_PRINTK_BENCH, &same_req) == 0;
	const std::vector<std::string> same_log = kmsg.collect();
	report("logbench: the bare loop logs the setter's records",
	       same_log == log ? "" : "got " + join_lines(same_log) + ", the setter logged " + join_lines(log));
	same_req.rounds = CHUNK;
	const auto time_bare = [&](sw_printk_bench_req &req) {
		const double t0 = now();
		if (ioctl(fd, SW_PRINTK_BENCH, &req) != 0)
			ok = false;
		return now() - t0;
	};
	std::vector<double> set, get, logged, same, text, ratio_same, ratio_text;
	for (long c = 0; c < calls / CHUNK && ok; c++) {
		const double s = time_ioctls(ctl, SET, rec, sizeof(rec), set_rec, CHUNK, ok);
		const double g = time_ioctls(ctl, GET, rec, sizeof(rec), get_rec, CHUNK, ok);
		const double b = time_bare(same_req);
		const double t = time_bare(texts_req);
		set.push_back(s);
		get.push_back(g);
		logged.push_back(s - g);
		same.push_back(b);
		text.push_back(t);
		ratio_same.push_back((s - g) / b);
		ratio_text.push_back((s - g) / t);
	}
	close(ctl);
	close(fd);
	report("logbench: every setter, getter and printk call succeeded", ok ? "" : std::strerror(errno));
	if (!ok)
		return;
	const double per = 1e6 / double(CHUNK), recs = double(records);
	std::printf("vmtest: bench log %ld records a call, %zu rounds of %ld calls each: median %.2f us a setter call, "
	            "%.2f us a getter call\n",
	            records, set.size(), CHUNK, median(set) * per, median(get) * per);
	std::printf(
	    "vmtest: bench log per record (medians): %.2f us as the module logs it (setter less getter), %.2f us "
	    "by printk with the same formats and arguments, %.2f us by printk(\"%%s\") of the finished text\n",
	    median(logged) * per / recs, median(same) * per / recs, median(text) * per / recs);
	std::printf("vmtest: bench log median ratio %.3f to printk with the same formats and arguments, %.3f to "
	            "printk(\"%%s\") of the text\n",
	            median(ratio_same), median(ratio_text));
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: vm-logbench CALLS\n");
		return 2;
	}
	Kmsg kmsg;
	if (!kmsg.ok()) {
		notok("/dev/kmsg", std::strerror(errno));
		return 1;
	}
	run_logbench(argv[1], kmsg);
	return exit_status();
}
