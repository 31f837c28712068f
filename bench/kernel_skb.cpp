// SPDX-License-Identifier: LicenseRef-Proprietary
// skb_push and skb_pull with the kernel's own semantics, over the kernel's
// struct sk_buff layout (gen/skb_offsets.h): what the kernel-built hooks
// call when bench/kobj_count runs them in user space. Built by bench/run.sh
// with the kernel's flags, like the hooks; never part of the module.
#include "platform/kernel.h"

extern "C" void sw_bench_skb_under_panic(struct sk_buff *skb, unsigned int len, void *addr);

extern "C" void *skb_push(struct sk_buff *skb, unsigned int len)
{
	sw_skb_ptr &data = SW_SKB_FIELD(skb, SW_SKB_DATA, sw_skb_ptr);
	data -= len;
	SW_SKB_FIELD(skb, SW_SKB_LEN, u32) += len;
	if (__builtin_expect(data < SW_SKB_FIELD(skb, SW_SKB_HEAD, sw_skb_ptr), 0))
		sw_bench_skb_under_panic(skb, len, __builtin_return_address(0));
	return data;
}

extern "C" void *skb_pull(struct sk_buff *skb, unsigned int len)
{
	u32 &total = SW_SKB_FIELD(skb, SW_SKB_LEN, u32);
	if (__builtin_expect(len > total, 0))
		return nullptr;
	total -= len;
	if (__builtin_expect(total < SW_SKB_FIELD(skb, SW_SKB_DATA_LEN, u32), 0))
		__builtin_trap(); /* BUG() */
	return SW_SKB_FIELD(skb, SW_SKB_DATA, sw_skb_ptr) += len;
}
