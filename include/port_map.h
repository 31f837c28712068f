/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The front ports as the board maps them: the host driver's swap_port, read
 * afresh at every use, says which chip port is the PC port and which the
 * LAN port; and the one walk over the ports a selection mask names. */
#ifndef RTL8363NB_PORT_MAP_H
#define RTL8363NB_PORT_MAP_H

#include "rtl8363nb.h"
#include "../platform/host_eth.h"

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

#endif
