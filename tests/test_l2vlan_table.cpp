// SPDX-License-Identifier: LicenseRef-Proprietary
// The VLAN table, the VLAN mode and the port VLAN ids through the chip
// API's VLAN calls, and the VLAN stages of the model's frame path.
#include "l2vlan_helpers.h"
#include "include/port_map.h"

namespace sw_test
{
namespace
{

using ::testing::ElementsAre;

// Runs both board wirings and both modes, compares the whole chip call list in order, then reads
// the mode back. A missing, extra or reordered call fails the test.
TEST_F(Sim, VlanSetModeSetsFiltersThenTagModesInPortOrder)
{
	for (int swap : {0, 1}) {
		host::eth_set_board(swap, 1000, 1);
		// Swapping exchanges chip ports 1 and 3 between PC and LAN, while the CPU port stays 16.
		// The expected order is PC, LAN, CPU by role, so a swapped board gives 3, 1, 16, not
		// ascending chip numbers.
		const uint32_t pc = swap ? 3 : 1, lan = swap ? 1 : 3;
		for (uint32_t mode : {1u, 0u}) {
			SCOPED_TRACE(testing::Message() << "swap " << swap << " mode " << mode);
			clear();
			EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_MODE,
			                RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, mode))
			              .status,
			          0);
			// Mode 1 pairs filters on with tag mode 0, and mode 0 pairs filters off with tag mode
			// 3. FramesFollowTheVlanSetUp shows the effect on frames: in mode 0 they leave in the
			// format they came in.
			const uint32_t tag = mode ? 0 : 3;
			auto arg = [](uint32_t a, uint32_t b) {
				return "[" + std::to_string(a) + "," + std::to_string(b) + "]";
			};
			EXPECT_THAT(calls_with_args(chip()),
			            ElementsAre("rtk_vlan_egrFilterEnable_set[" + std::to_string(mode) + "]",
			                        "rtk_vlan_portIgrFilterEnable_set" + arg(pc, mode),
			                        "rtk_vlan_portIgrFilterEnable_set" + arg(lan, mode),
			                        "rtk_vlan_portIgrFilterEnable_set" + arg(16, mode),
			                        "rtk_vlan_tagMode_set" + arg(pc, tag),
			                        "rtk_vlan_tagMode_set" + arg(lan, tag),
			                        "rtk_vlan_tagMode_set" + arg(16, tag)));
			EXPECT_TRUE(log().empty());

			clear();
			// The record goes in with 0x55, which is neither mode, so a handler that left the
			// field alone could not pass.
			auto r = ioctl(RTL8363NB_IOC_VLAN_GET_MODE,
			               RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 0x55));
			EXPECT_EQ(r.status, 0);
			EXPECT_EQ(r.rec, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, mode));
			// The mode is derived from the egress filter flag alone; the ingress filters and tag
			// modes are not read. Whatever changes the mode has to keep that flag in step with
			// them.
			EXPECT_THAT(chip_names(), ElementsAre("rtk_vlan_egrFilterEnable_get"));
		}
	}
}

// A VLAN kind other than 0 gives -95 and a mode above 1 gives -22, both decided before any chip
// call. The record must come back byte for byte, including the meaningless mode 7 sent with the
// get.
TEST_F(Sim, VlanModeRefusals)
{
	struct Case {
		uint32_t code, kind, mode;
		int status;
		const char *what;
	} cases[] = {
	    {RTL8363NB_IOC_VLAN_SET_MODE, 1, 1, -95, "Set VLAN Mode"},
	    {RTL8363NB_IOC_VLAN_SET_MODE, 0xFFFFFFFF, 0, -95, "Set VLAN Mode"},
	    {RTL8363NB_IOC_VLAN_SET_MODE, 0, 2, -22, "Set VLAN Mode"},
	    {RTL8363NB_IOC_VLAN_SET_MODE, 0, 0xFFFFFFFF, -22, "Set VLAN Mode"},
	    {RTL8363NB_IOC_VLAN_GET_MODE, 1, 7, -95, "Get VLAN Mode"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.code << " " << c.kind << " " << c.mode);
		clear();
		auto r = ioctl(c.code, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, c.kind, vlan_mode, c.mode));
		EXPECT_EQ(r.status, c.status);
		EXPECT_EQ(r.rec, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, c.kind, vlan_mode, c.mode))
		    << "nothing copied back";
		EXPECT_TRUE(chip().empty()) << "nothing touched";
		// The log carries the status as an unsigned 32-bit value, hence the cast: -95 becomes
		// 0xffffffa1.
		EXPECT_THAT(log(), ElementsAre(vlan_err(c.what, (uint32_t)c.status)));
	}
}

