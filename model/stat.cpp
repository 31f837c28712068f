/* Not modelled yet: every call fails with CHIP_ERR_FAILED. */
#include "model.h"

extern "C" void model_stat_reset(void)
{
}

extern "C" void model_stat_count(u32, int, const u8 *, u32)
{
}

extern "C" rtk_api_ret_t rtk_stat_port_getAll(rtk_port_t port, rtk_stat_port_cntr_t *cntrs)
{
	(void)port;
	(void)cntrs;
	MODEL_BEGIN("rtk_stat_port_getAll", 0);
	return MODEL_END(CHIP_ERR_FAILED);
}
