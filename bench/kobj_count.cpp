// SPDX-License-Identifier: LicenseRef-Proprietary
// Runs the kernel-built objects of the CPU tag hooks (core/rx_hook.o and
// core/tx_hook.o as Kbuild compiles them for the module), of the reference
// hooks and of the byte-work figure (compiled with the same kernel flags by
// bench/run.sh) in user space, on socket buffers laid out as the kernel's
// struct sk_buff (the build's gen/skb_offsets.h), so that callgrind (x86-64)
// or qemu's execution trace (ARMv5) counts the instructions that ship.
// skb_push and skb_pull are bench/kernel_skb.cpp, built the same way; the
// kernel's entry hooks (__fentry__) and return thunks are single returns
// here, and stay in the count.
//
// `kobj_count check`: the hooks and the reference give the same results,
// port tag info and bytes on the common path at every frame start
// alignment and both port orders. `kobj_count N`: each function N times.
// Common path: a linear, CPU-tagged 64-byte frame received from the PC
// port; a 60-byte frame sent to the LAN port with 34 bytes of headroom and a
// private header. A call into the rest of the kernel glue (pulling the
// tail, growing or copying the header) would mean the common path left the
// inline path: it is counted and fails the run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_frames.h"
#include "bench/hook_ref.h"
#include "bench/lower_bound.h"
#include "gen/skb_offsets.h"
#include "include/rtl8363nb_ops.h"

extern "C" {
int swap_port;
unsigned long sw_bench_slow_calls;

int sw_pskb_pull_tail(struct sk_buff *, u32)
{
	sw_bench_slow_calls++;
	return 0;
}

int sw_pskb_expand_head_atomic(struct sk_buff *, u32, u32)
{
	sw_bench_slow_calls++;
	return -12;
}

int sw_skb_shared_header(const struct sk_buff *)
{
	sw_bench_slow_calls++;
	return 1;
}

void sw_bench_skb_under_panic(struct sk_buff *, unsigned int, void *)
{
	std::fputs("skb_push under the head\n", stderr);
	std::abort();
}

void __stack_chk_fail(void)
{
	std::abort();
}
}

// The kernel's function entry hook and return thunk, as plain returns.
#if defined(__x86_64__)
asm(".text\n.globl __fentry__\n__fentry__:\n\tret\n"
    ".globl __x86_return_thunk\n__x86_return_thunk:\n\tret\n\tint3\n");
#elif defined(__arm__)
asm(".text\n.globl __gnu_mcount_nc\n__gnu_mcount_nc:\n\tmov ip, lr\n\tpop {lr}\n\tbx ip\n");
#endif

namespace
{

using bench_frames::frame;
using bench_frames::kTaggedHdr;

typedef int (*hook_t)(void *, struct sk_buff *, struct port_tag_info *);

// A socket buffer as the kernel lays it out, the frame in its linear part.
struct KSkb {
	alignas(16) u8 skb[SW_SKB_SIZE];
	alignas(16) u8 mem[256];

