// QoS: initialisation, port priorities, 802.1p remapping and the module's
// priority-to-queue table.
#include "harness.h"
#include "model/traffic.h"
#include "traffic_util.h"

namespace sw_test
{
namespace
{

constexpr uint32_t kQosInit = 0xC002670B;
constexpr uint32_t kSetPortPri = 0xC008670C;
constexpr uint32_t kGetPortPri = 0xC008670D;
constexpr uint32_t kGetRemap = 0xC008670E;
constexpr uint32_t kSetRemap = 0xC008670F;
constexpr uint32_t kRemapDefaults = 0x6710;
constexpr uint32_t kSetQueue = 0xC0046711;
constexpr uint32_t kGetQueue = 0xC0046712;

Bytes pri_queue(uint16_t priority, uint16_t queue)
{
	Bytes b;
	put16(b, 0, priority);
	put16(b, 2, queue);
	return b;
}

std::vector<uint32_t> chip_map(uint32_t queues)
{
	std::vector<uint32_t> t(QOS_PRI_NUM);
	EXPECT_EQ(rtk_qos_priMap_get(queues, t.data()), 0);
	return t;
}

std::vector<uint32_t> module_map()
{
	return {pri2qid, pri2qid + QOS_PRI_NUM};
}

TEST_F(Sim, QueueMapBeforeInitialisationReportsQueueZero)
{
	for (uint16_t p = 0; p < 8; p++) {
		clear();
		auto r = ioctl(kGetQueue, pri_queue(p, 0xeeee));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, pri_queue(p, 0));
		EXPECT_EQ(chip_names(), std::vector<std::string>{"rtk_qos_priMap_get"});
		EXPECT_EQ(chip().at(0).at("args").at(0), 8);
	}
	EXPECT_TRUE(log().empty());
}

TEST_F(Sim, QueueMapWritesTheWholeTableForEightQueues)
{
	ASSERT_EQ(ioctl(kSetQueue, pri_queue(3, 5)).status, 0);
	ASSERT_EQ(ioctl(kSetQueue, pri_queue(7, 2)).status, 0);
	EXPECT_EQ(call_texts(chip()), (std::vector<std::string>{"rtk_qos_priMap_set(8, [0,0,0,5,0,0,0,0])",
	                                                        "rtk_qos_priMap_set(8, [0,0,0,5,0,0,0,2])"}));
	EXPECT_EQ(chip_map(8), (std::vector<uint32_t>{0, 0, 0, 5, 0, 0, 0, 2}));
	EXPECT_EQ(ioctl(kGetQueue, pri_queue(3, 0)).rec, pri_queue(3, 5));
	EXPECT_TRUE(log().empty());
}

TEST_F(Sim, QueueMapKeepsTheModuleEntryWhenTheChipRefuses)
{
	ASSERT_EQ(ioctl(kSetQueue, pri_queue(2, 6)).status, 0);
	clear();
	// Queue 9 does not exist: the chip refuses the table and keeps its own.
	auto r = ioctl(kSetQueue, pri_queue(2, 9));
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_priMap_set() returned 0x00060008",
	                                           "<3>error: Set Mapping proority to Queue Failed"}));
	EXPECT_EQ(pri2qid[2], 9u);
	EXPECT_EQ(chip_map(8)[2], 6u);
	EXPECT_EQ(ioctl(kGetQueue, pri_queue(2, 0)).rec, pri_queue(2, 9)) << "the module's entry is reported";

	// The get's own chip check.
	clear();
	ASSERT_EQ(model_fault_add("rtk_qos_priMap_get", 1, 0x00060001), 0);
	r = ioctl(kGetQueue, pri_queue(2, 0x4444));
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(r.rec, pri_queue(2, 0x4444));
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_priMap_get() returned 0x00060001",
	                                           "<3>error: Get Mapping Priority to Queue Failed"}));
}

