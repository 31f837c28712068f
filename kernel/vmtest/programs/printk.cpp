// SPDX-License-Identifier: LicenseRef-Proprietary
// The module's log routine calls printk with interrupts on: a kprobe on
// vprintk_emit reads the caller's interrupt flag.
//
//   vm-printk
#include <sys/mount.h>
#include <sys/stat.h>

#include "include/uapi/rtl8363nb_ioctl.h"
#include "vmtest.h"

namespace
{

using namespace vmt;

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

int main(int argc, char **)
{
	setvbuf(stdout, nullptr, _IOLBF, 0);
	if (argc != 1) {
		std::fprintf(stderr, "usage: vm-printk\n");
		return 2;
	}
	return printk_irqs();
}