TEST_F(Sim, VlanCreateWritesAnEmptyEntry)
{
	// Learning value 1 alone selects shared learning (ivl_en 0). Every other value tried, even
	// 0xFFFFFFFF, gives independent learning and is not refused.
	struct Case {
		uint32_t learning, ivl;
	} cases[] = {{0, 1}, {1, 0}, {2, 1}, {0xFFFFFFFF, 1}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.learning);
		// Seeds VLAN 100 with non-zero values in every field but ivl_en, so anything the create
		// command failed to overwrite would show up below.
		rtk_vlan_cfg_t full{0x1000A, 0x2, 0, 3, 1, 5, 1, 4};
		ASSERT_EQ(rtk_vlan_set(100, &full), 0);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_CREATE, vid_rec(100, {c.learning})).status, 0);
		EXPECT_THAT(chip_names(), ElementsAre("rtk_vlan_set"));
		const rtk_vlan_cfg_t e = vlan_entry(100);
		// The OR is zero only if each of these fields is zero. ivl_en is left out because it
		// depends on the case and is checked separately.
		EXPECT_EQ(e.mbr | e.untag | e.fid_msti | e.envlanpol | e.meteridx | e.vbpen | e.vbpri, 0u)
		    << "an existing VLAN is overwritten";
		EXPECT_EQ(e.ivl_en, c.ivl);
	}
	clear();
	// 4096 is the first value past the 12-bit VLAN id range and must be refused before the table
	// is written.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_CREATE, vid_rec(4096, {0})).status, -22);
	EXPECT_TRUE(chip().empty());
	EXPECT_THAT(log(), ElementsAre(vlan_err("Create VLAN", 0xffffffea)));

	// The write's own code goes up unchanged.
	clear();
	model_fault_add("rtk_vlan_set", 1, CHIP_ERR_FAILED);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_CREATE, vid_rec(5, {0})).status, CHIP_ERR_FAILED);
	EXPECT_THAT(log(), ElementsAre(vlan_err("Create VLAN", CHIP_ERR_FAILED)));
}

// Deleting one VLAN is a read, a change and a write: members and untagged bits go to 0 and the
// other attributes are written back as read. Writing without the read first would lose the
// filtering id, policing and priority settings.
TEST_F(Sim, VlanDeleteClearsPortsAndKeepsAttributes)
{
	rtk_vlan_cfg_t full{0x1000A, 0x8, 1, 3, 1, 5, 1, 4};
	ASSERT_EQ(rtk_vlan_set(10, &full), 0);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_DELETE, RECORD(rtl8363nb_vlan_delete_rec, vid, 10)).status, 0);
	EXPECT_THAT(chip_names(), ElementsAre("rtk_vlan_get", "rtk_vlan_set"));
	const rtk_vlan_cfg_t e = vlan_entry(10);
	EXPECT_EQ(e.mbr, 0u);
	EXPECT_EQ(e.untag, 0u);
	EXPECT_EQ(e.ivl_en, 1u);
	EXPECT_EQ(e.fid_msti, 3u);
	EXPECT_EQ(e.envlanpol, 1u);
	EXPECT_EQ(e.meteridx, 5u);
	EXPECT_EQ(e.vbpen, 1u);
	EXPECT_EQ(e.vbpri, 4u);
	EXPECT_TRUE(log().empty());

	// 0xFFFF: every VLAN, with the one call.
	ASSERT_EQ(rtk_vlan_set(4095, &full), 0);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_DELETE, RECORD(rtl8363nb_vlan_delete_rec, vid, 0xFFFF)).status, 0);
	EXPECT_THAT(chip_names(), ElementsAre("rtk_vlan_reset"));
	EXPECT_EQ(vlan_entry(4095).mbr, 0u);
	EXPECT_EQ(vlan_entry(1).mbr, 0u);
}

