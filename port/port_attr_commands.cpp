/* Command records of flow control, MDI/MDIX and spanning-tree state: offset
 * 0 the port selection mask, offset 4 the value. */
#include "record.h"

/* 0xC0086713 */
extern "C" s32 serve_SetFlowControlMode(u8 *rec)
{
	return serve_mask_value(rec, rtl8363nb_SetFlowControlMode);
}

/* 0xC0086714 */
extern "C" s32 serve_GetFlowControlMode(u8 *rec)
{
	return serve_mask_result(rec, rtl8363nb_GetFlowControlMode);
}

/* 0xC0086703 */
extern "C" s32 serve_SetAutoMDIXPort(u8 *rec)
{
	return serve_mask_value(rec, rtl8363nb_SetAutoMDIXPort);
}

/* 0xC0086704 */
extern "C" s32 serve_GetAutoMDIXPort(u8 *rec)
{
	return serve_mask_result(rec, rtl8363nb_GetAutoMDIXPort);
}

/* 0xC0086736 */
extern "C" s32 serve_setStpState(u8 *rec)
{
	return serve_mask_value(rec, rtl8363nb_setStpState);
}

/* 0xC0086737 */
extern "C" s32 serve_getStpState(u8 *rec)
{
	return serve_mask_result(rec, rtl8363nb_getStpState);
}
