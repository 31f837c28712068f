// SPDX-License-Identifier: LicenseRef-Proprietary
/* Unknown multicast handling of the model: an action per port and kind of
 * multicast, and the static router ports. The model keeps no multicast group
 * table, so every IPv4 multicast frame (destination 01:00:5e:..., EtherType
 * 0x0800) and every IPv6 multicast frame (33:33:..., 0x86DD) is unknown.
 *
 * Actions: 0 forward (flood like other traffic), 1 drop, 2 trap to the CPU
 * port, 3 forward to the router ports only.
 *
 * Power-on state: action 0 for both kinds on every port; no router port. */
#include "chip_impl.h"
#include "stages.h"

namespace
{

constexpr u32 MCAST_ACTION_DROP = 1;
constexpr u32 MCAST_ACTION_TRAP = 2;
constexpr u32 MCAST_ACTION_MAX = MCAST_ACTION_ROUTER_PORT;
constexpr u32 MCAST_TYPES = 2; /* IPv4, IPv6 */
constexpr u32 PORT_NUM = 3;
const u32 g_ports[PORT_NUM] = {1, 3, 16};

struct mcast_state {
	u32 action[PORT_NUM][MCAST_TYPES];
	u32 router_ports;
};

mcast_state g_mcast;

int port_index(u32 port)
{
	for (u32 i = 0; i < PORT_NUM; i++)
		if (g_ports[i] == port)
			return (int)i;
	return -1;
}

/* The multicast kind of a frame (MCAST_TYPE_IPV4/_IPV6), or 0. */
u32 frame_mcast_type(const u8 *f, u32 len)
{
	u32 et_off = 12;
	if (len >= 18 && f[12] == 0x81 && f[13] == 0x00)
		et_off = 16;
	if (len < et_off + 2)
		return 0;
	const u32 et = ((u32)f[et_off] << 8) | f[et_off + 1];
	if (f[0] == 0x01 && f[1] == 0x00 && f[2] == 0x5e && et == 0x0800)
		return MCAST_TYPE_IPV4;
	if (f[0] == 0x33 && f[1] == 0x33 && et == 0x86DD)
		return MCAST_TYPE_IPV6;
	return 0;
}

} // namespace

extern "C" void model_mcast_reset(void)
{
	g_mcast = mcast_state{};
}

extern "C" u32 model_mcast_egress(u32 port, const u8 *frame, u32 len, u32 allowed)
{
	const int pi = port_index(port);
	const u32 type = frame ? frame_mcast_type(frame, len) : 0;
	if (pi < 0 || !type)
		return allowed;
	switch (g_mcast.action[pi][type - 1]) {
	case MCAST_ACTION_DROP:
		return 0;
	case MCAST_ACTION_TRAP:
		return allowed & (1u << 16);
	case MCAST_ACTION_ROUTER_PORT:
		return allowed & g_mcast.router_ports;
	default:
		return allowed;
	}
}

extern "C" rtk_api_ret_t rtk_trap_unknownMcastPktAction_set(rtk_port_t port, u32 type, u32 action)
{
	MODEL_BEGIN("rtk_trap_unknownMcastPktAction_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("type", type),
	            MODEL_ARG_U32("action", action));
	const int pi = port_index(port);
	if (pi < 0)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (type != MCAST_TYPE_IPV4 && type != MCAST_TYPE_IPV6)
		return MODEL_END(CHIP_ERR_INPUT);
	if (action > MCAST_ACTION_MAX)
		return MODEL_END(CHIP_ERR_INPUT);
	g_mcast.action[pi][type - 1] = action;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_trap_unknownMcastPktAction_get(rtk_port_t port, u32 type, u32 *action)
{
	MODEL_BEGIN("rtk_trap_unknownMcastPktAction_get", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("type", type),
	            MODEL_ARG_P(MA_PU32, "action", action));
	const int pi = port_index(port);
	if (pi < 0)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (type != MCAST_TYPE_IPV4 && type != MCAST_TYPE_IPV6)
		return MODEL_END(CHIP_ERR_INPUT);
	if (!action)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*action = g_mcast.action[pi][type - 1];
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_igmp_static_router_port_set(u32 portmask)
{
	MODEL_BEGIN("rtk_igmp_static_router_port_set", 1, MODEL_ARG_U32("portmask", portmask));
	if (portmask & ~MODEL_ALL_PORTS_MASK)
		return MODEL_END(CHIP_ERR_PORT_ID);
	g_mcast.router_ports = portmask;
	return MODEL_END(CHIP_OK);
}

extern "C" int model_mcast_state_ok(void)
{
	for (const auto &port : g_mcast.action)
		for (u32 a : port)
			if (a > MCAST_ACTION_MAX)
				return 0;
	return (g_mcast.router_ports & ~MODEL_ALL_PORTS_MASK) == 0;
}

extern "C" void *model_mcast_state(u32 *size)
{
	*size = sizeof(g_mcast);
	return &g_mcast;
}
