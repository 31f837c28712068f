/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Output: a command's answer as lines people read, and its arguments as
// JSON.
#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "parse.h"

namespace swctl
{

// The output lines of a command whose record came back with `values`
// (decode) and `texts` (decode_texts).
std::vector<std::string> format_output(const Parsed &p, const json &values, const json &texts);
// A field's value as text ("on", "up 100full", "8").
std::string value_text(const json &v);
// The arguments as given, by name, as JSON (the result's `args`).
json args_json(const Parsed &p);

} // namespace swctl
