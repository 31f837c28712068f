// SPDX-License-Identifier: LicenseRef-Proprietary
// The receive and transmit hooks under fuzzing: any frame bytes, any socket
// buffer shape (headroom, linear part, shared header), failing header
// expansion or tail pull, any port tag info. Checks what each hook promises
// about the frame, the info and a clone sharing the header.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "include/rtl8363nb_ops.h"
#include "input.h"

namespace
{

using Bytes = std::vector<uint8_t>;

constexpr size_t kFrameMax = 2048;

bool cpu_tagged(const Bytes &f)
{
	return f.size() >= 20 && f[12] == 0x88 && f[13] == 0x99 && f[14] == 0x04;
}

void rx(const Bytes &frame, const host::SkbShape &shape, bool clone, int swap)
{
	sk_buff *skb = host::skb_new(frame, shape);
	sk_buff *twin = clone ? host::skb_clone(skb) : nullptr;
	port_tag_info info;
	memset(&info, 0xee, sizeof(info));
	const int ret = rtl8363nb_rx_hook(nullptr, skb, &info);
	const Bytes after = host::skb_bytes(skb);

	FUZZ_CHECK(ret == 0 || ret == 1);
	if (ret == 1) {
		FUZZ_CHECK(after == frame);
		for (uint8_t b : info.b)
			FUZZ_CHECK(b == 0);
	} else if (cpu_tagged(frame)) {
		Bytes want(frame.begin(), frame.begin() + 12);
		want.insert(want.end(), frame.begin() + 20, frame.end());
		FUZZ_CHECK(after == want);
		const uint32_t port = frame[19] & 0x0f;
		const uint32_t pc = swap == 1 ? 3 : 1, lan = swap == 1 ? 1 : 3;
		const uint8_t b4 = port == pc ? 0x02 : port == lan ? 0x01 : 0;
		FUZZ_CHECK(info.b[0] == (b4 ? 1 : 0) && info.b[4] == b4);
		FUZZ_CHECK(!info.b[1] && !info.b[2] && !info.b[3] && !info.b[5] && !info.b[6] && !info.b[7]);
	} else {
		// Not CPU-tagged: passed as it is, with no port named.
		FUZZ_CHECK(after == frame);
		for (uint8_t b : info.b)
			FUZZ_CHECK(b == 0);
	}
	// The receive hook grows no header; it may only make a shared one private.
	const long growth = host::skb_last_expand_growth();
	FUZZ_CHECK(growth == -1 || (growth == 0 && clone));
	if (twin) {
		// A header shared with a clone is copied before the tag comes out:
		// the other holder keeps the frame as it was.
		FUZZ_CHECK(host::skb_bytes(twin) == frame);
		host::skb_free(twin);
	}
	host::skb_free(skb);
}

void tx(const Bytes &frame, const host::SkbShape &shape, bool clone, const port_tag_info &info_in, int swap)
{
	sk_buff *skb = host::skb_new(frame, shape);
	sk_buff *twin = clone ? host::skb_clone(skb) : nullptr;
	port_tag_info info = info_in;
	const bool addrs_linear = sw_skb_headlen(skb) >= 12;
	const int ret = rtl8363nb_tx_hook(nullptr, skb, &info);
	const Bytes after = host::skb_bytes(skb);

	// The header grows only when the headroom is short (by 32, whatever is
	// missing), and is made private with no growth when only a clone shares it.
	// A frame whose addresses are not in the linear part is refused first.
	const long growth = host::skb_last_expand_growth();
	if (!addrs_linear)
		FUZZ_CHECK(growth == -1 && ret == 1);
	else if (shape.headroom < 8)
		FUZZ_CHECK(growth == 32);
	else if (clone)
		FUZZ_CHECK(growth == 0);
	else
		FUZZ_CHECK(growth == -1);

	FUZZ_CHECK(ret == 0 || ret == 1);
	FUZZ_CHECK(memcmp(&info, &info_in, sizeof(info)) == 0);
	if (ret == 1) {
		FUZZ_CHECK(after == frame);
	} else {
		FUZZ_CHECK(frame.size() >= 12);
		FUZZ_CHECK(after.size() == frame.size() + 8);
		FUZZ_CHECK(std::equal(frame.begin(), frame.begin() + 12, after.begin()));
		FUZZ_CHECK(std::equal(frame.begin() + 12, frame.end(), after.begin() + 20));
		FUZZ_CHECK(after[12] == 0x88 && after[13] == 0x99 && after[14] == 0x04);
		FUZZ_CHECK(after[15] == 0 && after[16] == 0 && after[17] == 0);
		const uint8_t dest = after[19] & 0x0f;
		const uint8_t pc = swap == 1 ? 0x8 : 0x2, lan = swap == 1 ? 0x2 : 0x8;
		uint8_t want = 0;
		if (info_in.b[0] & 1) {
			const uint8_t p = info_in.b[4];
			want = (p & 3) == 3 ? 0xa : (p & 1) ? lan : (p & 2) ? pc : 0;
		}
		FUZZ_CHECK(dest == want);
		FUZZ_CHECK(after[18] == (want ? 0x80 : 0));
		FUZZ_CHECK((after[19] & 0xf0) == 0);
	}
	if (twin) {
		// A clone sharing the header never sees the tag.
		FUZZ_CHECK(host::skb_bytes(twin) == frame);
		host::skb_free(twin);
	}
	host::skb_free(skb);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Input in(data, size);
	const uint8_t flags = in.u8();
	host::SkbShape shape;
	shape.headroom = in.u8();
	shape.tailroom = in.u8();
	const uint8_t headlen = in.u8();
	shape.headlen = headlen == 0xff ? UINT32_MAX : headlen;
	port_tag_info info;
	const Bytes info_bytes = in.bytes(8);
	memcpy(info.b, info_bytes.data(), 8);
	Bytes frame = in.rest();
	if (frame.size() > kFrameMax)
		frame.resize(kFrameMax);

	const int swap = (flags >> 1) & 3; // 0, 1, 2, 3: only 1 swaps
	host::eth_set_board(swap, 1000, 1);
	host::skb_reset_stats();
	host::skb_fail_expand((flags & 0x10) ? 1 : 0);
	host::skb_fail_pull_tail((flags & 0x20) ? 1 : 0);
	if (flags & 0x01)
		tx(frame, shape, flags & 0x08, info, swap);
	else
		rx(frame, shape, flags & 0x08, swap);
	host::skb_fail_expand(0);
	host::skb_fail_pull_tail(0);
	return 0;
}
