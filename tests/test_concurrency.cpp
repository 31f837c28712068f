// SPDX-License-Identifier: LicenseRef-Proprietary
// Commands from several threads at once, with frames going through both
// hooks at the same time. Commands reach the module one at a time through the
// dispatch lock; the hooks share nothing with them but swap_port. Built with
// ThreadSanitizer in its own build (make tsan); here it checks that the
// module-wide variables come out as if the commands had run one by one.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "commands/index.h"
#include "harness.h"

namespace sw_test
{
namespace
{

constexpr int kCommandThreads = 4;
constexpr int kRounds = 150;
constexpr int kFrameThreads = 2;

// A command that changes nothing the invariants look at.
struct Noise {
	uint32_t code;
	Bytes rec;
};

const Noise kNoise[] = {
    {RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, RECORD(rtl8363nb_capability_count_rec)},
    {RTL8363NB_IOC_IS_PORT_SUPPORT_1G, RECORD(rtl8363nb_port_1g_rec, port_mask, 0x001, supported, 0)},
    {RTL8363NB_IOC_GET_LINK_STATUS, RECORD(rtl8363nb_link_status_rec, port, 0x001, linkstatus, 0)},
    {RTL8363NB_IOC_GET_LINK_MODE, RECORD(rtl8363nb_link_mode_rec, port, 0x002, linkmode, 0, actualmode, 0)},
    {RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec)},
    {RTL8363NB_IOC_GET_PORT_MIRROR, RECORD(rtl8363nb_mirror_rec)},
    {RTL8363NB_IOC_VLAN_GET_PVID, RECORD(rtl8363nb_vlan_pvid_rec, pvid, 0, port_mask, 0x001)},
    {RTL8363NB_IOC_GET_STAT_COUNTERS, RECORD(rtl8363nb_stat_counters_rec, port, 0x001, size, 264)},
    {RTL8363NB_IOC_SET_STP_STATE, RECORD(rtl8363nb_stp_state_rec, port, 0x003, stp_state, 3)},
    {RTL8363NB_IOC_GET_DOS, RECORD(rtl8363nb_dos_rec, dos_type, 1, dos_state, 0)},
};

// One rule set written by every thread: STP BPDUs from the PC port to the CPU.
const Bytes kRule =
    RECORD(rtl8363nb_forward_bpdus_rec, src_port_mask, 0x001, dst_port_mask, 0x400, class_flags, 0x0002, keep_ctag, 0);

Bytes pri_to_queue(uint16_t pri, uint16_t queue)
{
	return RECORD(rtl8363nb_pri_to_queue_rec, priority, pri, queue_id, queue);
}

class Concurrency : public Sim
{
protected:
	// Rule entries that one rule set takes, learned on its own.
	u32 rule_entries()
	{
		const u32 before = nextFreeRuleNum;
		if (ioctl(RTL8363NB_IOC_FORWARD_BPDUS, kRule).status != 0)
			return 0;
		const u32 used = nextFreeRuleNum - before;
		EXPECT_EQ(ioctl(RTL8363NB_IOC_RULES_INIT).status, 0);
		return used;
	}
};

Bytes frame(uint8_t port)
{
	Bytes f = {1,    2,    3,    4, 5, 6, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
	           0x88, 0x99, 0x04, 0, 0, 0, 0,    port, 0x08, 0x00, 0x45, 0x00};
	f.resize(64, 0x5a);
	return f;
}

TEST_F(Concurrency, CommandsAndFramesAtOnceKeepTheModuleStateConsistent)
{
	host::chip_trace_enable(false); // the trace of thousands of calls is not needed
	const u32 overlaps_before = model_overlap_count();
	const u32 entries = rule_entries();
	// Keep within the rule table.
	const int rule_rounds =
	    entries ? static_cast<int>(std::min<u32>(kRounds, 90 / (entries * kCommandThreads))) : 0;

	// Every thread starts its work only once all are running, so that
	// commands and frames overlap.
	std::atomic<int> ready{0};
	const int total = kCommandThreads + kFrameThreads;
	auto start_together = [&] {
		ready++;
		while (ready.load() < total)
			std::this_thread::yield();
	};
	std::atomic<bool> stop{false};
	std::atomic<unsigned> commands{0}, frames{0};
	std::atomic<int> rules_written{0};
	std::vector<std::thread> threads;
	std::vector<uint16_t> last_queue(kCommandThreads, 0);

	for (int t = 0; t < kCommandThreads; t++) {
		threads.emplace_back([&, t] {
			start_together();
			for (int i = 0; i < kRounds; i++) {
				const Noise &n = kNoise[(t + i) % (sizeof(kNoise) / sizeof(kNoise[0]))];
				EXPECT_NE(ioctl(n.code, n.rec).status, -95);
				commands++;
				// Each thread owns internal priority t and its queue entry.
				const uint16_t q = static_cast<uint16_t>((t + i) % 8);
				EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_PRI_TO_QUEUE, pri_to_queue(t, q)).status, 0);
				IoctlResult r = ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, pri_to_queue(t, 0x7777));
				EXPECT_EQ(r.status, 0);
				EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_pri_to_queue_rec, queue_id), q)
				    << "another thread's write reached priority " << t;
				last_queue[t] = q;
				commands += 2;
				if (i < rule_rounds) {
					if (ioctl(RTL8363NB_IOC_FORWARD_BPDUS, kRule).status == 0)
						rules_written++;
					commands++;
				}
			}
		});
	}
	for (int t = 0; t < kFrameThreads; t++) {
		threads.emplace_back([&, t] {
			start_together();
			while (!stop.load()) {
				sk_buff *skb = host::skb_new(frame(t ? 0x03 : 0x01));
				port_tag_info info{};
				EXPECT_EQ(host::eth_rx(skb, &info), 0);
				EXPECT_EQ(info.b[4], t ? 0x01 : 0x02);
				port_tag_info dest{};
				dest.b[0] = 1;
				dest.b[4] = t ? 0x01 : 0x02;
				EXPECT_EQ(host::eth_tx(skb, &dest), 0);
				EXPECT_EQ(host::skb_bytes(skb).size(), 64u);
				host::skb_free(skb);
				frames++;
			}
		});
	}
	for (int t = 0; t < kCommandThreads; t++)
		threads[t].join();
	stop = true;
	for (size_t t = kCommandThreads; t < threads.size(); t++)
		threads[t].join();

	EXPECT_EQ(rules_written.load(), kCommandThreads * rule_rounds);
	EXPECT_EQ(nextFreeRuleNum, entries * static_cast<u32>(rules_written.load()))
	    << "the rule counter differs from the rules written";
	for (int t = 0; t < kCommandThreads; t++)
		EXPECT_EQ(pri2qid[t], last_queue[t]) << "priority " << t;
	// The chip holds the module's table.
	u32 chip_table[QOS_PRI_NUM] = {};
	ASSERT_EQ(rtk_qos_priMap_get(8, chip_table), 0);
	for (int p = 0; p < QOS_PRI_NUM; p++)
		EXPECT_EQ(chip_table[p], pri2qid[p]) << "priority " << p;
	EXPECT_EQ(model_overlap_count(), overlaps_before) << "chip calls of two commands overlapped";
	printf("[ threads  ] %d command threads x %d rounds: %u commands; %d frame threads: %u frames\n",
	       kCommandThreads, kRounds, commands.load(), kFrameThreads, frames.load());
}

