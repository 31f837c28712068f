// SPDX-License-Identifier: LicenseRef-Proprietary
/* The last auto-negotiation abilities requested for the PC and LAN ports. */
#include "../include/rtl8363nb_ops.h"

rtk_port_phy_ability_t last_requested_ability[2];
