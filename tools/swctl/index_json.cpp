// SPDX-License-Identifier: LicenseRef-Proprietary
#include "index_json.h"

#include "commands/index.h"

namespace swctl
{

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
		                 {"served", r.serve != nullptr}});
	}
	return a;
}

} // namespace swctl
