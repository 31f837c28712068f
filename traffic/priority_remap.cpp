// SPDX-License-Identifier: LicenseRef-Proprietary
/* 802.1p priority to internal priority remapping. */
#include "../include/rtl8363nb_ops.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

// Passes one 802.1p priority at a time to the chip library, with no range check or cached copy
// here. A library error goes through chip_failed, whose result is the status returned.
extern "C" s32 rtl8363nb_SetPriorityRemapping(u16 dot1p_priority, u32 internal_priority)
{
	const rtk_api_ret_t ret = rtk_qos_1pPriRemap_set(dot1p_priority, internal_priority);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_qos_1pPriRemap_set() returned 0x%08x\n", ret);
	return 0;
}

extern "C" s32 rtl8363nb_GetPriorityRemapping(u16 dot1p_priority, u32 *internal_priority)
{
	const rtk_api_ret_t ret = rtk_qos_1pPriRemap_get(dot1p_priority, internal_priority);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_qos_1pPriRemap_get() returned 0x%08x\n", ret);
	return 0;
}
