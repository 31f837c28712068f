// SPDX-License-Identifier: LicenseRef-Proprietary
// The CPU tag hooks, timed. A common-path benchmark undoes the hook after
// each frame so that the same buffer serves every iteration; the undo alone
// is timed beside it (the *_restore_only rows) to be subtracted. The
// reallocating cases time batches of fresh buffers, per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "host/host.h"
#include "bench/bench_frames.h"
#include "include/rtl8363nb_ops.h"

namespace
{

using bench_frames::frame;
using bench_frames::kTaggedHdr;

// Frames start 2 bytes past a word boundary, as a driver lays them out.
const host::SkbShape kShape{34, 32, UINT32_MAX};

void rx_restore(sk_buff *skb)
{
	std::memcpy(sw_skb_push(skb, 8), kTaggedHdr, sizeof(kTaggedHdr));
}

void tx_restore(sk_buff *skb)
{
	uint8_t *d = sw_skb_pull(skb, 8);
	std::memmove(d, d - 8, 12);
}

port_tag_info to_lan()
{
	port_tag_info info{};
	info.b[PTI_KNOWN_BYTE] = PTI_KNOWN;
	info.b[PTI_PORT_BYTE] = PTI_LAN;
	return info;
}

void BM_rx_tagged(benchmark::State &state)
{
	sk_buff *skb = host::skb_new(frame(static_cast<size_t>(state.range(0)), true), kShape);
	port_tag_info info{};
	for (auto _ : state) {
		benchmark::DoNotOptimize(rtl8363nb_rx_hook(nullptr, skb, &info));
		rx_restore(skb);
	}
	host::skb_free(skb);
}
BENCHMARK(BM_rx_tagged)->Arg(64)->Arg(1518);

void BM_rx_restore_only(benchmark::State &state)
{
	sk_buff *skb = host::skb_new(frame(64, true), kShape);
	for (auto _ : state) {
		sw_skb_pull(skb, 8);
		rx_restore(skb);
		benchmark::ClobberMemory();
	}
	host::skb_free(skb);
}
BENCHMARK(BM_rx_restore_only);

void BM_rx_untagged(benchmark::State &state)
{
	sk_buff *skb = host::skb_new(frame(64, false), kShape);
	port_tag_info info{};
	for (auto _ : state)
		benchmark::DoNotOptimize(rtl8363nb_rx_hook(nullptr, skb, &info));
	host::skb_free(skb);
}
BENCHMARK(BM_rx_untagged);

void BM_tx_headroom(benchmark::State &state)
{
	sk_buff *skb = host::skb_new(frame(60, false), kShape);
	for (auto _ : state) {
		port_tag_info info = to_lan();
		benchmark::DoNotOptimize(rtl8363nb_tx_hook(nullptr, skb, &info));
		tx_restore(skb);
	}
	host::skb_free(skb);
}
BENCHMARK(BM_tx_headroom);

void BM_tx_restore_only(benchmark::State &state)
{
	sk_buff *skb = host::skb_new(frame(60, false), kShape);
	for (auto _ : state) {
		sw_skb_push(skb, 8);
		tx_restore(skb);
		benchmark::ClobberMemory();
	}
	host::skb_free(skb);
}
BENCHMARK(BM_tx_restore_only);

// The reallocating cases: buffers are built in batches outside the timed
// part; the time shown is per frame (the frame counter).
constexpr int kBatch = 64;

template <typename Make> void tx_batches(benchmark::State &state, Make make)
{
	sk_buff *skbs[kBatch];
	sk_buff *clones[kBatch];
	for (auto _ : state) {
		for (int i = 0; i < kBatch; i++)
			skbs[i] = make(&clones[i]);
		const auto t0 = std::chrono::steady_clock::now();
		for (int i = 0; i < kBatch; i++) {
			port_tag_info info = to_lan();
			benchmark::DoNotOptimize(rtl8363nb_tx_hook(nullptr, skbs[i], &info));
		}
		const auto t1 = std::chrono::steady_clock::now();
		state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / kBatch);
		for (int i = 0; i < kBatch; i++) {
			host::skb_free(clones[i]);
			host::skb_free(skbs[i]);
		}
	}
}

// 5 bytes of headroom: the header grows by 32 bytes on every frame.
void BM_tx_short_headroom(benchmark::State &state)
{
	tx_batches(state, [](sk_buff **clone) {
		*clone = nullptr;
		return host::skb_new(frame(60, false), {5, 32, UINT32_MAX});
	});
}
BENCHMARK(BM_tx_short_headroom)->UseManualTime()->Iterations(20000);

// A header shared with a clone: copied with growth 0 on every frame.
void BM_tx_shared_header(benchmark::State &state)
{
	tx_batches(state, [](sk_buff **clone) {
		sk_buff *skb = host::skb_new(frame(60, false), kShape);
		*clone = host::skb_clone(skb);
		return skb;
	});
}
BENCHMARK(BM_tx_shared_header)->UseManualTime()->Iterations(20000);

} // namespace
