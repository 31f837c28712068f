// SPDX-License-Identifier: LicenseRef-Proprietary
// QoS: initialisation, port priorities, 802.1p remapping and the module's
// priority-to-queue table.
#include "harness.h"
#include "model/traffic.h"
#include "traffic_util.h"

namespace sw_test
{
namespace
{

// Serves both as request and as expected answer, so comparing whole records also catches changes
// to bytes outside the two fields.
Bytes pri_queue(uint16_t priority, uint16_t queue)
{
	Bytes b = REC_NEW(rtl8363nb_pri_to_queue_rec);
	FIELD_PUT(b, rtl8363nb_pri_to_queue_rec, priority, priority);
	FIELD_PUT(b, rtl8363nb_pri_to_queue_rec, queue_id, queue);
	return b;
}

// Asks the chip driver directly, past the ioctl, so a test can tell the chip's table from the
// module's when the two differ.
std::vector<uint32_t> chip_map(uint32_t queues)
{
	std::vector<uint32_t> t(QOS_PRI_NUM);
	EXPECT_EQ(rtk_qos_priMap_get(queues, t.data()), 0);
	return t;
}

// Returns a copy, which lets a test keep a snapshot and compare it after further calls. Callers
// compare it with chip_map() to see whether module and chip agree.
std::vector<uint32_t> module_map()
{
	return {pri2qid, pri2qid + QOS_PRI_NUM};
}

// The field goes in as 0xeeee and must come back as 0. The chip's eight-queue table is read on
// each get, though QueueMapKeepsTheModuleEntryWhenTheChipRefuses shows that the answer is the
// module's entry.
TEST_F(Sim, QueueMapBeforeInitialisationReportsQueueZero)
{
	for (uint16_t p = 0; p < 8; p++) {
		clear();
		auto r = ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, pri_queue(p, 0xeeee));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.rec, pri_queue(p, 0));
		EXPECT_EQ(chip_names(), std::vector<std::string>{"rtk_qos_priMap_get"});
		EXPECT_EQ(chip().at(0).at("args").at(0), 8);
	}
	EXPECT_TRUE(log().empty());
}

TEST_F(Sim, QueueMapWritesTheWholeTableForEightQueues)
{
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_PRI_TO_QUEUE, pri_queue(3, 5)).status, 0);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_PRI_TO_QUEUE, pri_queue(7, 2)).status, 0);
	// One changed entry sends all eight. The second call still carries the 5 of the first, because
	// the module's table keeps entries between calls and is passed on whole.
	EXPECT_EQ(call_texts(chip()), (std::vector<std::string>{"rtk_qos_priMap_set(8, [0,0,0,5,0,0,0,0])",
	                                                        "rtk_qos_priMap_set(8, [0,0,0,5,0,0,0,2])"}));
	EXPECT_EQ(chip_map(8), (std::vector<uint32_t>{0, 0, 0, 5, 0, 0, 0, 2}));
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, pri_queue(3, 0)).rec, pri_queue(3, 5));
	EXPECT_TRUE(log().empty());
}

// The set stores the entry in the module's table before it asks the chip, and does not take it
// back on failure. After the refused set the module holds 9 and the chip still 6, and a get
// answers 9.
TEST_F(Sim, QueueMapKeepsTheModuleEntryWhenTheChipRefuses)
{
	// A first value other than the default 0 makes it visible that the chip kept its table.
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_PRI_TO_QUEUE, pri_queue(2, 6)).status, 0);
	clear();
	// Queue 9 does not exist: the chip refuses the table and keeps its own.
	auto r = ioctl(RTL8363NB_IOC_SET_PRI_TO_QUEUE, pri_queue(2, 9));
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_priMap_set() returned 0x00060008",
	                                           "<3>error: Set Mapping proority to Queue Failed"}));
	EXPECT_EQ(pri2qid[2], 9u);
	EXPECT_EQ(chip_map(8)[2], 6u);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, pri_queue(2, 0)).rec, pri_queue(2, 9))
	    << "the module's entry is reported";

	// The get's own chip check.
	clear();
	// The get depends on its chip read even though it reports the module's entry: if the read
	// fails, the status is -5 and the caller's 0x4444 stays.
	ASSERT_EQ(model_fault_add("rtk_qos_priMap_get", 1, 0x00060001), 0);
	r = ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, pri_queue(2, 0x4444));
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(r.rec, pri_queue(2, 0x4444));
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_priMap_get() returned 0x00060001",
	                                           "<3>error: Get Mapping Priority to Queue Failed"}));
}

