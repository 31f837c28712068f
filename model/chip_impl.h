/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* What the model's implementation of the chip API uses: the traced call
 * (MODEL_BEGIN, MODEL_END and the fault check they make), the ports the
 * switch has, each family's reset to the power-on state and its state block
 * for the snapshot. Only the model's own sources include this. */
#ifndef MODEL_CHIP_IMPL_H
#define MODEL_CHIP_IMPL_H

#include "../platform/sw_types.h"
#include "../platform/chip_api.h"
#include "call.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Used by the chip API implementations: a call begins with the fault check
 * and ends with model_call_end. */
s32 model_fault_check(const char *fn);
s32 model_call_end(struct model_call *call, s32 result);

void model_chip_reset(void);
void model_switch_reset(void);
void model_port_reset(void);
void model_acl_reset(void);
void model_l2_reset(void);
void model_vlan_reset(void);
void model_mcast_reset(void);
void model_qos_reset(void);
void model_rate_reset(void);
void model_mirror_reset(void);
void model_dos_reset(void);
void model_stat_reset(void);
void model_clock_reset(void);

/* Each family's state block, for the snapshot. */
void *model_switch_state(u32 *size);
void *model_port_state(u32 *size);
void *model_acl_state(u32 *size);
void *model_l2_state(u32 *size);
void *model_vlan_state(u32 *size);
void *model_mcast_state(u32 *size);
void *model_qos_state(u32 *size);
void *model_rate_state(u32 *size);
void *model_mirror_block(u32 *size);
void *model_dos_state(u32 *size);
void *model_stat_state(u32 *size);
void *model_clock_state(u32 *size);
/* Each family's check of its state block as it stands: 1 when every value
 * is one the family's chip calls (or its frame path) can leave there, 0
 * otherwise (a snapshot from outside the model is checked before use). */
int model_switch_state_ok(void);
int model_port_state_ok(void);
int model_acl_state_ok(void);
int model_l2_state_ok(void);
int model_vlan_state_ok(void);
int model_mcast_state_ok(void);
int model_qos_state_ok(void);
int model_rate_state_ok(void);
int model_mirror_state_ok(void);
int model_dos_state_ok(void);

/* Ports of this switch: chip ports 1 and 3 (PHY ports) and 16 (CPU port). */
static inline int model_port_exists(u32 port)
{
	return port == 1 || port == 3 || port == 16;
}

#define MODEL_ALL_PORTS_MASK 0x1000Au

/* Small freestanding helpers. */
static inline int model_streq(const char *a, const char *b)
{
	while (*a && *a == *b) {
		a++;
		b++;
	}
	return *a == *b;
}

#ifdef __cplusplus
}
#endif

/* Begin a traced chip API call: declares the call record and returns the
 * injected fault, if any, before anything changes. */
#define MODEL_ARG_U32(n, v)                                                                                            \
	{                                                                                                              \
		MA_U32, n, (u32)(v), nullptr                                                                           \
	}
#define MODEL_ARG_P(k, n, p)                                                                                           \
	{                                                                                                              \
		k, n, 0, (const void *)(p)                                                                             \
	}
#define MODEL_BEGIN(fn_name, argc_, ...)                                                                               \
	struct model_call model_call_ = {fn_name, argc_, {__VA_ARGS__}, 0};                                            \
	do {                                                                                                           \
		s32 fault_ = model_fault_check(fn_name);                                                               \
		if (fault_)                                                                                            \
			return model_call_end(&model_call_, fault_);                                                   \
	} while (0)
#define MODEL_END(result) model_call_end(&model_call_, (s32)(result))

#endif
