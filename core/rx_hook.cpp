// SPDX-License-Identifier: LicenseRef-Proprietary
/* Receive hook: strip the CPU tag and report the ingress front port. */
#include "../include/rtl8363nb_ops.h"
#include "cpu_tag.h"

extern "C" int rtl8363nb_rx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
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
	if (d[CPU_TAG_OFF_ETHERTYPE] != CPU_TAG_ETHERTYPE_HI || d[CPU_TAG_OFF_ETHERTYPE + 1] != CPU_TAG_ETHERTYPE_LO ||
	    d[CPU_TAG_OFF_PROTOCOL] != CPU_TAG_PROTOCOL) {
		cpu_tag_put_info(info, 0, 0);
		return 0;
	}

	/* The tag comes out in place: a header that a clone shares (a packet
	 * tap, say) is copied first, so that the other holder keeps its frame. */
	if (sw_skb_header_cloned(skb)) {
		if (sw_pskb_expand_head_atomic(skb, 0, 0) < 0) {
			cpu_tag_put_info(info, 0, 0);
			return 1;
		}
		d = sw_skb_data(skb);
	}

	const u32 port = d[CPU_TAG_OFF_PORT] & CPU_TAG_PORT_NIBBLE;
	if (port == pc_chip_port())
		cpu_tag_put_info(info, PTI_KNOWN, PTI_PC);
	else if (port == lan_chip_port())
		cpu_tag_put_info(info, PTI_KNOWN, PTI_LAN);
	else
		cpu_tag_put_info(info, 0, 0);

	/* Drop the tag: the data start moves past it and the address bytes
	 * move up against the frame's own EtherType. */
	sw_skb_pull(skb, CPU_TAG_LEN);
	cpu_tag_move_addrs(d + CPU_TAG_LEN, d);
	return 0;
}
