// SPDX-License-Identifier: LicenseRef-Proprietary
/* Switch-wide state of the model: initialisation, the CPU tag port, CPU
 * tagging, the logical port set, green Ethernet, and the CPU port's forced
 * MAC link. */
#include "chip_impl.h"
#include "control.h"
#include "stages.h"

namespace
{

// Keeps the switch-wide settings in one global record, g_sw, which the chip API calls here check
// their arguments against, then write or read back. Power-on and rtk_switch_init both pass through
// model_chip_reset, which puts this record and the other families back to their defaults. The
// plain model_ getters hand single values to the rest of the model, outside the
// MODEL_BEGIN/MODEL_END bracket that the rtk_ calls use. A refused call leaves the record as it
// was.
struct switch_state {
	u32 initialised;
	u32 cpu_tag_port;
	u32 cpu_tag_mode;
	u32 cpu_tag_enabled;
	u32 green;
	u32 ext_mode;                    /* CPU port interface mode */
	rtk_port_mac_ability_t ext_link; /* CPU port forced link */
};

switch_state g_sw;

} // namespace

extern "C" void model_switch_reset(void)
{
	// Value-initialisation zeroes the whole record, so tagging, green Ethernet, pause and
	// auto-negotiation start off; only non-zero defaults need setting below.
	g_sw = switch_state{};
	g_sw.initialised = 1;
	// Stores 32, just past the logical numbers 0..31, because 0 would read as a port number.
	g_sw.cpu_tag_port = CHIP_PORT_MAX + 1; /* none */
	/* The CPU port comes up as a 1000 Mbit/s full-duplex RGMII link. */
	g_sw.ext_mode = EXT_MODE_RGMII;
	g_sw.ext_link.force_mode = 1;
	g_sw.ext_link.speed = PORT_SPEED_1000;
	g_sw.ext_link.duplex = PORT_FULL_DUPLEX;
	g_sw.ext_link.link = PORT_LINKUP;
}

// Unlike rtk_switch_init, this also resets the clock, so a chip initialisation alone does not call
// for a clock reset.
extern "C" void model_power_on(void)
{
	model_clock_reset();
	model_chip_reset();
}

extern "C" void model_chip_reset(void)
{
	model_switch_reset();
	model_port_reset();
	model_acl_reset();
	model_l2_reset();
	model_vlan_reset();
	model_mcast_reset();
	model_qos_reset();
	model_rate_reset();
	model_mirror_reset();
	model_dos_reset();
	model_stat_reset();
}

extern "C" u32 model_cpu_tag_enabled(void)
{
	return g_sw.cpu_tag_enabled;
}

extern "C" u32 model_cpu_tag_port(void)
{
	return g_sw.cpu_tag_port;
}

extern "C" u32 model_cpu_link_up(void)
{
	// Both conditions count: a record with link 1 under mode EXT_MODE_DISABLE still reports down.
	return g_sw.ext_mode != EXT_MODE_DISABLE && g_sw.ext_link.link == PORT_LINKUP;
}

extern "C" rtk_api_ret_t rtk_switch_init(void)
{
	MODEL_BEGIN("rtk_switch_init", 0);
	model_chip_reset();
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_cpu_tagPort_set(rtk_port_t port, u32 mode)
{
	MODEL_BEGIN("rtk_cpu_tagPort_set", 2, MODEL_ARG_U32("port", port), MODEL_ARG_U32("mode", mode));
	if (!model_port_exists(port))
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (mode > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	// Both arguments have passed by now, so port and mode change together. Tagging itself is
	// switched separately by rtk_cpu_enable_set.
	g_sw.cpu_tag_port = port;
	g_sw.cpu_tag_mode = mode;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_cpu_enable_set(rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_cpu_enable_set", 1, MODEL_ARG_U32("enable", enable));
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_sw.cpu_tag_enabled = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_switch_logicalPortCheck(rtk_port_t port)
{
	MODEL_BEGIN("rtk_switch_logicalPortCheck", 1, MODEL_ARG_U32("port", port));
	return MODEL_END(model_port_exists(port) ? CHIP_OK : CHIP_ERR_PORT_ID);
}

extern "C" rtk_api_ret_t rtk_switch_logPortMask_get(u32 *portmask)
{
	MODEL_BEGIN("rtk_switch_logPortMask_get", 1, MODEL_ARG_P(MA_PU32, "portmask", portmask));
	if (!portmask)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*portmask = MODEL_ALL_PORTS_MASK;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_switch_greenEthernet_set(rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_switch_greenEthernet_set", 1, MODEL_ARG_U32("enable", enable));
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_sw.green = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_switch_greenEthernet_get(rtk_enable_t *enable)
{
	MODEL_BEGIN("rtk_switch_greenEthernet_get", 1, MODEL_ARG_P(MA_PU32, "enable", enable));
	if (!enable)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*enable = g_sw.green;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_macForceLinkExt_set(rtk_port_t port, u32 mode, rtk_port_mac_ability_t *ability)
{
	MODEL_BEGIN("rtk_port_macForceLinkExt_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("mode", mode),
	            MODEL_ARG_P(MA_MACFORCE, "ability", ability));
	if (port != 16)
		return MODEL_END(CHIP_ERR_PORT_ID);
	// Must come before the range check, which dereferences ability.
	if (!ability)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	// Speed codes run 0..2, so 3 is refused. The remaining fields are stored as given.
	if (mode > 7 || ability->speed > PORT_SPEED_1000 || ability->duplex > 1 || ability->link > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_sw.ext_mode = mode;
	// Copies the record, so the caller's may be a temporary.
	g_sw.ext_link = *ability;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_port_macForceLinkExt_get(rtk_port_t port, u32 *mode, rtk_port_mac_ability_t *ability)
{
	MODEL_BEGIN("rtk_port_macForceLinkExt_get", 3, MODEL_ARG_U32("port", port), MODEL_ARG_P(MA_PU32, "mode", mode),
	            MODEL_ARG_P(MA_MACFORCE, "ability", ability));
	if (port != 16)
		return MODEL_END(CHIP_ERR_PORT_ID);
	// Checked together so that a failing call writes neither output.
	if (!mode || !ability)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*mode = g_sw.ext_mode;
	*ability = g_sw.ext_link;
	return MODEL_END(CHIP_OK);
}

extern "C" int model_switch_state_ok(void)
{
	const switch_state &s = g_sw;
	// Repeats the setters' limits, and also accepts port 32, the reset value no setter would
	// store.
	return s.initialised <= 1 && (model_port_exists(s.cpu_tag_port) || s.cpu_tag_port == CHIP_PORT_MAX + 1) &&
	       s.cpu_tag_mode <= 1 && s.cpu_tag_enabled <= 1 && s.green <= 1 && s.ext_mode <= 7 &&
	       s.ext_link.speed <= PORT_SPEED_1000 && s.ext_link.duplex <= 1 && s.ext_link.link <= 1;
}

// Returns the live record, not a copy: writes through it bypass the setters' checks, and
// model_switch_state_ok can test the result. size must not be null.
extern "C" void *model_switch_state(u32 *size)
{
	*size = sizeof(g_sw);
	return &g_sw;
}
