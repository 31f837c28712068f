/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The switch model: implements the chip API over fixed-size state.
 * Freestanding, like the module, so that it also builds as a kernel module.
 *
 * Every chip API call is traced (name, arguments, result) to a sink that the
 * embedding program installs, and can be made to fail by fault injection
 * before it changes anything. Each family of calls keeps its own state in its
 * own file and offers a reset to the power-on state. */
#ifndef MODEL_MODEL_H
#define MODEL_MODEL_H

#include "../include/sw_types.h"
#include "../platform/chip_api.h"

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

typedef void (*model_trace_sink_t)(const struct model_call *call, void *ctx);
void model_set_trace_sink(model_trace_sink_t sink, void *ctx);

/* Calls made since power-on (or since the counter was cleared). */
u32 model_call_count(void);
void model_call_count_clear(void);

/* ---- fault injection -------------------------------------------------- */
/* The nth next call of fn (1 = the very next) returns code, changing nothing.
 * Returns 0, or -1 when nothing was armed: fn is no chip call of the model,
 * nth or code is 0, or the table's MODEL_FAULT_MAX entries are all pending. */
#define MODEL_FAULT_MAX 16
int model_fault_add(const char *fn, u32 nth, s32 code);
/* 1 when fn names a chip call of the model. */
int model_fault_known(const char *fn);
/* The i-th chip call name, or null past the last. */
const char *model_chip_call_name(u32 i);
/* The nth next chip call of any function returns code. */
int model_fault_any(u32 nth, s32 code);
void model_fault_clear(void);

/* While on, chip calls are neither traced, counted nor failed: a tool reads
 * the switch through the chip API's getters without disturbing a test. */
void model_quiet(int on);
/* Entry i of the address table (0 .. L2_TABLE_SIZE-1): 1 and the entry when
 * it is in use, else 0. */
int model_l2_entry(u32 i, rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry);

/* Chip calls begun while another was in progress (the chip API is not
 * reentrant: its caller must serialise), since the model started. */
u32 model_overlap_count(void);

/* Used by the chip API implementations: a call begins with the fault check
 * and ends with model_call_end. */
s32 model_fault_check(const char *fn);
s32 model_call_end(struct model_call *call, s32 result);

/* ---- power-on state --------------------------------------------------- */
/* Puts every family and the virtual clock into their power-on state;
 * rtk_switch_init does the same for every family (model_chip_reset) and
 * leaves the clock running. */
void model_power_on(void);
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

/* ---- state snapshot --------------------------------------------------- */
/* The whole switch state (every family and the clock; not the trace, the
 * fault table or the call count) as one block of bytes: a tool saves it,
 * tries frames and puts it back. */
u32 model_state_size(void);
void model_state_save(void *buf);
void model_state_restore(const void *buf);
/* The snapshot's layout: the number of blocks, and the size of each in
 * sizes[0 .. max-1]. A snapshot is put back only into a model of the same
 * layout, and of the same MODEL_STATE_LAYOUT (raised whenever a block's
 * fields change while its size stays). */
#define MODEL_STATE_LAYOUT 1
u32 model_state_blocks(u32 *sizes, u32 max);
/* The fault table (pending faults with their countdowns), one block. */
void *model_fault_state(u32 *size);
/* The state the switch's own traffic builds up, put back to what the
 * configuration alone gives: every meter bucket full, no learned (dynamic)
 * address; static entries and every setting stay. */
void model_dynamic_reset(void);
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

/* ---- virtual clock ---------------------------------------------------- */
/* Milliseconds since power-on; only model_clock_advance moves it (and ages
 * the address table on the way). */
u64 model_clock_ms(void);
void model_clock_advance(u32 ms);

/* Ports of this switch: chip ports 1 and 3 (PHY ports) and 16 (CPU port). */
static inline int model_port_exists(u32 port)
{
	return port == 1 || port == 3 || port == 16;
}

static inline int model_phy_port(u32 port)
{
	return port == 1 || port == 3;
}

#define MODEL_ALL_PORTS_MASK 0x1000Au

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

/* Switch-wide state the packet path needs. */
u32 model_cpu_tag_enabled(void);
u32 model_cpu_tag_port(void);
/* 1 while the CPU port has an interface mode and its forced MAC link is up. */
u32 model_cpu_link_up(void);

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
/* A VLAN entry as it stands, for tools (no chip call, no trace); 0 for a
 * VLAN id out of range. */
int model_vlan_peek(u32 vid, rtk_vlan_cfg_t *cfg);
/* The filtering database of VLAN vid, from its entry. */
struct model_fdb model_vlan_fdb(u32 vid);
/* Counts a received frame that the switch dropped for want of resources
 * (storm control). */
void model_stat_drop(u32 port);

/* Stages of the frame path, each kept by its family. */
/* Rule lookup: 1 when a rule decided (redirect mask in *dest, rule index in
 * *rule), 0 when no rule matched. */
int model_acl_classify(u32 port, const u8 *frame, u32 len, u32 *dest, s32 *rule);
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
