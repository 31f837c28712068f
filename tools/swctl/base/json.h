/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Results as JSON: every stage writes its part of one object a line.
#pragma once

#include <nlohmann/json.hpp>

namespace swctl
{

// Results keep their fields in the order they are written.
using json = nlohmann::ordered_json;

} // namespace swctl