// ---- the dispatch lock: who meets whom in the chip -------------------------

using namespace std::chrono_literals;

// Holds the first chip call of one thread's command until another thread
// either waits for the dispatch lock or enters the chip itself: so a missing
// lock shows as an overlap every time, not only when threads happen to meet.
class ChipPause
{
public:
	ChipPause()
	{
		model_set_trace_sink(&ChipPause::sink, this);
	}
	~ChipPause()
	{
		host::chip_trace_install();
	}
	void arm()
	{
		owner_ = std::this_thread::get_id();
		armed_ = true;
	}
	bool paused() const
	{
		return paused_;
	}

private:
	static void sink(const model_call *, void *ctx)
	{
		auto *self = static_cast<ChipPause *>(ctx);
		if (!self->armed_ || std::this_thread::get_id() != self->owner_)
			return;
		self->armed_ = false;
		self->paused_ = true;
		const u32 overlaps = model_overlap_count();
		const auto until = std::chrono::steady_clock::now() + 5s;
		while (host::dispatch_waiters() == 0 && model_overlap_count() == overlaps &&
		       std::chrono::steady_clock::now() < until)
			std::this_thread::sleep_for(1ms);
	}
	std::atomic<bool> armed_{false}, paused_{false};
	std::thread::id owner_;
};