TEST_F(Sim, VlanDeleteRefusalsAndFailures)
{
	// Failures are reported in two ways. A failed reset or set is logged with its chip code and
	// becomes -5, while a failed get passes the chip code up as the status with no line of its
	// own. The 0xFFFE row shows that 0xFFFF is the one value past 4095 with a special meaning.
	struct Case {
		uint16_t vid;
		const char *fault;
		int status;
		std::vector<std::string> lines;
	} cases[] = {
	    {4096, nullptr, -22, {vlan_err("Delete VLAN", 0xffffffea)}},
	    {0xFFFE, nullptr, -22, {vlan_err("Delete VLAN", 0xffffffea)}},
	    {0xFFFF,
	     "rtk_vlan_reset",
	     -5,
	     {"<3>Error: rtk_vlan_reset() returned 0x00060001", vlan_err("Delete VLAN", 0xfffffffb)}},
	    {10, "rtk_vlan_get", CHIP_ERR_FAILED, {vlan_err("Delete VLAN", CHIP_ERR_FAILED)}}, // unlogged chip code
	    {10,
	     "rtk_vlan_set",
	     -5,
	     {"<3>Error: rtk_vlan_set() returned 0x00060001", vlan_err("Delete VLAN", 0xfffffffb)}},
	};
	// VLAN 10 keeps its members through all the rows, including the one where the get succeeds and
	// the set fails; the check after the loop depends on that.
	rtk_vlan_cfg_t v10{0x1000A, 0, 0, 0, 0, 0, 0, 0};
	ASSERT_EQ(rtk_vlan_set(10, &v10), 0);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.vid);
		clear();
		if (c.fault)
			model_fault_add(c.fault, 1, CHIP_ERR_FAILED);
		Bytes rec = REC_NEW(rtl8363nb_vlan_delete_rec);
		FIELD_PUT(rec, rtl8363nb_vlan_delete_rec, vid, c.vid);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_DELETE, rec).status, c.status);
		EXPECT_EQ(log(), c.lines);
		if (!c.fault) {
			EXPECT_TRUE(chip().empty());
		}
	}
	EXPECT_EQ(vlan_entry(10).mbr, 0x1000Au) << "the failures deleted nothing";
	// The highest VLAN id is deleted like any other.
	rtk_vlan_cfg_t v4095{0x1000A, 0x2, 0, 0, 0, 0, 0, 0};
	ASSERT_EQ(rtk_vlan_set(4095, &v4095), 0);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_DELETE, RECORD(rtl8363nb_vlan_delete_rec, vid, 4095)).status, 0);
	EXPECT_EQ(vlan_entry(4095).mbr, 0u);
	EXPECT_EQ(vlan_entry(4095).untag, 0u);
}

TEST_F(Sim, VlanAddPortOnlyAddsMembersAndUntaggedBits)
{
	// Command masks use bit 0 for PC, bit 1 for LAN and bit 10 for CPU; the chip uses bits 1, 3
	// and 16. The steps build on one another in VLAN 30. Step two adds PC (0x2) to LAN (0x8),
	// giving members 0xA and untagged 0x2; step five adds the CPU as 0x10000 to both masks. An
	// untag bit counts only if the same command also names that port as a member.
	struct Step {
		uint32_t member, untag, mbr, untag_bits; // bits after the step, unswapped
	} steps[] = {
	    {0x002, 0x401, 0x8, 0x0},         // untag names ports neither added nor untagged
	    {0x001, 0x001, 0xA, 0x2},         // PC untagged
	    {0x001, 0x000, 0xA, 0x2},         // added again as tagged: stays untagged
	    {0x002, 0x401, 0xA, 0x2},         // untag names one untagged, one not a member
	    {0x400, 0x400, 0x1000A, 0x10002}, // CPU untagged
	    {0x003, 0x000, 0x1000A, 0x10002}, // nothing removed
	};
	for (const Step &s : steps) {
		SCOPED_TRACE(testing::Message() << s.member << "/" << s.untag);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_ADD_PORT, vid_rec(30, {s.member, s.untag})).status, 0);
		EXPECT_THAT(chip_names(), ElementsAre("rtk_vlan_get", "rtk_vlan_set"));
		const rtk_vlan_cfg_t e = vlan_entry(30);
		EXPECT_EQ(e.mbr, s.mbr);
		EXPECT_EQ(e.untag, s.untag_bits);
	}

	// All three with the PC port untagged, swapped: the PC port is chip port 3.
	host::eth_set_board(1, 1000, 1);
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_ADD_PORT, vid_rec(31, {0x403, 0x001})).status, 0);
	// Swapping exchanges bits 1 and 3, so the full member mask is 0x1000A on either board. The
	// untag mask is what proves the mapping: PC is now chip port 3, and 1 << 3 is 0x8.
	EXPECT_EQ(vlan_entry(31).mbr, 0x1000Au);
	EXPECT_EQ(vlan_entry(31).untag, 0x8u);
}

