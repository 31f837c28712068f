// SPDX-License-Identifier: LicenseRef-Proprietary
/* Transmit hook: insert the CPU tag, naming the destination front ports
 * when the port tag info asks for it. The common path (the address bytes
 * linear, room for the tag in front, the buffer not marked cloned) is
 * inline and needs nothing kept across a call; everything else takes the
 * slow path, out of line. */
#include "../include/rtl8363nb_ops.h"
#include "cpu_tag.h"
#include "../include/port_map.h"
#include "../platform/host_eth.h"
#include "../platform/kernel.h"

namespace
{

/* Tag bytes 6 and 7: the destination flag and the front ports, when the
 * port is known. */
__attribute__((always_inline)) inline u16 dest67(const struct port_tag_info *info)
{
	const u32 ports = (info->b[PTI_KNOWN_BYTE] & PTI_KNOWN) ? (info->b[PTI_PORT_BYTE] & (PTI_LAN | PTI_PC)) : 0;
	return cpu_tag_tx_dest_table[ports_swapped()][ports];
}

/* A frame whose address bytes are linear, with room for the tag in front
 * and a header of its own: the tag goes in at the new data start, 8 bytes
 * in front of the old one, and then the data start moves there, which
 * cannot fail with the room there. */
__attribute__((always_inline)) inline int insert(struct sk_buff *skb, u8 *d, const struct port_tag_info *info)
{
	cpu_tag_insert_tx(d, dest67(info));
	sw_skb_push(skb, CPU_TAG_LEN);
	return 0;
}

/* Address bytes not in the linear part (refused: the move would read past
 * them), too little headroom (the header grows), or a buffer marked
 * cloned (a header that a clone shares is copied). */
CPU_TAG_SLOW_PATH int tx_slow(void *args, struct sk_buff *skb, const struct port_tag_info *info)
{
	(void)args;
	if (sw_skb_headlen(skb) < ETH_ADDRS_LEN)
		return 1;
	const u32 headroom = sw_skb_headroom(skb);
	if (headroom < CPU_TAG_LEN || sw_skb_header_cloned(skb)) {
		u32 grow = 0;
		if (headroom < CPU_TAG_LEN)
			grow = (CPU_TAG_LEN - headroom + CPU_TAG_HEAD_ALIGN - 1) & ~(CPU_TAG_HEAD_ALIGN - 1);
		if (sw_pskb_expand_head_atomic(skb, grow, 0) < 0)
			return 1;
	}
	return insert(skb, sw_skb_data(skb) - CPU_TAG_LEN, info);
}

} // namespace

extern "C" int rtl8363nb_tx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	if (__builtin_expect(
	        sw_skb_headlen(skb) < ETH_ADDRS_LEN || sw_skb_headroom(skb) < CPU_TAG_LEN || sw_skb_cloned(skb), 0))
		return tx_slow(args, skb, info);
	return insert(skb, sw_skb_data(skb) - CPU_TAG_LEN, info);
}
