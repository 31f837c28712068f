// Commands from several threads at once, with frames going through both
// hooks at the same time. Commands reach the module one at a time through the
// dispatch lock; the hooks share nothing with them but swap_port. Built with
// ThreadSanitizer in its own build (make tsan); here it checks that the
// module-wide variables come out as if the commands had run one by one.
#include <atomic>
#include <cstdio>
#include <thread>

#include "commands/index.h"
#include "harness.h"

namespace sw_test
{
namespace
{

constexpr int kCommandThreads = 4;
constexpr int kRounds = 40;
constexpr int kFrameThreads = 2;

bool served(uint32_t code)
{
	const cmd_row *row = rtl8363nb_command_lookup(code);
	return row && row->serve;
}

// A command that changes nothing the invariants look at.
struct Noise {
	uint32_t code;
	Bytes rec;
};

const Noise kNoise[] = {
    {RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q, Bytes(8, 0)},
    {RTL8363NB_IOC_IS_PORT_SUPPORT_1G, words({0x001, 0})},
    {RTL8363NB_IOC_GET_LINK_STATUS, words({0x001, 0})},
    {RTL8363NB_IOC_GET_LINK_MODE, words({0x002, 0, 0})},
    {RTL8363NB_IOC_GET_AGE_TIMER, Bytes(2, 0)},
    {RTL8363NB_IOC_GET_PORT_MIRROR, Bytes(12, 0)},
    {RTL8363NB_IOC_VLAN_GET_PVID, words({0, 0x001})},
    {RTL8363NB_IOC_GET_STAT_COUNTERS,
     [] {
	     Bytes b = words({0x001, 264});
	     b.resize(272, 0);
	     return b;
     }()},
    {RTL8363NB_IOC_SET_STP_STATE, words({0x003, 3})},
    {RTL8363NB_IOC_GET_DOS, words({1, 0})},
};

// One rule set written by every thread: STP BPDUs from the PC port to the CPU.
const Bytes kRule = words({0x001, 0x400, 0x0002, 0});

Bytes pri_to_queue(uint16_t pri, uint16_t queue)
{
	Bytes b;
	put16(b, 0, pri);
	put16(b, 2, queue);
	return b;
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
	const bool rules = served(RTL8363NB_IOC_FORWARD_BPDUS) && served(RTL8363NB_IOC_RULES_INIT);
	const bool queues = served(RTL8363NB_IOC_SET_PRI_TO_QUEUE) && served(RTL8363NB_IOC_GET_PRI_TO_QUEUE);
	const u32 entries = rules ? rule_entries() : 0;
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
				if (served(n.code)) {
					IoctlResult r = ioctl(n.code, n.rec);
					EXPECT_NE(r.status, -95);
					commands++;
				}
				if (queues) {
					// Each thread owns internal priority t and its queue entry.
					const uint16_t q = static_cast<uint16_t>((t + i) % 8);
					EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_PRI_TO_QUEUE, pri_to_queue(t, q)).status, 0);
					IoctlResult r = ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, pri_to_queue(t, 0x7777));
					EXPECT_EQ(r.status, 0);
					EXPECT_EQ(get16(r.rec, 2), q)
					    << "another thread's write reached priority " << t;
					last_queue[t] = q;
					commands += 2;
				}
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

	if (rules) {
		EXPECT_EQ(rules_written.load(), kCommandThreads * rule_rounds);
		EXPECT_EQ(nextFreeRuleNum, entries * static_cast<u32>(rules_written.load()))
		    << "the rule counter differs from the rules written";
	}
	if (queues) {
		for (int t = 0; t < kCommandThreads; t++)
			EXPECT_EQ(pri2qid[t], last_queue[t]) << "priority " << t;
		// The chip holds the module's table.
		u32 chip_table[QOS_PRI_NUM] = {};
		ASSERT_EQ(rtk_qos_priMap_get(8, chip_table), 0);
		for (int p = 0; p < QOS_PRI_NUM; p++)
			EXPECT_EQ(chip_table[p], pri2qid[p]) << "priority " << p;
	}
	printf("[ threads  ] %d command threads x %d rounds: %u commands; %d frame threads: %u frames "
	       "(rules %s, queue map %s)\n",
	       kCommandThreads, kRounds, commands.load(), kFrameThreads, frames.load(),
	       rules ? "checked" : "not served", queues ? "checked" : "not served");
}

} // namespace
} // namespace sw_test
