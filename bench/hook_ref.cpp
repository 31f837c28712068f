// SPDX-License-Identifier: LicenseRef-Proprietary
// The reference the hooks' instruction counts are set against: the leanest
// correct pair of CPU tag hooks we can write in the kernel's idiom, over
// the same platform layer. Each hook has a common path that is inline and
// keeps nothing across a call, and one slow path, out of line and cold,
// that does everything else (the way pskb_may_pull and skb_cow_head keep
// their slow halves out of line).
//
// Receive, common path: the 20 header bytes in the linear part (the
// pskb_may_pull test) and the buffer not marked cloned; the three tag
// bytes; the port nibble against the PC and LAN port numbers of swap_port;
// the 8-byte port tag info written at once; the 12-byte move over the tag;
// skb_pull. Slow path: __pskb_pull_tail for a short linear part, the tag
// test, a private header when a clone shares it, then the same.
// Transmit, common path: the 12 address bytes linear, 8 bytes of headroom,
// not marked cloned (the skb_cow_head test); the destination from the port
// tag info by a table; the move and the tag written in the headroom;
// skb_push. Slow path: refuse a short linear part, grow or copy the header,
// then the same.
// The byte moves are the hooks' own (core/cpu_tag.h); `hook_count check`
// holds both pairs to the same results on every frame case. Freestanding:
// built for user space and, by bench/run.sh, with the kernel's flags.
#include "bench/hook_ref.h"

#include "core/cpu_tag.h"
#include "platform/kernel.h"

namespace
{

__attribute__((always_inline)) inline void ref_info(struct port_tag_info *info, const u8 *d)
{
	const u32 port = d[19] & 0x0f;
	const bool swapped = swap_port == 1;
	if (port == (swapped ? 3u : 1u))
		cpu_tag_put_info(info, PTI_KNOWN, PTI_PC);
	else if (port == (swapped ? 1u : 3u))
		cpu_tag_put_info(info, PTI_KNOWN, PTI_LAN);
	else
		cpu_tag_put_info(info, 0, 0);
}

__attribute__((always_inline)) inline bool ref_tagged(const u8 *d)
{
	return d[12] == 0x88 && d[13] == 0x99 && d[14] == 0x04;
}

__attribute__((always_inline)) inline int ref_strip(struct sk_buff *skb, u8 *d, struct port_tag_info *info)
{
	ref_info(info, d);
	cpu_tag_move_addrs(d + CPU_TAG_LEN, d);
	skb_pull(skb, CPU_TAG_LEN);
	return 0;
}

CPU_TAG_SLOW_PATH int ref_rx_slow(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	const u32 head = sw_skb_headlen(skb);
	if (head < CPU_TAGGED_HDR_LEN &&
	    (sw_skb_len(skb) < CPU_TAGGED_HDR_LEN || !sw_pskb_pull_tail(skb, CPU_TAGGED_HDR_LEN - head))) {
		cpu_tag_put_info(info, 0, 0);
		return 1;
	}
	u8 *d = sw_skb_data(skb);
	if (!ref_tagged(d)) {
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
	return ref_strip(skb, d, info);
}

// Tag bytes 6 and 7 (destination flag, front port mask) by the port order
// and the port tag info's port bits (1 LAN, 2 PC; chip ports 3 and 1, or 1
// and 3 swapped).
const u16 ref_dest[2][4] = {{0, 0x0880, 0x0280, 0x0a80}, {0, 0x0280, 0x0880, 0x0a80}};

__attribute__((always_inline)) inline u16 ref_dest67(const struct port_tag_info *info)
{
	if (!(info->b[0] & PTI_KNOWN))
		return 0;
	return ref_dest[swap_port == 1][info->b[4] & 3];
}

__attribute__((always_inline)) inline int ref_insert(struct sk_buff *skb, const struct port_tag_info *info)
{
	cpu_tag_insert_tx(sw_skb_data(skb) - CPU_TAG_LEN, ref_dest67(info));
	skb_push(skb, CPU_TAG_LEN);
	return 0;
}

CPU_TAG_SLOW_PATH int ref_tx_slow(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	if (sw_skb_headlen(skb) < ETH_ADDRS_LEN)
		return 1;
	const u32 have = sw_skb_headroom(skb);
	if (have < CPU_TAG_LEN || sw_skb_header_cloned(skb)) {
		const u32 delta =
		    have < CPU_TAG_LEN ? (CPU_TAG_LEN - have + CPU_TAG_HEAD_ALIGN - 1) & ~(CPU_TAG_HEAD_ALIGN - 1) : 0;
		if (sw_pskb_expand_head_atomic(skb, delta, 0) < 0)
			return 1;
	}
	return ref_insert(skb, info);
}

} // namespace

extern "C" int ref_rx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	if (__builtin_expect(sw_skb_headlen(skb) < CPU_TAGGED_HDR_LEN || sw_skb_cloned(skb), 0))
		return ref_rx_slow(args, skb, info);
	u8 *d = sw_skb_data(skb);
	if (!ref_tagged(d)) {
		cpu_tag_put_info(info, 0, 0);
		return 0;
	}
	return ref_strip(skb, d, info);
}

extern "C" int ref_tx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	if (__builtin_expect(
	        sw_skb_headlen(skb) < ETH_ADDRS_LEN || sw_skb_headroom(skb) < CPU_TAG_LEN || sw_skb_cloned(skb), 0))
		return ref_tx_slow(args, skb, info);
	return ref_insert(skb, info);
}