// The priority is the index into the eight-entry table, so the module has to refuse it before
// touching the table. 8 is the first value past the end and 0xFFFF the largest the 16-bit field
// can hold. Unlike queue 9, which the chip refuses with -5, this gives -22.
TEST_F(Sim, QueueMapRefusesPrioritiesAboveSeven)
{
	for (uint16_t p : {8, 9, 0xFFFF}) {
		SCOPED_TRACE(p);
		// Taken afresh in each pass and compared at its end, so a write made by either call would
		// show.
		const auto before = module_map();
		clear();
		auto r = ioctl(RTL8363NB_IOC_SET_PRI_TO_QUEUE, pri_queue(p, 1));
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(log(),
		          (std::vector<std::string>{"<3>error: priority " + std::to_string(p) + " out of range [0, 7]",
		                                    "<3>error: Set Mapping proority to Queue Failed"}));
		clear();
		r = ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, pri_queue(p, 0x1234));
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
	Bytes set = REC_NEW(rtl8363nb_priority_remap_rec);
	FIELD_PUT(set, rtl8363nb_priority_remap_rec, dot1p_priority, 3);
	FIELD_PUT(set, rtl8363nb_priority_remap_rec, internal_priority, 5);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_PRIORITY_REMAP, set).status, 0);
	// The padding and the result field hold recognisable values, so the comparison shows that only
	// internal_priority is written.
	Bytes get = REC_NEW(rtl8363nb_priority_remap_rec);
	FIELD_PUT(get, rtl8363nb_priority_remap_rec, dot1p_priority, 3);
	FIELD_PUT(get, rtl8363nb_priority_remap_rec, pad, 0xabcd);
	FIELD_PUT(get, rtl8363nb_priority_remap_rec, internal_priority, 0xeeeeeeee);
	auto r = ioctl(RTL8363NB_IOC_GET_PRIORITY_REMAP, get);
	EXPECT_EQ(r.status, 0);
	Bytes want = get;
	FIELD_PUT(want, rtl8363nb_priority_remap_rec, internal_priority, 5);
	EXPECT_EQ(r.rec, want) << "padding comes back as sent";

	// Out-of-range priorities are the chip's to refuse.
	clear();
	// Only the 802.1p priority changes; the internal priority is still 5, so the refusal is due to
	// the 8. The module adds no range check of its own here, hence -5 and not -22.
	FIELD_PUT(set, rtl8363nb_priority_remap_rec, dot1p_priority, 8);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_PRIORITY_REMAP, set).status, -5);
	FIELD_PUT(get, rtl8363nb_priority_remap_rec, dot1p_priority, 8);
	r = ioctl(RTL8363NB_IOC_GET_PRIORITY_REMAP, get);
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(r.rec, get);
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_1pPriRemap_set() returned 0x00060008",
	                                           "<3>error: Set Priority Remapping Failed",
	                                           "<3>error:rtk_qos_1pPriRemap_get() returned 0x00060008",
	                                           "<3>error: Get Priority Remapping Failed"}));
}