TEST_F(Sim, VlanAddPortRefusalsAndFailures)
{
	// The CPU port is accepted alone (0x400) or with both other ports (0x403), but not with just
	// one of them. An empty mask and unknown bits are refused too. VLAN id 4096 is also invalid
	// and would give -22, so -5 shows which check runs first.
	for (uint32_t member : {0u, 0x401u, 0x402u, 0x404u, 0x800u, 0x803u}) {
		SCOPED_TRACE(member);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_ADD_PORT, vid_rec(4096, {member, 0})).status, -5)
		    << "member check first";
		EXPECT_TRUE(chip().empty());
		EXPECT_THAT(log(), ElementsAre("<3>error:Port Member not supported" NO_NEWLINE,
		                               vlan_err("Add VLAN Port", 0xfffffffb)));
	}
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_ADD_PORT, vid_rec(4096, {0x403, 0})).status, -22);
	EXPECT_TRUE(chip().empty());
	// Unlike the delete command, a failed get and a failed set both hand up the chip code
	// unchanged, with just the command's own error line.
	for (const char *fn : {"rtk_vlan_get", "rtk_vlan_set"}) {
		clear();
		model_fault_add(fn, 1, CHIP_ERR_VLAN_VID);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_ADD_PORT, vid_rec(5, {0x403, 0})).status, CHIP_ERR_VLAN_VID) << fn;
		EXPECT_THAT(log(), ElementsAre(vlan_err("Add VLAN Port", CHIP_ERR_VLAN_VID)));
	}
}

// The chip call writes PVID and priority together, so each port needs a get before its set, or
// changing the PVID would wipe the priority. The set port priority command has the mirror-image
// duty towards the PVID.
TEST_F(Sim, VlanSetPvidGoesCpuPcLanAndKeepsPriorities)
{
	for (int swap : {0, 1}) {
		SCOPED_TRACE(swap);
		host::eth_set_board(swap, 1000, 1);
		const uint32_t pc = swap ? 3 : 1, lan = swap ? 1 : 3;
		// Three different priorities make a value carried to the wrong port visible. Seeding again
		// on each pass also removes what the previous wiring left behind.
		ASSERT_EQ(rtk_vlan_portPvid_set(16, 1, 5), 0);
		ASSERT_EQ(rtk_vlan_portPvid_set(pc, 1, 6), 0);
		ASSERT_EQ(rtk_vlan_portPvid_set(lan, 1, 7), 0);
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_PVID, vid_rec(200, {0x403})).status, 0);
		EXPECT_THAT(calls_with_args(chip()),
		            ElementsAre("rtk_vlan_portPvid_get[16,1,5]", "rtk_vlan_portPvid_set[16,200,5]",
		                        "rtk_vlan_portPvid_get[" + std::to_string(pc) + ",1,6]",
		                        "rtk_vlan_portPvid_set[" + std::to_string(pc) + ",200,6]",
		                        "rtk_vlan_portPvid_get[" + std::to_string(lan) + ",1,7]",
		                        "rtk_vlan_portPvid_set[" + std::to_string(lan) + ",200,7]"));
		EXPECT_TRUE(log().empty());

		// One port named: only that port; the others keep PVID and priority.
		clear();
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_PVID, vid_rec(300, {0x002})).status, 0);
		EXPECT_EQ(pvid_of(lan), std::make_pair(300u, 7u));
		EXPECT_EQ(pvid_of(pc), std::make_pair(200u, 6u));
		EXPECT_EQ(pvid_of(16), std::make_pair(200u, 5u));

		// The reverse: a port priority set by its command keeps the PVIDs.
		Bytes prio = REC_NEW(rtl8363nb_port_priority_rec);
		FIELD_PUT(prio, rtl8363nb_port_priority_rec, port_mask, 0x403);
		FIELD_PUT(prio, rtl8363nb_port_priority_rec, priority, 2);
		ASSERT_EQ(ioctl(RTL8363NB_IOC_SET_PORT_PRIORITY, prio).status, 0);
		for (uint32_t p : {pc, lan})
			EXPECT_EQ(pvid_of(p).second, 2u) << p;
		auto r = ioctl(RTL8363NB_IOC_VLAN_GET_PVID, vid_rec(0, {0x002}));
		EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_vlan_pvid_rec, pvid), 300);
		// Mask 0x401 names the CPU and PC ports, and both still hold PVID 200 after the priority
		// change.
		r = ioctl(RTL8363NB_IOC_VLAN_GET_PVID, vid_rec(0, {0x401}));
		EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_vlan_pvid_rec, pvid), 200);
	}
}

