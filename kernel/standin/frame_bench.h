/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The frame injector's timed loop: frames per second through the
 * registered receive or transmit hook on real socket buffers, and through
 * the same loop with no hook, for the ratio of the two. One ioctl on
 * /dev/rtl8363nb_frame_bench runs one loop; the caller times it. */
#ifndef KERNEL_STANDIN_FRAME_BENCH_H
#define KERNEL_STANDIN_FRAME_BENCH_H

#include <linux/types.h>
#ifndef __KERNEL__
#include <sys/ioctl.h>
#endif

#define SW_BENCH_DEVICE     "rtl8363nb_frame_bench"
#define SW_BENCH_FRAMES_MAX 10000000
#define SW_BENCH_LEN_MIN    20
#define SW_BENCH_LEN_MAX    1518

enum sw_bench_path {
	SW_BENCH_RX = 0, /* a CPU-tagged 64-byte frame from the PC port, receive path */
	SW_BENCH_TX = 1, /* an untagged frame to the LAN port, transmit path */
};

struct sw_frame_bench_req {
	__u32 path;     /* in: enum sw_bench_path */
	__u32 hook;     /* in: 1 through the hook; 0 the same path (buffers, hook lock,
	                 * bottom halves off on transmit) without calling it */
	__u32 frames;   /* in: frames to run, 1 to SW_BENCH_FRAMES_MAX */
	__u32 len;      /* in: bytes of each frame, SW_BENCH_LEN_MIN to SW_BENCH_LEN_MAX */
	__u32 failures; /* out: frames whose hook result was not 0 */
};

#define SW_FRAME_BENCH _IOWR('F', 2, struct sw_frame_bench_req)

/* The bare printk loops that the module's logging is set against, rounds
 * times each. SW_PRINTK_TEXTS: the records given (each "\001" level, text
 * and newline, NUL-terminated, one after the other), each logged with
 * printk("%s", record). SW_PRINTK_LINK_STATUS_NOP: the records of the
 * link-status setter asked for the PC port's state as it stands, logged by
 * printk with the module's own formats and arguments (texts unused). */
enum sw_printk_bench_kind {
	SW_PRINTK_TEXTS = 0,
	SW_PRINTK_LINK_STATUS_NOP = 1,
};
#define SW_PRINTK_BENCH_TEXT_MAX   4096
#define SW_PRINTK_BENCH_ROUNDS_MAX 100000

struct sw_printk_bench_req {
	__u64 texts;  /* in: user address of the records */
	__u32 len;    /* in: their bytes, the last NUL included, at most SW_PRINTK_BENCH_TEXT_MAX */
	__u32 rounds; /* in: 1 to SW_PRINTK_BENCH_ROUNDS_MAX */
	__u32 kind;   /* in: enum sw_printk_bench_kind */
	__u32 pad;    /* in: 0 */
};

#define SW_PRINTK_BENCH _IOW('F', 3, struct sw_printk_bench_req)

#endif
