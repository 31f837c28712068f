/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A batch run for a stage that needs one run (save proves its batch on a
// switch powered on in its place). The runner (run/) serves it.
#pragma once

#include <string>
#include <vector>

#include "backend.h"

namespace swctl
{

// Loads the module, then runs `lines` as swctl -f runs a batch, printing
// nothing: the exit status, and what it would have said on standard error.
int run_batch_quietly(Backend &backend, const std::vector<std::string> &lines, std::string &err);

} // namespace swctl
