/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_acl_reset(void)
{
}

extern "C" int model_acl_classify(u32, const u8 *, u32, u32 *, s32 *)
{
	return 0;
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_init(void)
{
	MODEL_BEGIN("rtk_filter_igrAcl_init", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_field_add(rtk_filter_cfg_t *cfg, rtk_filter_field_t *field)
{
	(void)cfg;
	(void)field;
	MODEL_BEGIN("rtk_filter_igrAcl_field_add", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_cfg_add(u32 filter_id, rtk_filter_cfg_t *cfg, rtk_filter_action_t *action,
                                                   u32 *ruleNum)
{
	(void)filter_id;
	(void)cfg;
	(void)action;
	(void)ruleNum;
	MODEL_BEGIN("rtk_filter_igrAcl_cfg_add", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_cfg_delAll(void)
{
	MODEL_BEGIN("rtk_filter_igrAcl_cfg_delAll", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_state_set(rtk_port_t port, u32 state)
{
	(void)port;
	(void)state;
	MODEL_BEGIN("rtk_filter_igrAcl_state_set", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_cfg_get(u32 filter_id, rtk_filter_cfg_raw_t *cfg,
                                                   rtk_filter_action_t *action)
{
	(void)filter_id;
	(void)cfg;
	(void)action;
	MODEL_BEGIN("rtk_filter_igrAcl_cfg_get", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