// Waits for pred, 5 s at most; false if it never held.
template <typename Pred> bool eventually(Pred pred)
{
	const auto until = std::chrono::steady_clock::now() + 5s;
	while (!pred()) {
		if (std::chrono::steady_clock::now() > until)
			return false;
		std::this_thread::sleep_for(100us);
	}
	return true;
}

// The calling thread, once the paused command is inside the chip.
void when_paused(const ChipPause &p)
{
	EXPECT_TRUE(eventually([&] { return p.paused(); })) << "the command never reached the chip";
}

class DispatchLock : public Sim
{
protected:
	// The caller's buffer at a known address, mapped as user memory.
	struct UserRec {
		explicit UserRec(Bytes b) : bytes(std::move(b))
		{
			host::umem_map(bytes.data(), bytes.size());
		}
		~UserRec()
		{
			host::umem_unmap(bytes.data());
		}
		unsigned long addr() const
		{
			return reinterpret_cast<unsigned long>(bytes.data());
		}
		Bytes bytes;
	};
};

TEST_F(DispatchLock, TwoCommandsNeverMeetInTheChip)
{
	const u32 before = model_overlap_count();
	ChipPause pause;
	std::thread first([&] {
		pause.arm();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 301)).status, 0);
	});
	when_paused(pause);
	const IoctlResult second = ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec));
	first.join();
	EXPECT_EQ(model_overlap_count(), before) << "the second command entered the chip during the first";
	EXPECT_EQ(second.status, 0);
	EXPECT_EQ(FIELD_GET(second.rec, rtl8363nb_age_time_rec, age_time), 301)
	    << "the second command did not run after the first";
}

// Unload turns tagging off while a command may be inside the chip: it waits
// for it.
TEST_F(DispatchLock, UnloadWaitsForTheCommandInTheChip)
{
	const u32 before = model_overlap_count();
	ChipPause pause;
	std::thread command([&] {
		pause.arm();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec)).status, 0);
	});
	when_paused(pause);
	rtl8363nb_exit();
	command.join();
	EXPECT_EQ(model_overlap_count(), before) << "unload's chip call entered the chip during a command";
	EXPECT_FALSE(host::eth_hooks_registered());
	EXPECT_EQ(model_cpu_tag_enabled(), 0u);
	ASSERT_EQ(rtl8363nb_init(), 0); // for TearDown
}

// Unload and reload while commands keep coming, for ThreadSanitizer: every
// command either runs whole or finds no hook.
TEST_F(DispatchLock, ReloadsWithCommandsInFlight)
{
	host::chip_trace_enable(false);
	const u32 before = model_overlap_count();
	std::atomic<bool> stop{false};
	std::atomic<unsigned> served{0}, absent{0};
	std::vector<std::thread> threads;
	for (int t = 0; t < 3; t++) {
		threads.emplace_back([&] {
			while (!stop) {
				const int st =
				    ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec)).status;
				EXPECT_TRUE(st == 0 || st == -19) << st;
				(st == 0 ? served : absent)++;
			}
		});
	}
	for (int i = 0; i < 40; i++) {
		rtl8363nb_exit();
		ASSERT_EQ(rtl8363nb_init(), 0);
	}
	stop = true;
	for (auto &t : threads)
		t.join();
	EXPECT_EQ(model_overlap_count(), before);
	printf("[ reload   ] 40 reloads: %u commands served, %u found no hook\n", served.load(), absent.load());
}

