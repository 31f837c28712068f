// SPDX-License-Identifier: LicenseRef-Proprietary
// Failure lines: a command meets a failing chip call and stops there with its
// status, its own lines and the dispatcher's line, and no error line before
// them; the caller's record goes back as sent. One row a case: the command,
// its record, the set-up before it, the call that fails and on which of its
// calls, and the lines the command logs last.
#include "l2vlan_helpers.h"

namespace sw_test
{
namespace
{

// Checks, one table row at a time, what a command does when one of its chip calls fails. The
// builders near the top make commands and their expected log lines, cases() gathers them into one
// table, and FailureLines runs a single test body once a row. That body sends the set-up commands,
// clears the log and the call list, arms the fault, sends the command and disarms the fault, in
// that order, then compares status, record, log tail and last chip call. Expected lines are
// compared whole, tabs and blanks included, so a changed character in a module message needs the
// same change here.
struct Command {
	uint32_t code;
	Bytes rec;
};

// Rows fill this by position, so the order of the members matters and a new one belongs at the end
// with a default. A row may stop after last_lines; one that needs a set-up but no count must write
// out the 0 for calls, as set-link-pc-up does.
struct FailureCase {
	const char *name;
	Command cmd;
	const char *fn; // the chip call that fails
	// Counted from the moment the fault is armed, so calls made by the set-up do not count. With
	// 6, five calls of this function succeed and the sixth fails.
	uint32_t nth;   // on its nth call
	// The end of the log, oldest line first. Other lines may come before these as long as they are
	// not errors.
	std::vector<std::string> last_lines;
	size_t calls = 0; // chip calls made, the failing one included (0: not checked)
	// Sent before the fault is armed, and each must return 0. The get-mirror rows use it to have a
	// mirror set, the PC and LAN link-up rows to take the port down first.
	std::vector<Command> setup = {};
	// Rows that leave this out expect -5 in place of the chip's code; the VLAN separation and
	// range rows, whose code is passed up, give theirs.
	int status = -5;
	// The expected lines show the default as 0x00060001, so a row with another fault needs its own
	// texts as well, as range() has.
	s32 fault = FAULT; // the failing call's code
};

// The dispatcher prints the status twice: 0xfffffffb is -5 as an unsigned 32-bit value. The
// arguments appear as source text, odd blanks included, not as values.
const std::string kEarlyInitFailed =
    "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_EarlyInit ( info.mdixStatus ) which returned: 0xfffffffb (-5)";
const std::string kSetLinkStatusFailed = "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_SetLinkStatus (info.port, "
                                         "info.linkstatus ) which returned: 0xfffffffb (-5)";
const std::string kGetLinkModeFailed = "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_GetLinkMode (info.port, "
                                       "&info.linkmode, &info.actualmode ) which returned: 0xfffffffb (-5)";
// This line gives the status in hexadecimal only and names no function, so the operation's own
// line before it is what tells which call failed.
const std::string kMcastFailed = "<3>error: Get Unknown Mcast Fwd Dest failed with error 0xfffffffb";

// The VLAN separation commands pass the chip's code up and trace the call
// text of each register write.
std::vector<std::string> no_sep_failed(const std::string &call)
{
	const std::string op = "rtl8363nb_VLAN_no_separation";
	// Three lines for one failing write: the trace before it, the operation's error and the
	// dispatcher's error. Both errors show the same code, since nothing turns it into -5:
	// 0x00060001 is 6 * 65536 + 1 = 393217.
	return {"<7>" + op + "(): Calling " + call + " ...",
	        "<3>ERROR: " + op + "() called " + call + " which returned: 0x00060001 (393217)",
	        "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_VLAN_no_separation(info.phy2Tags, info.loop_count) "
	        "which returned: 0x00060001 (393217)"};
}

// Expected lines for a failing register write of the range command. They start at the dispatcher's
// own trace, before the operation begins. The writes themselves leave no trace: even when the
// eighth fails, its error follows directly on the operation's opening line. The code 0x00060006 is
// 6 * 65536 + 6 = 393222; as it differs from the default fault, it shows that the code printed is
// the one received.
std::vector<std::string> range_failed(const std::string &call)
{
	return {"<7>rtl8363nb_ioctl_hook(): Calling rtl8363nb_CreateVlanAndAddItToPort(info.vlanIDStart, "
	        "info.vlanIDEnd, info.learningMode, info.portMember, info.portUntagMember) ...",
	        "<7>rtl8363nb_CreateVlanAndAddItToPort(): ",
	        "<3>ERROR: rtl8363nb_CreateVlanAndAddItToPort() called " + call +
	            " which returned: 0x00060006 (393222)",
	        "<3>ERROR: rtl8363nb_ioctl_hook() called rtl8363nb_CreateVlanAndAddItToPort(info.vlanIDStart, "
	        "info.vlanIDEnd, info.learningMode, info.portMember, info.portUntagMember) which returned: 0x00060006 "
	        "(393222)"};
}

// Makes a row whose nth register write fails. nth is given again as the expected number of chip
// calls, which holds only while the command makes no other chip call up to that point: with 7, six
// writes succeed, the seventh fails and seven calls are recorded. Only the status is set here; the
// fault keeps its default, and the two must be the same code. The name stays empty until named()
// sets it.
FailureCase no_sep(uint32_t phy2Tags, uint32_t nth, const char *call)
{
	return {"",
	        {RTL8363NB_IOC_VLAN_NO_SEPARATION,
	         RECORD(rtl8363nb_vlan_no_separation_rec, phy2Tags, phy2Tags, loop_count, 3)},
	        "rtl8367c_setAsicReg",
	        nth,
	        no_sep_failed(call),
	        nth,
	        {},
	        CHIP_ERR_FAILED};
}

// The twin of no_sep() for VLANs 20 to 22, with the same double use of nth. Both status and fault
// are set, because the test uses them separately: changing one alone would make the row expect a
// code the chip call did not return. learning decides the second word written: 0x4000 for 0,
// 0x0000 for 1.
FailureCase range(uint32_t learning, uint32_t nth, const char *call)
{
	return {"",
	        {RTL8363NB_IOC_CREATE_VLAN_RANGE, range_rec(20, 22, learning, 0x403, 0)},
	        "rtl8367c_setAsicReg",
	        nth,
	        range_failed(call),
	        nth,
	        {},
	        CHIP_ERR_INDEX,
	        CHIP_ERR_INDEX};
}

// Takes the row by value, so it can fill in the name and hand the row on; the builders above need
// not know what their rows are called.
FailureCase named(const char *name, FailureCase c)
{
	c.name = name;
	return c;
}

const Command kEarlyInit{RTL8363NB_IOC_EARLY_INIT, RECORD(rtl8363nb_early_init_rec, mdixStatus, 0)};
const Command kVlanDot1q{RTL8363NB_IOC_VLAN_SET_MODE, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 1)};
// This command has no record, so the check that the record comes back as sent compares two empty
// ones.
const Command kVlanInit{RTL8363NB_IOC_VLAN_INIT, {}};
const Command kMcastRouter{RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST, RECORD(rtl8363nb_mcast_dest_rec, mcast_dest, 1)};

// port_mask decides how many calls come before the one under test. With 0x003 and broadcast, the
// PC port makes its three calls first, so the LAN port's first call is the fourth:
// rate-lan-bc-meter gives 2 for its function and 4 in all.
Command rate(uint32_t packet_mask, uint32_t port_mask)
{
	// A multicast limit sets the meter index and the port enable twice. With port 0x002 the first
	// enable is call 3, the second index call 4 and the second enable call 5, and the two enables
	// have lines with different blanks.
	return {RTL8363NB_IOC_RATE_LIMIT,
	        RECORD(rtl8363nb_rate_limit_rec, packet_mask, packet_mask, port_mask, port_mask, rate, 700)};
}

// As the row names have it, status 1 is up, 2 down, 3 spanning tree forwarding and 4 spanning tree
// disabled, and the masks 0x001, 0x002 and 0x400 are the PC, LAN and CPU ports.
Command set_link(uint32_t mask, uint32_t status)
{
	return {RTL8363NB_IOC_SET_LINK_STATUS, RECORD(rtl8363nb_link_status_rec, port, mask, linkstatus, status)};
}

// A row's nth and its count together fix where in the command the failure falls. In vlan-mode-tag
// the third rtk_vlan_tagMode_set is the seventh chip call, so four calls of other functions have
// gone before it. The first six vlan-init rows walk that command call by call, 1 to 6: a step
// added or moved in the module shifts the counts of the rows behind it. Where a line prints a
// queue, it counts from 0: the sixth bandwidth call names Queue-5 and the eighth remap call queue
// 7.
const std::vector<FailureCase> &cases()
{
	// Built once, on the first call. The strings and commands it copies are set up by then, since
	// they stand earlier in the same file. Being static, the table outlives the call and the
	// returned reference stays valid.
	static const std::vector<FailureCase> all = {
	    // Early initialisation: each step names itself.
	    {"early-init-mdix",
	     kEarlyInit,
	     "rtk_port_phyMdx_get",
	     1,
	     {"<3>ERROR: kelto_port_phyMdx_set() called rtk_port_phyMdx_get(port, &current_mode) which returned: "
	      "0x00060001 (393217)",
	      "<3>error: kelto_port_phyMdx_set()\t\t\t\treturned 0x00060001", kEarlyInitFailed}},
	    {"early-init-aging",
	     kEarlyInit,
	     "rtk_l2_aging_set",
	     1,
	     {"<3>error: rtk_l2_aging_set()\t\t\treturned 0x00060001", kEarlyInitFailed}},
	    {"early-init-meter",
	     kEarlyInit,
	     "rtk_rate_shareMeter_set",
	     1,
	     {"<3>error:rtk_rate_shareMeter_set()\t\t\treturned 0x00060001", kEarlyInitFailed}},
	    {"early-init-queue-5",
	     kEarlyInit,
	     "rtk_rate_egrQueueBwCtrlRate_set",
	     6,
	     {"<3>error:rtk_rate_egrQueueBwCtrlRate_set()\t\t\t\tfor Queue-5 returned 0x00060001", kEarlyInitFailed}},
	    {"early-init-queues-enable",
	     kEarlyInit,
	     "rtk_rate_egrQueueBwCtrlEnable_set",
	     1,
	     {"<3>error:rtk_rate_egrQueueBwCtrlEnable_set()\t\t\treturned 0x00060001", kEarlyInitFailed}},
	    {"early-init-lan-abilities",
	     kEarlyInit,
	     "rtk_port_phyAutoNegoAbility_get",
	     1,
	     {"<3>ERROR: kelto_port_phyAutoNegoAbility_set() called rtk_port_phyAutoNegoAbility_get(port, "
	      "&current_ability) which returned: 0x00060001 (393217)",
	      "<3>error: kelto_port_phyAutoNegoAbility_set()\t\t\treturned 0x00060001", kEarlyInitFailed}},
	    {"early-init-pc-abilities",
	     kEarlyInit,
	     "rtk_port_phyAutoNegoAbility_get",
	     3,
	     {"<3>ERROR: kelto_port_phyAutoNegoAbility_set() called rtk_port_phyAutoNegoAbility_get(port, "
	      "&current_ability) which returned: 0x00060001 (393217)",
	      "<3>error: kelto_port_phyAutoNegoAbility_set()\t\treturned 0x00060001", kEarlyInitFailed}},

	    // Link status: the PC and LAN twins of a line differ in their blanks.
	    {"set-link-pc-down",
	     set_link(0x001, 2),
	     "rtk_port_adminEnable_set",
	     1,
	     {"<3>ERROR: kelto_port_adminEnable_set() called rtk_port_adminEnable_set(port, requested_state) which "
	      "returned: 0x00060001 (393217)",
	      "<3>error: kelto_port_adminEnable_set()\t\t\t\t\t returned 0x00060001", kSetLinkStatusFailed}},
	    {"set-link-pc-up",
	     set_link(0x001, 1),
	     "rtk_port_adminEnable_set",
	     1,
	     {"<3>ERROR: kelto_port_adminEnable_set() called rtk_port_adminEnable_set(port, requested_state) which "
	      "returned: 0x00060001 (393217)",
	      "<3>error: kelto_port_adminEnable_set()\t\t\t\t  returned 0x00060001", kSetLinkStatusFailed},
	     0,
	     {set_link(0x001, 2)}},
	    {"set-link-lan-up",
	     set_link(0x002, 1),
	     "rtk_port_adminEnable_set",
	     1,
	     {"<3>ERROR: kelto_port_adminEnable_set() called rtk_port_adminEnable_set(port, requested_state) which "
	      "returned: 0x00060001 (393217)",
	      "<3>error: kelto_port_adminEnable_set()\t\t\t\t returned 0x00060001", kSetLinkStatusFailed},
	     0,
	     {set_link(0x002, 2)}},
	    {"set-link-pc-stp-forward",
	     set_link(0x001, 3),
	     "rtk_stp_mstpState_set",
	     1,
	     {"<3>error: rtk_stp_mstpState_set()\t\t\t\t\t returned 0x00060001", kSetLinkStatusFailed}},
	    {"set-link-pc-stp-disable",
	     set_link(0x001, 4),
	     "rtk_stp_mstpState_set",
	     1,
	     {"<3>error: rtk_stp_mstpState_set()\t\t\t\t\t returned 0x00060001", kSetLinkStatusFailed}},
	    {"set-link-lan-stp-disable",
	     set_link(0x002, 4),
	     "rtk_stp_mstpState_set",
	     1,
	     {"<3>error: rtk_stp_mstpState_set()\t\t\t\t\treturned 0x00060001", kSetLinkStatusFailed}},
	    {"set-link-cpu-up",
	     set_link(0x400, 1),
	     "rtk_port_macForceLinkExt_set",
	     1,
	     {"<3>error: rtk_port_macForceLinkExt_set()\t\t\t\t returned 0x00060001", kSetLinkStatusFailed}},
	    {"set-link-cpu-stp-disable",
	     set_link(0x400, 4),
	     "rtk_port_macForceLinkExt_set",
	     1,
	     {"<3>error: rtk_port_macForceLinkExt_set()\t\t\t\t\t returned 0x00060001", kSetLinkStatusFailed}},
	    {"set-link-cpu-read",
	     set_link(0x400, 1),
	     "rtk_port_macForceLinkExt_get",
	     1,
	     {"<3>error: rtk_port_macForceLinkExt_get() returned 0x00060001", kSetLinkStatusFailed}},
	    {"get-link-mode-abilities",
	     {RTL8363NB_IOC_GET_LINK_MODE, RECORD(rtl8363nb_link_mode_rec, port, 0x001, linkmode, 7, actualmode, 7)},
	     "rtk_port_phyAutoNegoAbility_get",
	     1,
	     {"<3>error: rtk_port_phyAutoNegoAbility_get()\t\t\t\t\treturned 0x00060001", kGetLinkModeFailed}},
	    {"get-link-mode-status",
	     {RTL8363NB_IOC_GET_LINK_MODE, RECORD(rtl8363nb_link_mode_rec, port, 0x001, linkmode, 7, actualmode, 7)},
	     "rtk_port_phyStatus_get",
	     1,
	     {"<3>error: rtk_port_phyStatus_get()\t\t\t\t\treturned 0x00060001", kGetLinkModeFailed}},

	    // EEE: each port has its own line.
	    {"set-eee-pc",
	     {RTL8363NB_IOC_SET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 1)},
	     "rtk_eee_portEnable_set",
	     1,
	     {"<3>error:rtk_eee_portEnable_set() for PC Port\t\t\t\t\treturned 0x00060001",
	      "<3>error: EEE Mode Set On Port Failed" NO_NEWLINE}},
	    {"set-eee-lan",
	     {RTL8363NB_IOC_SET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 1)},
	     "rtk_eee_portEnable_set",
	     2,
	     {"<3>error:rtk_eee_portEnable_set() for LAN Port\t\t\t\t\treturned 0x00060001",
	      "<3>error: EEE Mode Set On Port Failed" NO_NEWLINE}},
	    {"get-eee-pc",
	     {RTL8363NB_IOC_GET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 1)},
	     "rtk_eee_portEnable_get",
	     1,
	     {"<3>error:rtk_eee_portEnable_get() for PC Port\t\t\t\t\treturned 0x00060001",
	      "<3>error: EEE mode get on port Failed" NO_NEWLINE}},
	    {"get-eee-lan",
	     {RTL8363NB_IOC_GET_EEE, RECORD(rtl8363nb_eee_rec, port, 0x003, eee_state, 1)},
	     "rtk_eee_portEnable_get",
	     2,
	     {"<3>error:rtk_eee_portEnable_get() for LAN Port\t\t\t\t\treturned 0x00060001",
	      "<3>error: EEE mode get on port Failed" NO_NEWLINE}},

	    // VLAN mode and initialisation.
	    {"vlan-mode-egress",
	     kVlanDot1q,
	     "rtk_vlan_egrFilterEnable_set",
	     1,
	     {"<3>Error: rtk_vlan_egrFilterEnable_set() returned 0x00060001", vlan_err("Set VLAN Mode", 0xfffffffb)},
	     1},
	    {"vlan-mode-ingress",
	     kVlanDot1q,
	     "rtk_vlan_portIgrFilterEnable_set",
	     2,
	     {"<3>Error: rtk_vlan_portIgrFilterEnable_set() returned 0x00060001",
	      vlan_err("Set VLAN Mode", 0xfffffffb)},
	     3},
	    {"vlan-mode-tag",
	     kVlanDot1q,
	     "rtk_vlan_tagMode_set",
	     3,
	     {"<3>Error: rtk_vlan_tagMode_set() returned 0x00060001", vlan_err("Set VLAN Mode", 0xfffffffb)},
	     7},
	    {"vlan-get-mode",
	     {RTL8363NB_IOC_VLAN_GET_MODE, RECORD(rtl8363nb_vlan_mode_rec, vlan_kind, 0, vlan_mode, 0x55)},
	     "rtk_vlan_egrFilterEnable_get",
	     1,
	     {"<3>Error: rtk_vlan_egrFilterEnable_get() returned 0x00060001", vlan_err("Get VLAN Mode", 0xfffffffb)}},
	    {"vlan-init",
	     kVlanInit,
	     "rtk_vlan_init",
	     1,
	     {"<3>Error: rtk_vlan_init() returned 0x00060001", vlan_err("VLAN Init", 0xfffffffb)},
	     1},
	    {"vlan-init-reset",
	     kVlanInit,
	     "rtk_vlan_reset",
	     1,
	     {"<3>Error: rtk_vlan_reset() returned 0x00060001", vlan_err("VLAN Init", 0xfffffffb)},
	     2},
	    {"vlan-init-reserved",
	     kVlanInit,
	     "rtk_vlan_reservedVidAction_set",
	     1,
	     {"<3>Error: rtk_vlan_reservedVidAction_set() returned 0x00060001", vlan_err("VLAN Init", 0xfffffffb)},
	     3},
	    {"vlan-init-create",
	     kVlanInit,
	     "rtk_vlan_set",
	     1,
	     {"<3>Error: rtl8363nb_VlanCreate() returned 0x00060001", vlan_err("VLAN Init", 0xfffffffb)},
	     4},
	    {"vlan-init-add-read",
	     kVlanInit,
	     "rtk_vlan_get",
	     1,
	     {"<3>Error: rtl8363nb_VlanAddPort() returned 0x00060001", vlan_err("VLAN Init", 0xfffffffb)},
	     5},
	    {"vlan-init-add-write",
	     kVlanInit,
	     "rtk_vlan_set",
	     2,
	     {"<3>Error: rtl8363nb_VlanAddPort() returned 0x00060001", vlan_err("VLAN Init", 0xfffffffb)},
	     6},
	    {"vlan-init-pvid",
	     kVlanInit,
	     "rtk_vlan_portPvid_set",
	     2,
	     {"<3>error:rtk_vlan_portPvid_set() for pc port returned 0x00060001",
	      "<3>Error: rtl8363nb_VlanSetPVID() returned 0xfffffffb", vlan_err("VLAN Init", 0xfffffffb)},
	     10},

	    // Unknown multicast: the typos of the lines are the module's own.
	    {"mcast-ipv4",
	     kMcastRouter,
	     "rtk_trap_unknownMcastPktAction_set",
	     1,
	     {"<3>Error: rtk_trap_unknownMcastPktAction_set() for IPV4 returned 0x00060001", kMcastFailed},
	     1},
	    {"mcast-ipv6",
	     kMcastRouter,
	     "rtk_trap_unknownMcastPktAction_set",
	     2,
	     {"<3>Error: rtk_trap_unknownMcastPktAction_set() for IV6 returned 0x00060001", kMcastFailed},
	     2},
	    {"mcast-router",
	     kMcastRouter,
	     "rtk_igmp_static_router_port_set",
	     1,
	     {"<3>Error: rtk_igmp_static_router_port_set() returned 0x00060001", kMcastFailed},
	     3},

	    // VLAN separation: the call text of each register write.
	    named("no-sep-word0-tagged", no_sep(1, 1, "rtl8367c_setAsicReg(0x0510, 0x004A)")),
	    named("no-sep-word0-untagged", no_sep(0, 1, "rtl8367c_setAsicReg(0x0510, 0x024A)")),
	    named("no-sep-word1", no_sep(1, 2, "rtl8367c_setAsicReg(0x0511, 0x0000)")),
	    named("no-sep-word2", no_sep(1, 3, "rtl8367c_setAsicReg(0x0512, 0x0000)")),
	    named("no-sep-word3", no_sep(1, 4, "rtl8367c_setAsicReg(0x0513, 0x0000)")),
	    named("no-sep-index", no_sep(1, 7, "rtl8367c_setAsicReg(0x0501, nVlan )")),
	    named("no-sep-command", no_sep(1, 8, "rtl8367c_setAsicReg(0x0500, 0x000B)")),
	    named("range-word0", range(0, 1, "rtl8367c_setAsicReg(0x0510, portmask)")),
	    named("range-word1-independent", range(0, 2, "rtl8367c_setAsicReg(0x0511, 0x4000)")),
	    named("range-word1-shared", range(1, 2, "rtl8367c_setAsicReg(0x0511, 0x0000)")),
	    named("range-word2", range(1, 3, "rtl8367c_setAsicReg(0x0512, 0x0000)")),
	    named("range-word3", range(1, 4, "rtl8367c_setAsicReg(0x0513, 0x0000)")),
	    named("range-index", range(1, 7, "rtl8367c_setAsicReg(0x0501, nVlan)")),
	    named("range-command", range(1, 8, "rtl8367c_setAsicReg(0x0500, 0x000B)")),

	    // Rate limits: every call of a port has its line, each port its blanks.
	    {"rate-pc-bc-meter",
	     rate(PKT_BROADCAST, 0x001),
	     "rtk_rate_shareMeter_set",
	     1,
	     {"<3>error:\t\t\t\t\trtk_rate_shareMeter_set() returned 0x00060001", "<3>error: RateLimit Failed"},
	     1},
	    {"rate-pc-bc-index",
	     rate(PKT_BROADCAST, 0x001),
	     "rtk_rate_stormControlMeterIdx_set",
	     1,
	     {"<3>error:\t\t\t\t\trtk_rate_stormControlMeterIdx_set() returned 0x00060001",
	      "<3>error: RateLimit Failed"},
	     2},
	    {"rate-pc-bc-enable",
	     rate(PKT_BROADCAST, 0x001),
	     "rtk_rate_stormControlPortEnable_set",
	     1,
	     {"<3>error:\t\t\t\trtk_rate_stormControlPortEnable_set() returned 0x00060001",
	      "<3>error: RateLimit Failed"},
	     3},
	    {"rate-pc-mc-index-1",
	     rate(PKT_MULTICAST, 0x001),
	     "rtk_rate_stormControlMeterIdx_set",
	     2,
	     {"<3>error: rtk_rate_stormControlMeterIdx_set()\t\t\t\t\treturned 0x00060001",
	      "<3>error: RateLimit Failed"},
	     4},
	    {"rate-pc-mc-enable-1",
	     rate(PKT_MULTICAST, 0x001),
	     "rtk_rate_stormControlPortEnable_set",
	     2,
	     {"<3>error: rtk_rate_stormControlPortEnable_set()\t\t\t\treturned 0x00060001",
	      "<3>error: RateLimit Failed"},
	     5},
	    {"rate-lan-bc-meter",
	     rate(PKT_BROADCAST, 0x003),
	     "rtk_rate_shareMeter_set",
	     2,
	     {"<3>error:rtk_rate_shareMeter_set()\t\t\t\treturned 0x00060001", "<3>error: RateLimit Failed"},
	     4},
	    {"rate-lan-bc-index",
	     rate(PKT_BROADCAST, 0x002),
	     "rtk_rate_stormControlMeterIdx_set",
	     1,
	     {"<3>error:rtk_rate_stormControlMeterIdx_set()\t\t\t\treturned 0x00060001", "<3>error: RateLimit Failed"},
	     2},
	    {"rate-lan-bc-enable",
	     rate(PKT_BROADCAST, 0x002),
	     "rtk_rate_stormControlPortEnable_set",
	     1,
	     {"<3>error:rtk_rate_stormControlPortEnable_set()\t\t\treturned 0x00060001", "<3>error: RateLimit Failed"},
	     3},
	    {"rate-lan-mc-index-1",
	     rate(PKT_MULTICAST, 0x002),
	     "rtk_rate_stormControlMeterIdx_set",
	     2,
	     {"<3>error:rtk_rate_stormControlMeterIdx_set()\t\t\t\t\treturned 0x00060001",
	      "<3>error: RateLimit Failed"},
	     4},
	    {"rate-lan-mc-enable-1",
	     rate(PKT_MULTICAST, 0x002),
	     "rtk_rate_stormControlPortEnable_set",
	     2,
	     {"<3>error:rtk_rate_stormControlPortEnable_set()\t\t\t\treturned 0x00060001",
	      "<3>error: RateLimit Failed"},
	     5},
	    {"rate-lan-mc-enable",
	     rate(PKT_MULTICAST, 0x002),
	     "rtk_rate_stormControlPortEnable_set",
	     1,
	     {"<3>error:rtk_rate_stormControlPortEnable_set()\t\t\treturned 0x00060001", "<3>error: RateLimit Failed"},
	     3},

	    // QoS: the initialisation and the port priority.
	    {"qos-init",
	     {RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 8)},
	     "rtk_qos_init",
	     1,
	     {"<3>error:rtk_qos_init() returned 0x00060001", "<3>error: QOS Init Failed"}},
	    {"qos-init-pvid",
	     {RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 8)},
	     "rtk_vlan_portPvid_set",
	     3,
	     {"<3>error:rtk_vlan_portPvid_set() returned 0x00060001", "<3>error: QOS Init Failed"}},
	    {"qos-init-remap-7",
	     {RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 8)},
	     "rtk_qos_1pPriRemap_set",
	     8,
	     {"<3>error:rtk_qos_1pPriRemap_set() for Queue number 7 returned 0x00060001", "<3>error: QOS Init Failed"}},
	    {"qos-init-selection",
	     {RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 8)},
	     "rtk_qos_priSel_get",
	     2,
	     {"<3>error:rtk_qos_priSel_get() returned 0x00060001", "<3>error: QOS Init Failed"}},
	    {"qos-init-map",
	     {RTL8363NB_IOC_QOS_INIT, RECORD(rtl8363nb_qos_init_rec, queue_num, 8)},
	     "rtk_qos_priMap_set",
	     1,
	     {"<3>error:rtk_qos_priMap_set()\t\t\treturned 0x00060001", "<3>error: QOS Init Failed"}},
	    {"set-port-priority-read",
	     {RTL8363NB_IOC_SET_PORT_PRIORITY, RECORD(rtl8363nb_port_priority_rec, port_mask, 0x003, priority, 5)},
	     "rtk_vlan_portPvid_get",
	     2,
	     {"<3>error:rtk_vlan_portPvid_get()\t\t\t\treturned 0x00060001", "<3>error: Set Port Priority Failed"}},
	    {"set-port-priority-write",
	     {RTL8363NB_IOC_SET_PORT_PRIORITY, RECORD(rtl8363nb_port_priority_rec, port_mask, 0x003, priority, 5)},
	     "rtk_vlan_portPvid_set",
	     2,
	     {"<3>error:rtk_vlan_portPvid_set()\t\t\t\treturned 0x00060001", "<3>error: Set Port Priority Failed"}},
	    {"get-port-priority",
	     {RTL8363NB_IOC_GET_PORT_PRIORITY, RECORD(rtl8363nb_port_priority_rec, port_mask, 0x001, priority, 0)},
	     "rtk_vlan_portPvid_get",
	     1,
	     {"<3>error:rtk_vlan_portPvid_get()\t\t\treturned 0x00060001", "<3>error: Get Port Priority Failed"}},

	    // Mirroring: the lines name the call without its parentheses.
	    {"set-mirror",
	     {RTL8363NB_IOC_SET_PORT_MIRROR,
	      RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x002, monitor_port, 0x400, mirror_enable, 1)},
	     "rtk_mirror_portBased_set",
	     1,
	     {"<3>error: rtk_mirror_portBased_set\t\treturned 0x00060001", "<3>error: SetPortMirror Failed"}},
	    {"get-mirror-rx",
	     {RTL8363NB_IOC_GET_PORT_MIRROR, Bytes(REC_SIZE(rtl8363nb_mirror_rec), 0xee)},
	     "rtl8367c_getAsicPortMirrorRxFunction",
	     1,
	     {"<3>error: rtl8367c_getAsicPortMirrorRxFunction\t\treturned 0x00060001",
	      "<3>error: GetPortMirror Failed"},
	     0,
	     {{RTL8363NB_IOC_SET_PORT_MIRROR,
	       RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x400, mirror_enable, 1)}}},
	    {"get-mirror-tx",
	     {RTL8363NB_IOC_GET_PORT_MIRROR, Bytes(REC_SIZE(rtl8363nb_mirror_rec), 0xee)},
	     "rtl8367c_getAsicPortMirrorTxFunction",
	     1,
	     {"<3>error: rtl8367c_getAsicPortMirrorTxFunction\t\treturned 0x00060001",
	      "<3>error: GetPortMirror Failed"},
	     0,
	     {{RTL8363NB_IOC_SET_PORT_MIRROR,
	       RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x400, mirror_enable, 1)}}},
	    {"get-mirror",
	     {RTL8363NB_IOC_GET_PORT_MIRROR, Bytes(REC_SIZE(rtl8363nb_mirror_rec), 0xee)},
	     "rtk_mirror_portBased_get",
	     1,
	     {"<3>error: rtk_mirror_portBased_get\t\treturned 0x00060001", "<3>error: GetPortMirror Failed"},
	     0,
	     {{RTL8363NB_IOC_SET_PORT_MIRROR,
	       RECORD(rtl8363nb_mirror_rec, mirrored_port, 0x001, monitor_port, 0x400, mirror_enable, 1)}}},
	    {"set-mirror-isolation",
	     {RTL8363NB_IOC_SET_MIRROR_ISOLATION, RECORD(rtl8363nb_mirror_isolation_rec, mirror_isolation, 1)},
	     "rtk_mirror_portIso_set",
	     1,
	     {"<3>error: rtk_mirror_portIso_set\t\treturned 0x00060001", "<3>error: SetPortMirrorIsolation Failed"}},
	    {"get-mirror-isolation",
	     {RTL8363NB_IOC_GET_MIRROR_ISOLATION, Bytes(REC_SIZE(rtl8363nb_mirror_isolation_rec), 0xee)},
	     "rtk_mirror_portIso_get",
	     1,
	     {"<3>error: rtk_mirror_portIso_get\t\treturned 0x00060001", "<3>error: GetPortMirrorIsolation Failed"}},
	};
	return all;
}

