/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Trace lines shared by the idempotent port setters: the port banner, the
 * ability records field by field and the PHY register dump. */
#ifndef PORT_SETTER_TRACE_H
#define PORT_SETTER_TRACE_H

#include "../include/rtl8363nb_ops.h"

/* "PC ", "LAN" or "UNKNOWN" for a chip port, by swap_port at the time. */
const char *setter_role_label(u32 port);
/* "%s(): ==========[ port = %d <%s> ]==========\n" */
void setter_banner(const char *fn, u32 port);
/* The eight fields of a record, one KERN_DEBUG line each, under a name such
 * as "requested_ability" or "current_ability". */
void setter_log_ability(const char *fn, const char *name, const rtk_port_phy_ability_t *a);
/* Reads and logs the seven PHY registers; stops at the first failed read
 * and returns its code. */
s32 setter_dump_phy_regs(const char *fn, u32 port);
/* Element of last_requested_ability for a front port, null for any other. */
rtk_port_phy_ability_t *setter_ability_memory(u32 port);

#endif
