// SPDX-License-Identifier: LicenseRef-Proprietary
// The CPU tag hooks on every row of the tag tables and their failure paths.
#include "harness.h"

namespace sw_test
{
namespace
{

// The addresses fill frame bytes 0 to 11, so a CPU tag starts at byte 12 and the payload follows
// it at byte 20, or at byte 12 when there is no tag.
const Bytes kAddrs = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16};
const Bytes kPayload = {0x08, 0x00, 0x45, 0x00, 0xde, 0xad, 0xbe, 0xef};

// The protocol byte lands at frame offset 14 and the port byte at offset 19, the last of the 8 tag
// bytes. The four bytes between them are nonzero filler, so a hook that copied them into the port
// information would fail the comparison with zeros.
Bytes tagged(uint8_t proto, uint8_t port_byte)
{
	Bytes f = kAddrs;
	Bytes tag = {0x88, 0x99, proto, 0xaa, 0xbb, 0xcc, 0xdd, port_byte};
	f.insert(f.end(), tag.begin(), tag.end());
	f.insert(f.end(), kPayload.begin(), kPayload.end());
	return f;
}

Bytes untagged()
{
	Bytes f = kAddrs;
	f.insert(f.end(), kPayload.begin(), kPayload.end());
	return f;
}

// info0 and info4 are the expected bytes 0 and 4 of the port information. The other six bytes are
// expected to be zero in every row.
struct RxCase {
	const char *name;
	int swap;
	uint8_t port_byte;
	uint8_t info0, info4;
};

class RxHook : public Sim, public ::testing::WithParamInterface<RxCase>
{
};

TEST_P(RxHook, ReportsTheIngressPortAndStripsTheTag)
{
	const RxCase &c = GetParam();
	host::eth_set_board(c.swap, 1000, 1);
	sk_buff *skb = host::skb_new(tagged(0x04, c.port_byte));
	port_tag_info info;
	// The 0xee fill makes a byte that the hook forgets to write show up in the comparison of all 8
	// bytes.
	memset(&info, 0xee, sizeof(info));
	EXPECT_EQ(host::eth_rx(skb, &info), 0);
	EXPECT_EQ(host::skb_bytes(skb), untagged());
	const uint8_t want[8] = {c.info0, 0, 0, 0, c.info4, 0, 0, 0};
	EXPECT_EQ(memcmp(info.b, want, 8), 0);
	host::skb_free(skb);
}

// Only the low nibble of the port byte counts: 0xf1 gives port 1, the PC port on an unswapped
// board. With swap 1 the two ports trade places, so 0x03 reports the PC (2) and 0x01 the LAN (1);
// swap 2 behaves like 0. Ports 0 and 5 are neither, so the information stays zero, yet the tag is
// still stripped and the hook returns 0.
INSTANTIATE_TEST_SUITE_P(
    Ports, RxHook,
    ::testing::Values(RxCase{"pc", 0, 0x01, 0x01, 0x02}, RxCase{"lan", 0, 0x03, 0x01, 0x01},
                      RxCase{"swapped_pc", 1, 0x03, 0x01, 0x02}, RxCase{"swapped_lan", 1, 0x01, 0x01, 0x01},
                      RxCase{"high_nibble_ignored", 0, 0xf1, 0x01, 0x02}, RxCase{"cpu_port_number", 0, 0x00, 0, 0},
                      RxCase{"other_port", 0, 0x05, 0, 0}, RxCase{"swap_2_is_unswapped", 2, 0x01, 1, 2}),
    [](const auto &i) { return std::string(i.param.name); });

// A frame that is not CPU tagged is no error: the hook returns 0, leaves the bytes alone and still
// zeroes the information, so a caller cannot read stale port data.
TEST_F(Sim, RxPassesFramesThatAreNotCpuTagged)
{
	// The first two tag bytes match here and only the protocol byte differs (5 instead of 4), so
	// this frame fails the second half of the match.
	Bytes wrong_proto = tagged(0x05, 0x01);
	for (const Bytes &frame : {untagged(), wrong_proto}) {
		sk_buff *skb = host::skb_new(frame);
		port_tag_info info;
		memset(&info, 0xee, sizeof(info));
		EXPECT_EQ(host::eth_rx(skb, &info), 0);
		EXPECT_EQ(host::skb_bytes(skb), frame);
		EXPECT_EQ(memcmp(info.b, "\0\0\0\0\0\0\0\0", 8), 0);
		host::skb_free(skb);
	}
}

TEST_F(Sim, RxRefusesShortFramesAndFailedPulls)
{
	// 12 address bytes and 8 tag bytes make 20, so 19 is the longest frame that cannot hold a full
	// tag. Its first 15 bytes look like a valid tagged frame, but the byte naming the port is cut
	// off.
	Bytes f19 = tagged(0x04, 0x01);
	f19.resize(19);
	sk_buff *skb = host::skb_new(f19, {32, 32, 10});
	port_tag_info info;
	EXPECT_EQ(host::eth_rx(skb, &info), 1);
	EXPECT_EQ(host::skb_bytes(skb), f19);
	host::skb_free(skb);

	// A non-linear frame whose tag lies in the fragments: pulled, then parsed.
	skb = host::skb_new(tagged(0x04, 0x03), {32, 0, 14});
	EXPECT_EQ(host::eth_rx(skb, &info), 0);
	EXPECT_EQ(host::skb_bytes(skb), untagged());
	EXPECT_EQ(info.b[4], PTI_LAN);
	host::skb_free(skb);

	// The same frame when the pull fails: unchanged, 1, info zero.
	const Bytes frame = tagged(0x04, 0x03);
	skb = host::skb_new(frame, {32, 0, 14});
	host::skb_fail_pull_tail(1);
	memset(&info, 0xee, sizeof(info));
	EXPECT_EQ(host::eth_rx(skb, &info), 1);
	EXPECT_EQ(host::skb_bytes(skb), frame);
	EXPECT_EQ(memcmp(info.b, "\0\0\0\0\0\0\0\0", 8), 0);
	host::skb_free(skb);
}

TEST_F(Sim, RxCopiesAHeaderThatAClonesShares)
{
	const Bytes frame = tagged(0x04, 0x01);
	port_tag_info info;

	// The clone's holder keeps the tagged frame; the hook's buffer gets a
	// private header (growth 0) and loses its tag.
	sk_buff *skb = host::skb_new(frame, {32, 0});
	sk_buff *clone = host::skb_clone(skb);
	EXPECT_EQ(host::eth_rx(skb, &info), 0);
	EXPECT_EQ(host::skb_bytes(skb), untagged());
	EXPECT_EQ(info.b[4], PTI_PC);
	// A growth of 0 means the header was reallocated without extra headroom, while -1 in these
	// tests means that no reallocation took place.
	EXPECT_EQ(host::skb_last_expand_growth(), 0);
	EXPECT_EQ(host::skb_bytes(clone), frame);
	host::skb_free(clone);
	host::skb_free(skb);

	// No room for a copy: 1, both frames as they were, info zero.
	host::skb_reset_stats();
	// Clearing the statistics and building a new pair keeps the successful copy above from hiding
	// what the failing one does.
	skb = host::skb_new(frame, {32, 0});
	clone = host::skb_clone(skb);
	host::skb_fail_expand(1);
	memset(&info, 0xee, sizeof(info));
	EXPECT_EQ(host::eth_rx(skb, &info), 1);
	EXPECT_EQ(host::skb_bytes(skb), frame);
	EXPECT_EQ(host::skb_bytes(clone), frame);
	EXPECT_EQ(memcmp(info.b, "\0\0\0\0\0\0\0\0", 8), 0);
	host::skb_free(clone);
	host::skb_free(skb);

	// Nothing to copy for a frame the hook leaves alone, nor when the other
	// reference covers only the payload.
	for (bool is_tagged : {false, true}) {
		host::skb_reset_stats();
		skb = host::skb_new(is_tagged ? frame : untagged(), {32, 0});
		clone = host::skb_clone(skb);
		// In the tagged round the clone gives up its claim on the header, so the hook may strip
		// the tag in place. In the untagged round the header stays shared, but nothing has to be
		// written. Both rounds must end with the same untagged bytes and no reallocation.
		if (is_tagged)
			host::skb_header_release(clone);
		EXPECT_EQ(host::eth_rx(skb, &info), 0);
		EXPECT_EQ(host::skb_bytes(skb), untagged());
		EXPECT_EQ(host::skb_last_expand_growth(), -1);
		host::skb_free(clone);
		host::skb_free(skb);
	}
}

// tag6 and tag7 are the last two bytes of the inserted tag, which carry the destination. The rest
// of the tag is the same in every row.
struct TxCase {
	const char *name;
	int swap;
	uint8_t info0, info4;
	uint8_t tag6, tag7;
};

class TxHook : public Sim, public ::testing::WithParamInterface<TxCase>
{
};

TEST_P(TxHook, InsertsTheTagWithItsDestination)
{
	const TxCase &c = GetParam();
	host::eth_set_board(c.swap, 1000, 1);
	sk_buff *skb = host::skb_new(untagged());
	port_tag_info info{};
	info.b[0] = c.info0;
	info.b[4] = c.info4;
	EXPECT_EQ(host::eth_tx(skb, &info), 0);
	Bytes want = kAddrs;
	// tag7 is a bit mask of chip ports: port 1 is 0x02 and port 3 is 0x08, so both together give
	// 0x0a. tag6 is 0x80 when a destination is given; otherwise both bytes are 0.
	Bytes tag = {0x88, 0x99, 0x04, 0, 0, 0, c.tag6, c.tag7};
	want.insert(want.end(), tag.begin(), tag.end());
	want.insert(want.end(), kPayload.begin(), kPayload.end());
	EXPECT_EQ(host::skb_bytes(skb), want);
	EXPECT_EQ(host::skb_last_expand_growth(), -1) << "enough headroom: no reallocation";
	host::skb_free(skb);
}

// A destination needs bit 0 of info0 and at least one of the two low bits of info4, so 0x00 with
// 0x03 and 0x01 with 0x00 both give an empty destination. The other bits are masked off: 0xfd & 3
// is 1, the LAN alone, hence 0x08. Swapping exchanges 0x02 and 0x08 but leaves 0x0a as it is.
INSTANTIATE_TEST_SUITE_P(
    Destinations, TxHook,
    ::testing::Values(TxCase{"no_destination", 0, 0x00, 0x03, 0, 0}, TxCase{"lan", 0, 0x01, 0x01, 0x80, 0x08},
                      TxCase{"pc", 0, 0x01, 0x02, 0x80, 0x02}, TxCase{"both", 0, 0x01, 0x03, 0x80, 0x0a},
                      TxCase{"swapped_lan", 1, 0x01, 0x01, 0x80, 0x02}, TxCase{"swapped_pc", 1, 0x01, 0x02, 0x80, 0x08},
                      TxCase{"swapped_both", 1, 0x01, 0x03, 0x80, 0x0a},
                      TxCase{"known_without_port", 0, 0x01, 0x00, 0, 0},
                      TxCase{"other_bits_ignored", 0, 0xff, 0xfd, 0x80, 0x08}),
    [](const auto &i) { return std::string(i.param.name); });

// The tag needs 8 bytes in front of the frame. The cases lie on both sides of that limit, and then
// separate lack of room from a shared header, which needs a copy even when there is room.
TEST_F(Sim, TxMakesRoomOnlyWhenNeeded)
{
	port_tag_info info{};
	// 5 bytes of headroom: the head grows by 32.
	sk_buff *skb = host::skb_new(untagged(), {5, 0});
	EXPECT_EQ(host::eth_tx(skb, &info), 0);
	EXPECT_EQ(host::skb_last_expand_growth(), 32);
	EXPECT_EQ(host::skb_bytes(skb).size(), untagged().size() + 8);
	host::skb_free(skb);

	// No headroom at all: still 32.
	host::skb_reset_stats();
	skb = host::skb_new(untagged(), {0, 0});
	EXPECT_EQ(host::eth_tx(skb, &info), 0);
	EXPECT_EQ(host::skb_last_expand_growth(), 32);
	host::skb_free(skb);

	// Exactly 8: in place.
	host::skb_reset_stats();
	skb = host::skb_new(untagged(), {8, 0});
	EXPECT_EQ(host::eth_tx(skb, &info), 0);
	EXPECT_EQ(host::skb_last_expand_growth(), -1);
	host::skb_free(skb);

	// A shared header with enough headroom is copied with growth 0, and
	// the clone keeps the untagged frame.
	host::skb_reset_stats();
	skb = host::skb_new(untagged(), {32, 0});
	sk_buff *clone = host::skb_clone(skb);
	EXPECT_EQ(host::eth_tx(skb, &info), 0);
	EXPECT_EQ(host::skb_last_expand_growth(), 0);
	EXPECT_EQ(host::skb_bytes(clone), untagged());
	host::skb_free(clone);
	host::skb_free(skb);

	// A clone whose other reference covers only the payload is not shared.
	host::skb_reset_stats();
	skb = host::skb_new(untagged(), {32, 0});
	clone = host::skb_clone(skb);
	host::skb_header_release(clone);
	EXPECT_EQ(host::eth_tx(skb, &info), 0);
	EXPECT_EQ(host::skb_last_expand_growth(), -1);
	host::skb_free(clone);
	host::skb_free(skb);
}

// Headroom is checked as well as the bytes, because a hook that moved the frame start before the
// allocation failed would leave the buffer changed for its caller.
TEST_F(Sim, TxAllocationFailureLeavesTheFrameUnchanged)
{
	port_tag_info info{};
	info.b[0] = 1;
	info.b[4] = 3;
	sk_buff *skb = host::skb_new(untagged(), {5, 0});
	host::skb_fail_expand(1);
	EXPECT_EQ(host::eth_tx(skb, &info), 1);
	EXPECT_EQ(host::skb_bytes(skb), untagged());
	EXPECT_EQ(host::skb_headroom_of(skb), 5u);
	host::skb_free(skb);
}

TEST_F(Sim, TxRefusesAFrameWithoutItsAddressBytes)
{
	port_tag_info info{};
	// With 11 bytes the frame is one short of the 12 address bytes that have to move in front of
	// the tag.
	const Bytes tiny = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
	sk_buff *skb = host::skb_new(tiny);
	EXPECT_EQ(host::eth_tx(skb, &info), 1);
	EXPECT_EQ(host::skb_bytes(skb), tiny);
	host::skb_free(skb);
}

// Receive and transmit run on the same buffer, so the information filled in by the first is the
// destination used by the second. Neither may leave a chip call or a log line.
TEST_F(Sim, HooksNeverCallTheChip)
{
	port_tag_info info{};
	sk_buff *skb = host::skb_new(tagged(0x04, 0x01));
	host::eth_rx(skb, &info);
	host::eth_tx(skb, &info);
	host::skb_free(skb);
	EXPECT_TRUE(chip().empty());
	EXPECT_TRUE(log().empty());
}

} // namespace
} // namespace sw_test
