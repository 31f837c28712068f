// SPDX-License-Identifier: LicenseRef-Proprietary
// Several processes issuing commands at once through the control device of
// the host driver stand-in, for the virtual-machine test. Each process owns
// one internal priority and maps it to a queue again and again, reading it
// back every time; between its writes it asks capability and status queries
// and writes rules. At the end the parent reads every owned priority: each
// must hold its owner's last queue (PROCS at most 8). Exit status 0 when
// every status and value was right.
//
//   vm-parallel [PROCS [ROUNDS]]
#include "include/uapi/rtl8363nb_ioctl.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

// A positive decimal number, or -1.
int number(const char *text)
{
	char *end = nullptr;
	const long v = strtol(text, &end, 10);
	return end != text && *end == '\0' && v > 0 && v <= 100000 ? static_cast<int>(v) : -1;
}

unsigned queue_of(int proc, int round)
{
	return static_cast<unsigned>(proc + round) % 8;
}

// One process's share; returns the number of wrong answers.
int child(int proc, int rounds)
{
	const int fd = open(CTL_DEVICE, O_RDWR);
	if (fd < 0) {
		fprintf(stderr, "vm-parallel %d: %s: %s\n", proc, CTL_DEVICE, strerror(errno));
		return 1;
	}
	int wrong = 0;
	for (int i = 0; i < rounds; i++) {
		struct rtl8363nb_pri_to_queue_rec q = {static_cast<rtl_u16>(proc),
		                                       static_cast<rtl_u16>(queue_of(proc, i))};
		if (command(fd, RTL8363NB_IOC_SET_PRI_TO_QUEUE, &q) != 0)
			wrong++;
		struct rtl8363nb_pri_to_queue_rec back = {static_cast<rtl_u16>(proc), 0x7777};
		if (command(fd, RTL8363NB_IOC_GET_PRI_TO_QUEUE, &back) != 0 || back.queue_id != queue_of(proc, i)) {
			fprintf(stderr, "vm-parallel %d: priority %d reads queue %u, wrote %u\n", proc, proc,
			        back.queue_id, queue_of(proc, i));
			wrong++;
		}
		struct rtl8363nb_capability_count_rec cap = {};
		if (command(fd, RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, &cap) != 0 || cap.count != 8)
			wrong++;
		struct rtl8363nb_link_status_rec link = {RTL8363NB_PORT_CPU, 0};
		if (command(fd, RTL8363NB_IOC_GET_LINK_STATUS, &link) != 0)
			wrong++;
		if (i < 2) {
			struct rtl8363nb_forward_bpdus_rec rule = {RTL8363NB_PORT_PC, RTL8363NB_PORT_CPU, 0x0002, 0};
			if (command(fd, RTL8363NB_IOC_FORWARD_BPDUS, &rule) != 0)
				wrong++;
		}
	}
	close(fd);
	return wrong;
}

} // namespace

int main(int argc, char **argv)
{
	const int procs = argc > 1 ? number(argv[1]) : 4;
	const int rounds = argc > 2 ? number(argv[2]) : 200;
	if (procs < 1 || procs > 8 || rounds < 1) {
		fprintf(stderr, "usage: vm-parallel [PROCS (1-8) [ROUNDS]]\n");
		return 2;
	}
	const int fd = open(CTL_DEVICE, O_RDWR);
	if (fd < 0) {
		fprintf(stderr, "vm-parallel: %s: %s\n", CTL_DEVICE, strerror(errno));
		return 1;
	}
	if (command(fd, RTL8363NB_IOC_RULES_INIT, nullptr) != 0)
		fprintf(stderr, "vm-parallel: rules init failed\n");

	pid_t pids[8];
	for (int p = 0; p < procs; p++) {
		pids[p] = fork();
		if (pids[p] == 0)
			_exit(child(p, rounds) ? 1 : 0);
	}
	int failed = 0;
	for (int p = 0; p < procs; p++) {
		int st = 0;
		if (waitpid(pids[p], &st, 0) < 0 || !WIFEXITED(st) || WEXITSTATUS(st) != 0)
			failed++;
	}
	for (int p = 0; p < procs; p++) {
		struct rtl8363nb_pri_to_queue_rec back = {static_cast<rtl_u16>(p), 0x7777};
		if (command(fd, RTL8363NB_IOC_GET_PRI_TO_QUEUE, &back) != 0 ||
		    back.queue_id != queue_of(p, rounds - 1)) {
			fprintf(stderr, "vm-parallel: priority %d holds queue %u, its owner wrote %u last\n", p,
			        back.queue_id, queue_of(p, rounds - 1));
			failed++;
		}
	}
	command(fd, RTL8363NB_IOC_RULES_INIT, nullptr);
	close(fd);
	printf("vm-parallel: %d processes x %d rounds: %d commands, %s\n", procs, rounds, procs * (rounds * 4 + 2),
	       failed ? "FAILED" : "all right");
	return failed ? 1 : 0;
}
