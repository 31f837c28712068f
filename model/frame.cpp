// SPDX-License-Identifier: LicenseRef-Proprietary
/* The model's frame path: the switch's forwarding pipeline, in the order the
 * switch applies it, each stage reading only state that chip API calls set
 * (and the virtual clock):
 *   1. ingress port: administratively disabled or without link, the frame
 *      is not received (and not counted); the port's MAC refuses a frame
 *      below 64 octets with its FCS (undersize) or longer than the switch
 *      takes (oversize), counting it; it consumes MAC Control frames
 *      (EtherType 0x8808: PAUSE and the other opcodes), counting them;
 *   2. spanning tree (instance 0) of the ingress port: disabled and
 *      blocking ports take only what a rule traps or redirects; learning
 *      ports learn the source and send nothing else on;
 *   3. storm control of the ingress port and the frame's class;
 *   4. VLAN: classification (tag or PVID; VLAN id 4095 is in no VLAN),
 *      ingress filter, membership and unknown multicast handling; priority (a tag's PCP, else the port's
 *      priority) and the queue the priority-to-queue table gives it;
 *   5. packet rules (first deciding rule wins; a rule's decision stands
 *      over the ingress filter and membership; every matching rule up to
 *      it applies its keep-C-tag action);
 *   6. learning of the source address into the VLAN's filtering database
 *      (ports learning or forwarding, frames the VLAN stage let in), and
 *      lookup: known unicast to its port only, the rest flooded within the
 *      VLAN;
 *   7. egress: each destination needs link, administrative state and
 *      spanning-tree forwarding (frames the CPU tag sends skip the
 *      spanning-tree check, so the host can send BPDUs on any port); mirror
 *      isolation keeps normal traffic off the monitor port; egress tagging
 *      (a frame leaving tagged carries the VLAN it was classified into and
 *      its priority; a rule that keeps the C-tag sends it as it came);
 *      frames are padded to 60 bytes; the CPU tag on frames for the CPU
 *      port; the egress bandwidth control of the port's queue; mirror
 *      copies, where the monitor port could send any frame (link, admin,
 *      spanning-tree forwarding);
 *   8. counters: once at the ingress port, once at each port sent on.
 * Frames from the CPU port may carry a CPU tag that names their destination
 * ports; the tag is removed before anything else but the length checks.
 * The reasons are listed in model.h. */
#include "chip_impl.h"
#include "control.h"
#include "pipeline.h"
#include "traffic.h"

