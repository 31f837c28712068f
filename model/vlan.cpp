// SPDX-License-Identifier: LicenseRef-Proprietary
/* The VLAN function of the model: one table of 4096 entries, reached through
 * rtk_vlan_get/_set and through the table-access registers; PVID and
 * priority, egress tag mode and ingress filter per port; the egress filter;
 * the reserved VLAN id actions; and the frame path's VLAN stages.
 *
 * Table-access registers (16-bit): write-data words 0x0510-0x0513, address
 * 0x0501, command 0x0500. Command 0x000B writes the four data words into the
 * entry at the address, replacing the whole entry. Entry words, in the
 * chip's own port bit numbering (chip port 1 bit 1, chip port 3 bit 3, the
 * CPU port, logical port 16, bit 6):
 *   word 0: bits 0-7 member set, bits 8-15 untagged set
 *   word 1: bits 0-3 fid_msti, bit 14 independent learning (ivl_en)
 *   word 2: bit 0 envlanpol, bits 1-5 meteridx
 *   word 3: bit 0 vbpen, bits 1-3 vbpri
 * Other bits name nothing and are dropped.
 *
 * Forwarding: with the egress filter on, a frame leaves only on members of
 * its VLAN; with it off, on every port (the port-based mode). A port with its
 * ingress filter on drops frames of VLANs it is not a member of. Egress tag
 * mode 0 tags a frame unless the port is in its VLAN's untagged set; mode 3
 * sends it in the format it arrived in. A tagged frame carrying a reserved
 * VLAN id (0 or 4095) is classified by its tag under action 1, to the PVID
 * like an untagged frame under action 0. Unknown multicast handling
 * (model/mcast.cpp) narrows the ports a frame may leave on.
 *
 * Power-on state: every entry of the table is empty; PVID 1 with priority
 * 0, tag mode 3 (frames leave as they arrived) and ingress filter off on
 * every port; egress filter off; reserved VLAN id actions 0. So a switch
 * nobody configured forwards every frame unchanged. The write-data
 * registers, the address and the command register power on as 0.
 * rtk_vlan_init empties the table and brings back the PVIDs of power-on; it
 * leaves tag modes, filters and reserved actions alone. rtk_vlan_reset
 * empties the table alone. */
#include "chip_impl.h"
#include "control.h"
#include "pipeline.h"

namespace
{

constexpr u32 VLAN_FID_MAX = 15;
constexpr u32 VLAN_METER_MAX = 31;
constexpr u32 VLAN_PRI_MAX = 7;
constexpr u32 VLAN_DEFAULT_VID = 1;

/* Entry port bits of chip ports 1, 3 and 16. */
constexpr u32 ENTRY_BIT_PORT1 = 1u << 1;
constexpr u32 ENTRY_BIT_PORT3 = 1u << 3;
constexpr u32 ENTRY_BIT_CPU = 1u << 6;

constexpr u32 PORT_NUM = 3;
const u32 g_ports[PORT_NUM] = {1, 3, 16};

struct vlan_port {
	u32 pvid;
	u32 priority;
	u32 tag_mode;
	u32 igr_filter;
};

struct vlan_state {
	rtk_vlan_cfg_t table[VLAN_TABLE_SIZE];
	vlan_port port[PORT_NUM];
	u32 egr_filter;
	u32 reserved_action_vid0;
	u32 reserved_action_vid4095;
	u32 wdata[4];
	u32 addr;
	u32 cmd;
};

vlan_state g_vlan;

vlan_port *port_state(u32 port)
{
	for (u32 i = 0; i < PORT_NUM; i++)
		if (g_ports[i] == port)
			return &g_vlan.port[i];
	return nullptr;
}

/* Chip port bit mask (logical numbering) from the entry's own port bits. */
u32 entry_bits_to_mask(u32 bits)
{
	u32 m = 0;
	if (bits & ENTRY_BIT_PORT1)
		m |= 1u << 1;
	if (bits & ENTRY_BIT_PORT3)
		m |= 1u << 3;
	if (bits & ENTRY_BIT_CPU)
		m |= 1u << 16;
	return m;
}

rtk_vlan_cfg_t entry_from_words(const u32 *w)
{
	rtk_vlan_cfg_t c{};
	c.mbr = entry_bits_to_mask(w[0] & 0xff);
	c.untag = entry_bits_to_mask((w[0] >> 8) & 0xff);
	c.fid_msti = w[1] & 0x0f;
	c.ivl_en = (w[1] & ASIC_VLAN_WORD1_IVL) ? 1 : 0;
	c.envlanpol = w[2] & 0x01;
	c.meteridx = (w[2] >> 1) & 0x1f;
	c.vbpen = w[3] & 0x01;
	c.vbpri = (w[3] >> 1) & 0x07;
	return c;
}

/* The table and the PVIDs of power-on. */
void vlan_init_state(void)
{
	for (u32 v = 0; v < VLAN_TABLE_SIZE; v++)
		g_vlan.table[v] = rtk_vlan_cfg_t{};
	for (u32 i = 0; i < PORT_NUM; i++) {
		g_vlan.port[i].pvid = VLAN_DEFAULT_VID;
		g_vlan.port[i].priority = 0;
	}
}

int frame_ctag(const u8 *f, u32 len, u32 *vid)
{
	if (len < 16 || f[12] != 0x81 || f[13] != 0x00)
		return 0;
	*vid = ((u32)(f[14] & 0x0f) << 8) | f[15];
	return 1;
}

} // namespace