	KSkb(const u8 *frame, u32 len, u32 headroom)
	{
		std::memset(skb, 0, sizeof(skb));
		std::memset(mem, 0, sizeof(mem));
		std::memcpy(mem + headroom, frame, len);
		put<u8 *>(SW_SKB_HEAD, mem);
		put<u8 *>(SW_SKB_DATA, mem + headroom);
		put<u32>(SW_SKB_LEN, len);
		put<u32>(SW_SKB_DATA_LEN, 0);
	}
	template <class T> void put(unsigned off, T v)
	{
		std::memcpy(skb + off, &v, sizeof(v));
	}
	template <class T> T get(unsigned off) const
	{
		T v;
		std::memcpy(&v, skb + off, sizeof(v));
		return v;
	}
	struct sk_buff *p()
	{
		return reinterpret_cast<struct sk_buff *>(skb);
	}
	std::vector<u8> bytes() const
	{
		const u8 *d = get<u8 *>(SW_SKB_DATA);
		return std::vector<u8>(d, d + get<u32>(SW_SKB_LEN));
	}
};

struct Out {
	int ret;
	u8 info[8];
	std::vector<u8> bytes;
	bool operator==(const Out &o) const
	{
		return ret == o.ret && !std::memcmp(info, o.info, 8) && bytes == o.bytes;
	}
};

Out run(hook_t h, const std::vector<u8> &f, u32 headroom, u8 info0, u8 info4)
{
	KSkb k(f.data(), static_cast<u32>(f.size()), headroom);
	port_tag_info info{};
	info.b[0] = info0;
	info.b[4] = info4;
	Out o;
	o.ret = h(nullptr, k.p(), &info);
	std::memcpy(o.info, info.b, 8);
	o.bytes = k.bytes();
	return o;
}

unsigned check()
{
	unsigned bad = 0;
	for (int swap : {0, 1}) {
		swap_port = swap;
		for (u32 headroom = 32; headroom < 36; headroom++) {
			for (u8 port : {0x01, 0x03, 0x05}) {
				std::vector<u8> f = frame(64, true);
				f[19] = port;
				std::vector<u8> want = f;
				want.erase(want.begin() + 12, want.begin() + 20);
				const Out h = run(rtl8363nb_rx_hook, f, headroom, 0xee, 0xee);
				const Out r = run(ref_rx_hook, f, headroom, 0xee, 0xee);
				const bool known = port != 0x05;
				const bool pc = (port == 0x01) == (swap == 0);
				bad += !(h == r) || h.ret != 0 || h.bytes != want || h.info[0] != (known ? 1 : 0) ||
				       h.info[4] != (known ? (pc ? PTI_PC : PTI_LAN) : 0);
			}
			for (u8 ports : {0, 1, 2, 3}) {
				for (u8 known : {0, 1}) {
					const std::vector<u8> f = frame(60, false);
					const Out h = run(rtl8363nb_tx_hook, f, headroom, known, ports);
					const Out r = run(ref_tx_hook, f, headroom, known, ports);
					bad += !(h == r) || h.ret != 0 || h.bytes.size() != 68 || h.bytes[12] != 0x88;
				}
			}
		}
	}
	swap_port = 0;
	return bad;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc > 1 && std::strcmp(argv[1], "check") == 0) {
		const unsigned bad = check();
		std::printf("kernel-built hooks and reference: %s on the common path, %lu glue calls\n",
		            bad ? "DIFFERENT" : "the same", sw_bench_slow_calls);
		return bad || sw_bench_slow_calls ? 1 : 0;
	}
	const long n = argc > 1 ? std::atol(argv[1]) : 100000;
	unsigned failures = 0;
	const std::vector<u8> rxf = frame(64, true), txf = frame(60, false);
	// The frame starts 2 bytes past a word boundary, as a driver lays it out
	// so that the IP header is word aligned.
	KSkb rx(rxf.data(), 64, 34), tx(txf.data(), 60, 34);
	port_tag_info info{};

	// Each hook runs on the same buffer, which is put back between calls.
	auto rx_restore = [&] {
		rx.put<u8 *>(SW_SKB_DATA, rx.mem + 34);
		rx.put<u32>(SW_SKB_LEN, 64);
		std::memcpy(rx.mem + 34, kTaggedHdr, sizeof(kTaggedHdr));
	};
	auto tx_restore = [&] {
		tx.put<u8 *>(SW_SKB_DATA, tx.mem + 34);
		tx.put<u32>(SW_SKB_LEN, 60);
		std::memcpy(tx.mem + 34, txf.data(), 20);
	};
	for (hook_t h : {rtl8363nb_rx_hook, ref_rx_hook}) {
		for (long i = 0; i < n; i++) {
			failures += h(nullptr, rx.p(), &info) != 0;
			rx_restore();
		}
	}
	for (hook_t h : {rtl8363nb_tx_hook, ref_tx_hook}) {
		for (long i = 0; i < n; i++) {
			port_tag_info ti{};
			ti.b[PTI_KNOWN_BYTE] = PTI_KNOWN;
			ti.b[PTI_PORT_BYTE] = PTI_LAN;
			failures += h(nullptr, tx.p(), &ti) != 0;
			tx_restore();
		}
	}
	for (long i = 0; i < n; i++) {
		lb_rx(rx.mem + 34);
		rx_restore();
	}
	for (long i = 0; i < n; i++) {
		lb_tx(tx.mem + 34, 0x0880);
		tx_restore();
	}
	std::printf("frames %ld each way, hook failures %u, allocations on the common path %lu\n", n, failures,
	            sw_bench_slow_calls);
	return failures || sw_bench_slow_calls ? 1 : 0;
}
