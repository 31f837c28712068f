/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Shared definitions of the RTL8363NB switch module: port roles, port
 * selection mask bits, chip port numbers, status codes. Every subsystem
 * takes these from here; nothing is redefined. The front ports as the
 * board maps them are in include/port_map.h, the chip failure and trace log
 * lines in include/chip_log.h: those take the platform's services. */
#ifndef RTL8363NB_H
#define RTL8363NB_H

#include "../platform/sw_types.h"
#include "uapi/rtl8363nb_ioctl.h"

/* Status codes returned by operations and the dispatcher. */
enum : s32 {
	ST_OK = 0,
	ST_EPERM_COUNTERS = -1, /* counter area too small */
	ST_EIO = -5,
	ST_EFAULT = -14,
	ST_EINVAL = -22,
	ST_EOPNOTSUPP = -95,
};

/* Port selection mask: the port field of command records, the ABI's bits. */
enum : u32 {
	SEL_PC = RTL8363NB_PORT_PC,
	SEL_LAN = RTL8363NB_PORT_LAN,
	SEL_CPU = RTL8363NB_PORT_CPU,
	SEL_FRONT = RTL8363NB_PORT_FRONT,
	SEL_ALL = RTL8363NB_PORT_ALL,
};

/* Packet class flags (class_flags of command records), the ABI's values. */
enum : u32 {
	PKT_LLDP = RTL8363NB_PKT_LLDP,
	PKT_STP = RTL8363NB_PKT_STP,
	PKT_EAPOL = RTL8363NB_PKT_EAPOL,
	PKT_EAPOL_UNICAST = RTL8363NB_PKT_EAPOL_UNICAST,
	PKT_EAPOL_GROUP = RTL8363NB_PKT_EAPOL_GROUP,
	PKT_BPDU_MASK = RTL8363NB_PKT_BPDU_MASK,
	PKT_CTAGGED = RTL8363NB_PKT_CTAGGED,
	PKT_UNTAGGED = RTL8363NB_PKT_UNTAGGED,
	PKT_BROADCAST = RTL8363NB_PKT_BROADCAST,
	PKT_MULTICAST = RTL8363NB_PKT_MULTICAST,
	PKT_UNICAST = RTL8363NB_PKT_UNICAST,
	PKT_ALL_CLASSES = RTL8363NB_PKT_ALL_CLASSES, /* accepted whole by the frame builders */
};

/* Chip logical port numbers. The front ports follow swap_port. */
enum : u32 {
	CHIP_PORT_A = RTL8363NB_CHIP_PORT_A, /* PC port unless swapped */
	CHIP_PORT_B = RTL8363NB_CHIP_PORT_B, /* LAN port unless swapped */
	CHIP_PORT_CPU = RTL8363NB_CHIP_PORT_CPU,
	CHIP_PORT_NONE = 0, /* no port of this switch */
};

static inline u32 chip_port_bit(u32 port)
{
	return port < 32 ? 1u << port : 0;
}

/* Small types inside the module, free at run time: a selection mask as the
 * records carry it, a chip logical port, a chip port bit mask. The entry
 * points with C linkage keep plain u32. */
struct sel_mask {
	u32 bits;
	constexpr bool names(u32 sel) const
	{
		return (bits & sel) != 0;
	}
};

struct chip_port {
	u32 id;
	constexpr u32 bit() const
	{
		return id < 32 ? 1u << id : 0;
	}
};

struct chip_mask {
	u32 bits;
	constexpr chip_mask with(chip_port p) const
	{
		return chip_mask{bits | p.bit()};
	}
};

/* Port bits of a VLAN table entry word as the chip stores it (not the
 * logical numbering): chip port 1, chip port 3 and the CPU port at bit 6. */
enum : u16 {
	VLAN_ENTRY_MBR_PORT_A = 0x0002,
	VLAN_ENTRY_MBR_PORT_B = 0x0008,
	VLAN_ENTRY_MBR_CPU = 0x0040,
	VLAN_ENTRY_UNTAG_SHIFT = 8,
};

/* Shared meters: the CPU port's egress limit and the storm-control meters
 * of the front ports, one per port and class. */
enum : u32 {
	METER_CPU_EGRESS = 16,
	METER_PC_MULTICAST = 8,
	METER_PC_BROADCAST = 9,
	METER_LAN_MULTICAST = 24,
	METER_LAN_BROADCAST = 25,
};
/* Every meter the module uses, in the order the reset returns them. */
constexpr u32 MODULE_METERS[] = {METER_CPU_EGRESS, METER_PC_MULTICAST, METER_PC_BROADCAST, METER_LAN_MULTICAST,
                                 METER_LAN_BROADCAST};

/* Aging time of the address table, in seconds, at start and after a reset. */
constexpr u32 AGING_TIME_DEFAULT = 300;
/* The one spanning-tree instance the module uses. */
constexpr u32 STP_INSTANCE = 0;
/* Length of a rule field's type name, with its terminating zero. */
constexpr u32 RULE_TYPE_NAME_LEN = 20;

#define SW_ARRAY_SIZE(a) (sizeof(a) / sizeof((a)[0]))

#endif
