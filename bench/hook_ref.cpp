// SPDX-License-Identifier: LicenseRef-Proprietary
// The reference the hooks' instruction counts are set against: the least a
// correct pair of CPU tag hooks has to do, written the plain way a kernel
// driver would, over the same platform layer. Receive: a pskb_may_pull-style
// check of the 20 header bytes, the three tag bytes, the port nibble
// against swap_port, a private header when a clone shares it, the 8-byte
// port tag info written at once, skb_pull and the 12-byte move. Transmit: a
// skb_cow_head-style check, skb_push, the move and the tag. The byte moves
// are the hooks' own (core/cpu_tag.h); `hook_count check` holds both pairs
// to the same results on every frame case. Freestanding: built for user
// space and, by bench/run.sh, with the kernel's flags.
#include "bench/hook_ref.h"

#include "core/cpu_tag.h"
#include "platform/kernel.h"

namespace
{

// pskb_may_pull
inline bool may_pull(struct sk_buff *skb, u32 len)
{
	const u32 head = sw_skb_headlen(skb);
	if (__builtin_expect(len <= head, 1))
		return true;
	if (len > sw_skb_len(skb))
		return false;
	return sw_pskb_pull_tail(skb, len - head) != 0;
}

// skb_cow_head: headroom for the tag and a header of its own.
inline int cow_head(struct sk_buff *skb, u32 headroom)
{
	const u32 have = sw_skb_headroom(skb);
	const int cloned = sw_skb_header_cloned(skb);
	if (__builtin_expect(have >= headroom && !cloned, 1))
		return 0;
	const u32 delta = have < headroom ? (headroom - have + CPU_TAG_HEAD_ALIGN - 1) & ~(CPU_TAG_HEAD_ALIGN - 1) : 0;
	return sw_pskb_expand_head_atomic(skb, delta, 0);
}

} // namespace

extern "C" int ref_rx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	if (!may_pull(skb, CPU_TAGGED_HDR_LEN)) {
		cpu_tag_put_info(info, 0, 0);
		return 1;
	}
	u8 *d = sw_skb_data(skb);
	if (d[12] != 0x88 || d[13] != 0x99 || d[14] != 0x04) {
		cpu_tag_put_info(info, 0, 0);
		return 0;
	}
	if (sw_skb_header_cloned(skb)) {
		if (sw_pskb_expand_head_atomic(skb, 0, 0) < 0) {
			cpu_tag_put_info(info, 0, 0);
			return 1;
		}
		d = sw_skb_data(skb);
	}
	const u32 port = d[19] & 0x0f;
	const u32 pc = swap_port == 1 ? 3 : 1;
	const u32 lan = swap_port == 1 ? 1 : 3;
	if (port == pc)
		cpu_tag_put_info(info, PTI_KNOWN, PTI_PC);
	else if (port == lan)
		cpu_tag_put_info(info, PTI_KNOWN, PTI_LAN);
	else
		cpu_tag_put_info(info, 0, 0);
	skb_pull(skb, CPU_TAG_LEN);
	cpu_tag_move_addrs(d + CPU_TAG_LEN, d);
	return 0;
}

extern "C" int ref_tx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	if (sw_skb_headlen(skb) < ETH_ADDRS_LEN || cow_head(skb, CPU_TAG_LEN) < 0)
		return 1;
	u16 dest67 = 0;
	if (info->b[0] & PTI_KNOWN) {
		const u8 ports = info->b[4];
		const bool swapped = swap_port == 1;
		if ((ports & 3) == 3)
			dest67 = 0x0a80;
		else if (ports & PTI_LAN)
			dest67 = swapped ? 0x0280 : 0x0880;
		else if (ports & PTI_PC)
			dest67 = swapped ? 0x0880 : 0x0280;
	}
	u8 *d = (u8 *)skb_push(skb, CPU_TAG_LEN);
	cpu_tag_insert_tx(d, dest67);
	return 0;
}