// Sim supplies ioctl(), log() and chip(); WithParamInterface adds just the row. TestWithParam
// would bring in a second Test base beside the one Sim already has.
class FailureLines : public Sim, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailureLines, StopAtTheFailingCallWithTheirLines)
{
	const FailureCase &c = GetParam();
	// Runs before the fault is armed, so a set-up command that uses the same chip function is not
	// the one that fails.
	for (const Command &s : c.setup)
		ASSERT_EQ(ioctl(s.code, s.rec).status, 0) << "set-up";
	// Drops what the set-up logged and called; otherwise its chip calls would add to the count
	// compared with c.calls.
	clear();
	// An ASSERT, since with no fault armed the command could succeed and the checks below would
	// say little about the cause.
	ASSERT_EQ(model_fault_add(c.fn, c.nth, c.fault), 0);
	const IoctlResult r = ioctl(c.cmd.code, c.cmd.rec);
	// Disarmed before the first check, because a failing ASSERT leaves the test at once and would
	// skip it.
	model_fault_clear();

	EXPECT_EQ(r.status, c.status);
	EXPECT_EQ(r.rec, c.cmd.rec) << "nothing is copied back after a failure";
	const std::vector<std::string> lines = log();
	// Must stop the test when the log is too short: the subtraction below would otherwise step
	// back past begin().
	ASSERT_GE(lines.size(), c.last_lines.size());
	const auto tail = lines.end() - static_cast<long>(c.last_lines.size());
	EXPECT_EQ(std::vector<std::string>(tail, lines.end()), c.last_lines);
	// rfind with position 0 looks for the prefix at the start of the line only and returns 0 when
	// it is there. Lines at other levels, such as the <7> traces of earlier register writes, may
	// stand before the tail.
	for (auto l = lines.begin(); l != tail; ++l)
		EXPECT_NE(l->rfind("<3>", 0), 0u) << "an error line before the command's own: " << *l;
	// The failing call is recorded too, so it has to be the newest entry.
	EXPECT_EQ(last_call().value("call", ""), c.fn) << "nothing after the failing call ran";
	// The name alone does not tell two calls of one function apart; the count does. In
	// no-sep-word2 the calls are all register writes, and exactly 3 must have been made. A 0 means
	// the row leaves the count open.
	if (c.calls) {
		EXPECT_EQ(chip().size(), c.calls);
	}
}

// Gives each test its row's name in place of a number. GoogleTest takes only letters, digits and
// underscores there and wants the names unique, so early-init-mdix becomes early_init_mdix, and
// two rows that differ just in a dash and an underscore would clash.
INSTANTIATE_TEST_SUITE_P(Commands, FailureLines, ::testing::ValuesIn(cases()), [](const auto &info) {
	std::string n = info.param.name;
	for (char &ch : n)
		if (ch == '-')
			ch = '_';
	return n;
});

} // namespace
} // namespace sw_test
