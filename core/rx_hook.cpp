/* Receive hook: strip the CPU tag and report the ingress front port. */
#include "../include/rtl8363nb_ops.h"
#include "cpu_tag.h"

namespace
{

/* The whole port tag info in one go: byte 0 the known flag, byte 4 the port
 * bits, every other byte zero. */
inline void pti_put(struct port_tag_info *info, u8 known, u8 port)
{
#ifdef CPU_TAG_STRICT_ALIGN
	/* Byte stores: the record's alignment is the caller's. */
	u8 *b = info->b;
	b[0] = known;
	b[1] = 0;
	b[2] = 0;
	b[3] = 0;
	b[4] = port;
	b[5] = 0;
	b[6] = 0;
	b[7] = 0;
#else
	const u8 b[PTI_SIZE] = {known, 0, 0, 0, port, 0, 0, 0};
	__builtin_memcpy(info->b, b, PTI_SIZE);
#endif
}

} // namespace

extern "C" int rtl8363nb_rx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info)
{
	(void)args;
	const u32 headlen = sw_skb_headlen(skb);
	if (headlen < CPU_TAGGED_HDR_LEN) {
		if (sw_skb_len(skb) < CPU_TAGGED_HDR_LEN || !sw_pskb_pull_tail(skb, CPU_TAGGED_HDR_LEN - headlen)) {
			pti_put(info, 0, 0);
			return 1;
		}
	}

	u8 *d = sw_skb_data(skb);
	if (d[CPU_TAG_OFF_ETHERTYPE] != CPU_TAG_ETHERTYPE_HI || d[CPU_TAG_OFF_ETHERTYPE + 1] != CPU_TAG_ETHERTYPE_LO ||
	    d[CPU_TAG_OFF_PROTOCOL] != CPU_TAG_PROTOCOL) {
		pti_put(info, 0, 0);
		return 0;
	}

	/* The tag comes out in place: a header that a clone shares (a packet
	 * tap, say) is copied first, so that the other holder keeps its frame. */
	if (sw_skb_header_cloned(skb)) {
		if (sw_pskb_expand_head_atomic(skb, 0, 0) < 0) {
			pti_put(info, 0, 0);
			return 1;
		}
		d = sw_skb_data(skb);
	}

	const u32 port = d[CPU_TAG_OFF_PORT] & CPU_TAG_PORT_NIBBLE;
	if (port == pc_chip_port())
		pti_put(info, PTI_KNOWN, PTI_PC);
	else if (port == lan_chip_port())
		pti_put(info, PTI_KNOWN, PTI_LAN);
	else
		pti_put(info, 0, 0);

	/* Drop the tag: the data start moves past it and the address bytes
	 * move up against the frame's own EtherType. */
	sw_skb_pull(skb, CPU_TAG_LEN);
	cpu_tag_move_addrs(d + CPU_TAG_LEN, d);
	return 0;
}