TEST_F(Sim, VlanSetPvidBoundsAndFailures)
{
	// No port named: success, nothing touched.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_PVID, vid_rec(5, {0x800})).status, 0);
	// An empty mask, or one with only unknown bits, is a successful no-op here, whereas the add
	// port command refuses both with -5.
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_PVID, vid_rec(5, {0})).status, 0);
	EXPECT_TRUE(chip().empty());
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_PVID, vid_rec(4096, {0x403})).status, -22);
	EXPECT_TRUE(chip().empty());
	// The log was not cleared since the test began, so this single line also shows that the two
	// no-op commands logged nothing.
	EXPECT_THAT(log(), ElementsAre(vlan_err("Set VLAN PVID", 0xffffffea)));
	// The highest VLAN id is a VLAN id.
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_PVID, vid_rec(4095, {0x001})).status, 0);
	u32 pvid = 0, pri = 0;
	ASSERT_EQ(rtk_vlan_portPvid_get(pc_chip_port(), &pvid, &pri), 0);
	EXPECT_EQ(pvid, 4095u);

	// The command makes one get and one set per port in the order CPU, PC, LAN, so the nth call of
	// either function belongs to the nth port. With the second set failing, the CPU port already
	// has PVID 9 and keeps it: there is no rollback.
	struct Case {
		const char *fn;
		uint32_t nth;
		const char *line;
		uint32_t cpu_pvid; // the CPU port is done first and keeps its new PVID
	} cases[] = {
	    {"rtk_vlan_portPvid_get", 1, "<3>error:rtk_vlan_portPvid_get() for cpu port returned 0x00060001", 1},
	    {"rtk_vlan_portPvid_set", 1, "<3>error:rtk_vlan_portPvid_set() for cpu port returned 0x00060001", 1},
	    {"rtk_vlan_portPvid_get", 2, "<3>error:rtk_vlan_portPvid_get() for pc port returned 0x00060001", 9},
	    {"rtk_vlan_portPvid_set", 2, "<3>error:rtk_vlan_portPvid_set() for pc port returned 0x00060001", 9},
	    {"rtk_vlan_portPvid_get", 3, "<3>error:rtk_vlan_portPvid_get() for lan port returned 0x00060001", 9},
	    {"rtk_vlan_portPvid_set", 3, "<3>error:rtk_vlan_portPvid_set() for lan port returned 0x00060001", 9},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.line);
		// The previous case may have left PVID 9 behind, so all three ports go back to 1. This
		// must come before the fault is added, because nth counts the command's own calls and not
		// these.
		for (uint32_t p : {1u, 3u, 16u})
			ASSERT_EQ(rtk_vlan_portPvid_set(p, 1, 0), 0);
		clear();
		model_fault_add(c.fn, c.nth, CHIP_ERR_FAILED);
		EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_PVID, vid_rec(9, {0x403})).status, -5);
		EXPECT_THAT(log(), ElementsAre(c.line, vlan_err("Set VLAN PVID", 0xfffffffb)));
		EXPECT_EQ(pvid_of(16).first, c.cpu_pvid);
		EXPECT_EQ(pvid_of(3).first, 1u) << "the LAN port is never reached";
	}
}

