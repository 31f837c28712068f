// SPDX-License-Identifier: LicenseRef-Proprietary
#include "index_json.h"

#include "commands/index.h"
#include "words.h"

namespace swctl
{

namespace
{

// The statuses a row can return other than chip codes, from its row: 0,
// -14 when it copies a record, and what its operation returns.
json row_statuses(const cmd_row &r)
{
	json a = json::array({0});
	if (r.in || r.out)
		a.push_back(-14);
	const std::pair<unsigned, int> may[] = {
	    {CMD_MAY_EIO, -5}, {CMD_MAY_EINVAL, -22}, {CMD_MAY_EPERM, -1}, {CMD_MAY_NOSUP, -95}};
	for (const auto &[bit, status] : may)
		if (r.may & bit)
			a.push_back(status);
	return a;
}

} // namespace

json command_index_json()
{
	u32 count = 0;
	const cmd_row *rows = rtl8363nb_command_index(&count);
	json a = json::array();
	for (u32 i = 0; i < count; i++) {
		const cmd_row &r = rows[i];
		a.push_back(json{{"code", r.code},
		                 {"hex", hex32(r.code)},
		                 {"number", i},
		                 {"name", r.op},
		                 {"in", r.in},
		                 {"out", r.out},
		                 {"traced", r.log == CMD_LOG_TRACED || r.log == CMD_LOG_TRACED_CALLING},
		                 {"served", r.serve != nullptr},
		                 {"statuses", row_statuses(r)},
		                 {"chip_codes", (r.may & CMD_MAY_CHIP) != 0}});
	}
	return a;
}

} // namespace swctl
