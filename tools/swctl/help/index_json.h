/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The commands of the ABI as data: code, number, name, record sizes and
// whether the dispatcher traces the call.
#pragma once

#include "backend.h"

namespace swctl
{

// [{"code": N, "hex": "0x...", "number": N, "name": "rtl8363nb_...", "in": N,
//   "out": N, "traced": bool, "served": bool}, ...] in command number order.
json command_index_json();

} // namespace swctl
