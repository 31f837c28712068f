/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The parts of a command of several parts (show, caps, save and the show
// forms of tables), as its answer holds them.
#pragma once

#include <vector>

#include "json.h"

namespace swctl
{

// The status of every refused part, in the order the answer holds them:
// "errors" lists (at the top, and in each of "ports"), and each of "caps"'s
// "error" objects.
std::vector<int> part_statuses(const json &out);

} // namespace swctl