// A caller whose record cannot be copied (a page that never comes in) holds
// up no other command, and ends with -14 when it is killed.
TEST_F(DispatchLock, AStalledCopyHoldsUpNoOtherCommand)
{
	struct Stall {
		const char *what;
		uint32_t code;
		Bytes rec;
		bool fail; // how the stalled copy ends
		int status;
	};
	const Stall stalls[] = {
	    {"copy in, killed", RTL8363NB_IOC_SET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 301), true,
	     ST_EFAULT},
	    {"copy in, served late", RTL8363NB_IOC_SET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 301), false,
	     0},
	    {"copy back, killed", RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 0x7777), true,
	     ST_EFAULT},
	};
	for (const Stall &s : stalls) {
		SCOPED_TRACE(s.what);
		UserRec rec(s.rec);
		host::umem_block(rec.bytes.data());
		auto stalled = std::async(std::launch::async, [&] { return host::eth_ioctl(s.code, rec.addr()); });
		EXPECT_TRUE(eventually([] { return host::umem_blocked() != 0; })) << "the copy did not stall";

		auto other = std::async(std::launch::async, [&] {
			return ioctl(RTL8363NB_IOC_GET_PORT_MIRROR, RECORD(rtl8363nb_mirror_rec)).status;
		});
		const bool through = other.wait_for(5s) == std::future_status::ready;
		EXPECT_TRUE(through) << "another command waited for the stalled copy";
		host::umem_release(s.fail);
		EXPECT_EQ(stalled.get(), s.status);
		EXPECT_EQ(other.get(), 0);
		if (s.code == RTL8363NB_IOC_SET_AGE_TIMER) {
			const IoctlResult age = ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec));
			EXPECT_EQ(FIELD_GET(age.rec, rtl8363nb_age_time_rec, age_time), s.fail ? 300 : 301)
			    << "the stalled command ran or did not";
		}
	}
}

// Stops the next call of one chip function, inside the chip (so under the
// dispatch lock its command holds), until release().
class ChipHold
{
public:
	explicit ChipHold(const char *fn) : fn_(fn)
	{
		model_set_trace_sink(&ChipHold::sink, this);
	}
	~ChipHold()
	{
		release();
		host::chip_trace_install();
	}
	bool held() const
	{
		return held_;
	}
	void release()
	{
		std::lock_guard<std::mutex> lock(m_);
		released_ = true;
		cv_.notify_all();
	}
	// The chip calls made since the hold was set, in order.
	std::vector<std::string> calls()
	{
		std::lock_guard<std::mutex> lock(m_);
		return calls_;
	}

private:
	static void sink(const model_call *call, void *ctx)
	{
		auto *self = static_cast<ChipHold *>(ctx);
		{
			std::lock_guard<std::mutex> lock(self->m_);
			self->calls_.push_back(call->fn);
		}
		if (self->used_ || std::string(call->fn) != self->fn_)
			return;
		self->used_ = true;
		std::unique_lock<std::mutex> lock(self->m_);
		self->held_ = true;
		self->cv_.wait_for(lock, 10s, [self] { return self->released_; });
	}
	std::string fn_;
	std::atomic<bool> used_{false}, held_{false};
	std::mutex m_;
	std::condition_variable cv_;
	bool released_ = false;
	std::vector<std::string> calls_;
};

// A command held inside its chip call holds the dispatch lock: a second
// caller waits for it and, killed while waiting, gets -4 with nothing run
// or logged; the unload's wait for the same lock is not killable, and it
// turns tagging off once the held command is done.
TEST_F(DispatchLock, AWaiterKilledWhileACommandIsInTheChip)
{
	const u32 overlaps = model_overlap_count();
	const size_t pieces = host::log_piece_count();
	ChipHold hold("rtk_l2_aging_get");
	auto held = std::async(std::launch::async,
	                       [&] { return ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec)); });
	ASSERT_TRUE(eventually([&] { return hold.held(); })) << "the command never reached the chip";

	UserRec rec(RECORD(rtl8363nb_age_time_rec, age_time, 301));
	auto waiter =
	    std::async(std::launch::async, [&] { return host::eth_ioctl(RTL8363NB_IOC_SET_AGE_TIMER, rec.addr()); });
	EXPECT_TRUE(eventually([] { return host::dispatch_waiters() == 1; })) << "the second caller did not wait";
	auto unload = std::async(std::launch::async, [] { rtl8363nb_exit(); });
	EXPECT_TRUE(eventually([] { return host::dispatch_waiters() == 2; })) << "the unload did not wait";
	host::dispatch_kill_waiters();
	EXPECT_EQ(waiter.wait_for(5s), std::future_status::ready) << "the killed waiter kept waiting";
	EXPECT_EQ(unload.wait_for(200ms), std::future_status::timeout) << "the unload's wait ended at the kill";
	hold.release();
	EXPECT_EQ(waiter.get(), -4);
	EXPECT_EQ(rec.bytes, RECORD(rtl8363nb_age_time_rec, age_time, 301)) << "the killed caller's record changed";
	const IoctlResult first = held.get();
	EXPECT_EQ(first.status, 0);
	EXPECT_EQ(FIELD_GET(first.rec, rtl8363nb_age_time_rec, age_time), 300);
	unload.get();
	EXPECT_EQ(model_overlap_count(), overlaps) << "two chip calls met";
	EXPECT_EQ(model_cpu_tag_enabled(), 0u);
	EXPECT_FALSE(host::eth_hooks_registered());
	// The calls made: the held command's, then the unload's; none of the
	// killed caller's, and it logged nothing.
	EXPECT_THAT(hold.calls(), ::testing::ElementsAre("rtk_l2_aging_get", "rtk_cpu_enable_set"));
	for (const host::LogPiece &p : host::log_pieces_since(pieces))
		EXPECT_EQ(p.text.find("SetAgeTimer"), std::string::npos) << p.text;
	ASSERT_EQ(rtl8363nb_init(), 0); // for TearDown
	EXPECT_EQ(FIELD_GET(ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec)).rec,
	                    rtl8363nb_age_time_rec, age_time),
	          300);
}

