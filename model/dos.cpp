// SPDX-License-Identifier: LicenseRef-Proprietary
/* DoS checks of the model: checks 0 to DOS_CHECK_NUM-1, each on or off;
 * all off at power-on. */
#include "chip_impl.h"
#include "traffic.h"

namespace
{

// One flag per check, 0 or 1: the setter refuses larger values, and model_dos_state_ok tests the
// same range.
u32 g_dos[DOS_CHECK_NUM];

} // namespace

extern "C" void model_dos_reset(void)
{
	for (u32 t = 0; t < DOS_CHECK_NUM; t++)
		g_dos[t] = 0;
}

extern "C" u32 model_dos_check(u32 t)
{
	// An index past the table reads as off instead of failing.
	return t < DOS_CHECK_NUM ? g_dos[t] : 0;
}

extern "C" rtk_api_ret_t rtl8367c_setAsicPortDos(u32 type, u32 enable)
{
	// An injected fault returns from inside this macro, so g_dos keeps its old value.
	MODEL_BEGIN("rtl8367c_setAsicPortDos", 2, MODEL_ARG_U32("type", type), MODEL_ARG_U32("enable", enable));
	if (type >= DOS_CHECK_NUM || enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_dos[type] = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtl8367c_getAsicPortDos(u32 type, u32 *enable)
{
	MODEL_BEGIN("rtl8367c_getAsicPortDos", 2, MODEL_ARG_U32("type", type), MODEL_ARG_P(MA_PU32, "enable", enable));
	// Tested before type, so a null pointer with a bad type gives CHIP_ERR_NULL_POINTER.
	if (!enable)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (type >= DOS_CHECK_NUM)
		return MODEL_END(CHIP_ERR_INPUT);
	*enable = g_dos[type];
	return MODEL_END(CHIP_OK);
}

extern "C" int model_dos_state_ok(void)
{
	for (u32 e : g_dos)
		if (e > 1)
			return 0;
	return 1;
}

extern "C" void *model_dos_state(u32 *size)
{
	*size = sizeof(g_dos);
	// The live table, not a copy: writes through it bypass the setter's range check.
	return &g_dos;
}
