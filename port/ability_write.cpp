// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ability_write.h"

#include "../include/chip_log.h"

// Branches on the record's AutoNegotiation field, any nonzero value choosing the auto-negotiation
// setter; a setter that skips a repeated request also yields 0.
s32 write_front_ability(u32 port, rtk_port_phy_ability_t *a, const ability_write_lines &lines)
{
	if (a->AutoNegotiation != 0) {
		const s32 ret = kelto_port_phyAutoNegoAbility_set(port, a);
		return ret != 0 ? chip_failed(lines.autoneg_failed, ret) : 0;
	}
	const s32 ret = kelto_port_phyForceModeAbility_set(port, a);
	return ret != 0 ? chip_failed(lines.forced_failed, ret) : 0;
}
