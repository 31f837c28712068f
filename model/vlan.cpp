/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_vlan_reset(void)
{
}

extern "C" int model_vlan_ingress(u32, const u8 *, u32, u32 *vid, u32 *allowed)
{
	*vid = 0;
	*allowed = MODEL_ALL_PORTS_MASK;
	return 1;
}

extern "C" int model_vlan_egress_tagged(u32, u32, int arrived_tagged)
{
	return arrived_tagged;
}

extern "C" rtk_api_ret_t rtk_vlan_init(void)
{
	MODEL_BEGIN("rtk_vlan_init", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_reset(void)
{
	MODEL_BEGIN("rtk_vlan_reset", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_set(u32 vid, rtk_vlan_cfg_t *cfg)
{
	(void)vid;
	(void)cfg;
	MODEL_BEGIN("rtk_vlan_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_get(u32 vid, rtk_vlan_cfg_t *cfg)
{
	(void)vid;
	(void)cfg;
	MODEL_BEGIN("rtk_vlan_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_reservedVidAction_set(u32 action_vid0, u32 action_vid4095)
{
	(void)action_vid0;
	(void)action_vid4095;
	MODEL_BEGIN("rtk_vlan_reservedVidAction_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_portPvid_set(rtk_port_t port, u32 pvid, u32 priority)
{
	(void)port;
	(void)pvid;
	(void)priority;
	MODEL_BEGIN("rtk_vlan_portPvid_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_portPvid_get(rtk_port_t port, u32 *pvid, u32 *priority)
{
	(void)port;
	(void)pvid;
	(void)priority;
	MODEL_BEGIN("rtk_vlan_portPvid_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_tagMode_set(rtk_port_t port, u32 mode)
{
	(void)port;
	(void)mode;
	MODEL_BEGIN("rtk_vlan_tagMode_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_portIgrFilterEnable_set(rtk_port_t port, rtk_enable_t enable)
{
	(void)port;
	(void)enable;
	MODEL_BEGIN("rtk_vlan_portIgrFilterEnable_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_egrFilterEnable_set(rtk_enable_t enable)
{
	(void)enable;
	MODEL_BEGIN("rtk_vlan_egrFilterEnable_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_vlan_egrFilterEnable_get(rtk_enable_t *enable)
{
	(void)enable;
	MODEL_BEGIN("rtk_vlan_egrFilterEnable_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtl8367c_setAsicReg(u32 reg, u32 value)
{
	(void)reg;
	(void)value;
	MODEL_BEGIN("rtl8367c_setAsicReg", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
