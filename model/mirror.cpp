// SPDX-License-Identifier: LicenseRef-Proprietary
/* Port mirroring of the model: the monitor port, the mirrored receive and
 * transmit port masks, and mirror isolation. The receive (transmit)
 * mirroring switch is on exactly when some port's received (sent) traffic is
 * mirrored. Off at power-on. */
#include "chip_impl.h"
#include "traffic.h"

namespace
{

model_mirror g_mirror;

} // namespace

extern "C" void model_mirror_reset(void)
{
	g_mirror = model_mirror{};
}

extern "C" void model_mirror_state(struct model_mirror *m)
{
	*m = g_mirror;
}

/* A monitor port the switch does not have is accepted only to switch
 * mirroring off (both masks empty). A port cannot mirror to itself. */
extern "C" rtk_api_ret_t rtk_mirror_portBased_set(rtk_port_t mirroring_port, u32 rx_portmask, u32 tx_portmask)
{
	MODEL_BEGIN("rtk_mirror_portBased_set", 3, MODEL_ARG_U32("mirroring_port", mirroring_port),
	            MODEL_ARG_U32("rx_portmask", rx_portmask), MODEL_ARG_U32("tx_portmask", tx_portmask));
	const u32 mirrored = rx_portmask | tx_portmask;
	if (mirrored & ~MODEL_ALL_PORTS_MASK)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (mirrored && !model_port_exists(mirroring_port))
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (mirroring_port < 32 && (mirrored & (1u << mirroring_port)))
		return MODEL_END(CHIP_ERR_INPUT);
	g_mirror.monitor_port = mirroring_port;
	g_mirror.rx_mask = rx_portmask;
	g_mirror.tx_mask = tx_portmask;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_mirror_portBased_get(rtk_port_t *mirroring_port, u32 *rx_portmask, u32 *tx_portmask)
{
	MODEL_BEGIN("rtk_mirror_portBased_get", 3, MODEL_ARG_P(MA_PU32, "mirroring_port", mirroring_port),
	            MODEL_ARG_P(MA_PU32, "rx_portmask", rx_portmask), MODEL_ARG_P(MA_PU32, "tx_portmask", tx_portmask));
	if (!mirroring_port || !rx_portmask || !tx_portmask)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*mirroring_port = g_mirror.monitor_port;
	*rx_portmask = g_mirror.rx_mask;
	*tx_portmask = g_mirror.tx_mask;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_mirror_portIso_set(rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_mirror_portIso_set", 1, MODEL_ARG_U32("enable", enable));
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_mirror.isolation = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_mirror_portIso_get(rtk_enable_t *enable)
{
	MODEL_BEGIN("rtk_mirror_portIso_get", 1, MODEL_ARG_P(MA_PU32, "enable", enable));
	if (!enable)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*enable = g_mirror.isolation;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtl8367c_getAsicPortMirrorRxFunction(u32 *enabled)
{
	MODEL_BEGIN("rtl8367c_getAsicPortMirrorRxFunction", 1, MODEL_ARG_P(MA_PU32, "enabled", enabled));
	if (!enabled)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*enabled = g_mirror.rx_mask != 0;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtl8367c_getAsicPortMirrorTxFunction(u32 *enabled)
{
	MODEL_BEGIN("rtl8367c_getAsicPortMirrorTxFunction", 1, MODEL_ARG_P(MA_PU32, "enabled", enabled));
	if (!enabled)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*enabled = g_mirror.tx_mask != 0;
	return MODEL_END(CHIP_OK);
}

/* As rtk_mirror_portBased_set leaves it: masks of the switch's ports and,
 * while they name any, a monitor port of the switch that they do not name
 * (with both empty, any monitor port the call was given). */
extern "C" int model_mirror_state_ok(void)
{
	const model_mirror &m = g_mirror;
	const u32 masks = m.rx_mask | m.tx_mask;
	if ((masks & ~MODEL_ALL_PORTS_MASK) || m.isolation > 1)
		return 0;
	return !masks || (model_port_exists(m.monitor_port) && !(masks & (1u << m.monitor_port)));
}

extern "C" void *model_mirror_block(u32 *size)
{
	*size = sizeof(g_mirror);
	return &g_mirror;
}