extern "C" void model_vlan_reset(void)
{
	g_vlan = vlan_state{}; /* filters off, reserved actions 0 */
	for (u32 i = 0; i < PORT_NUM; i++)
		g_vlan.port[i].tag_mode = VLAN_TAG_MODE_KEEP_FORMAT;
	vlan_init_state();
}

extern "C" int model_vlan_ingress(u32 port, const u8 *frame, u32 len, u32 *vid, u32 *allowed)
{
	const vlan_port *ps = port_state(port);
	*vid = 0;
	*allowed = 0;
	if (!ps || !frame)
		return 0;
	u32 v = ps->pvid;
	u32 tag_vid = 0;
	if (frame_ctag(frame, len, &tag_vid)) {
		const u32 action = tag_vid == 0              ? g_vlan.reserved_action_vid0
		                   : tag_vid == VLAN_VID_MAX ? g_vlan.reserved_action_vid4095
		                                             : 1;
		if (action)
			v = tag_vid;
	}
	const rtk_vlan_cfg_t &e = g_vlan.table[v];
	*vid = v;
	if (ps->igr_filter && !(e.mbr & (1u << port)))
		return 0;
	*allowed = model_mcast_egress(port, frame, len, g_vlan.egr_filter ? e.mbr : MODEL_ALL_PORTS_MASK);
	return 1;
}

extern "C" int model_vlan_peek(u32 vid, rtk_vlan_cfg_t *cfg)
{
	if (vid > VLAN_VID_MAX || !cfg)
		return 0;
	*cfg = g_vlan.table[vid];
	return 1;
}

/* Independent learning: the VLAN's own database; shared: its fid. */
extern "C" struct model_fdb model_vlan_fdb(u32 vid)
{
	if (vid > VLAN_VID_MAX)
		return model_fdb{0, 0};
	const rtk_vlan_cfg_t &e = g_vlan.table[vid];
	return e.ivl_en ? model_fdb{1, vid} : model_fdb{0, e.fid_msti};
}

extern "C" int model_vlan_egress_tagged(u32 port, u32 vid, int arrived_tagged)
{
	const vlan_port *ps = port_state(port);
	if (!ps || vid > VLAN_VID_MAX)
		return arrived_tagged;
	if (ps->tag_mode == VLAN_TAG_MODE_KEEP_FORMAT)
		return arrived_tagged;
	return (g_vlan.table[vid].untag & (1u << port)) ? 0 : 1;
}

extern "C" int model_vlan_keeps_format(u32 port)
{
	const vlan_port *ps = port_state(port);
	return !ps || ps->tag_mode == VLAN_TAG_MODE_KEEP_FORMAT;
}

extern "C" u32 model_vlan_port_priority(u32 port)
{
	const vlan_port *ps = port_state(port);
	return ps ? ps->priority : 0;
}

