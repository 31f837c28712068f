/* Receive hook: strip the CPU tag and report the ingress front port. */
#include "../include/rtl8363nb_ops.h"
#include "cpu_tag.h"

extern "C" int rtl8363nb_rx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	__builtin_memset(info->b, 0, PTI_SIZE);

	const u32 headlen = sw_skb_headlen(skb);
	if (headlen < CPU_TAGGED_HDR_LEN) {
		if (sw_skb_len(skb) < CPU_TAGGED_HDR_LEN)
			return 1;
		if (!sw_pskb_pull_tail(skb, CPU_TAGGED_HDR_LEN - headlen))
			return 1;
	}

	u8 *d = sw_skb_data(skb);
	if (d[CPU_TAG_OFF_ETHERTYPE] != CPU_TAG_ETHERTYPE_HI || d[CPU_TAG_OFF_ETHERTYPE + 1] != CPU_TAG_ETHERTYPE_LO)
		return 0;
	if (d[CPU_TAG_OFF_PROTOCOL] != CPU_TAG_PROTOCOL)
		return 0;

	const u32 port = d[CPU_TAG_OFF_PORT] & CPU_TAG_PORT_NIBBLE;
	if (port == pc_chip_port()) {
		info->b[PTI_KNOWN_BYTE] |= PTI_KNOWN;
		info->b[PTI_PORT_BYTE] |= PTI_PC;
	} else if (port == lan_chip_port()) {
		info->b[PTI_KNOWN_BYTE] |= PTI_KNOWN;
		info->b[PTI_PORT_BYTE] |= PTI_LAN;
	}

	/* Drop the tag: the data start moves past it and the address bytes
	 * move up against the frame's own EtherType (overlapping by 4). */
	sw_skb_pull(skb, CPU_TAG_LEN);
	__builtin_memcpy(d + 16, d + 8, 4);
	__builtin_memcpy(d + 8, d, 8);
	return 0;
}
