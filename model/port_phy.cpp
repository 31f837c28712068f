// SPDX-License-Identifier: LicenseRef-Proprietary
/* The PHY ports of the model (chip ports 1 and 3): administrative state,
 * abilities, MDI/MDIX, spanning-tree state, EEE, LED force codes, the
 * clause 22 registers and a link partner per port.
 *
 * Power-on state (model_port_reset, also reached through rtk_switch_init),
 * the same on both PHY ports:
 *   - administratively enabled, auto-negotiating, advertising every speed
 *     (10/100 half and full, 1000 half and full) and no pause;
 *   - no mode forced: the forced-mode abilities read all 0;
 *   - MDI/MDIX automatic (mode 0, status 0);
 *   - spanning-tree state 3 in every instance, EEE off, LED force code 0 in
 *     every group;
 *   - a link partner that is up, auto-negotiates and advertises every speed
 *     and no pause, so the link resolves to 1000 Mbit/s full duplex;
 *   - registers: 0 = 0x1140, 4 = 0x01E1, 9 = 0x0300, the status registers
 *     1, 5, 10 and 26 as resolved from that.
 *
 * The registers are the truth; the ability calls are views of them:
 *   - register 0 (control): bit 15 reset, 14 loopback, 13 speed (100),
 *     12 auto-negotiation enable, 11 power down, 9 restart auto-negotiation,
 *     8 full duplex, 6 speed (1000). The administrative state is "not powered
 *     down" (bit 11). Reset (bit 15) puts register 0 back to 0x1140 and ends
 *     a 1000BASE-T test mode; advertisements are kept. Reset and restart read
 *     back as 0 once done, as on a PHY that completes them at once.
 *   - register 4: bit 5 10H, 6 10F, 7 100H, 8 100F, 10 pause (FC),
 *     11 asymmetric pause (AsyFC), selector 0x01 in bits 4-0.
 *   - register 9: bit 9 1000F, bit 8 1000H, bits 15-13 the test mode.
 *     No ability stands behind 1000H: the ability calls keep that bit.
 *   - registers 1, 5, 10 and 26 are written by the model from the resolved
 *     link whenever a call or a control changes anything; writes through
 *     rtk_port_phyReg_set to them are ignored (read-only), a poke holds until
 *     the next change.
 *     1: 0x7949 (capabilities), plus 0x0004 link up, plus 0x0020 when
 *        auto-negotiation completed;
 *     5: the partner's advertisement (bits as in register 4) with bit 14
 *        (acknowledge), when both sides auto-negotiate and the link is up;
 *     10: bit 11 partner 1000F, bit 10 partner 1000H (same condition), and
 *        bits 13 and 12 (receivers OK) on a 1000 Mbit/s link;
 *     26: bit 2 link up, bit 3 full duplex, bits 5-4 speed (0 10, 1 100,
 *        2 1000), bit 1 crossed over (MDIX in use).
 *
 * Auto-negotiation abilities read: while auto-negotiation is on, the
 * advertisement of registers 4 and 9 with AutoNegotiation 1; while it is off,
 * AutoNegotiation 0 and the speed forced in register 0 as the only speed
 * flag, with the forced record's FC and AsyFC. Writing them with
 * AutoNegotiation 1 sets the advertisement and turns auto-negotiation on
 * (restarting it); with AutoNegotiation 0 it sets the advertisement and turns
 * it off. Forced-mode abilities read all 0 while the port auto-negotiates,
 * else the forced mode; writing them turns auto-negotiation off and forces
 * the fastest speed flag given (10 or 100 Mbit/s; 1000BASE-T cannot be
 * forced, and a record naming no speed is refused).
 *
 * Resolution: no link while the port is powered down or the partner is
 * down. Both auto-negotiating: the best mode both advertise (1000F, 100F,
 * 100H, 10F, 10H), none in common no link; 1000H shows in registers 9 and
 * 10 but the MAC does not run it, so it is never chosen. One side forced at 10 or
 * 100 Mbit/s: link at that speed when the other side forces it too or
 * advertises it; the forced side keeps its duplex, an auto-negotiating side
 * detects the speed and runs half duplex (parallel detection). A forced
 * 1000 Mbit/s side gets no link.
 *
 * rtk_port_phyMdxStatus_get: 0 while automatic crossover is on; with
 * crossover off, 1 (MDI) or 2 (MDIX) with the link up and 3 while the link
 * is down. */
