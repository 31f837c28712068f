// SPDX-License-Identifier: LicenseRef-Proprietary
// Frames through the hooks in a real kernel: each line of
// kernel/vmtest/frames.tsv injected through the host driver stand-in's frame
// device, in its shape, and the result, port info, frame and head growth
// checked.
//
//   vm-frames FILE

#include "kernel/standin/frame_inject.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

const char FRAME_DEVICE[] = "/dev/" SW_FRAME_DEVICE;

// Columns: name, hook (rx|tx), shape (linear|nonlinear|cloned), headroom,
// headlen (non-linear: linear bytes) , swap_port, info (hex), frame (hex),
// expected result, expected info, expected frame, expected growth (-1: the
// header stayed), sibling (intact|-). "-" leaves a column unchecked.
void run_frames(const std::string &file)
{
	const int fd = open(FRAME_DEVICE, O_RDWR);
	if (fd < 0) {
		notok("frames", std::string(FRAME_DEVICE) + ": " + std::strerror(errno));
		return;
	}
	for (const std::vector<std::string> &c : table_rows(file)) {
		const std::string name = "frames: " + c[0];
		if (c.size() != 13) {
			notok(name, std::to_string(c.size()) + " columns, expected 13");
			continue;
		}
		sw_frame_req req{};
		std::vector<uint8_t> info, frame;
		long headroom = 0, headlen = 0, swap = 0, want_result = 0;
		if (!parse_long(c[3], headroom) || !parse_long(c[4], headlen) || !parse_long(c[5], swap) ||
		    !parse_hex(c[6], info) || info.size() != 8 || !parse_hex(c[7], frame) ||
		    frame.size() > SW_FRAME_MAX - SW_FRAME_ROOM || !parse_long(c[8], want_result)) {
			notok(name, "bad column");
			continue;
		}
		req.hook = c[1] == "tx" ? SW_FRAME_TX : SW_FRAME_RX;
		req.shape = c[2] == "nonlinear" ? SW_SHAPE_NONLINEAR
		            : c[2] == "cloned"  ? SW_SHAPE_CLONED
		                                : SW_SHAPE_LINEAR;
		req.headroom = static_cast<__u32>(headroom);
		req.headlen = static_cast<__u32>(headlen);
		std::memcpy(req.info, info.data(), 8);
		req.len = static_cast<__u32>(frame.size());
		std::memcpy(req.frame, frame.data(), frame.size());
		write_file(std::string(STANDIN_PARAMS) + "swap_port", std::to_string(swap));

		std::string why;
		if (ioctl(fd, SW_FRAME_INJECT, &req) != 0) {
			why = std::string("inject: ") + std::strerror(errno);
		} else if (req.result != want_result) {
			why = "result " + std::to_string(req.result) + ", expected " + std::to_string(want_result);
		} else if (c[9] != "-" && to_hex(req.info, 8) != lower(c[9])) {
			why = "info " + to_hex(req.info, 8) + ", expected " + lower(c[9]);
		} else if (c[10] != "-" && to_hex(req.frame, req.len) != lower(c[10])) {
			why = "frame " + to_hex(req.frame, req.len) + ", expected " + lower(c[10]);
		} else if (c[11] != "-" && std::to_string(req.grew) != c[11]) {
			why = "growth " + std::to_string(req.grew) + ", expected " + c[11];
		} else if (c[12] == "intact" && !req.sibling_intact) {
			why = "the other clone changed";
		}
		report(name, why);
	}
	write_file(std::string(STANDIN_PARAMS) + "swap_port", "0");
	close(fd);
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: vm-frames FILE\n");
		return 2;
	}
	run_frames(argv[1]);
	return exit_status();
}
