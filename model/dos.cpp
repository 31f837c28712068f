/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_dos_reset(void)
{
}

extern "C" rtk_api_ret_t rtl8367c_setAsicPortDos(u32 type, u32 enable)
{
	(void)type;
	(void)enable;
	MODEL_BEGIN("rtl8367c_setAsicPortDos", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtl8367c_getAsicPortDos(u32 type, u32 *enable)
{
	(void)type;
	(void)enable;
	MODEL_BEGIN("rtl8367c_getAsicPortDos", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
