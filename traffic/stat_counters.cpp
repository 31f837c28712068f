// SPDX-License-Identifier: LicenseRef-Proprietary
/* The full counter record of one port, handed on as the chip gives it. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../platform/kernel.h"

/* The chip's record goes to user space as it stands: it is the ABI's port
 * counter block, field for field. */
#define SAME_COUNTER(f)                                                                                                \
	static_assert(__builtin_offsetof(rtk_stat_port_cntr_t, f) ==                                                   \
	                  __builtin_offsetof(struct rtl8363nb_port_counters, f),                                       \
	              "counter " #f)
// The build stops if the library's record and the ABI block differ in size or in the offset of a
// listed field. Equal size alone would miss two swapped fields, and rtl8363nb_GetStatCounters
// copies the record as raw bytes, so the offsets must match too.
static_assert(sizeof(rtk_stat_port_cntr_t) == sizeof(struct rtl8363nb_port_counters), "port counter block");
// sizeof does not evaluate its operand, so the null pointer is never followed.
static_assert(STAT_PORT_CNTR_SIZE == sizeof(((struct rtl8363nb_stat_counters_rec *)0)->counters), "counters field");
SAME_COUNTER(ifInOctets);
SAME_COUNTER(ifOutOctets);
SAME_COUNTER(etherStatsOctets);
SAME_COUNTER(dot3StatsFCSErrors);
SAME_COUNTER(dot3StatsSymbolErrors);
SAME_COUNTER(dot3InPauseFrames);
SAME_COUNTER(dot3ControlInUnknownOpcodes);
SAME_COUNTER(etherStatsFragments);
SAME_COUNTER(etherStatsJabbers);
SAME_COUNTER(ifInUcastPkts);
SAME_COUNTER(etherStatsDropEvents);
SAME_COUNTER(etherStatsUndersizePkts);
SAME_COUNTER(etherStatsOversizePkts);
SAME_COUNTER(etherStatsPkts64Octets);
SAME_COUNTER(etherStatsPkts65to127Octets);
SAME_COUNTER(etherStatsPkts128to255Octets);
SAME_COUNTER(etherStatsPkts256to511Octets);
SAME_COUNTER(etherStatsPkts512to1023Octets);
SAME_COUNTER(etherStatsPkts1024to1518Octets);
SAME_COUNTER(etherStatsMcastPkts);
SAME_COUNTER(etherStatsBcastPkts);
SAME_COUNTER(dot3StatsSingleCollisionFrames);
SAME_COUNTER(dot3StatsMultipleCollisionFrames);
SAME_COUNTER(dot3StatsDeferredTransmissions);
SAME_COUNTER(dot3StatsLateCollisions);
SAME_COUNTER(etherStatsCollisions);
SAME_COUNTER(dot3StatsExcessiveCollisions);
SAME_COUNTER(dot3OutPauseFrames);
SAME_COUNTER(ifOutUcastPkts);
SAME_COUNTER(ifOutMulticastPkts);
SAME_COUNTER(ifOutBrocastPkts);
SAME_COUNTER(inOampduPkts);
SAME_COUNTER(outOampduPkts);
#undef SAME_COUNTER

// Reads into a local record and copies it out only on success, so counters_out is untouched on
// every error. Exactly STAT_PORT_CNTR_SIZE bytes are written, even when size is larger.
extern "C" s32 rtl8363nb_GetStatCounters(u32 port_mask, u32 size, void *counters_out)
{
	if (size < STAT_PORT_CNTR_SIZE) {
		sw_printk(KERN_DEBUG
		          "%s(): Buffer not large enough to hold all counters (%d allocated, %d required)\n\n",
		          "rtl8363nb_GetStatCounters", (int)size, (int)STAT_PORT_CNTR_SIZE);
		return ST_EPERM_COUNTERS;
	}
	/* One port: CPU before LAN before PC; none of them reads chip port 0. */
	u32 port = CHIP_PORT_NONE;
	// Only one port is read however many bits are set: PC and LAN together give LAN.
	if (port_mask & SEL_CPU)
		port = CHIP_PORT_CPU;
	else if (port_mask & SEL_LAN)
		port = lan_chip_port();
	else if (port_mask & SEL_PC)
		port = pc_chip_port();

	rtk_stat_port_cntr_t record;
	// Cleared first so that bytes the library leaves unset reach the caller as zero, not as old
	// stack contents.
	__builtin_memset(&record, 0, sizeof(record));
	const rtk_api_ret_t ret = rtk_stat_port_getAll(port, &record);
	// The library's code is returned as it is, without chip_failed.
	if (ret != 0)
		return ret;
	__builtin_memcpy(counters_out, &record, STAT_PORT_CNTR_SIZE);
	return 0;
}