TEST_F(Sim, RemapToDefaultsIsTheIdentityAndStopsAtAFailure)
{
	// Priority 6 is moved off its default first, otherwise the identity read back at the end would
	// prove nothing.
	ASSERT_EQ(rtk_qos_1pPriRemap_set(6, 1), 0);
	clear();
	ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS).status, 0);
	std::vector<std::string> want;
	for (int i = 0; i < 8; i++)
		want.push_back("rtk_qos_1pPriRemap_set(" + std::to_string(i) + ", " + std::to_string(i) + ")");
	EXPECT_EQ(call_texts(chip()), want);
	uint32_t v = 9;
	ASSERT_EQ(rtk_qos_1pPriRemap_get(6, &v), 0);
	EXPECT_EQ(v, 6u);

	clear();
	// The loop starts at 0, so the sixth call is the one for priority 5, the number in the log
	// line. Six recorded calls mean that the failed one is counted and that 6 and 7 were not
	// tried.
	ASSERT_EQ(model_fault_add("rtk_qos_1pPriRemap_set", 6, 0x00060001), 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS).status, -5);
	EXPECT_EQ(chip().size(), 6u);
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_1pPriRemap_set() for Queue number 5 returned "
	                                           "0x00060001",
	                                           "<3>error: Set Remap to Defaults Failed"}));
}

// Set and get treat the mask differently. Set takes any number of ports and ignores unknown bits,
// so 0x0F8 succeeds without a chip call. Get has one priority to return and refuses two ports,
// none, or an unknown bit; it does not pick one as the counter command does.
TEST_F(Sim, PortPriorityMasks)
{
	// A mask naming no port does nothing.
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_PORT_PRIORITY, RECORD(rtl8363nb_port_priority_rec, port_mask, 0x0F8, priority, 5))
	        .status,
	    0);
	EXPECT_TRUE(chip().empty());
	// Reading takes exactly one port.
	for (uint32_t mask : {0x003u, 0x000u, 0x401u, 0x800u}) {
		clear();
		Bytes rec = RECORD(rtl8363nb_port_priority_rec, port_mask, mask, priority, 0x5555);
		auto r = ioctl(RTL8363NB_IOC_GET_PORT_PRIORITY, rec);
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(r.rec, rec);
		EXPECT_EQ(log(), (std::vector<std::string>{"<3>error : portmask not supported",
		                                           "<3>error: Get Port Priority Failed"}));
		EXPECT_TRUE(chip().empty());
	}
}

// The module leaves the range of queue_num to the chip, which refuses 9. No later step runs, so
// the module's table is still all zero.
TEST_F(Sim, QosInitStopsAtTheQueueCount)
{
	auto r = ioctl(RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 9));
	EXPECT_EQ(r.status, -5);
	EXPECT_EQ(log(), (std::vector<std::string>{"<3>error:rtk_qos_init() returned 0x00060008",
	                                           "<3>error: QOS Init Failed"}));
	EXPECT_EQ(chip_names(), std::vector<std::string>{"rtk_qos_init"});
	EXPECT_EQ(module_map(), std::vector<uint32_t>(8, 0));
}

// Builds the full expected call list of a successful initialisation. pc and lan are chip port
// numbers, so a swapped board is described by exchanging them: the default priorities 0 for PC and
// 4 for LAN follow the role, not the chip port. The CPU port is 16 either way and gets 6.
std::vector<std::string> qos_init_calls(uint32_t queues, uint32_t pc, uint32_t lan)
{
	std::vector<std::string> want = {
	    "rtk_qos_init(" + std::to_string(queues) + ")", "rtk_vlan_portPvid_set(" + std::to_string(pc) + ", 0, 0)",
	    "rtk_vlan_portPvid_set(" + std::to_string(lan) + ", 0, 4)", "rtk_vlan_portPvid_set(16, 0, 6)"};
	for (int i = 0; i < 8; i++)
		want.push_back("rtk_qos_1pPriRemap_set(" + std::to_string(i) + ", " + std::to_string(i) + ")");
	// The two selection tables differ only in dot1q_pri and port_pri: 4 over 3 in table 0, 3 under
	// 4 in table 1. Initialisation reads them and writes neither.
	want.push_back(
	    "rtk_qos_priSel_get(0, {\"acl_pri\":7,\"cvlan_pri\":6,\"dmac_pri\":1,\"dot1q_pri\":4,\"dscp_pri\":2,"
	    "\"port_pri\":3,\"smac_pri\":0,\"svlan_pri\":5})");
	want.push_back(
	    "rtk_qos_priSel_get(1, {\"acl_pri\":7,\"cvlan_pri\":6,\"dmac_pri\":1,\"dot1q_pri\":3,\"dscp_pri\":2,"
	    "\"port_pri\":4,\"smac_pri\":0,\"svlan_pri\":5})");
	// The map is written for eight queues whatever count was asked for. Priority 0 goes to queue 1
	// and priority 1 to queue 0; the others keep their own number.
	want.push_back("rtk_qos_priMap_set(8, [1,0,2,3,4,5,6,7])");
	return want;
}

