// SPDX-License-Identifier: LicenseRef-Proprietary
// Frames per second through each hook in a real kernel (make bench's
// figures; nothing timed is checked).
//
//   vm-bench FRAMES [CHUNK]   FRAMES each way, in loops of CHUNK (default 2000)
#include "kernel/standin/frame_bench.h"
#include "median.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

const char BENCH_DEVICE[] = "/dev/" SW_BENCH_DEVICE;

// The frame injector's timed loop (frame_bench.h) through each hook and
// through the same path without it, alternating in chunks of a few thousand
// frames so that whatever else slows the machine down slows both alike; the
// medians over the chunks count (a chunk slowed by the host is an outlier).
// Prints "vmtest: bench ..." lines with the
// figures and one check per hook that every frame got result 0.
double bench_once(int fd, __u32 path, __u32 hook, __u32 frames, __u32 len, __u32 &failures)
{
	sw_frame_bench_req req{};
	req.path = path;
	req.hook = hook;
	req.frames = frames;
	req.len = len;
	const double t0 = now();
	if (ioctl(fd, SW_FRAME_BENCH, &req) != 0)
		return -1;
	const double secs = now() - t0;
	failures += req.failures;
	return secs;
}

void run_bench(const std::string &frames_text, const std::string &chunk_text)
{
	long frames = 0, CHUNK = 0;
	const int fd = open(BENCH_DEVICE, O_RDWR);
	if (fd < 0 || !parse_long(frames_text, frames) || !parse_long(chunk_text, CHUNK) || CHUNK < 1 ||
	    CHUNK > SW_BENCH_FRAMES_MAX || frames < CHUNK || frames > SW_BENCH_FRAMES_MAX) {
		notok("bench", std::string(BENCH_DEVICE) + ": " + (fd < 0 ? std::strerror(errno) : "bad frame count"));
		if (fd >= 0)
			close(fd);
		return;
	}
	const long chunks = frames / CHUNK;
	const struct {
		const char *name;
		__u32 path, len;
	} paths[] = {{"rx", SW_BENCH_RX, 64}, {"tx", SW_BENCH_TX, 60}};
	for (const auto &p : paths) {
		__u32 failures = 0, none_failures = 0;
		std::vector<double> hook, none, ratio;
		bool ok = true;
		for (long c = 0; c < chunks && ok; c++) {
			const double h = bench_once(fd, p.path, 1, static_cast<__u32>(CHUNK), p.len, failures);
			const double n = bench_once(fd, p.path, 0, static_cast<__u32>(CHUNK), p.len, none_failures);
			ok = h > 0 && n > 0;
			hook.push_back(h);
			none.push_back(n);
			ratio.push_back(n / h);
		}
		if (!ok) {
			notok(std::string("bench ") + p.name, std::string("ioctl: ") + std::strerror(errno));
			continue;
		}
		report(std::string("bench ") + p.name + ": result 0 for every frame",
		       failures ? std::to_string(failures) + " frames failed" : "");
		std::printf(
		    "vmtest: bench %s %u bytes, %ld chunks of %ld frames: median %.0f frames/s through the hook, "
		    "%.0f without, median ratio %.3f\n",
		    p.name, p.len, chunks, CHUNK, CHUNK / median(hook), CHUNK / median(none), median(ratio));
	}
	close(fd);
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2 && argc != 3) {
		std::fprintf(stderr, "usage: vm-bench FRAMES [CHUNK]\n");
		return 2;
	}
	run_bench(argv[1], argc == 3 ? argv[2] : "2000");
	return exit_status();
}
