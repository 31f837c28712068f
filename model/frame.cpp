/* The model's frame path: a frame entering a port meets the rule table, then
 * VLAN membership, and leaves on each destination port with the C-tag that
 * the port's egress tagging gives it; a frame for the CPU port leaves with
 * the CPU tag when tagging is on. Frames from the CPU port may carry a CPU
 * tag that names their destination ports. */
#include "model.h"

namespace
{

constexpr u32 ETH_ADDR_LEN = 12;
constexpr u32 VLAN_TAG_LEN = 4;
const u32 g_port_order[3] = {1, 3, 16};

int frame_ctagged(const u8 *f, u32 len)
{
	return len >= 16 && f[12] == 0x81 && f[13] == 0x00;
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

} // namespace

extern "C" s32 model_frame_inject(u32 port, const u8 *frame, u32 len, struct model_frame_result *res)
{
	if (!res || !frame)
		return CHIP_ERR_NULL_POINTER;
	res->rule = -1;
	res->dropped = 1;
	res->reason = "dropped";
	res->n_egress = 0;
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
	model_stat_count(port, 1, buf, len);

	const int tagged_in = frame_ctagged(buf, len);
	u32 vid = 0;
	if (forced) {
		res->reason = "CPU tag";
	} else if (model_acl_classify(port, buf, len, &dest, &res->rule)) {
		res->reason = dest ? "rule redirect" : "rule drop";
	} else {
		u32 allowed = 0;
		if (!model_vlan_ingress(port, buf, len, &vid, &allowed)) {
			res->reason = "VLAN ingress filter";
			return CHIP_OK;
		}
		dest = allowed & ~(1u << port);
		res->reason = "forwarded";
	}

	for (u32 i = 0; i < 3; i++) {
		const u32 p = g_port_order[i];
		if (!(dest & (1u << p)))
			continue;
		struct model_egress *e = &res->egress[res->n_egress++];
		e->port = p;
		e->len = frame_copy_out(e, buf, len, tagged_in, model_vlan_egress_tagged(p, vid, tagged_in), vid);
		if (p == model_cpu_tag_port() && model_cpu_tag_enabled())
			insert_cpu_tag(e, port);
		model_stat_count(p, 0, e->data, e->len);
	}
	res->dropped = res->n_egress == 0;
	if (res->dropped && !forced && res->rule < 0)
		res->reason = "no destination";
	return CHIP_OK;
}
