/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Chip API error codes by name, and what to do about a refusal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swctl
{

// A chip API error code by its declared name ("CHIP_ERR_L2_NOT_FOUND"), and
// with its meaning ("CHIP_ERR_L2_NOT_FOUND, no such address entry"); "" for
// a code the chip API does not declare.
std::string chip_code_name(uint32_t code);
std::string chip_code_text(uint32_t code);
// For each chip code that log lines print (eight hex digits), once: "0x0006000a
// is the chip API's CHIP_ERR_L2_NOT_FOUND, no such address entry".
std::vector<std::string> chip_codes_in(const std::vector<std::string> &lines);
// What to do about a refusal, where swctl knows more than its status (the
// host driver's ENODEV: no switch module); "" otherwise.
std::string refusal_hint(int status, bool simulated);

} // namespace swctl