namespace
{

constexpr u32 ETH_ADDR_LEN = 12;
constexpr u32 VLAN_TAG_LEN = 4;
constexpr u32 FCS_LEN = 4;
const u32 g_port_order[3] = {1, 3, 16};

int frame_ctagged(const u8 *f, u32 len)
{
	return len >= 16 && f[12] == 0x81 && f[13] == 0x00;
}

int frame_bcast(const u8 *f)
{
	return f[0] == 0xff && f[1] == 0xff && f[2] == 0xff && f[3] == 0xff && f[4] == 0xff && f[5] == 0xff;
}

/* How a copy leaves: with or without a C-tag, and whether a tag it keeps
 * gets the VLAN id it was classified into (a priority-tagged frame, VID 0,
 * leaves in its VLAN; its PCP stays). An added tag carries `pcp`. */
struct tag_out {
	int tagged_in, tagged_out, rewrite_vid;
	u32 vid, pcp;
};

u32 frame_copy_out(struct model_egress *e, const u8 *f, u32 len, const tag_out &t)
{
	u32 n = 0;
	for (u32 i = 0; i < ETH_ADDR_LEN; i++)
		e->data[n++] = f[i];
	u32 rest = ETH_ADDR_LEN;
	if (t.tagged_in && !t.tagged_out) {
		rest += VLAN_TAG_LEN;
	} else if (!t.tagged_in && t.tagged_out) {
		e->data[n++] = 0x81;
		e->data[n++] = 0x00;
		e->data[n++] = (u8)(((t.pcp & 7) << 5) | ((t.vid >> 8) & 0x0f));
		e->data[n++] = (u8)t.vid;
	}
	for (u32 i = rest; i < len && n < sizeof(e->data); i++)
		e->data[n++] = f[i];
	if (t.tagged_in && t.tagged_out && t.rewrite_vid) {
		e->data[14] = (u8)((e->data[14] & 0xf0) | ((t.vid >> 8) & 0x0f));
		e->data[15] = (u8)t.vid;
	}
	/* The switch never sends a frame below the minimum. */
	while (n < MODEL_FRAME_MIN)
		e->data[n++] = 0;
	return n;
}

void insert_cpu_tag(struct model_egress *e, u32 ingress_port)
{
	if (e->len + MODEL_CPU_TAG_LEN > sizeof(e->data))
		return;
	for (u32 i = e->len; i > ETH_ADDR_LEN; i--)
		e->data[i - 1 + MODEL_CPU_TAG_LEN] = e->data[i - 1];
	u8 *t = e->data + ETH_ADDR_LEN;
	t[0] = 0x88;
	t[1] = 0x99;
	t[2] = 0x04;
	t[3] = t[4] = t[5] = t[6] = 0;
	t[7] = (u8)(ingress_port & 0x0f);
	e->len += MODEL_CPU_TAG_LEN;
}

int port_sends(u32 p)
{
	return model_port_admin_up(p) && model_port_link_up(p);
}

/* A frame as it goes through the pipeline. */
struct frame_ctx {
	u32 port; /* ingress chip port */
	const u8 *buf;
	u32 len;
	int tagged_in;
	u32 vid;
	u32 priority;
	u32 queue;
	int keep_ctag;    /* a matching rule keeps the C-tag as it came */
	u32 rate_refused; /* copies egress bandwidth control refused */
	model_frame_result *res;
};

bool has_egress(const model_frame_result *res, u32 p)
{
	for (u32 i = 0; i < res->n_egress; i++)
		if (res->egress[i].port == p)
			return true;
	return false;
}

/* One copy leaves port p, counted there before any CPU tag, when the
 * egress bandwidth control of its queue lets it. */
model_egress *emit(frame_ctx &c, u32 p, const u8 *f, u32 len, const tag_out &t, u32 mirror)
{
	model_frame_result *res = c.res;
	if (res->n_egress >= 3 || has_egress(res, p))
		return nullptr;
	model_egress *e = &res->egress[res->n_egress];
	e->port = p;
	e->len = frame_copy_out(e, f, len, t);
	e->tagged = t.tagged_out ? 1 : 0;
	e->mirror = mirror;
	const int cpu_tag = p == model_cpu_tag_port() && model_cpu_tag_enabled();
	if (!model_egress_admit(p, c.queue, e->len + FCS_LEN + (cpu_tag ? MODEL_CPU_TAG_LEN : 0))) {
		c.rate_refused++;
		return nullptr;
	}
	res->n_egress++;
	model_stat_count(p, 0, e->data, e->len);
	if (cpu_tag)
		insert_cpu_tag(e, c.port);
	return e;
}

tag_out as_arrived(int tagged)
{
	return tag_out{tagged, tagged, 0, 0, 0};
}

/* Mirror copies: what the mirrored port received, and what it sent. The
 * monitor port needs what any port needs to send a frame received on
 * another: link, administrative state and spanning-tree forwarding; it gets
 * one copy of a frame at most (none when the frame goes there anyway). */
void mirror_copies(frame_ctx &c, u32 normal)
{
	model_mirror m;
	model_mirror_state(&m);
	if (!(m.rx_mask | m.tx_mask) || !model_port_exists(m.monitor_port) || !port_sends(m.monitor_port) ||
	    model_port_stp_state(m.monitor_port) != MODEL_STP_FORWARDING)
		return;
	if (m.monitor_port == c.port)
		return;
	if (m.rx_mask & (1u << c.port)) {
		emit(c, m.monitor_port, c.buf, c.len, as_arrived(c.tagged_in), 1);
		return;
	}
	for (u32 i = 0; i < normal; i++) {
		const model_egress &e = c.res->egress[i];
		if (!(m.tx_mask & (1u << e.port)))
			continue;
		/* The copy as it left the mirrored port (without a CPU tag). */
		u32 len = e.len;
		const u8 *f = e.data;
		static u8 plain[MODEL_FRAME_MAX + MODEL_CPU_TAG_LEN]; /* one frame at a time */
		if (e.port == model_cpu_tag_port() && model_cpu_tag_enabled() &&
		    len >= ETH_ADDR_LEN + MODEL_CPU_TAG_LEN) {
			for (u32 k = 0; k < ETH_ADDR_LEN; k++)
				plain[k] = f[k];
			for (u32 k = ETH_ADDR_LEN + MODEL_CPU_TAG_LEN; k < len; k++)
				plain[k - MODEL_CPU_TAG_LEN] = f[k];
			len -= MODEL_CPU_TAG_LEN;
			f = plain;
		}
		const int tagged = frame_ctagged(f, len);
		emit(c, m.monitor_port, f, len, as_arrived(tagged), 1);
		return;
	}
}

/* Storm group of a frame: broadcast, multicast (all unknown), or unicast to
 * an unknown address; STORM_GROUP_NUM for known unicast. */
u32 storm_group(const u8 *f, int known)
{
	if (frame_bcast(f))
		return STORM_GROUP_BROADCAST;
	if (f[0] & 0x01)
		return STORM_GROUP_UNKNOWN_MCAST;
	return known ? STORM_GROUP_NUM : MODEL_STORM_UNKNOWN_UCAST;
}

const char *const R_NOLINK = "nolink";
const char *const R_DISABLED = "disabled";
const char *const R_UNDERSIZE = "undersize";
const char *const R_OVERSIZE = "oversize";
const char *const R_PAUSE = "pause";
const char *const R_STP_DISABLED = "stp-disabled";
const char *const R_BLOCKING = "blocking";
const char *const R_LEARNING = "learning";
const char *const R_STORM = "storm";
const char *const R_VLAN = "vlan";
const char *const R_VID4095 = "vid4095";
const char *const R_RULE = "rule";
const char *const R_CPUTAG = "cputag";
const char *const R_KNOWN = "known";
const char *const R_SAMEPORT = "sameport";
const char *const R_FLOOD = "flood";
const char *const R_MCAST = "mcast";
const char *const R_NODEST = "nodest";
const char *const R_EGRESS = "egress";
const char *const R_EGRESS_RATE = "egress-rate";

constexpr u32 ETHERTYPE_MAC_CONTROL = 0x8808;

/* 1 for a C-tag carrying VLAN id 4095, which 802.1Q reserves: no member
 * set holds it, whatever the reserved VLAN id action says. */
int frame_vid4095(const u8 *f, u32 len)
{
	return frame_ctagged(f, len) && (((u32)(f[14] & 0x0f) << 8) | f[15]) == VLAN_VID_MAX;
}

/* The frame's priority: its C-tag's PCP through the 802.1p remap table,
 * else the ingress port's own priority. */
u32 frame_priority(u32 port, const u8 *f, u32 len)
{
	if (frame_ctagged(f, len))
		return model_qos_remap(f[14] >> 5);
	return model_vlan_port_priority(port);
}

} // namespace

