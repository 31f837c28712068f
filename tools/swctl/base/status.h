/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A command's status by name.
#pragma once

#include <string>

namespace swctl
{

// "ok", "EIO", "EINVAL", ... or the chip code in hex.
std::string status_name(int status);

} // namespace swctl