/* Empties the table and brings back the PVIDs of power-on; tag modes and
 * filters stay. */
extern "C" rtk_api_ret_t rtk_vlan_init(void)
{
	MODEL_BEGIN("rtk_vlan_init", 0);
	vlan_init_state();
	return MODEL_END(CHIP_OK);
}

/* Empties every entry of the table; ports and filters stay as they are. */
extern "C" rtk_api_ret_t rtk_vlan_reset(void)
{
	MODEL_BEGIN("rtk_vlan_reset", 0);
	for (u32 v = 0; v < VLAN_TABLE_SIZE; v++)
		g_vlan.table[v] = rtk_vlan_cfg_t{};
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_vlan_set(u32 vid, rtk_vlan_cfg_t *cfg)
{
	MODEL_BEGIN("rtk_vlan_set", 2, MODEL_ARG_U32("vid", vid), MODEL_ARG_P(MA_VLAN_CFG, "cfg", cfg));
	if (vid > VLAN_VID_MAX)
		return MODEL_END(CHIP_ERR_VLAN_VID);
	if (!cfg)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if ((cfg->mbr | cfg->untag) & ~MODEL_ALL_PORTS_MASK)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (cfg->ivl_en > 1 || cfg->fid_msti > VLAN_FID_MAX || cfg->envlanpol > 1 || cfg->meteridx > VLAN_METER_MAX ||
	    cfg->vbpen > 1 || cfg->vbpri > VLAN_PRI_MAX)
		return MODEL_END(CHIP_ERR_INPUT);
	g_vlan.table[vid] = *cfg;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_vlan_get(u32 vid, rtk_vlan_cfg_t *cfg)
{
	MODEL_BEGIN("rtk_vlan_get", 2, MODEL_ARG_U32("vid", vid), MODEL_ARG_P(MA_VLAN_CFG, "cfg", cfg));
	if (vid > VLAN_VID_MAX)
		return MODEL_END(CHIP_ERR_VLAN_VID);
	if (!cfg)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*cfg = g_vlan.table[vid];
	return MODEL_END(CHIP_OK);
}

/* Actions for tagged frames carrying VLAN id 0 and 4095: 0 classify to the
 * PVID, 1 classify by the tag. */
extern "C" rtk_api_ret_t rtk_vlan_reservedVidAction_set(u32 action_vid0, u32 action_vid4095)
{
	MODEL_BEGIN("rtk_vlan_reservedVidAction_set", 2, MODEL_ARG_U32("action_vid0", action_vid0),
	            MODEL_ARG_U32("action_vid4095", action_vid4095));
	if (action_vid0 > 1 || action_vid4095 > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_vlan.reserved_action_vid0 = action_vid0;
	g_vlan.reserved_action_vid4095 = action_vid4095;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_vlan_portPvid_set(rtk_port_t port, u32 pvid, u32 priority)
{
	MODEL_BEGIN("rtk_vlan_portPvid_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("pvid", pvid),
	            MODEL_ARG_U32("priority", priority));
	vlan_port *ps = port_state(port);
	if (!ps)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (pvid > VLAN_VID_MAX)
		return MODEL_END(CHIP_ERR_VLAN_VID);
	if (priority > VLAN_PRI_MAX)
		return MODEL_END(CHIP_ERR_QUEUE);
	ps->pvid = pvid;
	ps->priority = priority;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_vlan_portPvid_get(rtk_port_t port, u32 *pvid, u32 *priority)
{
	MODEL_BEGIN("rtk_vlan_portPvid_get", 3, MODEL_ARG_U32("port", port), MODEL_ARG_P(MA_PU32, "pvid", pvid),
	            MODEL_ARG_P(MA_PU32, "priority", priority));
	const vlan_port *ps = port_state(port);
	if (!ps)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!pvid || !priority)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*pvid = ps->pvid;
	*priority = ps->priority;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_vlan_tagMode_set(rtk_port_t port, u32 mode)
{
	MODEL_BEGIN("rtk_vlan_tagMode_set", 2, MODEL_ARG_U32("port", port), MODEL_ARG_U32("mode", mode));
	vlan_port *ps = port_state(port);
	if (!ps)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (mode != VLAN_TAG_MODE_ORIGINAL && mode != VLAN_TAG_MODE_KEEP_FORMAT)
		return MODEL_END(CHIP_ERR_INPUT);
	ps->tag_mode = mode;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_vlan_portIgrFilterEnable_set(rtk_port_t port, rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_vlan_portIgrFilterEnable_set", 2, MODEL_ARG_U32("port", port),
	            MODEL_ARG_U32("enable", enable));
	vlan_port *ps = port_state(port);
	if (!ps)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	ps->igr_filter = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_vlan_egrFilterEnable_set(rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_vlan_egrFilterEnable_set", 1, MODEL_ARG_U32("enable", enable));
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_vlan.egr_filter = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_vlan_egrFilterEnable_get(rtk_enable_t *enable)
{
	MODEL_BEGIN("rtk_vlan_egrFilterEnable_get", 1, MODEL_ARG_P(MA_PU32, "enable", enable));
	if (!enable)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*enable = g_vlan.egr_filter;
	return MODEL_END(CHIP_OK);
}

/* Only the VLAN table-access registers are modelled; any other register is
 * refused. A table command with an address beyond the table fails and
 * writes nothing. */
extern "C" rtk_api_ret_t rtl8367c_setAsicReg(u32 reg, u32 value)
{
	MODEL_BEGIN("rtl8367c_setAsicReg", 2, MODEL_ARG_U32("reg", reg), MODEL_ARG_U32("value", value));
	if (value > 0xFFFF)
		return MODEL_END(CHIP_ERR_INPUT);
	switch (reg) {
	case ASIC_REG_TABLE_WDATA0:
	case ASIC_REG_TABLE_WDATA1:
	case ASIC_REG_TABLE_WDATA2:
	case ASIC_REG_TABLE_WDATA3:
		g_vlan.wdata[reg - ASIC_REG_TABLE_WDATA0] = value;
		return MODEL_END(CHIP_OK);
	case ASIC_REG_TABLE_ADDR:
		g_vlan.addr = value;
		return MODEL_END(CHIP_OK);
	case ASIC_REG_TABLE_CMD:
		if (value == ASIC_TABLE_CMD_VLAN_WRITE) {
			if (g_vlan.addr > VLAN_VID_MAX)
				return MODEL_END(CHIP_ERR_INDEX);
			g_vlan.table[g_vlan.addr] = entry_from_words(g_vlan.wdata);
		}
		g_vlan.cmd = value;
		return MODEL_END(CHIP_OK);
	default:
		return MODEL_END(CHIP_ERR_INPUT);
	}
}

/* Entries as rtk_vlan_set takes them, PVIDs within the table, tag modes
 * and switches as their setters take them, register values of 16 bits. */
extern "C" int model_vlan_state_ok(void)
{
	for (const rtk_vlan_cfg_t &c : g_vlan.table)
		if (((c.mbr | c.untag) & ~MODEL_ALL_PORTS_MASK) || c.ivl_en > 1 || c.fid_msti > VLAN_FID_MAX ||
		    c.envlanpol > 1 || c.meteridx > VLAN_METER_MAX || c.vbpen > 1 || c.vbpri > VLAN_PRI_MAX)
			return 0;
	for (const vlan_port &p : g_vlan.port)
		if (p.pvid > VLAN_VID_MAX || p.priority > VLAN_PRI_MAX ||
		    (p.tag_mode != VLAN_TAG_MODE_ORIGINAL && p.tag_mode != VLAN_TAG_MODE_KEEP_FORMAT) ||
		    p.igr_filter > 1)
			return 0;
	for (u32 w : g_vlan.wdata)
		if (w > 0xFFFF)
			return 0;
	return g_vlan.egr_filter <= 1 && g_vlan.reserved_action_vid0 <= 1 && g_vlan.reserved_action_vid4095 <= 1 &&
	       g_vlan.addr <= 0xFFFF && g_vlan.cmd <= 0xFFFF;
}

extern "C" void *model_vlan_state(u32 *size)
{
	*size = sizeof(g_vlan);
	return &g_vlan;
}
