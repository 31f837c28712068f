// SPDX-License-Identifier: LicenseRef-Proprietary
#include "index_json.h"

#include <cstdint>
#include <iterator>
#include <utility>

#include "include/uapi/rtl8363nb_commands.h"
#include "words.h"

namespace swctl
{

namespace
{

// What the ABI says of a command: the index a tool reports needs nothing of
// the module.
struct abi_command {
	uint32_t code;
	const char *name;
	uint32_t in, out;
	bool traced;
	uint32_t may;
};
#define SWCTL_ABI_COMMAND(CODE, NAME, IN, OUT, TRACED, MAY) {CODE, NAME, IN, OUT, (TRACED) != 0, MAY},
constexpr abi_command k_commands[] = {RTL8363NB_COMMANDS(SWCTL_ABI_COMMAND)};
static_assert(std::size(k_commands) == RTL8363NB_COMMAND_COUNT, "one entry per command");

// The statuses a command can return other than chip codes: 0, -14 when it
// copies a record, and what its operation returns.
json command_statuses(const abi_command &c)
{
	json a = json::array({0});
	if (c.in || c.out)
		a.push_back(-14);
	const std::pair<unsigned, int> may[] = {{RTL8363NB_MAY_EIO, -5},
	                                        {RTL8363NB_MAY_EINVAL, -22},
	                                        {RTL8363NB_MAY_EPERM, -1},
	                                        {RTL8363NB_MAY_NOSUP, -95}};
	for (const auto &[bit, status] : may)
		if (c.may & bit)
			a.push_back(status);
	return a;
}

} // namespace

// Every command of the ABI is served by the module.
json command_index_json()
{
	json a = json::array();
	for (size_t i = 0; i < std::size(k_commands); i++) {
		const abi_command &c = k_commands[i];
		a.push_back(json{{"code", c.code},
		                 {"hex", hex32(c.code)},
		                 {"number", i},
		                 {"name", c.name},
		                 {"in", c.in},
		                 {"out", c.out},
		                 {"traced", c.traced},
		                 {"served", true},
		                 {"statuses", command_statuses(c)},
		                 {"chip_codes", (c.may & RTL8363NB_MAY_CHIP) != 0}});
	}
	return a;
}

} // namespace swctl
