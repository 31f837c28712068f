/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* What the stages of the frame path may touch of the families' state:
 * port link, admin and spanning-tree state, storm control, the address
 * table, the VLAN function, rules, multicast and the counters. pipeline.h
 * adds what the pipeline in frame.cpp asks of them on top. Only the model's
 * own sources include this. */
#ifndef MODEL_STAGES_H
#define MODEL_STAGES_H

#include "../platform/sw_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Switch-wide state the packet path needs. */
u32 model_cpu_tag_enabled(void);
u32 model_cpu_tag_port(void);
/* 1 while the CPU port has an interface mode and its forced MAC link is up. */
u32 model_cpu_link_up(void);

/* Port state the pipeline reads: link up (PHY link, or the CPU port's
 * forced link), administratively enabled, spanning-tree state of instance 0
 * (the CPU port is always forwarding). */
int model_port_link_up(u32 port);
int model_port_admin_up(u32 port);
u32 model_port_stp_state(u32 port);
#define MODEL_STP_DISABLED   0
#define MODEL_STP_BLOCKING   1
#define MODEL_STP_LEARNING   2
#define MODEL_STP_FORWARDING 3

/* Storm control: 1 when the meter of storm group `group` on `port` lets a
 * frame of wire_len bytes (FCS included) pass (or the group is off), and
 * takes its share from the meter; 0 to drop it. */
int model_storm_admit(u32 port, u32 group, u32 wire_len);
#define MODEL_STORM_UNKNOWN_UCAST 0

/* Address table: the filtering database of a VLAN (independent learning:
 * its VLAN id; shared: its fid), learning of a source address on a port
 * (0 when it was not learned: table full, or a static entry holds it), the
 * port of a destination address (0 when unknown), aging on the clock. */
struct model_fdb {
	u32 ivl;
	u32 db;
};
int model_l2_learn(const u8 *mac, struct model_fdb fdb, u32 port);
int model_l2_lookup(const u8 *mac, struct model_fdb fdb, u32 *port);
void model_l2_age(void);
/* The filtering database of VLAN vid, from its entry. */
struct model_fdb model_vlan_fdb(u32 vid);
/* Counts a received frame that the switch dropped for want of resources
 * (storm control). */
void model_stat_drop(u32 port);

/* Stages of the frame path, each kept by its family. */
/* Rule lookup: 1 when a rule decided (redirect mask in *dest, rule index in
 * *rule), 0 when none did. *keep_ctag: 1 when a matching rule met on the
 * way (the deciding one, or one that only counts or re-tags) keeps the
 * frame's C-tag as it arrived (EGRESS_CTAG_KEEP or _KEEP_1PRMK), whatever
 * the egress port's untagged set says. */
int model_acl_classify(u32 port, const u8 *frame, u32 len, u32 *dest, s32 *rule, int *keep_ctag);
/* VLAN ingress: the frame's VLAN (vid, set also when it is dropped) and the
 * ports it may leave on; 0 to drop. */
int model_vlan_ingress(u32 port, const u8 *frame, u32 len, u32 *vid, u32 *allowed);
/* Unknown multicast: the ports among `allowed` that an unknown IP multicast
 * frame entering `port` may leave on; other frames keep `allowed`. Applied
 * by the VLAN ingress stage. */
u32 model_mcast_egress(u32 port, const u8 *frame, u32 len, u32 allowed);
/* VLAN egress: 1 when the frame leaves `port` with a C-tag of vid. */
int model_vlan_egress_tagged(u32 port, u32 vid, int arrived_tagged);
/* Counters of frames received and sent on a port. */
void model_stat_count(u32 port, int rx, const u8 *frame, u32 len);

#ifdef __cplusplus
}
#endif

#endif