#include "chip_impl.h"
#include "control.h"
#include "stages.h"

namespace
{

constexpr u32 STP_INSTANCES = 16;
constexpr u32 STP_STATE_MAX = 3;
constexpr u32 LED_GROUPS = 3;
constexpr u32 LED_MODE_MAX = 3;
constexpr u32 REG_COUNT = PHY_REG_MAX + 1;

/* Register 0 bits. */
constexpr u16 CTL_RESET = 0x8000;
constexpr u16 CTL_SPEED_100 = 0x2000;
constexpr u16 CTL_AN_ENABLE = 0x1000;
constexpr u16 CTL_POWER_DOWN = 0x0800;
constexpr u16 CTL_AN_RESTART = 0x0200;
constexpr u16 CTL_FULL_DUPLEX = 0x0100;
constexpr u16 CTL_SPEED_1000 = 0x0040;
constexpr u16 CTL_DEFAULT = 0x1140;

/* Register 4 bits (register 5 uses the same). */
constexpr u16 ADV_SELECTOR = 0x0001;
constexpr u16 ADV_10H = 0x0020;
constexpr u16 ADV_10F = 0x0040;
constexpr u16 ADV_100H = 0x0080;
constexpr u16 ADV_100F = 0x0100;
constexpr u16 ADV_PAUSE = 0x0400;
constexpr u16 ADV_ASYM_PAUSE = 0x0800;
constexpr u16 ADV_SPEEDS = ADV_10H | ADV_10F | ADV_100H | ADV_100F;
constexpr u16 LPA_ACK = 0x4000;

/* Register 9 and 10 bits. */
constexpr u16 GCTL_1000F = 0x0200;
constexpr u16 GCTL_1000H = 0x0100;
constexpr u16 GSTAT_LOCAL_OK = 0x2000;
constexpr u16 GSTAT_REMOTE_OK = 0x1000;
constexpr u16 GSTAT_LP_1000F = 0x0800;
constexpr u16 GSTAT_LP_1000H = 0x0400;

/* Register 1 and 26. */
constexpr u16 STAT_BASE = 0x7949;
constexpr u16 STAT_LINK = 0x0004;
constexpr u16 STAT_AN_DONE = 0x0020;
constexpr u16 RES_MDIX = 0x0002;
constexpr u16 RES_LINK = 0x0004;
constexpr u16 RES_FULL = 0x0008;
constexpr u32 RES_SPEED_SHIFT = 4;

/* Modes as bits, best last. */
constexpr u32 M_10H = 1u << 0;
constexpr u32 M_10F = 1u << 1;
constexpr u32 M_100H = 1u << 2;
constexpr u32 M_100F = 1u << 3;
constexpr u32 M_1000H = 1u << 4;
constexpr u32 M_1000F = 1u << 5;
constexpr u32 M_ALL = 0x3F;

struct partner {
	u32 up;
	u32 autoneg;   /* 1 advertises `modes`, 0 forces the best of them */
	u32 modes;     /* M_* */
	u32 fc, asyfc; /* advertised pause */
};

struct resolved {
	u32 link, speed, duplex;
	u32 an_done; /* both sides auto-negotiated */
};

struct phy_port {
	u16 reg[REG_COUNT];
	u32 force_fc, force_asyfc; /* pause bits of the forced record */
	u32 mdx_mode;
	u32 stp[STP_INSTANCES];
	u32 eee;
	u32 led[LED_GROUPS];
	partner lp;
	resolved res;
};

phy_port g_phy[2];

phy_port *phy_of(u32 port)
{
	if (port == 1)
		return &g_phy[0];
	if (port == 3)
		return &g_phy[1];
	return nullptr;
}

u32 mode_speed(u32 m)
{
	return m >= M_1000H ? PORT_SPEED_1000 : m >= M_100H ? PORT_SPEED_100 : PORT_SPEED_10;
}

u32 mode_duplex(u32 m)
{
	return (m & (M_10F | M_100F | M_1000F)) ? PORT_FULL_DUPLEX : PORT_HALF_DUPLEX;
}

u32 best_mode(u32 modes)
{
	for (u32 m = M_1000F; m; m >>= 1)
		if (modes & m)
			return m;
	return 0;
}

/* Both duplexes of a speed. */
u32 speed_modes(u32 speed)
{
	return speed == PORT_SPEED_1000  ? (M_1000H | M_1000F)
	       : speed == PORT_SPEED_100 ? (M_100H | M_100F)
	                                 : (M_10H | M_10F);
}

/* What the port advertises, from registers 4 and 9. */
u32 local_modes(const phy_port &p)
{
	const u16 a = p.reg[PHY_REG_AN_ADVERT], g = p.reg[PHY_REG_1000T_CONTROL];
	u32 m = 0;
	m |= (a & ADV_10H) ? M_10H : 0;
	m |= (a & ADV_10F) ? M_10F : 0;
	m |= (a & ADV_100H) ? M_100H : 0;
	m |= (a & ADV_100F) ? M_100F : 0;
	m |= (g & GCTL_1000H) ? M_1000H : 0;
	m |= (g & GCTL_1000F) ? M_1000F : 0;
	return m;
}

/* The mode forced in register 0. */
u32 forced_mode(const phy_port &p)
{
	const u16 c = p.reg[PHY_REG_CONTROL];
	const bool full = c & CTL_FULL_DUPLEX;
	if (c & CTL_SPEED_1000)
		return full ? M_1000F : M_1000H;
	if (c & CTL_SPEED_100)
		return full ? M_100F : M_100H;
	return full ? M_10F : M_10H;
}

u16 advert_bits(u32 modes)
{
	u16 a = ADV_SELECTOR;
	a |= (modes & M_10H) ? ADV_10H : 0;
	a |= (modes & M_10F) ? ADV_10F : 0;
	a |= (modes & M_100H) ? ADV_100H : 0;
	a |= (modes & M_100F) ? ADV_100F : 0;
	return a;
}

resolved resolve_link(const phy_port &p)
{
	resolved r{};
	const bool local_an = p.reg[PHY_REG_CONTROL] & CTL_AN_ENABLE;
	if ((p.reg[PHY_REG_CONTROL] & CTL_POWER_DOWN) || !p.lp.up)
		return r;

	u32 mode = 0;
	if (local_an && p.lp.autoneg) {
		mode = best_mode(local_modes(p) & p.lp.modes & ~M_1000H);
		r.an_done = 1;
	} else if (local_an) {
		/* Parallel detection of a forced partner: its speed, half duplex. */
		const u32 lp_mode = best_mode(p.lp.modes);
		if (lp_mode && lp_mode < M_1000H && (local_modes(p) & speed_modes(mode_speed(lp_mode))))
			mode = (lp_mode & (M_10F | M_100F)) ? lp_mode >> 1 : lp_mode;
	} else {
		const u32 fm = forced_mode(p);
		const u32 lp_can = p.lp.autoneg ? p.lp.modes : best_mode(p.lp.modes);
		if (fm < M_1000H && (lp_can & speed_modes(mode_speed(fm))))
			mode = fm;
	}
	if (!mode)
		return r;
	r.link = PORT_LINKUP;
	r.speed = mode_speed(mode);
	r.duplex = mode_duplex(mode);
	return r;
}

/* Recomputes the link and the status registers after any change. */
void update(phy_port &p)
{
	p.res = resolve_link(p);
	const resolved &r = p.res;
	u16 st = STAT_BASE, lpa = 0, gst = 0, res = 0;
	if (r.link) {
		st |= STAT_LINK;
		res |= RES_LINK;
		res |= r.duplex ? RES_FULL : 0;
		res |= (u16)(r.speed << RES_SPEED_SHIFT);
		res |= p.mdx_mode == PHY_MDX_FORCE_MDIX ? RES_MDIX : 0;
		if (r.an_done) {
			st |= STAT_AN_DONE;
			lpa = advert_bits(p.lp.modes) | LPA_ACK;
			lpa |= p.lp.fc ? ADV_PAUSE : 0;
			lpa |= p.lp.asyfc ? ADV_ASYM_PAUSE : 0;
			gst |= (p.lp.modes & M_1000F) ? GSTAT_LP_1000F : 0;
			gst |= (p.lp.modes & M_1000H) ? GSTAT_LP_1000H : 0;
		}
		if (r.speed == PORT_SPEED_1000)
			gst |= GSTAT_LOCAL_OK | GSTAT_REMOTE_OK;
	}
	p.reg[PHY_REG_STATUS] = st;
	p.reg[PHY_REG_AN_LINKPARTNER] = lpa;
	p.reg[PHY_REG_1000T_STATUS] = gst;
	p.reg[PHY_REG_RESOLVED] = res;
}

/* A write to register 0: reset and restart act at once and read back 0. */
void control_write(phy_port &p, u16 v)
{
	if (v & CTL_RESET) {
		v = CTL_DEFAULT;
		p.reg[PHY_REG_1000T_CONTROL] &= 0x1FFF; /* test mode ends */
	}
	p.reg[PHY_REG_CONTROL] = (u16)(v & ~(CTL_RESET | CTL_AN_RESTART));
}

bool flags_valid(const rtk_port_phy_ability_t *a)
{
	return a->AutoNegotiation <= 1 && a->Half_10 <= 1 && a->Full_10 <= 1 && a->Half_100 <= 1 && a->Full_100 <= 1 &&
	       a->Full_1000 <= 1 && a->FC <= 1 && a->AsyFC <= 1;
}

/* The speed flags of an ability record as modes (no 1000H among them). */
u32 ability_modes(const rtk_port_phy_ability_t *a)
{
	u32 m = 0;
	m |= a->Half_10 ? M_10H : 0;
	m |= a->Full_10 ? M_10F : 0;
	m |= a->Half_100 ? M_100H : 0;
	m |= a->Full_100 ? M_100F : 0;
	m |= a->Full_1000 ? M_1000F : 0;
	return m;
}

void ability_clear(rtk_port_phy_ability_t *a)
{
	__builtin_memset(a, 0, sizeof(*a));
}

void ability_speed_flag(rtk_port_phy_ability_t *a, u32 mode)
{
	a->Half_10 = mode == M_10H;
	a->Full_10 = mode == M_10F;
	a->Half_100 = mode == M_100H;
	a->Full_100 = mode == M_100F;
	a->Full_1000 = mode == M_1000F;
}

void forced_view(const phy_port &p, rtk_port_phy_ability_t *a)
{
	ability_clear(a);
	ability_speed_flag(a, forced_mode(p));
	a->FC = p.force_fc;
	a->AsyFC = p.force_asyfc;
}

void port_power_on(phy_port &p)
{
	p = phy_port{};
	p.reg[PHY_REG_CONTROL] = CTL_DEFAULT;
	p.reg[PHY_REG_AN_ADVERT] = advert_bits(M_ALL);
	p.reg[PHY_REG_1000T_CONTROL] = GCTL_1000F | GCTL_1000H;
	p.mdx_mode = PHY_MDX_AUTO;
	for (u32 i = 0; i < STP_INSTANCES; i++)
		p.stp[i] = STP_STATE_MAX;
	p.lp.up = 1;
	p.lp.autoneg = 1;
	p.lp.modes = M_ALL;
	update(p);
}

/* Registers a PHY keeps read-only; writes through the chip API are ignored. */
bool reg_read_only(u32 reg)
{
	return reg == PHY_REG_STATUS || reg == 2 || reg == 3 || reg == PHY_REG_AN_LINKPARTNER ||
	       reg == PHY_REG_1000T_STATUS || reg == PHY_REG_RESOLVED;
}

} // namespace

