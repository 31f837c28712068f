/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_l2_reset(void)
{
}

extern "C" rtk_api_ret_t rtk_l2_addr_add(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry)
{
	(void)mac;
	(void)entry;
	MODEL_BEGIN("rtk_l2_addr_add", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_l2_addr_get(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry)
{
	(void)mac;
	(void)entry;
	MODEL_BEGIN("rtk_l2_addr_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_l2_addr_del(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry)
{
	(void)mac;
	(void)entry;
	MODEL_BEGIN("rtk_l2_addr_del", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_l2_ucastAddr_flush(rtk_l2_flushCfg_t *cfg)
{
	(void)cfg;
	MODEL_BEGIN("rtk_l2_ucastAddr_flush", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_l2_aging_set(u32 aging_time)
{
	(void)aging_time;
	MODEL_BEGIN("rtk_l2_aging_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_l2_aging_get(u32 *aging_time)
{
	(void)aging_time;
	MODEL_BEGIN("rtk_l2_aging_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_l2_table_clear(void)
{
	MODEL_BEGIN("rtk_l2_table_clear", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
