// SPDX-License-Identifier: LicenseRef-Proprietary
/* The aging time of the address table, in seconds. */
#include "../include/rtl8363nb_ops.h"
#include "../platform/chip_api.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

// Hands the aging time to the chip API and reads it back, returning chip_failed's result on a
// non-zero code.
extern "C" s32 rtl8363nb_SetAgeTimer(u16 age_time)
{
	const rtk_api_ret_t rc = rtk_l2_aging_set(age_time);
	if (rc != 0)
		return chip_failed(KERN_ERR "error: rtk_l2_aging_set() returned 0x%08x\n", rc);
	return ST_OK;
}

extern "C" s32 rtl8363nb_GetAgeTimer(u16 *age_time)
{
	// Read into a local first, so *age_time stays untouched when the chip call fails.
	u32 value = 0;
	const rtk_api_ret_t rc = rtk_l2_aging_get(&value);
	if (rc != 0)
		return chip_failed(KERN_ERR "error: rtk_l2_aging_get() returned 0x%08x\n", rc);
	*age_time = (u16)value;
	return ST_OK;
}
