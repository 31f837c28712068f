/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The frame injector of the host Ethernet driver stand-in: one ioctl on
 * /dev/rtl8363nb_frames hands a frame to the registered receive or transmit
 * hook as a real socket buffer of the shape asked for and returns the
 * hook's result, the port tag info and the frame afterwards. Shared by the
 * stand-in module and the virtual-machine test's runner. */
#ifndef KERNEL_STANDIN_FRAME_INJECT_H
#define KERNEL_STANDIN_FRAME_INJECT_H

#ifdef __KERNEL__
#include <linux/types.h>
#else
#include <linux/types.h>
#include <sys/ioctl.h>
#endif

#define SW_FRAME_DEVICE "rtl8363nb_frames"
#define SW_FRAME_MAX    2048 /* bytes of a frame, in or out */
#define SW_FRAME_ROOM   8    /* a frame going in leaves room for the tag */

enum sw_frame_hook {
	SW_FRAME_RX = 0,
	SW_FRAME_TX = 1,
};

enum sw_frame_shape {
	SW_SHAPE_LINEAR = 0,    /* one linear buffer with `headroom` bytes in front */
	SW_SHAPE_NONLINEAR = 1, /* `headlen` bytes linear, the rest in a page fragment */
	SW_SHAPE_CLONED = 2,    /* linear, and the hook gets a clone sharing the data */
};

struct sw_frame_req {
	__u32 hook;           /* in: enum sw_frame_hook */
	__u32 shape;          /* in: enum sw_frame_shape */
	__u32 headroom;       /* in: headroom of the buffer, at most 256 */
	__u32 headlen;        /* in: non-linear: bytes kept in the linear part */
	__u8 info[8];         /* in and out: the port tag info */
	__u32 len;            /* in and out: bytes of frame; in at most SW_FRAME_MAX - SW_FRAME_ROOM */
	__s32 result;         /* out: the hook's result, -19 when no hook is registered */
	__s32 grew;           /* out: head growth, or -1 when the header stayed where it was */
	__u32 sibling_intact; /* out: cloned: 1 when the other clone still holds the frame as sent */
	__u32 headlen_after;  /* out: linear bytes after the hook */
	__u8 frame[SW_FRAME_MAX];
};

#define SW_FRAME_INJECT _IOWR('F', 1, struct sw_frame_req)

#endif