TEST_F(Sim, QosInitRunsItsStepsInOrderAndWritesTheEightQueueTable)
{
	for (int swap : {0, 1}) {
		SCOPED_TRACE(swap);
		host::eth_set_board(swap, 1000, 1);
		// Gives chip port 1 a PVID and priority that initialisation must replace, so the 0 read
		// back later is not just what was there before.
		ASSERT_EQ(rtk_vlan_portPvid_set(1, 100, 7), 0);
		clear();
		auto r = ioctl(RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 4));
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(call_texts(chip()), swap ? qos_init_calls(4, 3, 1) : qos_init_calls(4, 1, 3));
		EXPECT_EQ(pieces(),
		          (std::vector<std::string>{
		              "<6>\n Always Dot1q weight should\t\tbe more than Port weight to use priority field "
		              "in\t\t802.1Q tag for tagged packets",
		              "<6>\n Priority selection Table\t\t\t0:priDec.dot1q_pri=4\tpriDec.port_pri=3",
		              "<6>\n Priority selection Table\t\t\t1:priDec.dot1q_pri=3\tpriDec.port_pri=4"}));
		EXPECT_EQ(module_map(), (std::vector<uint32_t>{1, 0, 2, 3, 4, 5, 6, 7}));
		EXPECT_EQ(chip_map(8), module_map());
		// The chip runs with the 4 queues asked for although the table was written for 8; the two
		// numbers are independent.
		EXPECT_EQ(model_qos_queue_num(), 4u);
		uint32_t pvid = 1, pri = 9;
		ASSERT_EQ(rtk_vlan_portPvid_get(1, &pvid, &pri), 0);
		EXPECT_EQ(pvid, 0u);
		// Chip port 1 is LAN on a swapped board and gets LAN's 4; otherwise it is PC and gets 0.
		EXPECT_EQ(pri, swap ? 4u : 0u);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_GET_PRI_TO_QUEUE, pri_queue(0, 0)).rec, pri_queue(0, 1));
	}
}

// The module's table is set before the chip is asked to take it; a failure
// before that leaves the table as it was.
TEST_F(Sim, QosInitFailureAndTheModulesTable)
{
	// The eighth remap call is the last step that changes the chip before the table, so a failure
	// there must leave the table unwritten. The failing map call comes after the module's table
	// was filled.
	for (auto [fn, nth, written] :
	     {std::tuple{"rtk_qos_1pPriRemap_set", 8u, false}, {"rtk_qos_priMap_set", 1u, true}}) {
		SCOPED_TRACE(fn);
		// Entry 0 becomes 1 in the initialisation table, so starting from zero lets that one entry
		// tell written from unwritten.
		for (auto &e : pri2qid)
			e = 0;
		ASSERT_EQ(model_fault_add(fn, nth, 0x00060001), 0);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 8)).status, -5);
		model_fault_clear();
		EXPECT_EQ(module_map()[0], written ? 1u : 0u);
	}
}

