// SPDX-License-Identifier: LicenseRef-Proprietary
/* DoS checks, named by the user's DoS type and translated into the chip's
 * own check number. */
#include "../include/rtl8363nb_ops.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

/* Chip check of each DoS type; types 1 and 2 share a check. */
const u32 g_dos_check_of_type[] = {1, 2, 2, 5, 4, 3};

bool dos_check(u32 dos_type, u32 *check)
{
	if (dos_type >= SW_ARRAY_SIZE(g_dos_check_of_type)) {
		sw_printk(KERN_ERR "error: Invalid Dos type\n");
		return false;
	}
	*check = g_dos_check_of_type[dos_type];
	return true;
}

} // namespace

extern "C" s32 rtl8363nb_SetDoSProtection(u32 dos_type, u32 dos_state)
{
	if (dos_state > 1) {
		sw_printk(KERN_ERR "error: Invalid Dos status\n");
		return ST_EINVAL;
	}
	u32 check = 0;
	if (!dos_check(dos_type, &check))
		return ST_EINVAL;
	const rtk_api_ret_t ret = rtl8367c_setAsicPortDos(check, dos_state);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtl8367c_setAsicPortDos() returned 0x%08x\n", ret);
	return 0;
}

extern "C" s32 rtl8363nb_GetDoSProtection(u32 dos_type, u32 *dos_state)
{
	u32 check = 0;
	if (!dos_check(dos_type, &check))
		return ST_EINVAL;
	const rtk_api_ret_t ret = rtl8367c_getAsicPortDos(check, dos_state);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtl8367c_getAsicPortDos() returned 0x%08x\n", ret);
	return 0;
}
