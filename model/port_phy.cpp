/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_port_reset(void)
{
}

extern "C" s32 model_phy_link_set(u32, u32, u32, u32)
{
	return CHIP_ERR_FAILED;
}

extern "C" s32 model_phy_reg_poke(u32, u32, u32)
{
	return CHIP_ERR_FAILED;
}

extern "C" rtk_api_ret_t rtk_port_phyStatus_get(rtk_port_t port, u32 *link, u32 *speed, u32 *duplex)
{
	(void)port;
	(void)link;
	(void)speed;
	(void)duplex;
	MODEL_BEGIN("rtk_port_phyStatus_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_adminEnable_set(rtk_port_t port, rtk_enable_t enable)
{
	(void)port;
	(void)enable;
	MODEL_BEGIN("rtk_port_adminEnable_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_adminEnable_get(rtk_port_t port, rtk_enable_t *enable)
{
	(void)port;
	(void)enable;
	MODEL_BEGIN("rtk_port_adminEnable_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyAutoNegoAbility_set(rtk_port_t port, rtk_port_phy_ability_t *ability)
{
	(void)port;
	(void)ability;
	MODEL_BEGIN("rtk_port_phyAutoNegoAbility_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyAutoNegoAbility_get(rtk_port_t port, rtk_port_phy_ability_t *ability)
{
	(void)port;
	(void)ability;
	MODEL_BEGIN("rtk_port_phyAutoNegoAbility_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyForceModeAbility_set(rtk_port_t port, rtk_port_phy_ability_t *ability)
{
	(void)port;
	(void)ability;
	MODEL_BEGIN("rtk_port_phyForceModeAbility_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyForceModeAbility_get(rtk_port_t port, rtk_port_phy_ability_t *ability)
{
	(void)port;
	(void)ability;
	MODEL_BEGIN("rtk_port_phyForceModeAbility_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyMdx_set(rtk_port_t port, u32 mode)
{
	(void)port;
	(void)mode;
	MODEL_BEGIN("rtk_port_phyMdx_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyMdx_get(rtk_port_t port, u32 *mode)
{
	(void)port;
	(void)mode;
	MODEL_BEGIN("rtk_port_phyMdx_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyMdxStatus_get(rtk_port_t port, u32 *status)
{
	(void)port;
	(void)status;
	MODEL_BEGIN("rtk_port_phyMdxStatus_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyReg_set(rtk_port_t port, u32 reg, u32 value)
{
	(void)port;
	(void)reg;
	(void)value;
	MODEL_BEGIN("rtk_port_phyReg_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_port_phyReg_get(rtk_port_t port, u32 reg, u32 *value)
{
	(void)port;
	(void)reg;
	(void)value;
	MODEL_BEGIN("rtk_port_phyReg_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_stp_mstpState_set(u32 msti, rtk_port_t port, u32 state)
{
	(void)msti;
	(void)port;
	(void)state;
	MODEL_BEGIN("rtk_stp_mstpState_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_stp_mstpState_get(u32 msti, rtk_port_t port, u32 *state)
{
	(void)msti;
	(void)port;
	(void)state;
	MODEL_BEGIN("rtk_stp_mstpState_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_led_modeForce_set(rtk_port_t port, u32 group, u32 mode)
{
	(void)port;
	(void)group;
	(void)mode;
	MODEL_BEGIN("rtk_led_modeForce_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_eee_portEnable_set(rtk_port_t port, rtk_enable_t enable)
{
	(void)port;
	(void)enable;
	MODEL_BEGIN("rtk_eee_portEnable_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_eee_portEnable_get(rtk_port_t port, rtk_enable_t *enable)
{
	(void)port;
	(void)enable;
	MODEL_BEGIN("rtk_eee_portEnable_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
