/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Stages of the model's frame path that the families keep for it: what the
 * pipeline in frame.cpp asks of the rule table, the VLAN function, QoS,
 * the rates and the counters. Only the model's own sources include this. */
#ifndef MODEL_PIPELINE_H
#define MODEL_PIPELINE_H

#include "stages.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when `port` sends frames in the format they arrived in (tag mode
 * keep-format); 0 when the VLAN's untagged set decides. */
int model_vlan_keeps_format(u32 port);
/* The port's own priority (the priority of its PVID record, 0-7). */
u32 model_vlan_port_priority(u32 port);

/* QoS: the internal priority of an 802.1p priority (the remap table), and
 * the queue of an internal priority for the current number of queues. */
u32 model_qos_remap(u32 dot1p);
u32 model_qos_queue_of(u32 priority);

/* Egress bandwidth control: 1 when the meter of `queue` on `port` lets a
 * frame of wire_len bytes (FCS included) leave (or the queue's control is
 * off), and takes its share from the meter; 0 to drop it. */
int model_egress_admit(u32 port, u32 queue, u32 wire_len);

/* Counts a frame the port's MAC refused before the switch looked at it:
 * below 64 octets with its FCS (undersize) or above the longest frame the
 * switch takes (oversize). */
void model_stat_count_refused(u32 port, u32 wire_len);

/* The dynamic state of the families, for model_dynamic_reset: every meter
 * bucket (storm control and egress) full, every dynamic address gone. */
void model_rate_refill(void);
void model_l2_forget_dynamic(void);

#ifdef __cplusplus
}
#endif

#endif
