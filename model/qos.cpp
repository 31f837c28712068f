// SPDX-License-Identifier: LicenseRef-Proprietary
/* QoS of the model: the number of output queues, the 802.1p remap table,
 * one priority-to-queue table per queue count and the two priority
 * selection tables with their weights.
 *
 * rtk_qos_init (and power-on, as with one queue) leaves: 802.1p priority i
 * remapped to internal priority i; for every queue count n the IEEE 802.1Q
 * default traffic-class table for n queues; selection table 0 weighing the
 * 802.1Q priority above the port priority, table 1 the other way round. */
#include "chip_impl.h"
#include "pipeline.h"
#include "traffic.h"

namespace
{

struct qos_state {
	u32 queue_num;
	u32 remap[QOS_PRI_NUM];
	u32 pri2qid[QOS_QUEUE_MAX][QOS_PRI_NUM]; /* [queue count - 1][priority] */
	rtk_priority_select_t sel[2];
};

qos_state g_qos;

/* IEEE 802.1Q recommended priority to traffic class mapping, by the number
 * of traffic classes. */
const u8 g_default_map[QOS_QUEUE_MAX][QOS_PRI_NUM] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 2, 3, 3},
    {0, 0, 1, 1, 2, 2, 3, 4}, {1, 0, 2, 2, 3, 3, 4, 5}, {1, 0, 2, 3, 4, 4, 5, 6}, {1, 0, 2, 3, 4, 5, 6, 7},
};

const rtk_priority_select_t g_default_sel[2] = {
    /* port, dot1q, acl, dscp, cvlan, svlan, dmac, smac */
    {3, 4, 7, 2, 6, 5, 1, 0},
    {4, 3, 7, 2, 6, 5, 1, 0},
};

void qos_defaults(u32 queue_num)
{
	g_qos.queue_num = queue_num;
	for (u32 i = 0; i < QOS_PRI_NUM; i++)
		g_qos.remap[i] = i;
	for (u32 n = 0; n < QOS_QUEUE_MAX; n++)
		for (u32 p = 0; p < QOS_PRI_NUM; p++)
			g_qos.pri2qid[n][p] = g_default_map[n][p];
	g_qos.sel[0] = g_default_sel[0];
	g_qos.sel[1] = g_default_sel[1];
}

bool queue_num_ok(u32 n)
{
	return n >= 1 && n <= QOS_QUEUE_MAX;
}

} // namespace

extern "C" void model_qos_reset(void)
{
	qos_defaults(1);
}

extern "C" u32 model_qos_queue_num(void)
{
	return g_qos.queue_num;
}

extern "C" u32 model_qos_remap(u32 dot1p)
{
	return dot1p < QOS_PRI_NUM ? g_qos.remap[dot1p] : 0;
}

extern "C" u32 model_qos_queue_of(u32 priority)
{
	if (priority >= QOS_PRI_NUM || !queue_num_ok(g_qos.queue_num))
		return 0;
	return g_qos.pri2qid[g_qos.queue_num - 1][priority];
}

extern "C" rtk_api_ret_t rtk_qos_init(u32 queueNum)
{
	MODEL_BEGIN("rtk_qos_init", 1, MODEL_ARG_U32("queueNum", queueNum));
	if (!queue_num_ok(queueNum))
		return MODEL_END(CHIP_ERR_QUEUE);
	qos_defaults(queueNum);
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_qos_1pPriRemap_set(u32 dot1p_pri, u32 int_pri)
{
	MODEL_BEGIN("rtk_qos_1pPriRemap_set", 2, MODEL_ARG_U32("dot1p_pri", dot1p_pri),
	            MODEL_ARG_U32("int_pri", int_pri));
	if (dot1p_pri >= QOS_PRI_NUM || int_pri >= QOS_PRI_NUM)
		return MODEL_END(CHIP_ERR_QUEUE);
	g_qos.remap[dot1p_pri] = int_pri;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_qos_1pPriRemap_get(u32 dot1p_pri, u32 *int_pri)
{
	MODEL_BEGIN("rtk_qos_1pPriRemap_get", 2, MODEL_ARG_U32("dot1p_pri", dot1p_pri),
	            MODEL_ARG_P(MA_PU32, "int_pri", int_pri));
	if (!int_pri)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (dot1p_pri >= QOS_PRI_NUM)
		return MODEL_END(CHIP_ERR_QUEUE);
	*int_pri = g_qos.remap[dot1p_pri];
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_qos_priMap_set(u32 queue_num, u32 *pri2qid)
{
	MODEL_BEGIN("rtk_qos_priMap_set", 2, MODEL_ARG_U32("queue_num", queue_num),
	            MODEL_ARG_P(MA_PRI2Q, "pri2qid", pri2qid));
	if (!pri2qid)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (!queue_num_ok(queue_num))
		return MODEL_END(CHIP_ERR_QUEUE);
	for (u32 p = 0; p < QOS_PRI_NUM; p++)
		if (pri2qid[p] >= queue_num)
			return MODEL_END(CHIP_ERR_QUEUE);
	for (u32 p = 0; p < QOS_PRI_NUM; p++)
		g_qos.pri2qid[queue_num - 1][p] = pri2qid[p];
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_qos_priMap_get(u32 queue_num, u32 *pri2qid)
{
	MODEL_BEGIN("rtk_qos_priMap_get", 2, MODEL_ARG_U32("queue_num", queue_num),
	            MODEL_ARG_P(MA_PRI2Q, "pri2qid", pri2qid));
	if (!pri2qid)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (!queue_num_ok(queue_num))
		return MODEL_END(CHIP_ERR_QUEUE);
	for (u32 p = 0; p < QOS_PRI_NUM; p++)
		pri2qid[p] = g_qos.pri2qid[queue_num - 1][p];
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_qos_priSel_get(u32 index, rtk_priority_select_t *sel)
{
	MODEL_BEGIN("rtk_qos_priSel_get", 2, MODEL_ARG_U32("index", index), MODEL_ARG_P(MA_PRISEL, "sel", sel));
	if (!sel)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (index > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	*sel = g_qos.sel[index];
	return MODEL_END(CHIP_OK);
}

/* The number of queues, the remap table and each priority-to-queue table
 * (the queue of a priority below its number of queues) as their setters
 * take them. */
extern "C" int model_qos_state_ok(void)
{
	if (!queue_num_ok(g_qos.queue_num))
		return 0;
	for (u32 r : g_qos.remap)
		if (r >= QOS_PRI_NUM)
			return 0;
	for (u32 n = 0; n < QOS_QUEUE_MAX; n++)
		for (u32 q : g_qos.pri2qid[n])
			if (q > n)
				return 0;
	return 1;
}

extern "C" void *model_qos_state(u32 *size)
{
	*size = sizeof(g_qos);
	return &g_qos;
}