// A caller stalled in its record's copy is inside the command hook: the
// unload waits for it, and while it waits, commands and frames find no
// hook at once (-19) instead of queueing behind it; killed, the stalled
// caller leaves and the unload ends.
TEST_F(DispatchLock, AnUnloadWaitsForAStalledCallerAndHoldsUpNoOneMeanwhile)
{
	UserRec rec(RECORD(rtl8363nb_age_time_rec, age_time, 301));
	host::umem_block(rec.bytes.data());
	auto stalled =
	    std::async(std::launch::async, [&] { return host::eth_ioctl(RTL8363NB_IOC_SET_AGE_TIMER, rec.addr()); });
	ASSERT_TRUE(eventually([] { return host::umem_blocked() != 0; })) << "the copy did not stall";
	auto unload = std::async(std::launch::async, [] { rtl8363nb_exit(); });
	EXPECT_TRUE(eventually([] { return !host::eth_hooks_registered(); })) << "the unload did not begin";
	EXPECT_EQ(unload.wait_for(100ms), std::future_status::timeout) << "the unload left a caller inside the module";
	auto others = std::async(std::launch::async, [&] {
		sk_buff *skb = host::skb_new(frame(0x01));
		port_tag_info info{};
		const int rx = host::eth_rx(skb, &info);
		const int tx = host::eth_tx(skb, &info);
		host::skb_free(skb);
		return std::vector<int>{ioctl(RTL8363NB_IOC_GET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec)).status, rx,
		                        tx};
	});
	ASSERT_EQ(others.wait_for(5s), std::future_status::ready) << "commands and frames waited behind the unload";
	EXPECT_EQ(others.get(), (std::vector<int>{-19, -19, -19}));
	host::umem_release(true); // the stalled caller is killed
	EXPECT_EQ(stalled.get(), ST_EFAULT);
	EXPECT_EQ(unload.wait_for(5s), std::future_status::ready) << "the unload did not end";
	ASSERT_EQ(rtl8363nb_init(), 0); // for TearDown
}

// A caller killed while it waits for the lock gets -4: its command does not
// run and its record stays as sent.
TEST_F(DispatchLock, AKilledWaiterGetsEINTR)
{
	UserRec rec(RECORD(rtl8363nb_age_time_rec, age_time, 301));
	sw_dispatch_lock();
	auto waiter =
	    std::async(std::launch::async, [&] { return host::eth_ioctl(RTL8363NB_IOC_SET_AGE_TIMER, rec.addr()); });
	EXPECT_TRUE(eventually([] { return host::dispatch_waiters() != 0; }))
	    << "the command did not wait for the lock";
	host::dispatch_kill_waiters();
	const bool ended = waiter.wait_for(5s) == std::future_status::ready;
	sw_dispatch_unlock();
	ASSERT_TRUE(ended) << "the killed waiter kept waiting";
	EXPECT_EQ(waiter.get(), -4);
	EXPECT_TRUE(chip().empty());
	EXPECT_TRUE(log().empty());
	EXPECT_EQ(rec.bytes, RECORD(rtl8363nb_age_time_rec, age_time, 301));
	// The lock is free again and works.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_AGE_TIMER, RECORD(rtl8363nb_age_time_rec, age_time, 301)).status, 0);
}

} // namespace
} // namespace sw_test
