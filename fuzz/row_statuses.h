/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The statuses each command may return, beside the command index: 0 always,
// -14 for rows that copy a record, and what the operation itself returns
// (-22 also where it refuses a value out of range before touching anything).
// A row whose operation passes the chip API's code on may also return that.
#pragma once

#include <cstdint>
#include <cstring>

#include "commands/index.h"
#include "include/rtl8363nb.h"
#include "platform/chip_api.h"

namespace fuzz
{

enum : unsigned {
	S_EIO = 1u << 0,    // -5
	S_EINVAL = 1u << 1, // -22
	S_EPERM = 1u << 2,  // -1: the counter area is too small
	S_NOSUP = 1u << 3,  // -95: the VLAN mode operations
	S_CHIP = 1u << 4,   // the chip API's code, unchanged
};

struct RowStatuses {
	const char *op; // without the rtl8363nb_ prefix
	unsigned set;
};

constexpr RowStatuses kRowStatuses[] = {
    {"EarlyInit", S_EIO},
    {"GetLinkStatus", S_EIO | S_EINVAL},
    {"SetLinkStatus", S_EIO | S_EINVAL},
    {"SetAutoMDIXPort", S_EIO},
    {"GetAutoMDIXPort", S_EIO | S_EINVAL},
    {"SetLinkMode", S_EIO | S_EINVAL},
    {"GetLinkMode", S_EIO | S_EINVAL},
    {"AddMacAddr", S_EIO | S_EINVAL},
    {"DelMacAddr", S_EIO | S_EINVAL},
    {"SetAgeTimer", S_EIO},
    {"GetAgeTimer", S_EIO},
    {"QoSInit", S_EIO},
    {"SetPortPriority", S_EIO},
    {"GetPortPriority", S_EIO | S_EINVAL},
    {"GetPriorityRemapping", S_EIO},
    {"SetPriorityRemapping", S_EIO},
    {"SetRemapToDefaults", S_EIO},
    {"SetMappingPriorityToQueue", S_EIO | S_EINVAL},
    {"GetMappingPriorityToQueue", S_EIO | S_EINVAL},
    {"SetFlowControlMode", S_EIO | S_EINVAL},
    {"GetFlowControlMode", S_EIO | S_EINVAL},
    {"RateLimit", S_EIO},
    {"SetPortMirror", S_EIO | S_EINVAL},
    {"GetPortMirror", S_EIO},
    {"RulesInit", S_EIO},
    {"AddDefaultRules", S_EIO},
    {"AddDot1xRules", S_EIO},
    {"ShowAllRules", S_EIO},
    {"DelAllRules", S_EIO},
    {"SetRules", S_EIO},
    {"SetRulesOnPort", S_EIO},
    {"ForwardBPDUs", S_EIO | S_CHIP},
    {"ForwardAllPackets", S_EIO | S_CHIP},
    {"ForwardAllPacketsNoRedirect", S_EIO | S_CHIP},
    {"DropPackets", S_EIO},
    {"IsSwitchPortSupport1G", S_EINVAL},
    {"EthernetLedTest", S_EIO | S_EINVAL},
    {"SetTestMode", S_EIO | S_EINVAL},
    {"GetTestMode", S_EIO | S_EINVAL},
    {"VlanInit", S_EIO},
    {"VlanSetMode", S_EIO | S_NOSUP | S_EINVAL},
    {"VlanGetMode", S_EIO | S_NOSUP},
    {"VlanCreate", S_EINVAL | S_CHIP},
    {"VlanDelete", S_EIO | S_EINVAL | S_CHIP},
    {"VlanAddPort", S_EIO | S_EINVAL | S_CHIP},
    {"VlanSetPVID", S_EIO | S_EINVAL},
    {"VlanGetPVID", S_EINVAL | S_CHIP},
    {"VLAN_no_separation", S_EIO | S_EINVAL | S_CHIP},
    {"CreateVlanAndAddItToPort", S_EIO | S_EINVAL | S_CHIP},
    {"SetUnknownMcastFwdDest", S_EIO},
    {"GetUnknownMcastFwdDest", S_CHIP},
    {"ResetLinkOnPort", S_EIO | S_EINVAL},
    {"RestartAutoNeg", S_EIO | S_EINVAL},
    {"ResetSettings", S_EIO},
    {"setStpState", S_EIO | S_EINVAL},
    {"getStpState", S_EIO | S_EINVAL},
    {"IsSwitchSupportPriorityQ", 0},
    {"IsSwitchSupportL2TrafficRules", 0},
    {"IsSwitchSupportBPDUsRedirectRules", 0},
    {"VLANLearningMode", 0},
    {"SwitchSupportVlanPortBasedMode", 0},
    {"SwitchSupportVlanDot1qMode", 0},
    {"SetDoSProtection", S_EIO | S_EINVAL},
    {"GetDoSProtection", S_EIO | S_EINVAL},
    {"SwitchSupportEEE", 0},
    {"SetEEEPort", S_EIO | S_EINVAL},
    {"GetEEEPort", S_EIO | S_EINVAL},
    {"SwitchSupportGreenEthernet", 0},
    {"SetGreenEthernet_Mode", S_EIO},
    {"GetGreenEthernet_Mode", S_EIO},
    {"SwitchSupportedVlanSeparationModes", 0},
    {"SwitchSupportedACLFields", 0},
    {"GetStatCounters", S_EPERM | S_EINVAL | S_EIO | S_CHIP},
    {"GetPortMirrorIsolation", S_EIO},
    {"SetPortMirrorIsolation", S_EIO},
};

// The set of a row, found by its operation's name; ~0u when the row has none
// here (every row must have one).
inline unsigned row_statuses(const cmd_row *row)
{
	const char *op = row->op;
	if (std::strncmp(op, "rtl8363nb_", 10) == 0)
		op += 10;
	for (const RowStatuses &r : kRowStatuses)
		if (std::strcmp(r.op, op) == 0)
			return r.set;
	return ~0u;
}

inline bool is_chip_code(int32_t st)
{
	return st >= CHIP_ERR_FAILED && st <= 0x000600FF;
}

// Whether st is one the row can return; injected is the chip code a
// scheduled failure returns (0: none).
inline bool status_allowed(const cmd_row *row, int32_t st, int32_t injected)
{
	const unsigned set = row_statuses(row);
	if ((set & S_CHIP) && injected && st == injected)
		return true;
	switch (st) {
	case 0:
		return true;
	case ST_EFAULT:
		return row->in || row->out;
	case ST_EIO:
		return set & S_EIO;
	case ST_EINVAL:
		return set & S_EINVAL;
	case ST_EPERM_COUNTERS:
		return set & S_EPERM;
	case ST_EOPNOTSUPP:
		return set & S_NOSUP;
	default:
		return (set & S_CHIP) && is_chip_code(st);
	}
}

} // namespace fuzz