extern "C" s32 model_frame_inject(u32 port, const u8 *frame, u32 len, struct model_frame_result *res)
{
	if (!res || !frame)
		return CHIP_ERR_NULL_POINTER;
	res->rule = -1;
	res->dropped = 1;
	res->reason = R_NODEST;
	res->n_egress = 0;
	res->vid = 0;
	res->learned = 0;
	res->priority = 0;
	res->queue = 0;
	if (!model_port_exists(port))
		return CHIP_ERR_PORT_ID;
	if (len == 0)
		return CHIP_ERR_INPUT;

	/* 1. Ingress port: received at all, then the MAC's length checks on
	 * the frame as it came (the longest frame is counted without a CPU
	 * tag, which the CPU port's MAC allows for). */
	if (!model_port_admin_up(port)) {
		res->reason = R_DISABLED;
		return CHIP_OK;
	}
	if (!model_port_link_up(port)) {
		res->reason = R_NOLINK;
		return CHIP_OK;
	}
	const int cpu_tagging = model_cpu_tag_enabled() && port == model_cpu_tag_port();
	const int has_cpu_tag = cpu_tagging && len >= 20 && frame[12] == 0x88 && frame[13] == 0x99 && frame[14] == 0x04;
	if (len < MODEL_FRAME_MIN) {
		model_stat_count_refused(port, len + FCS_LEN);
		res->reason = R_UNDERSIZE;
		return CHIP_OK;
	}
	const u32 plain_len = has_cpu_tag ? len - MODEL_CPU_TAG_LEN : len;
	if (plain_len > MODEL_FRAME_MAX) {
		model_stat_count_refused(port, plain_len + FCS_LEN);
		res->reason = R_OVERSIZE;
		return CHIP_OK;
	}

	u8 buf[MODEL_FRAME_MAX + MODEL_CPU_TAG_LEN];
	for (u32 i = 0; i < len; i++)
		buf[i] = frame[i];

	u32 dest = 0;
	int forced = 0;
	if (has_cpu_tag) {
		if (buf[18] & 0x80) {
			forced = 1;
			dest = buf[19] & 0x0f; /* chip port bits 0-3 */
		}
		for (u32 i = ETH_ADDR_LEN; i + MODEL_CPU_TAG_LEN < len; i++)
			buf[i] = buf[i + MODEL_CPU_TAG_LEN];
		len -= MODEL_CPU_TAG_LEN;
		/* What the tag took leaves a frame the switch pads. */
		while (len < MODEL_FRAME_MIN)
			buf[len++] = 0;
	}

	model_stat_count(port, 1, buf, len);
	if ((((u32)buf[12] << 8) | buf[13]) == ETHERTYPE_MAC_CONTROL) {
		res->reason = R_PAUSE;
		return CHIP_OK;
	}

	frame_ctx c{port, buf, len, frame_ctagged(buf, len), 0, 0, 0, 0, 0, res};
	u32 allowed = 0;
	const int vid4095 = frame_vid4095(buf, len);
	int vlan_ok = 0;
	if (vid4095)
		c.vid = VLAN_VID_MAX;
	else
		vlan_ok = model_vlan_ingress(port, buf, len, &c.vid, &allowed);
	res->vid = c.vid;
	c.priority = frame_priority(port, buf, len);
	c.queue = model_qos_queue_of(c.priority);
	res->priority = c.priority;
	res->queue = c.queue;
	const model_fdb fdb = model_vlan_fdb(c.vid);
	u32 rule_dest = 0;
	s32 rule = -1;
	int keep_ctag = 0;
	const int ruled = !forced && model_acl_classify(port, buf, len, &rule_dest, &rule, &keep_ctag);
	u32 known_port = 0;
	const int known = model_l2_lookup(buf, fdb, &known_port);

	/* 2. Spanning tree of the ingress port. */
	const u32 stp = model_port_stp_state(port);
	if (stp != MODEL_STP_FORWARDING && !(ruled && rule_dest)) {
		if (stp == MODEL_STP_LEARNING && vlan_ok)
			res->learned = (u32)model_l2_learn(buf + 6, fdb, port);
		if (ruled)
			res->rule = rule;
		res->reason = ruled                       ? R_RULE
		              : stp == MODEL_STP_LEARNING ? R_LEARNING
		              : stp == MODEL_STP_DISABLED ? R_STP_DISABLED
		                                          : R_BLOCKING;
		mirror_copies(c, 0);
		return CHIP_OK;
	}

	/* 3. Storm control. */
	if (!forced && !model_storm_admit(port, storm_group(buf, known), len + FCS_LEN)) {
		model_stat_drop(port);
		res->reason = R_STORM;
		mirror_copies(c, 0);
		return CHIP_OK;
	}

	/* 4. VLAN: a frame of the reserved VLAN id 4095 is in no VLAN, and the
	 * ingress filter (a rule's decision or the CPU tag stands over both). */
	if (!forced && !ruled && vid4095) {
		res->reason = R_VID4095;
		mirror_copies(c, 0);
		return CHIP_OK;
	}
	if (!forced && !ruled && !vlan_ok) {
		res->reason = R_VLAN;
		mirror_copies(c, 0);
		return CHIP_OK;
	}

	/* 6a. Learning. */
	if (vlan_ok && stp >= MODEL_STP_LEARNING)
		res->learned = (u32)model_l2_learn(buf + 6, fdb, port);

	/* 5. Rules, then 6b. lookup. */
	if (forced) {
		res->reason = R_CPUTAG;
	} else if (ruled) {
		dest = rule_dest;
		res->rule = rule;
		res->reason = R_RULE;
	} else if (known) {
		dest = known_port == port ? 0 : allowed & (1u << known_port);
		res->reason = known_port == port ? R_SAMEPORT : dest ? R_KNOWN : R_NODEST;
	} else {
		dest = allowed & ~(1u << port);
		const int acted = model_mcast_egress(port, buf, len, MODEL_ALL_PORTS_MASK) != MODEL_ALL_PORTS_MASK;
		res->reason = acted ? R_MCAST : dest ? R_FLOOD : R_NODEST;
	}

	/* 7. Egress. A rule's keep-C-tag action applies whether or not the
	 * rule decided: a rule without a forwarding action still keeps the
	 * tag of the frames it matches. */
	c.keep_ctag = keep_ctag;
	model_mirror m;
	model_mirror_state(&m);
	const int isolated = m.isolation && (m.rx_mask | m.tx_mask);
	for (u32 i = 0; i < 3; i++) {
		const u32 p = g_port_order[i];
		if (!(dest & (1u << p)) || !port_sends(p))
			continue;
		if (!forced && model_port_stp_state(p) != MODEL_STP_FORWARDING)
			continue;
		if (isolated && p == m.monitor_port)
			continue;
		tag_out t{c.tagged_in, c.tagged_in, 0, c.vid, c.priority};
		if (!c.keep_ctag) {
			t.tagged_out = model_vlan_egress_tagged(p, c.vid, c.tagged_in);
			t.rewrite_vid = !model_vlan_keeps_format(p);
		}
		emit(c, p, buf, len, t, 0);
	}
	const u32 normal = res->n_egress;
	res->dropped = normal == 0;
	if (c.rate_refused)
		model_stat_drop(port);
	if (dest && !normal)
		res->reason = c.rate_refused ? R_EGRESS_RATE : R_EGRESS;
	mirror_copies(c, normal);
	return CHIP_OK;
}
