/* Rates of the model: the shared meters, storm control per port and storm
 * group (its meter and whether it is on) and the egress bandwidth control of
 * each port's queues. At power-on every meter is a bit-rate meter at the
 * highest rate with the inter-frame gap counted, and nothing is on. */
#include "traffic.h"

namespace
{

constexpr u32 PORT_SLOTS = 3; /* chip ports 1, 3, 16 */

struct limit {
	u32 meter;
	u32 enable;
};

struct rate_state {
	model_meter meters[METER_NUM];
	limit storm[PORT_SLOTS][STORM_GROUP_NUM];
	limit egr[PORT_SLOTS][QOS_QUEUE_MAX];
};

rate_state g_rate;

/* Slot of an existing chip port, or PORT_SLOTS. */
u32 port_slot(u32 port)
{
	switch (port) {
	case 1:
		return 0;
	case 3:
		return 1;
	case 16:
		return 2;
	default:
		return PORT_SLOTS;
	}
}

} // namespace

extern "C" void model_rate_reset(void)
{
	g_rate = rate_state{};
	for (u32 i = 0; i < METER_NUM; i++)
		g_rate.meters[i] = model_meter{METER_TYPE_BPS, METER_RATE_MAX, 1};
}

extern "C" s32 model_meter_get(u32 index, struct model_meter *m)
{
	if (index >= METER_NUM || !m)
		return CHIP_ERR_METER;
	*m = g_rate.meters[index];
	return CHIP_OK;
}

extern "C" s32 model_storm_get(u32 port, u32 group, u32 *meter, u32 *enable)
{
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return CHIP_ERR_PORT_ID;
	if (group >= STORM_GROUP_NUM)
		return CHIP_ERR_INPUT;
	*meter = g_rate.storm[s][group].meter;
	*enable = g_rate.storm[s][group].enable;
	return CHIP_OK;
}

extern "C" s32 model_egr_queue_get(u32 port, u32 queue, u32 *meter, u32 *enable)
{
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return CHIP_ERR_PORT_ID;
	if (queue >= QOS_QUEUE_MAX)
		return CHIP_ERR_QUEUE;
	*meter = g_rate.egr[s][queue].meter;
	*enable = g_rate.egr[s][queue].enable;
	return CHIP_OK;
}

extern "C" rtk_api_ret_t rtk_rate_shareMeter_set(u32 index, u32 type, u32 rate, rtk_enable_t ifg_include)
{
	MODEL_BEGIN("rtk_rate_shareMeter_set", 4, MODEL_ARG_U32("index", index), MODEL_ARG_U32("type", type),
	            MODEL_ARG_U32("rate", rate), MODEL_ARG_U32("ifg_include", ifg_include));
	if (index >= METER_NUM)
		return MODEL_END(CHIP_ERR_METER);
	if (type > METER_TYPE_PPS || rate > METER_RATE_MAX || ifg_include > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_rate.meters[index] = model_meter{type, rate, ifg_include};
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_rate_egrQueueBwCtrlRate_set(rtk_port_t port, u32 queue, u32 meter_index)
{
	MODEL_BEGIN("rtk_rate_egrQueueBwCtrlRate_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("queue", queue),
	            MODEL_ARG_U32("meter_index", meter_index));
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (queue >= QOS_QUEUE_MAX)
		return MODEL_END(CHIP_ERR_QUEUE);
	if (meter_index >= METER_NUM)
		return MODEL_END(CHIP_ERR_METER);
	g_rate.egr[s][queue].meter = meter_index;
	return MODEL_END(CHIP_OK);
}

/* Queue 0xFF stands for every queue of the port. */
extern "C" rtk_api_ret_t rtk_rate_egrQueueBwCtrlEnable_set(rtk_port_t port, u32 queue, rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_rate_egrQueueBwCtrlEnable_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("queue", queue),
	            MODEL_ARG_U32("enable", enable));
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (queue >= QOS_QUEUE_MAX && queue != 0xFF)
		return MODEL_END(CHIP_ERR_QUEUE);
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	for (u32 q = 0; q < QOS_QUEUE_MAX; q++)
		if (queue == 0xFF || queue == q)
			g_rate.egr[s][q].enable = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_rate_stormControlPortEnable_set(rtk_port_t port, u32 storm_type, rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_rate_stormControlPortEnable_set", 3, MODEL_ARG_U32("port", port),
	            MODEL_ARG_U32("storm_type", storm_type), MODEL_ARG_U32("enable", enable));
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (storm_type >= STORM_GROUP_NUM || enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_rate.storm[s][storm_type].enable = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_rate_stormControlMeterIdx_set(rtk_port_t port, u32 storm_type, u32 index)
{
	MODEL_BEGIN("rtk_rate_stormControlMeterIdx_set", 3, MODEL_ARG_U32("port", port),
	            MODEL_ARG_U32("storm_type", storm_type), MODEL_ARG_U32("index", index));
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (storm_type >= STORM_GROUP_NUM)
		return MODEL_END(CHIP_ERR_INPUT);
	if (index >= METER_NUM)
		return MODEL_END(CHIP_ERR_METER);
	g_rate.storm[s][storm_type].meter = index;
	return MODEL_END(CHIP_OK);
}