TEST_F(Sim, VlanGetPvidReadsTheFirstPortNamed)
{
	// Each chip port gets its own PVID, so the value returned tells which port was read.
	ASSERT_EQ(rtk_vlan_portPvid_set(16, 16, 0), 0);
	ASSERT_EQ(rtk_vlan_portPvid_set(1, 11, 0), 0);
	ASSERT_EQ(rtk_vlan_portPvid_set(3, 33, 0), 0);
	// The first port named wins in the order CPU, PC, LAN, and unknown bits are ignored. With swap
	// 1 and mask 0x003 the PC port comes first and is chip port 3, giving 33. Mask 0xC02 has an
	// unknown bit, CPU and LAN, giving the CPU port's 16.
	struct Case {
		int swap;
		uint32_t mask;
		uint16_t pvid;
	} cases[] = {{0, 0x403, 16}, {0, 0x003, 11}, {0, 0x002, 33}, {1, 0x003, 33}, {1, 0x002, 11}, {0, 0xC02, 16}};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.swap << "/" << c.mask);
		host::eth_set_board(c.swap, 1000, 1);
		clear();
		Bytes rec = vid_rec(0xABCD, {c.mask});
		FIELD_PUT(rec, rtl8363nb_vlan_pvid_rec, pad, 0x77); // padding goes back as sent
		auto r = ioctl(RTL8363NB_IOC_VLAN_GET_PVID, rec);
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_vlan_pvid_rec, pvid), c.pvid);
		EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_vlan_pvid_rec, pad), 0x77);
		EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_vlan_pvid_rec, port_mask), c.mask);
		EXPECT_EQ(chip().size(), 1u);
	}
	// With no known port named there is nothing to read, so this is -22, although setting a PVID
	// with the same masks succeeds. 0xABCD lies outside the VLAN id range, and finding it again
	// proves the field was not written.
	for (uint32_t mask : {0u, 0x800u}) {
		clear();
		auto r = ioctl(RTL8363NB_IOC_VLAN_GET_PVID, vid_rec(0xABCD, {mask}));
		EXPECT_EQ(r.status, -22);
		EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_vlan_pvid_rec, pvid), 0xABCD);
		EXPECT_TRUE(chip().empty());
		EXPECT_THAT(log(), ElementsAre(vlan_err("Get VLAN PVID", 0xffffffea)));
	}
	clear();
	model_fault_add("rtk_vlan_portPvid_get", 1, CHIP_ERR_PORT_ID);
	auto r = ioctl(RTL8363NB_IOC_VLAN_GET_PVID, vid_rec(0xABCD, {0x001}));
	EXPECT_EQ(r.status, CHIP_ERR_PORT_ID);
	EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_vlan_pvid_rec, pvid), 0xABCD);
	EXPECT_THAT(log(), ElementsAre(vlan_err("Get VLAN PVID", CHIP_ERR_PORT_ID)));
}

TEST_F(Sim, VlanInitSteps)
{
	// Everything set up here differs from what the command should leave, apart from the mode,
	// which has to survive it.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_VLAN_SET_MODE, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 1)).status, 0);
	ASSERT_EQ(rtk_vlan_portPvid_set(1, 7, 3), 0);
	rtk_vlan_cfg_t v1{0x1000A, 0x1000A, 0, 0, 0, 0, 0, 0};
	ASSERT_EQ(rtk_vlan_set(1, &v1), 0);
	clear();
	EXPECT_EQ(ioctl(RTL8363NB_IOC_VLAN_INIT).status, 0);
	// Fixes the whole sequence: VLAN 0 is created empty with shared learning, gets all ports as
	// tagged members (65546 is 0x1000A), and then becomes the PVID of each port. Port 1 was seeded
	// with PVID 7 and priority 3 but reads back 1 and 0, so the earlier chip calls had already
	// reset it.
	EXPECT_THAT(
	    calls_with_args(chip()),
	    ElementsAre(
	        "rtk_vlan_init[]", "rtk_vlan_reset[]", "rtk_vlan_reservedVidAction_set[1,1]",
	        R"(rtk_vlan_set[0,{"envlanpol":0,"fid_msti":0,"ivl_en":0,"mbr":0,"meteridx":0,"untag":0,"vbpen":0,"vbpri":0}])",
	        R"(rtk_vlan_get[0,{"envlanpol":0,"fid_msti":0,"ivl_en":0,"mbr":0,"meteridx":0,"untag":0,"vbpen":0,"vbpri":0}])",
	        R"(rtk_vlan_set[0,{"envlanpol":0,"fid_msti":0,"ivl_en":0,"mbr":65546,"meteridx":0,"untag":0,"vbpen":0,"vbpri":0}])",
	        "rtk_vlan_portPvid_get[16,1,0]", "rtk_vlan_portPvid_set[16,0,0]", "rtk_vlan_portPvid_get[1,1,0]",
	        "rtk_vlan_portPvid_set[1,0,0]", "rtk_vlan_portPvid_get[3,1,0]", "rtk_vlan_portPvid_set[3,0,0]"));
	EXPECT_TRUE(log().empty());
	EXPECT_EQ(vlan_entry(1).mbr, 0u) << "emptied by the reset";
	auto r = ioctl(RTL8363NB_IOC_VLAN_GET_MODE, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 9));
	EXPECT_EQ(FIELD_GET(r.rec, rtl8363nb_vlan_mode_rec, vlan_mode), 1u)
	    << "the mode is not touched by the initialisation";
}

