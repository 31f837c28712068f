/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_mirror_reset(void)
{
}

extern "C" rtk_api_ret_t rtk_mirror_portBased_set(rtk_port_t mirroring_port, u32 rx_portmask, u32 tx_portmask)
{
	(void)mirroring_port;
	(void)rx_portmask;
	(void)tx_portmask;
	MODEL_BEGIN("rtk_mirror_portBased_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_mirror_portBased_get(rtk_port_t *mirroring_port, u32 *rx_portmask, u32 *tx_portmask)
{
	(void)mirroring_port;
	(void)rx_portmask;
	(void)tx_portmask;
	MODEL_BEGIN("rtk_mirror_portBased_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_mirror_portIso_set(rtk_enable_t enable)
{
	(void)enable;
	MODEL_BEGIN("rtk_mirror_portIso_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_mirror_portIso_get(rtk_enable_t *enable)
{
	(void)enable;
	MODEL_BEGIN("rtk_mirror_portIso_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtl8367c_getAsicPortMirrorRxFunction(u32 *enabled)
{
	(void)enabled;
	MODEL_BEGIN("rtl8367c_getAsicPortMirrorRxFunction", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtl8367c_getAsicPortMirrorTxFunction(u32 *enabled)
{
	(void)enabled;
	MODEL_BEGIN("rtl8367c_getAsicPortMirrorTxFunction", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
