/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The socket buffer fields the module reads, as the user-space stand-in
 * (host/skb.cpp) lays them out: its buffer starts with this record. The
 * kernel build reads the same fields at the offsets of the kernel's own
 * struct sk_buff instead (gen/skb_offsets.h, made from the kernel's headers
 * at build time). */
#ifndef PLATFORM_SKB_HOST_H
#define PLATFORM_SKB_HOST_H

#include "sw_types.h"

struct sw_skb_host_fields {
	u8 *head;     /* start of the buffer's memory */
	u8 *data;     /* start of the frame */
	u32 len;      /* whole frame */
	u32 data_len; /* bytes in fragments */
	u8 flags;     /* SW_SKB_CLONED_MASK: marked cloned */
};

#define SW_SKB_HEAD          __builtin_offsetof(struct sw_skb_host_fields, head)
#define SW_SKB_HEAD_SIZE     sizeof(((struct sw_skb_host_fields *)0)->head)
#define SW_SKB_DATA          __builtin_offsetof(struct sw_skb_host_fields, data)
#define SW_SKB_DATA_SIZE     sizeof(((struct sw_skb_host_fields *)0)->data)
#define SW_SKB_LEN           __builtin_offsetof(struct sw_skb_host_fields, len)
#define SW_SKB_LEN_SIZE      sizeof(((struct sw_skb_host_fields *)0)->len)
#define SW_SKB_DATA_LEN      __builtin_offsetof(struct sw_skb_host_fields, data_len)
#define SW_SKB_DATA_LEN_SIZE sizeof(((struct sw_skb_host_fields *)0)->data_len)
#define SW_SKB_CLONED        __builtin_offsetof(struct sw_skb_host_fields, flags)
#define SW_SKB_CLONED_MASK   1

#endif
