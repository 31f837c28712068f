/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* A front port's abilities written as the chip takes them: through the
 * auto-negotiation setter while the record auto-negotiates, through the
 * forced-mode setter otherwise. */
#ifndef PORT_ABILITY_WRITE_H
#define PORT_ABILITY_WRITE_H

#include "../include/rtl8363nb_ops.h"

/* The failure lines of the operation that writes (each takes the code as
 * 0x%08x): the spellings differ from one operation to another. */
struct ability_write_lines {
	const char *autoneg_failed;
	const char *forced_failed;
};

/* 0, or the failed setter's line logged and -5. */
s32 write_front_ability(u32 port, rtk_port_phy_ability_t *a, const ability_write_lines &lines);

#endif