TEST_F(Sim, QueueMapRefusesPrioritiesAboveSeven)
{
	for (uint16_t p : {8, 9, 0xFFFF}) {
		SCOPED_TRACE(p);
		const auto before = module_map();
		clear();
		auto r = ioctl(kSetQueue, pri_queue(p, 1));
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(log(),
		          (std::vector<std::string>{"<3>error: priority " + std::to_string(p) + " out of range [0, 7]",
		                                    "<3>error: Set Mapping proority to Queue Failed"}));
		clear();
		r = ioctl(kGetQueue, pri_queue(p, 0x1234));
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(r.rec, pri_queue(p, 0x1234));
		EXPECT_EQ(log(),
		          (std::vector<std::string>{"<3>error: priority " + std::to_string(p) + " out of range [0, 7]",
		                                    "<3>error: Get Mapping Priority to Queue Failed"}));
		EXPECT_TRUE(chip().empty());
		EXPECT_EQ(module_map(), before);
	}
}

TEST_F(Sim, RemapSetAndGet)
{
	Bytes set;
	put16(set, 0, 3);
	put32(set, 4, 5);
	ASSERT_EQ(ioctl(kSetRemap, set).status, 0);
	Bytes get;
	put16(get, 0, 3);
	put16(get, 2, 0xabcd);
	put32(get, 4, 0xeeeeeeee);
	auto r = ioctl(kGetRemap, get);
	EXPECT_EQ(r.status, 0);
	Bytes want = get;
	put32(want, 4, 5);
	EXPECT_EQ(r.rec, want) << "padding comes back as sent";

	// Out-of-range priorities are the chip's to refuse.
	clear();
	put16(set, 0, 8);
	EXPECT_EQ(ioctl(kSetRemap, set).status, -5);
	put16(get, 0, 8);
	r = ioctl(kGetRemap, get);
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(r.rec, get);
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_1pPriRemap_set() returned 0x00060008",
	                                           "<3>error: Set Priority Remapping Failed",
	                                           "<3>error:rtk_qos_1pPriRemap_get() returned 0x00060008",
	                                           "<3>error: Get Priority Remapping Failed"}));
}

TEST_F(Sim, RemapToDefaultsIsTheIdentityAndStopsAtAFailure)
{
	ASSERT_EQ(rtk_qos_1pPriRemap_set(6, 1), 0);
	clear();
	ASSERT_EQ(ioctl(kRemapDefaults).status, 0);
	std::vector<std::string> want;
	for (int i = 0; i < 8; i++)
		want.push_back("rtk_qos_1pPriRemap_set(" + std::to_string(i) + ", " + std::to_string(i) + ")");
	EXPECT_EQ(call_texts(chip()), want);
	uint32_t v = 9;
	ASSERT_EQ(rtk_qos_1pPriRemap_get(6, &v), 0);
	EXPECT_EQ(v, 6u);

	clear();
	ASSERT_EQ(model_fault_add("rtk_qos_1pPriRemap_set", 6, 0x00060001), 0);
	EXPECT_EQ(ioctl(kRemapDefaults).status, -5);
	EXPECT_EQ(chip().size(), 6u);
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_1pPriRemap_set() for Queue number 5 returned "
	                                           "0x00060001",
	                                           "<3>error: Set Remap to Defaults Failed"}));
}

TEST_F(Sim, PortPriorityMasks)
{
	// A mask naming no port does nothing.
	EXPECT_EQ(ioctl(kSetPortPri, words({0x0F8, 5})).status, 0);
	EXPECT_TRUE(chip().empty());
	// Reading takes exactly one port.
	for (uint32_t mask : {0x003u, 0x000u, 0x401u, 0x800u}) {
		clear();
		Bytes rec = words({mask, 0x5555});
		auto r = ioctl(kGetPortPri, rec);
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(r.rec, rec);
		EXPECT_EQ(log(), (std::vector<std::string>{"<3>error : portmask not supported",
		                                           "<3>error: Get Port Priority Failed"}));
		EXPECT_TRUE(chip().empty());
	}
}

TEST_F(Sim, QosInitStopsAtTheQueueCount)
{
	auto r = ioctl(kQosInit, Bytes{9, 0});
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_init() returned 0x00060008",
	                                           "<3>error: QOS Init Failed"}));
	EXPECT_EQ(chip_names(), std::vector<std::string>{"rtk_qos_init"});
	EXPECT_EQ(module_map(), std::vector<uint32_t>(8, 0));
}

} // namespace
} // namespace sw_test
