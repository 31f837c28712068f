// SPDX-License-Identifier: LicenseRef-Proprietary
/* Receive hook: strip the CPU tag and report the ingress front port. The
 * common path (the 20 header bytes linear, the buffer not marked cloned)
 * is inline and needs nothing kept across a call; everything else takes
 * the slow path, out of line. */
#include "../include/rtl8363nb_ops.h"
#include "cpu_tag.h"
#include "../include/port_map.h"
#include "../platform/host_eth.h"
#include "../platform/kernel.h"

namespace
{

__attribute__((always_inline)) inline bool tagged(const u8 *d)
{
	return d[CPU_TAG_OFF_ETHERTYPE] == CPU_TAG_ETHERTYPE_HI &&
	       d[CPU_TAG_OFF_ETHERTYPE + 1] == CPU_TAG_ETHERTYPE_LO && d[CPU_TAG_OFF_PROTOCOL] == CPU_TAG_PROTOCOL;
}

/* A tagged frame whose 20 header bytes are linear and its own: the port
 * tag info from the port nibble, the address bytes moved up against the
 * frame's own EtherType (over the tag, read by then), and the data start
 * moved past the tag, which cannot fail with the header linear. */
__attribute__((always_inline)) inline int strip(struct sk_buff *skb, u8 *d, struct port_tag_info *info)
{
	const u32 port = d[CPU_TAG_OFF_PORT] & CPU_TAG_PORT_NIBBLE;
	const bool swapped = ports_swapped(); /* read once for both */
	if (port == (swapped ? CHIP_PORT_B : CHIP_PORT_A))
		cpu_tag_put_info(info, PTI_KNOWN, PTI_PC);
	else if (port == (swapped ? CHIP_PORT_A : CHIP_PORT_B))
		cpu_tag_put_info(info, PTI_KNOWN, PTI_LAN);
	else
		cpu_tag_put_info(info, 0, 0);
	cpu_tag_move_addrs(d + CPU_TAG_LEN, d);
	sw_skb_pull(skb, CPU_TAG_LEN);
	return 0;
}

/* Header bytes in the paged part (pulled into the linear part), or a
 * buffer marked cloned: a header that a clone shares (a packet tap, say)
 * is copied first, so that the other holder keeps its frame. */
CPU_TAG_SLOW_PATH int rx_slow(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	const u32 headlen = sw_skb_headlen(skb);
	if (headlen < CPU_TAGGED_HDR_LEN) {
		if (sw_skb_len(skb) < CPU_TAGGED_HDR_LEN || !sw_pskb_pull_tail(skb, CPU_TAGGED_HDR_LEN - headlen)) {
			cpu_tag_put_info(info, 0, 0);
			return 1;
		}
	}
	u8 *d = sw_skb_data(skb);
	if (!tagged(d)) {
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
	return strip(skb, d, info);
}

} // namespace

extern "C" int rtl8363nb_rx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	if (__builtin_expect(sw_skb_headlen(skb) < CPU_TAGGED_HDR_LEN || sw_skb_cloned(skb), 0))
		return rx_slow(args, skb, info);
	u8 *d = sw_skb_data(skb);
	if (!tagged(d)) {
		cpu_tag_put_info(info, 0, 0);
		return 0;
	}
	return strip(skb, d, info);
}
