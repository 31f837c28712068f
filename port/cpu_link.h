/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The CPU port's forced MAC link as the link operations read and write it. */
#ifndef PORT_CPU_LINK_H
#define PORT_CPU_LINK_H

#include "../include/rtl8363nb_ops.h"
#include "../platform/host_eth.h"

/* Interface mode of a CPU link that is on: RGMII when rgmii_mode is set. */
static inline u32 cpu_link_on_mode(void)
{
	return rgmii_mode != 0 ? EXT_MODE_RGMII : EXT_MODE_HSGMII;
}

/* Reads the CPU port's interface mode and force-link record; a failure is
 * logged naming the call and returns the chip's code. */
s32 cpu_link_read(u32 *mode, rtk_port_mac_ability_t *link);

#endif
