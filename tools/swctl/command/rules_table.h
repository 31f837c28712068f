/* SPDX-License-Identifier: LicenseRef-Proprietary */
// rules show as a table.
#pragma once

#include <string>
#include <vector>

#include "backend.h"

namespace swctl
{

// rules show as a table, from the module's listing (its log lines), one row
// a rule with the ports by name under `swap_port` (-1: unknown, chip port
// numbers); `rows` gets the same as data. A listing it cannot read (lines
// the kernel log split apart) comes back as it is, after a line that says
// so, and `rows` is null.
std::vector<std::string> rules_table(const std::vector<std::string> &listing, int swap_port, json &rows);

} // namespace swctl
