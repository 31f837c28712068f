// SPDX-License-Identifier: LicenseRef-Proprietary
/* Transmit hook: insert the CPU tag, naming the destination front ports
 * when the port tag info asks for it. */
#include "../include/rtl8363nb_ops.h"
#include "cpu_tag.h"

extern "C" int rtl8363nb_tx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	/* A frame without its 12 address bytes in the linear part cannot be
	 * tagged; the move below would read past them. */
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

	/* Tag bytes 6 and 7: the destination flag and the front ports, when
	 * the port is known. */
	const u32 ports = (info->b[PTI_KNOWN_BYTE] & PTI_KNOWN) ? (info->b[PTI_PORT_BYTE] & (PTI_LAN | PTI_PC)) : 0;
	const u16 dest67 = cpu_tag_tx_dest_table[ports_swapped()][ports];

	u8 *d = sw_skb_push(skb, CPU_TAG_LEN);
	cpu_tag_insert_tx(d, dest67);
	return 0;
}
