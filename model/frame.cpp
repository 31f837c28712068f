// SPDX-License-Identifier: LicenseRef-Proprietary
/* The model's frame path: the switch's forwarding pipeline, in the order the
 * switch applies it, each stage reading only state that chip API calls set
 * (and the virtual clock):
 *   1. ingress port: administratively disabled or without link, the frame
 *      is not received (and not counted);
 *   2. spanning tree (instance 0) of the ingress port: disabled and
 *      blocking ports take only what a rule traps or redirects; learning
 *      ports learn the source and send nothing else on;
 *   3. storm control of the ingress port and the frame's class;
 *   4. VLAN: classification (tag or PVID), ingress filter, membership and
 *      unknown multicast handling;
 *   5. packet rules (first deciding rule wins; a rule's decision stands
 *      over the ingress filter and membership);
 *   6. learning of the source address into the VLAN's filtering database
 *      (ports learning or forwarding, frames the VLAN stage let in), and
 *      lookup: known unicast to its port only, the rest flooded within the
 *      VLAN;
 *   7. egress: each destination needs link, administrative state and
 *      spanning-tree forwarding (frames the CPU tag sends skip the
 *      spanning-tree check, so the host can send BPDUs on any port); mirror
 *      isolation keeps normal traffic off the monitor port; egress tagging;
 *      frames left shorter than 60 bytes by a removed tag are padded; the
 *      CPU tag on frames for the CPU port; mirror copies;
 *   8. counters: once at the ingress port, once at each port sent on.
 * Frames from the CPU port may carry a CPU tag that names their destination
 * ports; the tag is removed before anything else. The reasons are listed in
 * model.h. */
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

u32 frame_copy_out(struct model_egress *e, const u8 *f, u32 len, int tagged_in, int tagged_out, u32 vid)
{
	u32 n = 0;
	for (u32 i = 0; i < ETH_ADDR_LEN; i++)
		e->data[n++] = f[i];
	u32 rest = ETH_ADDR_LEN;
	if (tagged_in && !tagged_out) {
		rest += VLAN_TAG_LEN;
	} else if (!tagged_in && tagged_out) {
		e->data[n++] = 0x81;
		e->data[n++] = 0x00;
		e->data[n++] = (u8)((vid >> 8) & 0x0f);
		e->data[n++] = (u8)vid;
	}
	for (u32 i = rest; i < len && n < sizeof(e->data); i++)
		e->data[n++] = f[i];
	/* A frame that was long enough when it came in stays long enough. */
	while (n < MODEL_FRAME_MIN && len >= MODEL_FRAME_MIN)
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
	model_frame_result *res;
};

bool has_egress(const model_frame_result *res, u32 p)
{
	for (u32 i = 0; i < res->n_egress; i++)
		if (res->egress[i].port == p)
			return true;
	return false;
}

/* One copy leaves port p, counted there before any CPU tag. */
model_egress *emit(const frame_ctx &c, u32 p, const u8 *f, u32 len, int tagged_in, int tagged_out, u32 mirror)
{
	model_frame_result *res = c.res;
	if (res->n_egress >= 3 || has_egress(res, p))
		return nullptr;
	model_egress *e = &res->egress[res->n_egress++];
	e->port = p;
	e->len = frame_copy_out(e, f, len, tagged_in, tagged_out, c.vid);
	e->tagged = tagged_out ? 1 : 0;
	e->mirror = mirror;
	model_stat_count(p, 0, e->data, e->len);
	if (p == model_cpu_tag_port() && model_cpu_tag_enabled())
		insert_cpu_tag(e, c.port);
	return e;
}

/* Mirror copies: what the mirrored port received, and what it sent. The
 * monitor port needs link and administrative state, and gets one copy of a
 * frame at most (none when the frame goes there anyway). */
