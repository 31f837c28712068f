/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The switch model as a tool or a test drives it: the trace sink and the
 * call count, quiet reads, power-on, the state snapshot, the virtual clock,
 * the link partners of the PHY ports, and frames sent through the switch. */
#ifndef MODEL_CONTROL_H
#define MODEL_CONTROL_H

#include "../platform/sw_types.h"
#include "../platform/chip_api.h"
#include "call.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*model_trace_sink_t)(const struct model_call *call, void *ctx);
void model_set_trace_sink(model_trace_sink_t sink, void *ctx);

/* Calls made since power-on (or since the counter was cleared). */
u32 model_call_count(void);
void model_call_count_clear(void);

/* While on, chip calls are neither traced, counted nor failed: a tool reads
 * the switch through the chip API's getters without disturbing a test. */
void model_quiet(int on);
/* Entry i of the address table (0 .. L2_TABLE_SIZE-1): 1 and the entry when
 * it is in use, else 0. */
int model_l2_entry(u32 i, rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry);
/* 1 when entry i was added through the chip API (rtk_l2_addr_add) and not
 * learned since, 0 when it was learned from a frame or is not in use. */
int model_l2_entry_added(u32 i);

/* Rule lookup on a chip port: 1 on, 0 off (no chip call, no trace). */
u32 model_acl_lookup(u32 port);

/* The lock of the switch's state, where frames reach the model while
 * commands run (the kernel's model module): every chip call takes it once it
 * has counted itself in progress (so that callers who do not serialise are
 * still seen, below) and drops it at its end; the frame path's caller takes
 * it around model_frame_inject. NULL, NULL (the default): no lock. */
typedef void (*model_lock_fn)(void);
void model_set_state_lock(model_lock_fn lock, model_lock_fn unlock);

/* Chip calls begun while another was in progress (the chip API is not
 * reentrant: its caller must serialise), since the model started. */
u32 model_overlap_count(void);

/* ---- power-on state --------------------------------------------------- */
/* Puts every family and the virtual clock into their power-on state;
 * rtk_switch_init does the same for every family (model_chip_reset) and
 * leaves the clock running. */
void model_power_on(void);

/* ---- state snapshot --------------------------------------------------- */
/* The whole switch state (every family and the clock; not the trace, the
 * fault table or the call count) as one block of bytes: a tool saves it,
 * tries frames and puts it back. */
u32 model_state_size(void);
void model_state_save(void *buf);
void model_state_restore(const void *buf);
/* The check of the whole state as it stands (after model_state_restore of
 * a snapshot from outside): null when every family holds only what its
 * chip calls and frame path can leave there, else the name of the first
 * family that does not ("vlan", "acl", ...). */
const char *model_state_check(void);
/* The snapshot's layout: the number of blocks, and the size of each in
 * sizes[0 .. max-1]. A snapshot is put back only into a model of the same
 * layout, and of the same MODEL_STATE_LAYOUT (raised whenever a block's
 * fields change while its size stays). */
#define MODEL_STATE_LAYOUT 1
u32 model_state_blocks(u32 *sizes, u32 max);
/* The state the switch's own traffic builds up, put back to what the
 * configuration alone gives: every meter bucket full, no learned (dynamic)
 * address; static entries and every setting stay. */
void model_dynamic_reset(void);
/* ---- virtual clock ---------------------------------------------------- */
/* Milliseconds since power-on; only model_clock_advance moves it (and ages
 * the address table on the way). */
u64 model_clock_ms(void);
void model_clock_advance(u32 ms);

/* Link partner and PHY registers of a PHY port, for tests and tools:
 * the partner's link (up 1, down 0) and, when up, the speed (0 10, 1 100,
 * 2 1000 Mbit/s) and duplex (1 full) it forces or advertises at best.
 * Return 0 or a chip error code for a port without a PHY. */