// The chip sets PVID and priority in one call, so changing the priority alone means reading the
// port's PVID first and writing it back. Three different PVIDs show that none is lost or given to
// the wrong port.
TEST_F(Sim, PortPriorityKeepsEachPortsPvid)
{
	for (int swap : {0, 1}) {
		SCOPED_TRACE(swap);
		host::eth_set_board(swap, 1000, 1);
		ASSERT_EQ(rtk_vlan_portPvid_set(1, 10, 1), 0);
		ASSERT_EQ(rtk_vlan_portPvid_set(3, 20, 2), 0);
		ASSERT_EQ(rtk_vlan_portPvid_set(16, 30, 3), 0);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_SET_PORT_PRIORITY,
		                RECORD(rtl8363nb_port_priority_rec, port_mask, 0x403, priority, 5))
		              .status,
		          0);
		// The setup above goes by chip port, the ioctl by role. On a swapped board PC is chip port
		// 3, so its PVID is 20 and its old priority 2.
		const std::string pc = swap ? "3" : "1", lan = swap ? "1" : "3";
		const std::string pc_pvid = swap ? "20" : "10", lan_pvid = swap ? "10" : "20";
		EXPECT_EQ(call_texts(chip()),
		          (std::vector<std::string>{
		              "rtk_vlan_portPvid_get(" + pc + ", " + pc_pvid + ", " + (swap ? "2" : "1") + ")",
		              "rtk_vlan_portPvid_set(" + pc + ", " + pc_pvid + ", 5)",
		              "rtk_vlan_portPvid_get(" + lan + ", " + lan_pvid + ", " + (swap ? "1" : "2") + ")",
		              "rtk_vlan_portPvid_set(" + lan + ", " + lan_pvid + ", 5)",
		              "rtk_vlan_portPvid_get(16, 30, 3)", "rtk_vlan_portPvid_set(16, 30, 5)"}));
		for (uint32_t mask : {0x001u, 0x002u, 0x400u}) {
			auto r = ioctl(RTL8363NB_IOC_GET_PORT_PRIORITY,
			               RECORD(rtl8363nb_port_priority_rec, port_mask, mask, priority, 0, pad, 0xffff));
			EXPECT_EQ(r.status, 0);
			EXPECT_EQ(r.rec, RECORD(rtl8363nb_port_priority_rec, port_mask, mask, priority, 5, pad, 0xffff))
			    << "padding comes back as sent";
		}
		EXPECT_TRUE(log().empty());
	}
}

TEST_F(Sim, PortPriorityFailuresKeepEarlierPorts)
{
	ASSERT_EQ(rtk_vlan_portPvid_set(1, 0, 0), 0);
	// Counting starts when the fault is added, so the direct call above does not count. The second
	// set is then LAN's, because the ports are handled in the order PC, LAN, CPU and nothing is
	// undone after a failure.
	ASSERT_EQ(model_fault_add("rtk_vlan_portPvid_set", 2, 0x00060001), 0);
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_PORT_PRIORITY, RECORD(rtl8363nb_port_priority_rec, port_mask, 0x003, priority, 5))
	        .status,
	    -5);
	model_fault_clear();
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_GET_PORT_PRIORITY, RECORD(rtl8363nb_port_priority_rec, port_mask, 0x001, priority, 0))
	        .rec,
	    RECORD(rtl8363nb_port_priority_rec, port_mask, 0x001, priority, 5))
	    << "the PC port was done";

	// The priority has no bound of its own; the chip refuses 8.
	clear();
	EXPECT_EQ(
	    ioctl(RTL8363NB_IOC_SET_PORT_PRIORITY, RECORD(rtl8363nb_port_priority_rec, port_mask, 0x001, priority, 8))
	        .status,
	    -5);
	EXPECT_EQ(log().at(0), "<3>error:rtk_vlan_portPvid_set()\t\t\t\treturned 0x00060008");
}

} // namespace
} // namespace sw_test