// Frames through the model: VLAN membership, ingress filtering, tagging.
Bytes frame(uint32_t vid) // vid 0xFFFF: untagged
{
	// The destination is a unicast address that no test frame uses as its source. It is therefore
	// not learned from these frames, and they flood within whatever the VLAN rules allow.
	Bytes f = {0x00, 0xAA, 0, 0, 0, 1, 0x00, 0xBB, 0, 0, 0, 2};
	if (vid != 0xFFFF) {
		// The id goes out high byte first after type 0x8100, so VLAN 10 is 81 00 00 0A. Ids up to
		// 4095 leave the four priority bits at 0.
		f.insert(f.end(), {0x81, 0x00, (uint8_t)(vid >> 8), (uint8_t)vid});
	}
	f.insert(f.end(), {0x08, 0x00});
	// 14 header bytes and 46 of payload make 60, the Ethernet minimum without the FCS; a tagged
	// frame has 64.
	f.resize(f.size() + 46, 0x5A);
	return f;
}

struct Out {
	uint32_t port;
	int tag; // -1 untagged, else the VLAN id of the tag
	bool operator==(const Out &o) const
	{
		return port == o.port && tag == o.tag;
	}
};

// Injects a frame and reduces each copy sent to its port and tag, in the model's egress order.
// Callers compare whole vectors, so an extra copy or a different order fails too.
std::vector<Out> send(uint32_t port, const Bytes &f)
{
	model_frame_result res{};
	EXPECT_EQ(model_frame_inject(port, f.data(), f.size(), &res), 0);
	std::vector<Out> out;
	for (uint32_t i = 0; i < res.n_egress; i++) {
		const model_egress &e = res.egress[i];
		const uint8_t *d = e.data;
		// Copies to the CPU port can carry a tag of type 0x8899 right after the addresses. Moving
		// the pointer by its length puts any C-tag at offset 12 again; the address bytes no longer
		// line up, but they are not read.
		if (e.port == 16 && d[12] == 0x88 && d[13] == 0x99)
			d += MODEL_CPU_TAG_LEN; // the CPU tag sits before the C-tag
		const bool tagged = d[12] == 0x81 && d[13] == 0x00;
		// The mask drops the four priority bits and keeps the 12-bit id. A tag with id 0 gives 0,
		// which stays distinct from -1 for no tag.
		out.push_back({e.port, tagged ? ((d[14] & 0x0f) << 8 | d[15]) : -1});
	}
	return out;
}

