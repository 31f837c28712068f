/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Settings that cannot work as written, told from the switch's state: each
// is a warning on standard error, and the command is still sent. (What the
// switch would take and silently not do at all, such as the reserved VLAN
// 4095, the grammar refuses.)
//   - VLAN set-up while the VLAN mode is port-based (no later line of the
//     batch sets dot1q): the switch neither filters nor tags by VLAN;
//   - in dot1q mode, a PVID naming a VLAN that has no members, or of which
//     the port is not a member (and no later line of the batch adds it);
//   - qos queue-map while fewer than 8 queues are in use: the module writes
//     the 8-queue table, which the switch does not use then;
//   - a rule set that stopped at the end of the rule table: how many of
//     its rules were written, and where it stopped.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "backend.h"
#include "parse.h"

namespace swctl
{

struct MeaningCheck {
	std::vector<std::string> warnings;
	bool rule_builder = false;
	long rules_before = -1; // the rule counter before it, where known
};

// Before `p` is sent; `later` are the lines of the batch after it (a line
// that is no command has no def).
MeaningCheck check_meaning(const Parsed &p, Backend &backend, std::span<const Parsed> later);
// After it was sent with `status`: adds what its result shows.
void check_meaning_after(const Parsed &p, Backend &backend, int status, MeaningCheck &check);

} // namespace swctl
