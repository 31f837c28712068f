/* SPDX-License-Identifier: LicenseRef-Proprietary */
// One parsed command through the backend (the module on the simulated
// switch, or the control device).
#pragma once

#include <string>
#include <vector>

#include "backend.h"
#include "parse.h"

namespace swctl
{

// Its status, the record as it came back, and on success its fields and
// output lines.
struct Sent {
	int status = 0;
	Bytes rec;
	json values;
	json texts;
	std::vector<std::string> lines;
};
Sent send(const Parsed &p, Backend &backend);

} // namespace swctl
