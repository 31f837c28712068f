/* SPDX-License-Identifier: LicenseRef-Proprietary */
// save: the configuration as a batch of setters, which `swctl -f FILE` runs
// on a switch fresh from reset-defaults (or power-on) to recreate it.
#pragma once

#include <string>

#include "backend.h"
#include "exit.h"
#include "options.h"

namespace swctl
{

// Reads the configuration through the backend and fills `out` ("output":
// the batch, one line each). Returns the exit status.
int run_save(Backend &backend, const Options &opts, json &out);

} // namespace swctl
