/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_qos_reset(void)
{
}

extern "C" rtk_api_ret_t rtk_qos_init(u32 queueNum)
{
	(void)queueNum;
	MODEL_BEGIN("rtk_qos_init", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_qos_1pPriRemap_set(u32 dot1p_pri, u32 int_pri)
{
	(void)dot1p_pri;
	(void)int_pri;
	MODEL_BEGIN("rtk_qos_1pPriRemap_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_qos_1pPriRemap_get(u32 dot1p_pri, u32 *int_pri)
{
	(void)dot1p_pri;
	(void)int_pri;
	MODEL_BEGIN("rtk_qos_1pPriRemap_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_qos_priMap_set(u32 queue_num, u32 *pri2qid)
{
	(void)queue_num;
	(void)pri2qid;
	MODEL_BEGIN("rtk_qos_priMap_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_qos_priMap_get(u32 queue_num, u32 *pri2qid)
{
	(void)queue_num;
	(void)pri2qid;
	MODEL_BEGIN("rtk_qos_priMap_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_qos_priSel_get(u32 index, rtk_priority_select_t *sel)
{
	(void)index;
	(void)sel;
	MODEL_BEGIN("rtk_qos_priSel_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
