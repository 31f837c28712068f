/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A row's label in explain's table and picture.
#pragma once

#include <cstddef>
#include <string>

#include "backend.h"

namespace swctl
{

// The label of row k of the matrix: the class, and for the tagged classes
// the VLAN ids sent (where no VLAN of the class's kind exists, the id sent
// in its place and why: "tagged, VLAN 1 (no VLAN configured)").
std::string explain_row_label(const json &matrix, size_t k);

} // namespace swctl
