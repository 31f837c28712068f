/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The port counters: their MIB names, where each sits in the counter
// block, and each one's key in JSON.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace swctl
{

struct Counter {
	const char *name; // the MIB name ("ifInOctets")
	size_t off;       // its offset in the counter block (eight bytes)
};
// Every counter of the block, in the block's order.
std::span<const Counter> port_counters();

// The port counters by their MIB names, and each one's key in JSON.
std::vector<std::string> counter_names();
std::string counter_key(const std::string &mib);

} // namespace swctl
