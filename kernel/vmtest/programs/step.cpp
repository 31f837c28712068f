// SPDX-License-Identifier: LicenseRef-Proprietary
// Single steps for the init script's own checks: each prints what it got
// (a status, a hook's result), which the script compares.
//
//   vm-step ioctl CODE      one command without a record: its status
//   vm-step frame rx|tx     one untagged frame through a hook: its result
//   vm-step load            one load of the switch module: its status
#include "kernel/standin/frame_inject.h"
#include "kernel/vmtest/case_table.h"
#include "vmtest.h"

namespace
{

using namespace vmt;
using vmcase::parse_code;

const char FRAME_DEVICE[] = "/dev/" SW_FRAME_DEVICE;

int one_ioctl(const std::string &code_text)
{
	uint32_t code = 0;
	if (!parse_code(code_text, code))
		return 2;
	const int ctl = open(CTL_DEVICE, O_RDWR);
	if (ctl < 0) {
		std::printf("%s: %s\n", CTL_DEVICE, std::strerror(errno));
		return 2;
	}
	const Pages mem;
	std::printf("%d\n", command(ctl, static_cast<unsigned long>(code), mem.fault()));
	close(ctl);
	return 0;
}

int one_frame(const std::string &hook)
{
	const int fd = open(FRAME_DEVICE, O_RDWR);
	if (fd < 0)
		return 2;
	sw_frame_req req{};
	req.hook = hook == "tx" ? SW_FRAME_TX : SW_FRAME_RX;
	req.headroom = 32;
	req.len = 60;
	req.frame[12] = 0x08;
	if (ioctl(fd, SW_FRAME_INJECT, &req) != 0)
		return 2;
	std::printf("%d\n", req.result);
	close(fd);
	return 0;
}

} // namespace

int main(int argc, char **argv)
{
	const std::string step = argc > 1 ? argv[1] : "";
	if (step == "ioctl" && argc == 3)
		return one_ioctl(argv[2]);
	if (step == "frame" && argc == 3)
		return one_frame(argv[2]);
	if (step == "load" && argc == 2) {
		std::printf("%d\n", load_module());
		return 0;
	}
	std::fprintf(stderr, "usage: vm-step ioctl CODE | frame rx|tx | load\n");
	return 2;
}
