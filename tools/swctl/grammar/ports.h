/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A port selection mask by the ports' names, as every stage shows it.
#pragma once

#include <cstdint>
#include <string>

#include "json.h"

namespace swctl
{

// "pc,lan", "none" (bits of no port in hex); and the same as a JSON list.
std::string port_names(uint32_t mask);
json port_list(uint32_t mask);

} // namespace swctl
