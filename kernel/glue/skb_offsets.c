/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The struct sk_buff offsets and sizes that the module's socket buffer
 * accessors (platform/kernel.h) read, for the kernel being built for.
 * Compiled to assembly with the kernel's headers and flags; Kbuild turns
 * the markers into gen/skb_offsets.h, as the kernel makes asm-offsets.h.
 * kernel_services.c checks every value against the kernel's struct. */
#include <linux/kbuild.h>
#include <linux/skbuff.h>
#include <linux/stddef.h>

#define SW_FIELD_SIZE(m) sizeof(((struct sk_buff *)0)->m)

/* Kernels that do not name the cloned flag's place (4.4 has no
 * CLONED_OFFSET) keep it as the first bit field of the byte after
 * queue_mapping: its lowest bit on little-endian bit fields, its highest on
 * big-endian ones. The byte that the kernel's struct holds there with only
 * the flag set checks the guess (kernel_services.c); the compiler folds it
 * into a constant. Kernels that name the place are checked against their
 * own macros. */
#ifdef CLONED_OFFSET
#define SW_CLONED_OFFSET CLONED_OFFSET
#define SW_CLONED_MASK   CLONED_MASK
#else
#define SW_CLONED_OFFSET (offsetof(struct sk_buff, queue_mapping) + SW_FIELD_SIZE(queue_mapping))
#ifdef __BIG_ENDIAN_BITFIELD
#define SW_CLONED_MASK (1 << 7)
#else
#define SW_CLONED_MASK 1
#endif

static inline unsigned char sw_cloned_byte(unsigned long off)
{
	union {
		struct sk_buff skb;
		unsigned char bytes[sizeof(struct sk_buff)];
	} u;

	__builtin_memset(&u, 0, sizeof(u));
	u.skb.cloned = 1;
	return u.bytes[off];
}
#endif

/* skb_push and skb_pull return void * from 4.13 on, unsigned char * before:
 * 1 when this kernel's return void *. */
#define SW_PUSH_RETURNS_VOID __builtin_types_compatible_p(__typeof__(skb_push((struct sk_buff *)0, 0)), void *)

void sw_skb_offsets(void);

void sw_skb_offsets(void)
{
	DEFINE(SW_SKB_HEAD, offsetof(struct sk_buff, head));
	DEFINE(SW_SKB_HEAD_SIZE, SW_FIELD_SIZE(head));
	DEFINE(SW_SKB_DATA, offsetof(struct sk_buff, data));
	DEFINE(SW_SKB_DATA_SIZE, SW_FIELD_SIZE(data));
	DEFINE(SW_SKB_LEN, offsetof(struct sk_buff, len));
	DEFINE(SW_SKB_LEN_SIZE, SW_FIELD_SIZE(len));
	DEFINE(SW_SKB_DATA_LEN, offsetof(struct sk_buff, data_len));
	DEFINE(SW_SKB_DATA_LEN_SIZE, SW_FIELD_SIZE(data_len));
	/* The cloned flag is a bit field: the byte that holds it and its mask
	 * (and where the place is guessed, that byte with the flag set). */
	DEFINE(SW_SKB_CLONED, SW_CLONED_OFFSET);
	DEFINE(SW_SKB_CLONED_MASK, SW_CLONED_MASK);
#ifndef CLONED_OFFSET
	DEFINE(SW_SKB_CLONED_SET_BYTE, sw_cloned_byte(SW_CLONED_OFFSET));
#endif
	DEFINE(SW_SKB_PUSH_RETURNS_VOID, SW_PUSH_RETURNS_VOID);
	/* For benchmark harnesses that lay out a buffer as the kernel does. */
	DEFINE(SW_SKB_SIZE, sizeof(struct sk_buff));
}
