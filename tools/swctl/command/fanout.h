/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A command the module takes for one port, or one kind of port, at a time,
// given several: sent once per part.
#pragma once

#include <cstddef>

#include "backend.h"
#include "parse.h"
#include "exit.h"
#include "options.h"

namespace swctl
{

// A getter given several ports: asked once per port, in the order pc, lan,
// cpu. Each port's object has its record, its values (null when refused),
// its status and an error per refusal; the output has a line per port.
int run_per_port(const Parsed &p, size_t param, Backend &backend, const Options &opts, json &out);
// A mask of one front port and the CPU port, which a row with `split_cpu`
// sends as two commands.
bool front_and_cpu(uint32_t mask);
// Such a command: the front port, then the CPU port.
int run_split_cpu(const Parsed &p, size_t param, Backend &backend, const Options &opts, json &out);

} // namespace swctl
