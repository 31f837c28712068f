/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* VLAN table entry words as the table-access registers take them, built
 * from port selection masks with the ports mapped after swap_port. */
#ifndef L2VLAN_VLAN_ENTRY_H
#define L2VLAN_VLAN_ENTRY_H

#include "../include/rtl8363nb.h"
#include "../include/port_map.h"
#include "../platform/host_eth.h"

/* The entry's member bit of a chip port, 0 for a port it has no bit for. */
static inline u16 vlan_entry_member_bit(u32 chip_port)
{
	switch (chip_port) {
	case CHIP_PORT_A:
		return VLAN_ENTRY_MBR_PORT_A;
	case CHIP_PORT_B:
		return VLAN_ENTRY_MBR_PORT_B;
	case CHIP_PORT_CPU:
		return VLAN_ENTRY_MBR_CPU;
	default:
		return 0;
	}
}

/* Member bits of the ports named in a selection mask. */
static inline u16 vlan_entry_members(u32 sel)
{
	u16 w = 0;
	if (sel & SEL_PC)
		w |= vlan_entry_member_bit(pc_chip_port());
	if (sel & SEL_LAN)
		w |= vlan_entry_member_bit(lan_chip_port());
	if (sel & SEL_CPU)
		w |= vlan_entry_member_bit(CHIP_PORT_CPU);
	return w;
}

/* Word 0: member set in bits 0-7, untagged set in bits 8-15. Only members
 * can be untagged. */
static inline u16 vlan_entry_word0(u32 member_sel, u32 untag_sel)
{
	return (u16)(vlan_entry_members(member_sel) |
	             (vlan_entry_members(member_sel & untag_sel) << VLAN_ENTRY_UNTAG_SHIFT));
}

#endif
