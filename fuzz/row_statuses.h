/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The statuses each command may return, as its row in the index says: 0
// always, -14 for rows that copy a record, and what the operation itself
// returns (-22 also where it refuses a value out of range before touching
// anything). A row whose operation passes the chip API's code on may also
// return that.
#pragma once

#include <cstdint>
#include <cstring>

#include "commands/index.h"
#include "include/rtl8363nb.h"
#include "platform/chip_api.h"

namespace fuzz
{

enum : unsigned {
	S_EIO = CMD_MAY_EIO,       // -5
	S_EINVAL = CMD_MAY_EINVAL, // -22
	S_EPERM = CMD_MAY_EPERM,   // -1: the counter area is too small
	S_NOSUP = CMD_MAY_NOSUP,   // -95: the VLAN mode operations
	S_CHIP = CMD_MAY_CHIP,     // the chip API's code, unchanged
};

// The set of a row, from its row in the index.
inline unsigned row_statuses(const cmd_row *row)
{
	return row->may;
}

inline bool is_chip_code(int32_t st)
{
	return st >= CHIP_ERR_FAILED && st <= 0x000600FF;
}

// Whether st is one the row can return; injected is the chip code a
// scheduled failure returns (0: none).
inline bool status_allowed(const cmd_row *row, int32_t st, int32_t injected)
{
	const unsigned set = row_statuses(row);
	if ((set & S_CHIP) && injected && st == injected)
		return true;
	switch (st) {
	case 0:
		return true;
	case ST_EFAULT:
		return row->in || row->out;
	case ST_EIO:
		return set & S_EIO;
	case ST_EINVAL:
		return set & S_EINVAL;
	case ST_EPERM_COUNTERS:
		return set & S_EPERM;
	case ST_EOPNOTSUPP:
		return set & S_NOSUP;
	default:
		return (set & S_CHIP) && is_chip_code(st);
	}
}

} // namespace fuzz
