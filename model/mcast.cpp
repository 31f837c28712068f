/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_mcast_reset(void)
{
}

extern "C" rtk_api_ret_t rtk_trap_unknownMcastPktAction_set(rtk_port_t port, u32 type, u32 action)
{
	(void)port;
	(void)type;
	(void)action;
	MODEL_BEGIN("rtk_trap_unknownMcastPktAction_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_trap_unknownMcastPktAction_get(rtk_port_t port, u32 type, u32 *action)
{
	(void)port;
	(void)type;
	(void)action;
	MODEL_BEGIN("rtk_trap_unknownMcastPktAction_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_igmp_static_router_port_set(u32 portmask)
{
	(void)portmask;
	MODEL_BEGIN("rtk_igmp_static_router_port_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
