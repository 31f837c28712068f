/* SPDX-License-Identifier: LicenseRef-Proprietary */
// What save reads from the simulated switch beyond the module's getters.
#pragma once

#include <string>

#include "json.h"

namespace swctl
{

// "save rules", "save ports": read from the switch model, which must be
// quiet.
json sim_save_read(const std::string &what);

} // namespace swctl
