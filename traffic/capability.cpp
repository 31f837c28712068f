// SPDX-License-Identifier: LicenseRef-Proprietary
/* Capability queries: fixed answers of this switch; no chip access. */
#include "../include/rtl8363nb_ops.h"
#include "../platform/kernel.h"

// Each query stores constants through the caller's pointers, which must be valid, and returns 0;
// calls may come in any order. The 1G port query is the one that takes an input and the one that
// can fail. The queue and rule queries give a 16-bit count next to the supported value, and the
// rest give a single 32-bit value.
extern "C" s32 rtl8363nb_IsSwitchPortSupport1G(u32 port_mask, u32 *supported)
{
	// The mask must equal one of the three constants exactly; a combination that matches none is
	// refused, and *supported then stays unwritten.
	if (port_mask != SEL_PC && port_mask != SEL_LAN && port_mask != SEL_CPU) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}
	*supported = RTL8363NB_CAP_SUPPORTED;
	return 0;
}

extern "C" s32 rtl8363nb_IsSwitchSupportPriorityQ(u16 *queue_count, u32 *supported)
{
	*queue_count = RTL8363NB_CAP_PRIORITY_QUEUES;
	*supported = RTL8363NB_CAP_SUPPORTED;
	return 0;
}

extern "C" s32 rtl8363nb_IsSwitchSupportL2TrafficRules(u16 *rule_count, u32 *supported)
{
	*rule_count = RTL8363NB_CAP_RULES;
	*supported = RTL8363NB_CAP_SUPPORTED;
	return 0;
}

// This query and those below share one signature, which lets serve_value call them through a
// function pointer.
extern "C" s32 rtl8363nb_IsSwitchSupportBPDUsRedirectRules(u32 *capability_value)
{
	*capability_value = RTL8363NB_CAP_SUPPORTED;
	return 0;
}

extern "C" s32 rtl8363nb_VLANLearningMode(u32 *capability_value)
{
	*capability_value = RTL8363NB_CAP_LEARNING_MODES;
	return 0;
}

extern "C" s32 rtl8363nb_SwitchSupportVlanPortBasedMode(u32 *capability_value)
{
	*capability_value = RTL8363NB_CAP_SUPPORTED;
	return 0;
}

extern "C" s32 rtl8363nb_SwitchSupportVlanDot1qMode(u32 *capability_value)
{
	*capability_value = RTL8363NB_CAP_SUPPORTED;
	return 0;
}

extern "C" s32 rtl8363nb_SwitchSupportEEE(u32 *capability_value)
{
	*capability_value = RTL8363NB_CAP_SUPPORTED;
	return 0;
}

extern "C" s32 rtl8363nb_SwitchSupportGreenEthernet(u32 *capability_value)
{
	*capability_value = RTL8363NB_CAP_SUPPORTED;
	return 0;
}

extern "C" s32 rtl8363nb_SwitchSupportedVlanSeparationModes(u32 *capability_value)
{
	*capability_value = RTL8363NB_CAP_VLAN_SEPARATION;
	return 0;
}

extern "C" s32 rtl8363nb_SwitchSupportedACLFields(u32 *capability_value)
{
	*capability_value = RTL8363NB_CAP_RULE_FIELDS;
	return 0;
}