// The chip's VLAN record: bits outside the switch's ports and fields out of
// range are refused whole; shared learning uses the VLAN's filtering id.
TEST_F(Sim, TheChipRefusesVlanRecordsItCannotHold)
{
	struct Case {
		const char *what;
		u32 vid;
		rtk_vlan_cfg_t cfg;
		rtk_api_ret_t rc;
	} cases[] = {
	    {"a member outside the ports", 5, {0x1000A | 0x4, 0, 0, 0, 0, 0, 0, 0}, CHIP_ERR_PORT_ID},
	    {"an untagged port outside the ports", 5, {0x2, 0x4, 0, 0, 0, 0, 0, 0}, CHIP_ERR_PORT_ID},
	    {"a VLAN id past the table", 4096, {0x2, 0, 0, 0, 0, 0, 0, 0}, CHIP_ERR_VLAN_VID},
	    {"a filtering id past the last", 5, {0x2, 0, 0, 16, 0, 0, 0, 0}, CHIP_ERR_INPUT},
	    {"learning neither shared nor independent", 5, {0x2, 0, 2, 0, 0, 0, 0, 0}, CHIP_ERR_INPUT},
	    {"the highest VLAN id and filtering id", 4095, {0x2, 0x2, 0, 15, 0, 0, 0, 0}, 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		rtk_vlan_cfg_t cfg = c.cfg;
		EXPECT_EQ(rtk_vlan_set(c.vid, &cfg), c.rc);
		// VLAN 5 is not written successfully in any row, so it must still be empty after each
		// refusal. Id 4096 is left out because it has no entry to look at.
		if (c.rc != 0 && c.vid <= 4095) {
			EXPECT_EQ(vlan_entry(c.vid).mbr, 0u) << "a refused record was kept";
		}
	}
	rtk_vlan_cfg_t svl{0x2, 0, 0, 7, 0, 0, 0, 0}; // shared, filtering id 7
	ASSERT_EQ(rtk_vlan_set(20, &svl), 0);
	const model_fdb shared = model_vlan_fdb(20);
	EXPECT_EQ(shared.ivl, 0u);
	EXPECT_EQ(shared.db, 7u) << "shared learning in the VLAN's filtering id";
	rtk_vlan_cfg_t ivl{0x2, 0, 1, 7, 0, 0, 0, 0}; // independent
	// Filtering id 7 is the same as for VLAN 20 and only ivl_en differs, yet the database is now
	// 21: independent learning ignores the filtering id.
	ASSERT_EQ(rtk_vlan_set(21, &ivl), 0);
	EXPECT_EQ(model_vlan_fdb(21).ivl, 1u);
	EXPECT_EQ(model_vlan_fdb(21).db, 21u) << "independent learning in the VLAN's own id";
}

// The phases share one switch and build on each other: power-on, 802.1Q mode, back to port-based
// mode, then VLAN initialisation. Moving a phase changes the table and PVIDs the later ones start
// from.
TEST_F(Sim, FramesFollowTheVlanSetUp)
{
	// Power-on: the table is empty, and everything floods in the format it
	// came in.
	EXPECT_EQ(send(1, frame(0xFFFF)), (std::vector<Out>{{3, -1}, {16, -1}}));
	EXPECT_EQ(send(1, frame(10)), (std::vector<Out>{{3, 10}, {16, 10}}));

	// 802.1Q: VLAN 10 with PC and LAN, the LAN port untagged; PC PVID 10.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_VLAN_SET_MODE, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 1)).status, 0);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_VLAN_ADD_PORT, vid_rec(10, {0x003, 0x002})).status, 0);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_VLAN_SET_PVID, vid_rec(10, {0x001})).status, 0);
	// The frame arrives tagged for VLAN 10 and loses its tag at the LAN port, an untagged member.
	// The CPU port gets no copy because it was not added.
	EXPECT_EQ(send(1, frame(10)), (std::vector<Out>{{3, -1}}));
	// An untagged frame is placed in VLAN 10 by the PC port's PVID, so it takes the same path as
	// the tagged one.
	EXPECT_EQ(send(1, frame(0xFFFF)), (std::vector<Out>{{3, -1}}));
	EXPECT_EQ(send(3, frame(0xFFFF)), (std::vector<Out>{})) << "LAN PVID 1: VLAN 1 is empty";
	EXPECT_EQ(send(1, frame(20)), (std::vector<Out>{})) << "ingress filter";
	EXPECT_EQ(send(16, frame(10)), (std::vector<Out>{})) << "the CPU port is no member";

	// Back to port-based: frames of VLAN 20 pass again, tags kept.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_VLAN_SET_MODE, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 0)).status, 0);
	// VLAN 20 has no members, yet the frame reaches both other ports: with the filters off,
	// membership no longer limits forwarding.
	EXPECT_EQ(send(1, frame(20)), (std::vector<Out>{{3, 20}, {16, 20}}));

	// VlanInit: VLAN 0, every port a tagged member, PVID 0.
	ASSERT_EQ(
	    ioctl(RTL8363NB_IOC_VLAN_SET_MODE, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 1)).status, 0);
	ASSERT_EQ(ioctl(RTL8363NB_IOC_VLAN_INIT).status, 0);
	// The frame enters without a tag and leaves with one for VLAN 0, since the PVID places it
	// there and every member port is a tagged one.
	EXPECT_EQ(send(3, frame(0xFFFF)), (std::vector<Out>{{1, 0}, {16, 0}}));
	EXPECT_EQ(send(3, frame(0)), (std::vector<Out>{{1, 0}, {16, 0}}));
}

} // namespace
} // namespace sw_test
