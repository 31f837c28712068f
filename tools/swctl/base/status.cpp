// SPDX-License-Identifier: LicenseRef-Proprietary
#include "status.h"

#include <cstdio>

namespace swctl
{

// Turns a command's status into text: zero and a fixed set of negative errno values get names, and
// the rest print as unsigned hex, so -110 reads 0xFFFFFF92.
std::string status_name(int status)
{
	switch (status) {
	case 0:
		return "ok";
	case -1:
		return "EPERM";
	case -2:
		return "ENOENT";
	case -5:
		return "EIO";
	case -14:
		return "EFAULT";
	case -17:
		return "EEXIST";
	case -19:
		return "ENODEV";
	case -22:
		return "EINVAL";
	case -25:
		return "ENOTTY";
	case -95:
		return "EOPNOTSUPP";
	default: {
		char buf[16];
		snprintf(buf, sizeof(buf), "0x%X", static_cast<unsigned>(status));
		return buf;
	}
	}
}

} // namespace swctl
