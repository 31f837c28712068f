// SPDX-License-Identifier: LicenseRef-Proprietary
/* Where unknown IP multicast from the LAN port goes: 0 flooded, 1 to the
 * router ports only, with the CPU port the one static router port. */
#include "../include/rtl8363nb_ops.h"
#include "../platform/chip_api.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

extern "C" s32 rtl8363nb_SetUnknownMcastFwdDest(u32 mcast_dest)
{
	u32 action;
	u32 router_ports;
	if (mcast_dest == RTL8363NB_MCAST_FLOOD) {
		action = MCAST_ACTION_FORWARD;
		router_ports = 0;
	} else if (mcast_dest == RTL8363NB_MCAST_ROUTER_PORT) {
		action = MCAST_ACTION_ROUTER_PORT;
		router_ports = chip_port_bit(CHIP_PORT_CPU);
	} else {
		return ST_OK;
	}

	rtk_api_ret_t rc = rtk_trap_unknownMcastPktAction_set(lan_chip_port(), MCAST_TYPE_IPV4, action);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_trap_unknownMcastPktAction_set() for IPV4 returned 0x%08x\n",
		                   rc);
	rc = rtk_trap_unknownMcastPktAction_set(lan_chip_port(), MCAST_TYPE_IPV6, action);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_trap_unknownMcastPktAction_set() for IV6 returned 0x%08x\n",
		                   rc);
	rc = rtk_igmp_static_router_port_set(router_ports);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_igmp_static_router_port_set() returned 0x%08x\n", rc);
	return ST_OK;
}

/* Reads the LAN port's IPv4 action alone; an action other than forward and
 * router ports stores nothing. */
extern "C" s32 rtl8363nb_GetUnknownMcastFwdDest(u32 *mcast_dest)
{
	u32 action = 0;
	const rtk_api_ret_t rc = rtk_trap_unknownMcastPktAction_get(lan_chip_port(), MCAST_TYPE_IPV4, &action);
	if (rc != 0)
		return rc;
	if (action == MCAST_ACTION_ROUTER_PORT)
		*mcast_dest = RTL8363NB_MCAST_ROUTER_PORT;
	else if (action == MCAST_ACTION_FORWARD)
		*mcast_dest = RTL8363NB_MCAST_FLOOD;
	return ST_OK;
}
