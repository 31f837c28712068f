/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The record codec: a parsed command into its command record, and the
// record that comes back into named fields. Takes the ABI's facts from
// include/uapi/ only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "backend.h"
#include "parse.h"
#include "table.h"

namespace swctl
{

// The command record of a parsed command, `def->size` bytes.
Bytes encode(const Parsed &p);
// The named fields of a returned record.
json decode(const CommandDef &def, const Bytes &rec);
// The same fields as people read them (name -> text).
json decode_texts(const CommandDef &def, const Bytes &rec);

// Six bytes at `off` as a MAC address ("00:11:22:33:44:55").
std::string mac_text(const Bytes &b, size_t off);

} // namespace swctl
