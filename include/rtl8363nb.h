/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Shared definitions of the RTL8363NB switch module: port roles, port
 * selection mask bits, chip port mapping, status codes and the logging
 * forms. Every subsystem takes these from here; nothing is redefined. */
#ifndef RTL8363NB_H
#define RTL8363NB_H

#include "sw_types.h"
#include "../platform/host_eth.h"
#include "../platform/kernel.h"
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

static inline bool ports_swapped(void)
{
	return swap_port == 1; /* read afresh at every use */
}

static inline u32 pc_chip_port(void)
{
	return ports_swapped() ? CHIP_PORT_B : CHIP_PORT_A;
}

static inline u32 lan_chip_port(void)
{
	return ports_swapped() ? CHIP_PORT_A : CHIP_PORT_B;
}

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

/* Chip port of one selection bit (SEL_PC, SEL_LAN or SEL_CPU). */
static inline chip_port chip_port_of(u32 sel_bit)
{
	switch (sel_bit) {
	case SEL_PC:
		return chip_port{pc_chip_port()};
	case SEL_LAN:
		return chip_port{lan_chip_port()};
	case SEL_CPU:
		return chip_port{CHIP_PORT_CPU};
	default:
		return chip_port{CHIP_PORT_NONE};
	}
}

/* A port named by a selection mask: its selection bit and its chip port. */
struct named_port {
	u32 sel;
	chip_port chip;
};

/* The one walk over the ports a selection mask names, in the order PC, LAN,
 * CPU; bits that name no port are passed over:
 *     for (const named_port p : named_ports(port_mask & SEL_FRONT))
 *             ret = rtk_x_set(p.chip.id, ...); */
class named_ports
{
public:
	explicit constexpr named_ports(u32 sel) : m_bits(sel & SEL_ALL)
	{
	}
	explicit constexpr named_ports(sel_mask sel) : m_bits(sel.bits & SEL_ALL)
	{
	}

	class iterator
	{
	public:
		explicit constexpr iterator(u32 rest) : m_rest(rest)
		{
		}
		named_port operator*() const
		{
			const u32 bit = m_rest & (~m_rest + 1);
			return named_port{bit, chip_port_of(bit)};
		}
		constexpr iterator &operator++()
		{
			m_rest &= m_rest - 1;
			return *this;
		}
		constexpr bool operator!=(const iterator &o) const
		{
			return m_rest != o.m_rest;
		}

	private:
		u32 m_rest;
	};

	constexpr iterator begin() const
	{
		return iterator{m_bits};
	}
	constexpr iterator end() const
	{
		return iterator{0};
	}

private:
	u32 m_bits;
};

/* Chip port bit mask of the ports named in a selection mask. */
static inline u32 sel_to_chip_mask(u32 sel)
{
	chip_mask m{0};
	for (const named_port p : named_ports(sel))
		m = m.with(p.chip);
	return m.bits;
}

/* Chip port of a selection mask naming exactly one port, else CHIP_PORT_NONE. */
static inline u32 sel_single_chip_port(u32 sel)
{
	switch (sel) {
	case SEL_PC:
		return pc_chip_port();
	case SEL_LAN:
		return lan_chip_port();
	case SEL_CPU:
		return CHIP_PORT_CPU;
	default:
		return CHIP_PORT_NONE;
	}
}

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

/* A chip call failed: log its line, which takes the call's code as 0x%08x,
 * and yield -5 for the caller to return:
 *     if (ret != 0)
 *             return chip_failed(KERN_ERR "error: rtk_vlan_set()\treturned 0x%08x\n", ret); */
static inline s32 chip_failed(const char *line, s32 code)
{
	sw_printk(line, (u32)code);
	return ST_EIO;
}

/* The same for a call made once per queue or priority: the line takes the
 * index as %d before the code. */
static inline s32 chip_failed_at(const char *line, u32 index, s32 code)
{
	sw_printk(line, (int)index, (u32)code);
	return ST_EIO;
}

/* Logging forms shared by traced operations. */
#define SW_TRACE_CALLING_FMT KERN_DEBUG "%s(): %s\n"
#define SW_TRACE_CALL_FMT    KERN_DEBUG "%s(): Calling %s ...\n"
#define SW_TRACE_ERROR_FMT   KERN_ERR "ERROR: %s() called %s which returned: 0x%08x (%d)\n"

/* Log "Calling <text> ..." at KERN_DEBUG under the caller's name. */
#define sw_trace_calling(fn, text) sw_printk(SW_TRACE_CALL_FMT, fn, text)
/* Log the traced failure line for a call text and its code. */
#define sw_trace_error(fn, text, code) sw_printk(SW_TRACE_ERROR_FMT, fn, text, (u32)(code), (s32)(code))

#define SW_ARRAY_SIZE(a) (sizeof(a) / sizeof((a)[0]))

#endif
