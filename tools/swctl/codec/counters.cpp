// SPDX-License-Identifier: LicenseRef-Proprietary
#include "counters.h"

#include <cctype>

#include "include/uapi/rtl8363nb_ioctl.h"

namespace swctl
{

namespace
{

// Ties the port counters' MIB names to their offsets in the ABI's counter struct and derives their
// JSON keys. The macro makes the name and the offset from the same member, so the two cannot drift
// apart. The codec reads the block through port_counters, and both it and the output code call
// counter_key, which keeps the keys they write and look up identical.
#define CNTR(f)                                                                                                        \
	{                                                                                                              \
#f, __builtin_offsetof(struct rtl8363nb_port_counters, f)                                              \
	}
const Counter kCounters[] = {
    CNTR(ifInOctets),
    CNTR(ifOutOctets),
    CNTR(etherStatsOctets),
    CNTR(dot3StatsFCSErrors),
    CNTR(dot3StatsSymbolErrors),
    CNTR(dot3InPauseFrames),
    CNTR(dot3ControlInUnknownOpcodes),
    CNTR(etherStatsFragments),
    CNTR(etherStatsJabbers),
    CNTR(ifInUcastPkts),
    CNTR(etherStatsDropEvents),
    CNTR(etherStatsUndersizePkts),
    CNTR(etherStatsOversizePkts),
    CNTR(etherStatsPkts64Octets),
    CNTR(etherStatsPkts65to127Octets),
    CNTR(etherStatsPkts128to255Octets),
    CNTR(etherStatsPkts256to511Octets),
    CNTR(etherStatsPkts512to1023Octets),
    CNTR(etherStatsPkts1024to1518Octets),
    CNTR(etherStatsMcastPkts),
    CNTR(etherStatsBcastPkts),
    CNTR(dot3StatsSingleCollisionFrames),
    CNTR(dot3StatsMultipleCollisionFrames),
    CNTR(dot3StatsDeferredTransmissions),
    CNTR(dot3StatsLateCollisions),
    CNTR(etherStatsCollisions),
    CNTR(dot3StatsExcessiveCollisions),
    CNTR(dot3OutPauseFrames),
    CNTR(ifOutUcastPkts),
    CNTR(ifOutMulticastPkts),
    CNTR(ifOutBrocastPkts),
    CNTR(inOampduPkts),
    CNTR(outOampduPkts),
};
#undef CNTR
// Each counter takes eight bytes, so the 33 rows must match a struct of 264 bytes; a member added
// to the struct without a row here stops the build.
static_assert(sizeof(kCounters) / sizeof(kCounters[0]) * 8 == sizeof(struct rtl8363nb_port_counters),
              "every counter is named");

} // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const Counter> port_counters()
{
	return kCounters;
}

// "dot3StatsFCSErrors" -> "dot3_stats_fcs_errors": the counter's key in JSON.
std::string counter_key(const std::string &mib)
{
	std::string k;
	for (size_t i = 0; i < mib.size(); i++) {
		const char c = mib[i];
		// The cast matters: the ctype functions are undefined for negative char values.
		const bool upper = isupper(static_cast<unsigned char>(c));
		const bool next_lower = i + 1 < mib.size() && islower(static_cast<unsigned char>(mib[i + 1]));
		const bool prev_upper = i > 0 && isupper(static_cast<unsigned char>(mib[i - 1]));
		// A capital starts a word after a non-capital, or when a lower-case letter follows it. In
		// FCSErrors the C and S join the F, and the E opens a new word because r follows.
		if (upper && i > 0 && (!prev_upper || next_lower))
			k += '_';
		k += static_cast<char>(tolower(static_cast<unsigned char>(c)));
	}
	return k;
}

std::vector<std::string> counter_names()
{
	std::vector<std::string> n;
	for (const Counter &k : kCounters)
		n.push_back(k.name);
	return n;
}

} // namespace swctl
