// Runs the CPU tag hooks' common path and the lower bound the same number of
// times, so that one instruction-counting run (callgrind on x86, qemu on the
// ARMv5 build) gives both figures: the hooks' inclusive count per frame
// beside the lower bound's.
//
// Two lower bounds: the byte work alone (lb_rx, lb_tx) and the byte work
// with the data start moved through the socket buffer calls (lb_rx_skb,
// lb_tx_skb).
//
// `hook_count check` instead checks the frames at every alignment.
//
// Common path: a linear, CPU-tagged 64-byte frame received from a front
// port; a 60-byte frame sent to the LAN port with 32 bytes of headroom and a
// private header. Nothing is allocated on it; the program checks that.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "include/rtl8363nb_ops.h"
#include "lower_bound.h"

namespace
{

const uint8_t kTaggedHdr[20] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x14,
                                0x15, 0x16, 0x88, 0x99, 0x04, 0x00, 0x00, 0x00, 0x00, 0x01};

std::vector<uint8_t> frame(size_t len, bool tagged)
{
	std::vector<uint8_t> f(len, 0x5a);
	std::memcpy(f.data(), kTaggedHdr, tagged ? 20 : 12);
	if (!tagged) {
		f[12] = 0x08;
		f[13] = 0x00;
	}
	return f;
}

// Undo the receive hook outside the counted function: the tag goes back.
__attribute__((noinline)) void rx_restore(sk_buff *skb)
{
	std::memcpy(sw_skb_push(skb, 8), kTaggedHdr, sizeof(kTaggedHdr));
}

// Undo the transmit hook: the tag comes off again.
__attribute__((noinline)) void tx_restore(sk_buff *skb)
{
	uint8_t *d = sw_skb_pull(skb, 8);
	std::memmove(d, d - 8, 12);
}

// The byte moves take another route for an odd frame start on targets that
// cannot load unaligned words; both starts must give the same frames.
unsigned check_alignments()
{
	unsigned bad = 0;
	for (uint32_t headroom : {32u, 33u, 34u, 35u}) {
		const host::SkbShape shape{headroom, 32, UINT32_MAX};
		std::vector<uint8_t> want = frame(64, true);
		want.erase(want.begin() + 12, want.begin() + 20);

		sk_buff *skb = host::skb_new(frame(64, true), shape);
		port_tag_info info{};
		bad +=
		    rtl8363nb_rx_hook(nullptr, skb, &info) != 0 || host::skb_bytes(skb) != want || info.b[4] != PTI_PC;
		host::skb_free(skb);

		skb = host::skb_new(want, shape);
		info.b[PTI_KNOWN_BYTE] = PTI_KNOWN;
		info.b[PTI_PORT_BYTE] = PTI_LAN | PTI_PC;
		std::vector<uint8_t> tagged = frame(64, true);
		tagged[18] = 0x80;
		tagged[19] = 0x0a;
		bad += rtl8363nb_tx_hook(nullptr, skb, &info) != 0 || host::skb_bytes(skb) != tagged;
		host::skb_free(skb);
	}
	return bad;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc > 1 && std::strcmp(argv[1], "check") == 0) {
		const unsigned bad = check_alignments();
		std::printf("frames at every alignment: %s\n", bad ? "WRONG" : "right");
		return bad ? 1 : 0;
	}
	const long n = argc > 1 ? std::atol(argv[1]) : 100000;
	unsigned failures = 0;

	// The frame starts 2 bytes past a word boundary, as a driver lays it
	// out to word-align the IP header.
	const host::SkbShape shape{34, 32, UINT32_MAX};
	sk_buff *rx = host::skb_new(frame(64, true), shape);
	sk_buff *tx = host::skb_new(frame(60, false), shape);
	port_tag_info info{};
	host::skb_reset_stats();

	for (long i = 0; i < n; i++) {
		failures += rtl8363nb_rx_hook(nullptr, rx, &info) != 0;
		rx_restore(rx);
	}
	for (long i = 0; i < n; i++) {
		port_tag_info ti{};
		ti.b[PTI_KNOWN_BYTE] = PTI_KNOWN;
		ti.b[PTI_PORT_BYTE] = PTI_LAN;
		failures += rtl8363nb_tx_hook(nullptr, tx, &ti) != 0;
		tx_restore(tx);
	}
	for (long i = 0; i < n; i++) {
		lb_rx_skb(rx);
		rx_restore(rx);
	}
	for (long i = 0; i < n; i++) {
		lb_tx_skb(tx, 0x08);
		tx_restore(tx);
	}
	const uint64_t allocs = host::skb_allocations();

	alignas(8) static uint8_t buf[128];
	std::memcpy(buf + 34, kTaggedHdr, sizeof(kTaggedHdr));
	for (long i = 0; i < n; i++) {
		uint8_t *d = lb_rx(buf + 34);
		std::memmove(d - 8, d, 12); // restore
	}
	for (long i = 0; i < n; i++) {
		uint8_t *d = lb_tx(buf + 34, 0x08);
		std::memmove(d + 8, d, 12); // restore
	}

	host::skb_free(rx);
	host::skb_free(tx);
	std::printf("frames %ld each way, hook failures %u, allocations on the common path %llu\n", n, failures,
	            static_cast<unsigned long long>(allocs));
	return failures || allocs ? 1 : 0;
}