extern "C" void model_port_reset(void)
{
	port_power_on(g_phy[0]);
	port_power_on(g_phy[1]);
}

extern "C" s32 model_phy_link_set(u32 port, u32 up, u32 speed, u32 duplex)
{
	phy_port *p = phy_of(port);
	if (!p)
		return CHIP_ERR_PORT_ID;
	if (up > 1 || (up && (speed > PORT_SPEED_1000 || duplex > PORT_FULL_DUPLEX)))
		return CHIP_ERR_INPUT;
	p->lp.up = up;
	if (up) {
		/* Every mode up to the best one given. */
		const u32 top = speed_modes(speed) & (duplex ? M_ALL : (M_10H | M_100H | M_1000H));
		p->lp.autoneg = 1;
		p->lp.modes = best_mode(top) | (best_mode(top) - 1);
	}
	update(*p);
	return CHIP_OK;
}

extern "C" s32 model_phy_partner_set(u32 port, const rtk_port_phy_ability_t *ability)
{
	phy_port *p = phy_of(port);
	if (!p)
		return CHIP_ERR_PORT_ID;
	if (!ability)
		return CHIP_ERR_NULL_POINTER;
	if (!flags_valid(ability))
		return CHIP_ERR_INPUT;
	const u32 m = ability_modes(ability);
	p->lp.up = 1;
	p->lp.autoneg = ability->AutoNegotiation;
	p->lp.modes = m;
	p->lp.fc = ability->FC;
	p->lp.asyfc = ability->AsyFC;
	update(*p);
	return CHIP_OK;
}

