// SPDX-License-Identifier: LicenseRef-Proprietary
// Commands and frames at the same time in a real kernel: commands from two
// processes, frames through both hooks from a third, every answer checked.
//
//   vm-stress ROUNDS
#include <algorithm>

#include "kernel/standin/frame_inject.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

const char FRAME_DEVICE[] = "/dev/" SW_FRAME_DEVICE;

// Commands from two processes (answers checked, a refused one among them so
// that the log is written concurrently too) and frames through both hooks
// from a third. Each process exits with its count of wrong answers.
int stress_commands(int rounds)
{
	const int ctl = open(CTL_DEVICE, O_RDWR);
	if (ctl < 0)
		return 1;
	int wrong = 0;
	for (int i = 0; i < rounds; i++) {
		uint8_t q[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
		const uint8_t q_want[8] = {8, 0, 0, 0, 1, 0, 0, 0};
		if (ioctl(ctl, 0xC0086738u, q) != 0 || std::memcmp(q, q_want, 8) != 0)
			wrong++;
		uint8_t g[8] = {0x00, 0x04, 0, 0, 0, 0, 0, 0};
		if (ioctl(ctl, 0xC0086723u, g) != 0 || g[4] != 1)
			wrong++;
		uint8_t bad[8] = {0x03, 0, 0, 0, 0x55, 0, 0, 0};
		if (command(ctl, 0xC0086723u, bad) != -22 || bad[4] != 0x55)
			wrong++;
	}
	close(ctl);
	return wrong;
}

int stress_frames(int rounds)
{
	const int fd = open(FRAME_DEVICE, O_RDWR);
	if (fd < 0)
		return 1;
	static const uint8_t addrs[12] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6};
	int wrong = 0;
	for (int i = 0; i < rounds; i++) {
		sw_frame_req req{};
		req.hook = i % 2 ? SW_FRAME_TX : SW_FRAME_RX;
		req.shape = static_cast<__u32>(i % 3);
		req.headroom = static_cast<__u32>(i % 16);
		req.headlen = 14;
		req.len = 64;
		std::memcpy(req.frame, addrs, 12);
		if (req.hook == SW_FRAME_RX) {
			const uint8_t tag[8] = {0x88, 0x99, 0x04, 0, 0, 0, 0, 0x01};
			std::memcpy(req.frame + 12, tag, 8);
		} else {
			req.info[0] = 1;
			req.info[4] = 1;
		}
		// Received: the tag gone, the port in the info; sent: the tag added.
		const bool right =
		    ioctl(fd, SW_FRAME_INJECT, &req) == 0 && req.result == 0 &&
		    std::memcmp(req.frame, addrs, 12) == 0 &&
		    (req.hook == SW_FRAME_RX ? req.len == 56 && req.info[4] == 2
		                             : req.len == 72 && req.frame[18] == 0x80 && req.frame[19] == 0x08);
		wrong += right ? 0 : 1;
	}
	close(fd);
	return wrong;
}

void run_stress(int rounds)
{
	pid_t kids[3];
	for (int k = 0; k < 3; k++) {
		kids[k] = fork();
		if (kids[k] == 0)
			_exit(std::min(k < 2 ? stress_commands(rounds) : stress_frames(rounds), 125));
	}
	int wrong = 0;
	for (pid_t kid : kids) {
		int st = 0;
		if (kid < 0 || waitpid(kid, &st, 0) < 0 || !WIFEXITED(st))
			wrong += 1000;
		else
			wrong += WEXITSTATUS(st);
	}
	report("at the same time: " + std::to_string(2 * 3 * rounds) + " commands from two processes, " +
	           std::to_string(rounds) + " frames from a third",
	       wrong ? std::to_string(wrong) + " wrong answers" : "");
}

} // namespace

int main(int argc, char **argv)
{
	long rounds = 0;
	if (argc != 2 || !parse_long(argv[1], rounds) || rounds < 1 || rounds > 100000) {
		std::fprintf(stderr, "usage: vm-stress ROUNDS\n");
		return 2;
	}
	run_stress(static_cast<int>(rounds));
	return exit_status();
}
