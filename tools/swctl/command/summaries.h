/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The commands that ask several getters: show and caps.
#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "exit.h"
#include "options.h"
#include "table.h"

namespace swctl
{

// The keys of a getter's values, read or not.
std::vector<std::string> out_keys(const CommandDef &def);

// show and caps.
int run_show(Backend &backend, const Options &opts, json &out);
int run_caps(Backend &backend, const Options &opts, json &out);

} // namespace swctl