extern "C" s32 model_phy_reg_poke(u32 port, u32 reg, u32 value)
{
	phy_port *p = phy_of(port);
	if (!p)
		return CHIP_ERR_PORT_ID;
	if (reg > PHY_REG_MAX)
		return CHIP_ERR_PHY_REG;
	if (value > 0xFFFF)
		return CHIP_ERR_INPUT;
	p->reg[reg] = (u16)value;
	if (!reg_read_only(reg))
		update(*p);
	return CHIP_OK;
}

extern "C" u32 model_led_force_mode(u32 port, u32 group)
{
	const phy_port *p = phy_of(port);
	return p && group < LED_GROUPS ? p->led[group] : 0;
}

extern "C" rtk_api_ret_t rtk_port_phyStatus_get(rtk_port_t port, u32 *link, u32 *speed, u32 *duplex)
{
	MODEL_BEGIN("rtk_port_phyStatus_get", 4, MODEL_ARG_U32("port", port), MODEL_ARG_P(MA_PU32, "link", link),
	            MODEL_ARG_P(MA_PU32, "speed", speed), MODEL_ARG_P(MA_PU32, "duplex", duplex));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!link || !speed || !duplex)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*link = p->res.link;
	*speed = p->res.speed;
	*duplex = p->res.duplex;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_adminEnable_set(rtk_port_t port, rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_port_adminEnable_set", 2, MODEL_ARG_U32("port", port), MODEL_ARG_U32("enable", enable));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	if (enable)
		p->reg[PHY_REG_CONTROL] &= (u16)~CTL_POWER_DOWN;
	else
		p->reg[PHY_REG_CONTROL] |= CTL_POWER_DOWN;
	update(*p);
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_adminEnable_get(rtk_port_t port, rtk_enable_t *enable)
{
	MODEL_BEGIN("rtk_port_adminEnable_get", 2, MODEL_ARG_U32("port", port), MODEL_ARG_P(MA_PU32, "enable", enable));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!enable)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*enable = (p->reg[PHY_REG_CONTROL] & CTL_POWER_DOWN) ? 0 : 1;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyAutoNegoAbility_set(rtk_port_t port, rtk_port_phy_ability_t *ability)
{
	MODEL_BEGIN("rtk_port_phyAutoNegoAbility_set", 2, MODEL_ARG_U32("port", port),
	            MODEL_ARG_P(MA_ABILITY, "ability", ability));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!ability)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (!flags_valid(ability))
		return MODEL_END(CHIP_ERR_INPUT);
	const u32 m = ability_modes(ability);
	u16 adv = (u16)(p->reg[PHY_REG_AN_ADVERT] & ~(ADV_SPEEDS | ADV_PAUSE | ADV_ASYM_PAUSE | 0x1F));
	adv |= advert_bits(m);
	adv |= ability->FC ? ADV_PAUSE : 0;
	adv |= ability->AsyFC ? ADV_ASYM_PAUSE : 0;
	p->reg[PHY_REG_AN_ADVERT] = adv;
	if (ability->Full_1000)
		p->reg[PHY_REG_1000T_CONTROL] |= GCTL_1000F;
	else
		p->reg[PHY_REG_1000T_CONTROL] &= (u16)~GCTL_1000F;
	if (ability->AutoNegotiation)
		p->reg[PHY_REG_CONTROL] |= CTL_AN_ENABLE; /* and restarted */
	else
		p->reg[PHY_REG_CONTROL] &= (u16)~CTL_AN_ENABLE;
	update(*p);
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyAutoNegoAbility_get(rtk_port_t port, rtk_port_phy_ability_t *ability)
{
	MODEL_BEGIN("rtk_port_phyAutoNegoAbility_get", 2, MODEL_ARG_U32("port", port),
	            MODEL_ARG_P(MA_ABILITY, "ability", ability));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!ability)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (!(p->reg[PHY_REG_CONTROL] & CTL_AN_ENABLE)) {
		forced_view(*p, ability);
		return MODEL_END(CHIP_OK);
	}
	const u16 a = p->reg[PHY_REG_AN_ADVERT];
	ability->AutoNegotiation = 1;
	ability->Half_10 = (a & ADV_10H) ? 1 : 0;
	ability->Full_10 = (a & ADV_10F) ? 1 : 0;
	ability->Half_100 = (a & ADV_100H) ? 1 : 0;
	ability->Full_100 = (a & ADV_100F) ? 1 : 0;
	ability->Full_1000 = (p->reg[PHY_REG_1000T_CONTROL] & GCTL_1000F) ? 1 : 0;
	ability->FC = (a & ADV_PAUSE) ? 1 : 0;
	ability->AsyFC = (a & ADV_ASYM_PAUSE) ? 1 : 0;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyForceModeAbility_set(rtk_port_t port, rtk_port_phy_ability_t *ability)
{
	MODEL_BEGIN("rtk_port_phyForceModeAbility_set", 2, MODEL_ARG_U32("port", port),
	            MODEL_ARG_P(MA_ABILITY, "ability", ability));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!ability)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (!flags_valid(ability) || ability->Full_1000)
		return MODEL_END(CHIP_ERR_INPUT);
	u16 bits;
	if (ability->Full_100)
		bits = CTL_SPEED_100 | CTL_FULL_DUPLEX;
	else if (ability->Half_100)
		bits = CTL_SPEED_100;
	else if (ability->Full_10)
		bits = CTL_FULL_DUPLEX;
	else if (ability->Half_10)
		bits = 0;
	else
		return MODEL_END(CHIP_ERR_INPUT); /* no speed to force */
	u16 c = p->reg[PHY_REG_CONTROL];
	c &= (u16) ~(CTL_AN_ENABLE | CTL_SPEED_100 | CTL_SPEED_1000 | CTL_FULL_DUPLEX);
	p->reg[PHY_REG_CONTROL] = c | bits;
	p->force_fc = ability->FC;
	p->force_asyfc = ability->AsyFC;
	update(*p);
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyForceModeAbility_get(rtk_port_t port, rtk_port_phy_ability_t *ability)
{
	MODEL_BEGIN("rtk_port_phyForceModeAbility_get", 2, MODEL_ARG_U32("port", port),
	            MODEL_ARG_P(MA_ABILITY, "ability", ability));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!ability)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (p->reg[PHY_REG_CONTROL] & CTL_AN_ENABLE)
		ability_clear(ability); /* nothing forced */
	else
		forced_view(*p, ability);
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyMdx_set(rtk_port_t port, u32 mode)
{
	MODEL_BEGIN("rtk_port_phyMdx_set", 2, MODEL_ARG_U32("port", port), MODEL_ARG_U32("mode", mode));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (mode > PHY_MDX_FORCE_MDIX)
		return MODEL_END(CHIP_ERR_INPUT);
	p->mdx_mode = mode;
	update(*p);
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyMdx_get(rtk_port_t port, u32 *mode)
{
	MODEL_BEGIN("rtk_port_phyMdx_get", 2, MODEL_ARG_U32("port", port), MODEL_ARG_P(MA_PU32, "mode", mode));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!mode)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*mode = p->mdx_mode;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyMdxStatus_get(rtk_port_t port, u32 *status)
{
	MODEL_BEGIN("rtk_port_phyMdxStatus_get", 2, MODEL_ARG_U32("port", port),
	            MODEL_ARG_P(MA_PU32, "status", status));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!status)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (p->mdx_mode == PHY_MDX_AUTO)
		*status = 0;
	else if (!p->res.link)
		*status = 3;
	else
		*status = p->mdx_mode == PHY_MDX_FORCE_MDI ? 1 : 2;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyReg_set(rtk_port_t port, u32 reg, u32 value)
{
	MODEL_BEGIN("rtk_port_phyReg_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("reg", reg),
	            MODEL_ARG_U32("value", value));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (reg > PHY_REG_MAX)
		return MODEL_END(CHIP_ERR_PHY_REG);
	if (value > 0xFFFF)
		return MODEL_END(CHIP_ERR_INPUT);
	if (reg == PHY_REG_CONTROL)
		control_write(*p, (u16)value);
	else if (!reg_read_only(reg))
		p->reg[reg] = (u16)value;
	update(*p);
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_phyReg_get(rtk_port_t port, u32 reg, u32 *value)
{
	MODEL_BEGIN("rtk_port_phyReg_get", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("reg", reg),
	            MODEL_ARG_P(MA_PU32, "value", value));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (reg > PHY_REG_MAX)
		return MODEL_END(CHIP_ERR_PHY_REG);
	if (!value)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*value = p->reg[reg];
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_stp_mstpState_set(u32 msti, rtk_port_t port, u32 state)
{
	MODEL_BEGIN("rtk_stp_mstpState_set", 3, MODEL_ARG_U32("msti", msti), MODEL_ARG_U32("port", port),
	            MODEL_ARG_U32("state", state));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (msti >= STP_INSTANCES || state > STP_STATE_MAX)
		return MODEL_END(CHIP_ERR_INPUT);
	p->stp[msti] = state;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_stp_mstpState_get(u32 msti, rtk_port_t port, u32 *state)
{
	MODEL_BEGIN("rtk_stp_mstpState_get", 3, MODEL_ARG_U32("msti", msti), MODEL_ARG_U32("port", port),
	            MODEL_ARG_P(MA_PU32, "state", state));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (msti >= STP_INSTANCES)
		return MODEL_END(CHIP_ERR_INPUT);
	if (!state)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*state = p->stp[msti];
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_led_modeForce_set(rtk_port_t port, u32 group, u32 mode)
{
	MODEL_BEGIN("rtk_led_modeForce_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("group", group),
	            MODEL_ARG_U32("mode", mode));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (group >= LED_GROUPS || mode > LED_MODE_MAX)
		return MODEL_END(CHIP_ERR_INPUT);
	p->led[group] = mode;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_eee_portEnable_set(rtk_port_t port, rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_eee_portEnable_set", 2, MODEL_ARG_U32("port", port), MODEL_ARG_U32("enable", enable));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	p->eee = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_eee_portEnable_get(rtk_port_t port, rtk_enable_t *enable)
{
	MODEL_BEGIN("rtk_eee_portEnable_get", 2, MODEL_ARG_U32("port", port), MODEL_ARG_P(MA_PU32, "enable", enable));
	phy_port *p = phy_of(port);
	if (!p)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (!enable)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*enable = p->eee;
	return MODEL_END(CHIP_OK);
}

extern "C" int model_port_state_ok(void)
{
	for (const phy_port &p : g_phy) {
		if (p.force_fc > 1 || p.force_asyfc > 1 || p.mdx_mode > PHY_MDX_FORCE_MDIX || p.eee > 1)
			return 0;
		for (u32 s : p.stp)
			if (s > STP_STATE_MAX)
				return 0;
		for (u32 l : p.led)
			if (l > LED_MODE_MAX)
				return 0;
		if (p.lp.up > 1 || p.lp.autoneg > 1 || (p.lp.modes & ~M_ALL) || p.lp.fc > 1 || p.lp.asyfc > 1 ||
		    p.res.link > 1 || p.res.speed > PORT_SPEED_1000 || p.res.duplex > 1 || p.res.an_done > 1)
			return 0;
	}
	return 1;
}

extern "C" void *model_port_state(u32 *size)
{
	*size = sizeof(g_phy);
	return &g_phy;
}

/* The pipeline's view of a port. The CPU port has no PHY: its link is the
 * forced MAC link, it cannot be disabled and it is always forwarding. */
extern "C" int model_port_link_up(u32 port)
{
	if (port == 16)
		return model_cpu_link_up() ? 1 : 0;
	const phy_port *p = phy_of(port);
	return p && p->res.link ? 1 : 0;
}

extern "C" int model_port_admin_up(u32 port)
{
	if (port == 16)
		return 1;
	const phy_port *p = phy_of(port);
	return p && !(p->reg[PHY_REG_CONTROL] & CTL_POWER_DOWN) ? 1 : 0;
}

extern "C" u32 model_port_stp_state(u32 port)
{
	const phy_port *p = phy_of(port);
	return p ? p->stp[0] : (u32)MODEL_STP_FORWARDING;
}