void mirror_copies(const frame_ctx &c, u32 normal)
{
	model_mirror m;
	model_mirror_state(&m);
	if (!(m.rx_mask | m.tx_mask) || !model_port_exists(m.monitor_port) || !port_sends(m.monitor_port))
		return;
	if (m.monitor_port == c.port)
		return;
	if (m.rx_mask & (1u << c.port)) {
		emit(c, m.monitor_port, c.buf, c.len, c.tagged_in, c.tagged_in, 1);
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
		emit(c, m.monitor_port, f, len, tagged, tagged, 1);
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
const char *const R_BLOCKING = "blocking";
const char *const R_LEARNING = "learning";
const char *const R_STORM = "storm";
const char *const R_VLAN = "vlan";
const char *const R_RULE = "rule";
const char *const R_CPUTAG = "cputag";
const char *const R_KNOWN = "known";
const char *const R_SAMEPORT = "sameport";
const char *const R_FLOOD = "flood";
const char *const R_MCAST = "mcast";
const char *const R_NODEST = "nodest";
const char *const R_EGRESS = "egress";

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
	if (!model_port_exists(port))
		return CHIP_ERR_PORT_ID;
	if (len < 14 || len > MODEL_FRAME_MAX)
		return CHIP_ERR_INPUT;

	u8 buf[MODEL_FRAME_MAX];
	for (u32 i = 0; i < len; i++)
		buf[i] = frame[i];

	u32 dest = 0;
	int forced = 0;
	const int cpu_tagging = model_cpu_tag_enabled() && port == model_cpu_tag_port();
	if (cpu_tagging && len >= 20 && buf[12] == 0x88 && buf[13] == 0x99 && buf[14] == 0x04) {
		if (buf[18] & 0x80) {
			forced = 1;
			dest = buf[19] & 0x0f; /* chip port bits 0-3 */
		}
		for (u32 i = ETH_ADDR_LEN; i + MODEL_CPU_TAG_LEN < len; i++)
			buf[i] = buf[i + MODEL_CPU_TAG_LEN];
		len -= MODEL_CPU_TAG_LEN;
	}

	/* 1. Ingress port. */
	if (!model_port_admin_up(port)) {
		res->reason = R_DISABLED;
		return CHIP_OK;
	}
	if (!model_port_link_up(port)) {
		res->reason = R_NOLINK;
		return CHIP_OK;
	}
	model_stat_count(port, 1, buf, len);

	frame_ctx c{port, buf, len, frame_ctagged(buf, len), 0, res};
	u32 allowed = 0;
	const int vlan_ok = model_vlan_ingress(port, buf, len, &c.vid, &allowed);
	res->vid = c.vid;
	const model_fdb fdb = model_vlan_fdb(c.vid);
	u32 rule_dest = 0;
	s32 rule = -1;
	const int ruled = !forced && model_acl_classify(port, buf, len, &rule_dest, &rule);
	u32 known_port = 0;
	const int known = model_l2_lookup(buf, fdb, &known_port);

	/* 2. Spanning tree of the ingress port. */
	const u32 stp = model_port_stp_state(port);
	if (stp != MODEL_STP_FORWARDING && !(ruled && rule_dest)) {
		if (stp == MODEL_STP_LEARNING && vlan_ok)
			res->learned = (u32)model_l2_learn(buf + 6, fdb, port);
		if (ruled)
			res->rule = rule;
		res->reason = ruled ? R_RULE : stp == MODEL_STP_LEARNING ? R_LEARNING : R_BLOCKING;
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

	/* 4. VLAN ingress filter (a rule's decision or the CPU tag stands over
	 * it). */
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

	/* 7. Egress. */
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
		emit(c, p, buf, len, c.tagged_in, model_vlan_egress_tagged(p, c.vid, c.tagged_in), 0);
	}
	const u32 normal = res->n_egress;
	res->dropped = normal == 0;
	if (dest && !normal)
		res->reason = R_EGRESS;
	mirror_copies(c, normal);
	return CHIP_OK;
}
