// SPDX-License-Identifier: LicenseRef-Proprietary
/* Energy saving: EEE per front port and the switch-wide green Ethernet mode,
 * passed through to the chip unchanged. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

// Hands a setting to the chip or fetches one, returning 0 or, through chip_failed, a status with
// the failing call logged. The EEE pair refuses the CPU port and then loops over the front ports
// in the mask, while the green Ethernet pair makes a single call without a port. No state is kept
// here between calls.
const char EEE_SET_FAILED_PC[] = KERN_ERR "error:rtk_eee_portEnable_set() for PC Port\t\t\t\t\treturned 0x%08x\n";
const char EEE_SET_FAILED_LAN[] = KERN_ERR "error:rtk_eee_portEnable_set() for LAN Port\t\t\t\t\treturned 0x%08x\n";
const char EEE_GET_FAILED_PC[] = KERN_ERR "error:rtk_eee_portEnable_get() for PC Port\t\t\t\t\treturned 0x%08x\n";
const char EEE_GET_FAILED_LAN[] = KERN_ERR "error:rtk_eee_portEnable_get() for LAN Port\t\t\t\t\treturned 0x%08x\n";

} // namespace

extern "C" s32 rtl8363nb_SetEEEPort(u32 port_mask, u32 eee_state)
{
	// The CPU bit refuses the whole request: SEL_CPU | SEL_PC returns ST_EINVAL with the PC port
	// untouched.
	if (port_mask & SEL_CPU) {
		sw_printk(KERN_ERR "Error:\t\t\tEEE mode not supported for CPU port");
		return ST_EINVAL;
	}
	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const rtk_api_ret_t ret = rtk_eee_portEnable_set(p.chip.id, eee_state);
		// Stops at the first failure without undoing a port already written.
		if (ret != 0)
			return chip_failed(p.sel == SEL_PC ? EEE_SET_FAILED_PC : EEE_SET_FAILED_LAN, ret);
	}
	return 0;
}

extern "C" s32 rtl8363nb_GetEEEPort(u32 port_mask, u32 *eee_state)
{
	if (port_mask & SEL_CPU) {
		sw_printk(KERN_ERR "Error:\t\t\tEEE mode not supported for CPU port");
		return ST_EINVAL;
	}
	/* With both ports named the LAN port's state is the one reported. */
	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		// Both ports store through the same pointer, so the later read replaces the earlier one.
		const rtk_api_ret_t ret = rtk_eee_portEnable_get(p.chip.id, eee_state);
		if (ret != 0)
			return chip_failed(p.sel == SEL_PC ? EEE_GET_FAILED_PC : EEE_GET_FAILED_LAN, ret);
	}
	return 0;
}

extern "C" s32 rtl8363nb_SetGreenEthernet_Mode(u32 green_state)
{
	const rtk_api_ret_t ret = rtk_switch_greenEthernet_set(green_state);
	// The chip's own code appears only in the log line; the caller gets chip_failed's status.
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_switch_greenEthernet_set () \t\t\t\treturned 0x%08x\n", ret);
	return 0;
}

extern "C" s32 rtl8363nb_GetGreenEthernet_Mode(u32 *green_state)
{
	const rtk_api_ret_t ret = rtk_switch_greenEthernet_get(green_state);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_switch_greenEthernet_get () \t\t\t\treturned 0x%08x\n", ret);
	return 0;
}
