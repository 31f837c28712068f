/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Records and frames as bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace swctl
{

using Bytes = std::vector<uint8_t>;

} // namespace swctl
