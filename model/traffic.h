/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Read-only views of the model's traffic families (QoS, rates, mirroring,
 * DoS, counters) for tests and tools. The chip API offers no getter for
 * some of this state (meters, storm control, egress queue limits). */
#ifndef MODEL_TRAFFIC_H
#define MODEL_TRAFFIC_H

#include "control.h"

#ifdef __cplusplus
extern "C" {
#endif

/* QoS: queues per port set by rtk_qos_init (1 at power-on). */
u32 model_qos_queue_num(void);

/* Shared meter. */
struct model_meter {
	u32 type; /* METER_TYPE_BPS or METER_TYPE_PPS */
	u32 rate;
	u32 ifg_include;
};
/* 0, or CHIP_ERR_METER for an index out of range. */
s32 model_meter_get(u32 index, struct model_meter *m);

/* Storm control of a port and storm group: its meter and whether it is on.
 * 0, or a chip error code for a port or group the switch does not have. */
s32 model_storm_get(u32 port, u32 group, u32 *meter, u32 *enable);

/* Egress bandwidth control of a port's queue: its meter and whether it is
 * on. 0, or a chip error code. */
s32 model_egr_queue_get(u32 port, u32 queue, u32 *meter, u32 *enable);

/* Mirroring. */
struct model_mirror {
	u32 monitor_port; /* chip port; 0 when none was ever set */
	u32 rx_mask;      /* chip port bit masks */
	u32 tx_mask;
	u32 isolation;
};
void model_mirror_state(struct model_mirror *m);

/* DoS check t (0..DOS_CHECK_NUM-1): 1 on, 0 off; 0 for other numbers. */
u32 model_dos_check(u32 t);

#ifdef __cplusplus
}
#endif

#endif
