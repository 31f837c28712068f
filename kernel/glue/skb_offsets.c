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
	/* The cloned flag is a bit field: the byte that holds it and its mask. */
	DEFINE(SW_SKB_CLONED, CLONED_OFFSET);
	DEFINE(SW_SKB_CLONED_MASK, CLONED_MASK);
	/* For benchmark harnesses that lay out a buffer as the kernel does. */
	DEFINE(SW_SKB_SIZE, sizeof(struct sk_buff));
}
