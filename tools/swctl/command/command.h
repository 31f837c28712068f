/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A named command from its words to its result.
#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "exit.h"
#include "options.h"

namespace swctl
{

// Runs the named command in `words` on the backend, filling `out` with its
// result. Returns the exit status; throws UsageError for a bad word before
// anything is sent.
int run_command(const std::vector<std::string> &words, Backend &backend, const Options &opts, json &out);

} // namespace swctl
