/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The show forms of tables, read back command by command.
#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "exit.h"
#include "options.h"

namespace swctl
{

// The show forms of tables (vlan show, fdb show, rate-limit show, dos show,
// qos show, stats for every port).
int run_read_back(const std::string &which, Backend &backend, const Options &opts, json &out);
// The lines of a log (not its KERN_DEBUG lines), as text.
std::vector<std::string> log_texts(const json &log);

} // namespace swctl