s32 model_phy_link_set(u32 port, u32 up, u32 speed, u32 duplex);
/* Sets a PHY register exactly as given. */
s32 model_phy_reg_poke(u32 port, u32 reg, u32 value);
/* The partner's abilities: AutoNegotiation 1 advertises the speed flags and
 * pause bits given, 0 forces the fastest speed flag given. Brings it up. */
s32 model_phy_partner_set(u32 port, const rtk_port_phy_ability_t *ability);
/* The LED force code last set on a PHY port's LED group (0 for none). */
u32 model_led_force_mode(u32 port, u32 group);

/* A VLAN entry as it stands, for tools (no chip call, no trace); 0 for a
 * VLAN id out of range. */
int model_vlan_peek(u32 vid, rtk_vlan_cfg_t *cfg);
/* ---- frame path ------------------------------------------------------- */
#define MODEL_FRAME_MAX   1536
#define MODEL_CPU_TAG_LEN 8
#define MODEL_FRAME_MIN   60 /* without the FCS; 64 on the wire */

struct model_egress {
	u32 port; /* chip port */
	u32 len;
	u8 data[MODEL_FRAME_MAX + MODEL_CPU_TAG_LEN];
	u32 tagged; /* 1 when it left with a C-tag (of the result's vid) */
	u32 mirror; /* 1 for a mirror copy (the port was no destination) */
};

/* Reasons, the stage that decided, one word each:
 *   nolink    the ingress port has no link: the frame was not received
 *   disabled  the ingress port is administratively disabled: not received
 *   undersize the frame is below 64 octets with its FCS: counted, dropped
 *   oversize  the frame is longer than the switch takes (MODEL_FRAME_MAX
 *             bytes without the FCS and the CPU tag): counted, dropped
 *   pause     a MAC Control frame (EtherType 0x8808, e.g. PAUSE): the
 *             receiving port consumes it, counted, never relayed
 *   stp-disabled  the ingress port's spanning-tree state (instance 0) is
 *             disabled, and no rule trapped or redirected it
 *   blocking  the ingress port's spanning-tree state is blocking, and no
 *             rule trapped or redirected it
 *   learning  the ingress port is learning: its source was learned, the
 *             frame went nowhere (unless a rule trapped or redirected it)
 *   storm     storm control of the ingress port and the frame's class
 *   vlan      the ingress filter: the port is no member of the VLAN
 *   vid4095   tagged with VLAN id 4095, which is in no VLAN
 *   rule      a packet rule decided (redirect, trap or drop; see `rule`)
 *   cputag    the CPU tag of a frame from the CPU named its destination
 *   known     known unicast: to the port of its address table entry
 *   sameport  known unicast whose entry is on the ingress port: dropped
 *   flood     broadcast, multicast or unknown unicast flooded in the VLAN
 *   mcast     unknown IP multicast, sent where its port's action says
 *   nodest    no port of the VLAN to flood to
 *   egress    every destination port refused it (link, admin, STP,
 *             mirror isolation)
 *   egress-rate  no destination took it, and the egress bandwidth control
 *             of a destination's queue refused it */
struct model_frame_result {
	s32 rule;           /* index of the rule that decided, or -1 */
	u32 dropped;        /* 1 when the frame went to no destination */
	const char *reason; /* one word of the list above */
	u32 n_egress;
	struct model_egress egress[3];
	u32 vid;      /* the VLAN the frame was classified into */
	u32 learned;  /* 1 when its source address was learned or refreshed */
	u32 priority; /* its priority: a tag's PCP, else the port's priority */
	u32 queue;    /* the egress queue that priority maps to */
};

/* A frame of len bytes enters chip port `port` and goes through the
 * switch's pipeline: ingress port, spanning tree, storm control, VLAN,
 * packet rules, learning and lookup, egress, counters. A frame entering the
 * CPU port carries the CPU tag when tagging is on. Returns 0 (a frame
 * of any length is taken, and dropped when its length is wrong), or a chip
 * error code for a port the switch does not have or no frame at all. */
s32 model_frame_inject(u32 port, const u8 *frame, u32 len, struct model_frame_result *res);

#ifdef __cplusplus
}
#endif

#endif
