// SPDX-License-Identifier: LicenseRef-Proprietary
/* Port counters of the model: one rtk_stat_port_cntr_t per port, counting
 * the frames that pass the frame path (model_stat_count, called once for
 * every frame a port receives and once for every frame a port sends).
 * Frames are counted with the 4-byte FCS the wire adds and without the CPU
 * tag on the CPU port: a 60-byte frame is 64 octets, in
 * etherStatsPkts64Octets; above 1518 octets a frame is oversize (counted,
 * and forwarded up to the longest frame the switch takes). A frame the
 * port's MAC refuses, below 64 octets (undersize) or beyond that longest
 * frame (oversize), counts its octets and its size counter only
 * (model_stat_count_refused). Frames that storm control or egress
 * bandwidth control drops count in etherStatsDropEvents of the port they
 * came in on. What the
 * model cannot see (FCS and symbol errors, collisions) stays 0. Power-on
 * clears every counter.
 * What each counter counts is given beside the record in chip_api.h. */
#include "pipeline.h"

namespace
{

constexpr u32 PORT_SLOTS = 3; /* chip ports 1, 3, 16 */
constexpr u32 FCS_LEN = 4;

rtk_stat_port_cntr_t g_cntr[PORT_SLOTS];

rtk_stat_port_cntr_t *port_counters(u32 port)
{
	switch (port) {
	case 1:
		return &g_cntr[0];
	case 3:
		return &g_cntr[1];
	case 16:
		return &g_cntr[2];
	default:
		return nullptr;
	}
}

enum dest_kind { DEST_UNICAST, DEST_MULTICAST, DEST_BROADCAST };

dest_kind dest_of(const u8 *f)
{
	int all_ones = 1;
	for (u32 i = 0; i < 6; i++)
		all_ones &= f[i] == 0xff;
	if (all_ones)
		return DEST_BROADCAST;
	return (f[0] & 0x01) ? DEST_MULTICAST : DEST_UNICAST;
}

u32 ethertype_of(const u8 *f)
{
	return ((u32)f[12] << 8) | f[13];
}

constexpr u32 ETHERTYPE_MAC_CONTROL = 0x8808;
constexpr u32 ETHERTYPE_SLOW_PROTOCOLS = 0x8809;
constexpr u32 MAC_CONTROL_PAUSE = 0x0001;
constexpr u32 SLOW_SUBTYPE_OAM = 0x03;

int is_pause(const u8 *f, u32 len)
{
	return len >= 16 && ethertype_of(f) == ETHERTYPE_MAC_CONTROL &&
	       (((u32)f[14] << 8) | f[15]) == MAC_CONTROL_PAUSE;
}

int is_mac_control(const u8 *f, u32 len)
{
	return len >= 14 && ethertype_of(f) == ETHERTYPE_MAC_CONTROL;
}

int is_oampdu(const u8 *f, u32 len)
{
	return len >= 15 && ethertype_of(f) == ETHERTYPE_SLOW_PROTOCOLS && f[14] == SLOW_SUBTYPE_OAM;
}

void count_size(rtk_stat_port_cntr_t *c, u32 wire_len)
{
	if (wire_len < 64)
		c->etherStatsUndersizePkts++;
	else if (wire_len == 64)
		c->etherStatsPkts64Octets++;
	else if (wire_len <= 127)
		c->etherStatsPkts65to127Octets++;
	else if (wire_len <= 255)
		c->etherStatsPkts128to255Octets++;
	else if (wire_len <= 511)
		c->etherStatsPkts256to511Octets++;
	else if (wire_len <= 1023)
		c->etherStatsPkts512to1023Octets++;
	else if (wire_len <= 1518)
		c->etherStatsPkts1024to1518Octets++;
	else
		c->etherStatsOversizePkts++;
}

void count_rx(rtk_stat_port_cntr_t *c, const u8 *f, u32 len)
{
	const u32 wire_len = len + FCS_LEN;
	c->ifInOctets += wire_len;
	c->etherStatsOctets += wire_len;
	count_size(c, wire_len);
	switch (dest_of(f)) {
	case DEST_BROADCAST:
		c->etherStatsBcastPkts++;
		break;
	case DEST_MULTICAST:
		c->etherStatsMcastPkts++;
		break;
	default:
		c->ifInUcastPkts++;
		break;
	}
	if (is_pause(f, len))
		c->dot3InPauseFrames++;
	else if (is_mac_control(f, len))
		c->dot3ControlInUnknownOpcodes++;
	if (is_oampdu(f, len))
		c->inOampduPkts++;
}

void count_tx(rtk_stat_port_cntr_t *c, const u8 *f, u32 len)
{
	c->ifOutOctets += len + FCS_LEN;
	switch (dest_of(f)) {
	case DEST_BROADCAST:
		c->ifOutBrocastPkts++;
		break;
	case DEST_MULTICAST:
		c->ifOutMulticastPkts++;
		break;
	default:
		c->ifOutUcastPkts++;
		break;
	}
	if (is_pause(f, len))
		c->dot3OutPauseFrames++;
	if (is_oampdu(f, len))
		c->outOampduPkts++;
}

} // namespace

extern "C" void model_stat_reset(void)
{
	for (u32 i = 0; i < PORT_SLOTS; i++)
		g_cntr[i] = rtk_stat_port_cntr_t{};
}

extern "C" void model_stat_count(u32 port, int rx, const u8 *frame, u32 len)
{
	rtk_stat_port_cntr_t *c = port_counters(port);
	if (!c || !frame || len < 14)
		return;
	if (rx)
		count_rx(c, frame, len);
	else
		count_tx(c, frame, len);
}

extern "C" void model_stat_count_refused(u32 port, u32 wire_len)
{
	rtk_stat_port_cntr_t *c = port_counters(port);
	if (!c)
		return;
	c->ifInOctets += wire_len;
	c->etherStatsOctets += wire_len;
	if (wire_len < 64)
		c->etherStatsUndersizePkts++;
	else
		c->etherStatsOversizePkts++;
}

extern "C" void model_stat_drop(u32 port)
{
	rtk_stat_port_cntr_t *c = port_counters(port);
	if (c)
		c->etherStatsDropEvents++;
}

extern "C" rtk_api_ret_t rtk_stat_port_getAll(rtk_port_t port, rtk_stat_port_cntr_t *cntrs)
{
	MODEL_BEGIN("rtk_stat_port_getAll", 2, MODEL_ARG_U32("port", port), MODEL_ARG_P(MA_STAT, "cntrs", cntrs));
	if (!cntrs)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	const rtk_stat_port_cntr_t *c = port_counters(port);
	if (!c)
		return MODEL_END(CHIP_ERR_PORT_ID);
	*cntrs = *c;
	return MODEL_END(CHIP_OK);
}

extern "C" void *model_stat_state(u32 *size)
{
	*size = sizeof(g_cntr);
	return &g_cntr;
}
