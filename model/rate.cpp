/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_rate_reset(void)
{
}

extern "C" rtk_api_ret_t rtk_rate_shareMeter_set(u32 index, u32 type, u32 rate, rtk_enable_t ifg_include)
{
	(void)index;
	(void)type;
	(void)rate;
	(void)ifg_include;
	MODEL_BEGIN("rtk_rate_shareMeter_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_rate_egrQueueBwCtrlRate_set(rtk_port_t port, u32 queue, u32 meter_index)
{
	(void)port;
	(void)queue;
	(void)meter_index;
	MODEL_BEGIN("rtk_rate_egrQueueBwCtrlRate_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_rate_egrQueueBwCtrlEnable_set(rtk_port_t port, u32 queue, rtk_enable_t enable)
{
	(void)port;
	(void)queue;
	(void)enable;
	MODEL_BEGIN("rtk_rate_egrQueueBwCtrlEnable_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_rate_stormControlPortEnable_set(rtk_port_t port, u32 storm_type, rtk_enable_t enable)
{
	(void)port;
	(void)storm_type;
	(void)enable;
	MODEL_BEGIN("rtk_rate_stormControlPortEnable_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_rate_stormControlMeterIdx_set(rtk_port_t port, u32 storm_type, u32 index)
{
	(void)port;
	(void)storm_type;
	(void)index;
	MODEL_BEGIN("rtk_rate_stormControlMeterIdx_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
