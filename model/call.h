/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The record of one chip API call as the model traces it: the function's
 * name, its arguments by kind, its result. The chip API's implementation
 * fills it in; the trace sink of a tool reads it. */
#ifndef MODEL_CALL_H
#define MODEL_CALL_H

#include "../platform/sw_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- trace ------------------------------------------------------------ */
enum model_arg_kind {
	MA_U32,           /* scalar */
	MA_PU32,          /* pointer to a u32, shown as its value after the call */
	MA_MAC,           /* rtk_mac_t * */
	MA_ABILITY,       /* rtk_port_phy_ability_t * */
	MA_MACFORCE,      /* rtk_port_mac_ability_t * */
	MA_FILTER_FIELD,  /* rtk_filter_field_t * */
	MA_FILTER_CFG,    /* rtk_filter_cfg_t * */
	MA_FILTER_ACTION, /* rtk_filter_action_t * */
	MA_FILTER_RAW,    /* rtk_filter_cfg_raw_t * */
	MA_L2_UCAST,      /* rtk_l2_ucastAddr_t * */
	MA_L2_FLUSH,      /* rtk_l2_flushCfg_t * */
	MA_VLAN_CFG,      /* rtk_vlan_cfg_t * */
	MA_PRI2Q,         /* u32[QOS_PRI_NUM] */
	MA_PRISEL,        /* rtk_priority_select_t * */
	MA_STAT,          /* rtk_stat_port_cntr_t * */
};

#define MODEL_MAX_ARGS 5

struct model_arg {
	u32 kind;
	const char *name;
	u32 value;       /* MA_U32 */
	const void *ptr; /* every other kind; may be null */
};

struct model_call {
	const char *fn;
	u32 argc;
	struct model_arg argv[MODEL_MAX_ARGS];
	s32 result;
};

#ifdef __cplusplus
}
#endif

#endif
