// SPDX-License-Identifier: LicenseRef-Proprietary
// The hooks at every alignment of the frame start: the byte moves take a
// different route for an odd start on targets without unaligned word access
// (the ARMv5 build), and every route must give the same frames.
#include "harness.h"

namespace sw_test
{
namespace
{

TEST_F(Sim, HooksGiveTheSameFramesAtEveryAlignment)
{
	const Bytes addrs = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16};
	const Bytes payload = {0x08, 0x00, 0x45, 0x00, 0xde, 0xad, 0xbe, 0xef, 0x01, 0x02};
	Bytes plain = addrs;
	plain.insert(plain.end(), payload.begin(), payload.end());
	Bytes tagged = addrs;
	const Bytes rx_tag = {0x88, 0x99, 0x04, 0xaa, 0xbb, 0xcc, 0xdd, 0x03};
	tagged.insert(tagged.end(), rx_tag.begin(), rx_tag.end());
	tagged.insert(tagged.end(), payload.begin(), payload.end());
	Bytes sent = addrs;
	const Bytes tx_tag = {0x88, 0x99, 0x04, 0, 0, 0, 0x80, 0x0a};
	sent.insert(sent.end(), tx_tag.begin(), tx_tag.end());
	sent.insert(sent.end(), payload.begin(), payload.end());

	for (uint32_t headroom = 8; headroom < 16; headroom++) {
		SCOPED_TRACE(headroom);
		sk_buff *skb = host::skb_new(tagged, {headroom, 0});
		port_tag_info info;
		memset(&info, 0xee, sizeof(info));
		EXPECT_EQ(host::eth_rx(skb, &info), 0);
		EXPECT_EQ(host::skb_bytes(skb), plain);
		const uint8_t lan[8] = {1, 0, 0, 0, PTI_LAN, 0, 0, 0};
		EXPECT_EQ(memcmp(info.b, lan, 8), 0);
		host::skb_free(skb);

		skb = host::skb_new(plain, {headroom, 0});
		port_tag_info both{};
		both.b[PTI_KNOWN_BYTE] = PTI_KNOWN;
		both.b[PTI_PORT_BYTE] = PTI_LAN | PTI_PC;
		EXPECT_EQ(host::eth_tx(skb, &both), 0);
		EXPECT_EQ(host::skb_bytes(skb), sent);
		EXPECT_EQ(host::skb_last_expand_growth(), -1);
		host::skb_free(skb);
	}
}

} // namespace
} // namespace sw_test
