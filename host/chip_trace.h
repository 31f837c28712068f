/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Records the switch model's chip API calls as JSON objects:
// {"call": "rtk_...", "args": [...], "result": N}; scalars are numbers and
// records objects keyed by their field names.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace host
{

// Installs the recorder as the model's trace sink (idempotent).
void chip_trace_install();
void chip_trace_clear();
std::vector<nlohmann::json> chip_trace();
size_t chip_trace_count();
std::vector<nlohmann::json> chip_trace_since(size_t first);
// Names of the calls in order, for compact assertions.
std::vector<std::string> chip_trace_names(const std::vector<nlohmann::json> &calls);
// Stops keeping calls (the model still counts them); for long runs.
void chip_trace_enable(bool on);

} // namespace host
