// SPDX-License-Identifier: LicenseRef-Proprietary
/* Link mode: choose and report the speed and duplex of the PC, LAN and CPU
 * ports. Front ports go through the idempotent ability setters, the CPU port
 * through its forced MAC link. */
#include "ability_write.h"
#include "cpu_link.h"
#include "include/port_map.h"
#include "include/chip_log.h"
#include "platform/kernel.h"
#include "platform/host_eth.h"

namespace
{

// Translates between the driver's link modes and the chip's ability, force-link and status
// records. Setting reads the record of each named port, overlays the mode, then writes front ports
// through the setter that fits (forced for 10 and 100, auto-negotiation for auto and 1000 full)
// and the CPU port through its force-link call. Reporting does the reverse for one port. The range
// tests depend on the numeric order of the mode constants, with the forced modes lying between
// auto and 1000 full.
bool link_mode_forced(u32 mode)
{
	return mode >= RTL8363NB_LINK_MODE_10_HALF && mode <= RTL8363NB_LINK_MODE_100_FULL;
}

/* The first six fields for a link mode; FC and AsyFC stay as read. */
void fill_ability(rtk_port_phy_ability_t *a, u32 mode)
{
	// 1000 full is not forced: it is auto-negotiation offering Full_1000 alone. Examples: 100 full
	// gives AutoNegotiation 0 with just Full_100 set; auto gives AutoNegotiation 1 with all five
	// speed bits set.
	const bool forced = link_mode_forced(mode);
	a->AutoNegotiation = forced ? 0 : 1;
	a->Half_10 = mode == RTL8363NB_LINK_MODE_AUTO || mode == RTL8363NB_LINK_MODE_10_HALF;
	a->Full_10 = mode == RTL8363NB_LINK_MODE_AUTO || mode == RTL8363NB_LINK_MODE_10_FULL;
	a->Half_100 = mode == RTL8363NB_LINK_MODE_AUTO || mode == RTL8363NB_LINK_MODE_100_HALF;
	a->Full_100 = mode == RTL8363NB_LINK_MODE_AUTO || mode == RTL8363NB_LINK_MODE_100_FULL;
	a->Full_1000 = mode == RTL8363NB_LINK_MODE_AUTO || mode == RTL8363NB_LINK_MODE_1000_FULL;
}

s32 read_front(u32 port, rtk_port_phy_ability_t *a)
{
	const rtk_api_ret_t ret = rtk_port_phyAutoNegoAbility_get(port, a);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_phyAutoNegoAbility_get()\t\t\t\treturned 0x%08x\n", ret);
	return 0;
}

/* Its setters' failure lines. */
constexpr ability_write_lines kWriteLines = {
    KERN_ERR "error: kelto_port_phyAutoNegoAbility_set()\t\t\t\t\t returned 0x%08x\n",
    KERN_ERR "error: kelto_port_phyForceModeAbility_set()\t\t\t\t\t returned 0x%08x\n",
};

s32 write_cpu(rtk_port_mac_ability_t *link, u32 mode)
{
	if (mode == RTL8363NB_LINK_MODE_AUTO) {
		sw_printk(KERN_ERR "Error:Setting Autonegotiation mode\t\t\t\t on CPU is not supported\n");
		return ST_EINVAL;
	}
	u32 ext_mode;
	if (rgmii_mode == 1) {
		ext_mode = EXT_MODE_RGMII;
	} else if (mode == RTL8363NB_LINK_MODE_1000_FULL) {
		sw_printk(KERN_ERR "Error:Setting Link mode 1000 Full\t\t\t\t Duplex on CPU is not supported\n");
		return ST_EINVAL;
	} else {
		ext_mode = cpu_link_on_mode();
	}
	const rtk_api_ret_t ret = rtk_port_macForceLinkExt_set(CHIP_PORT_CPU, ext_mode, link);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_macForceLinkExt_set()\t\t\t\t\t returned 0x%08x\n", ret);
	return 0;
}

/* Link mode of the CPU link's speed and duplex; false for none. */
bool cpu_link_mode(const rtk_port_mac_ability_t &link, u32 *mode)
{
	// Out-of-range values leave mode unwritten. The last branch relies on this check: after it, a
	// speed that is neither 1000 nor 100 is taken as 10. At 1000 the duplex field is not
	// consulted.
	if (link.duplex > PORT_FULL_DUPLEX || link.speed > PORT_SPEED_1000)
		return false;
	if (link.speed == PORT_SPEED_1000)
		*mode = RTL8363NB_LINK_MODE_1000_FULL;
	else if (link.speed == PORT_SPEED_100)
		*mode = link.duplex ? RTL8363NB_LINK_MODE_100_FULL : RTL8363NB_LINK_MODE_100_HALF;
	else
		*mode = link.duplex ? RTL8363NB_LINK_MODE_10_FULL : RTL8363NB_LINK_MODE_10_HALF;
	return true;
}

/* Configured mode of a front port's abilities; false for none. */
bool configured_mode(const rtk_port_phy_ability_t &a, u32 *mode)
{
	if (a.AutoNegotiation != 0) {
		if (a.Half_10 == 1 && a.Full_10 == 1 && a.Half_100 == 1 && a.Full_100 == 1 && a.Full_1000 == 1) {
			*mode = RTL8363NB_LINK_MODE_AUTO;
			return true;
		}
		// Recognises what fill_ability writes for 1000 full. Full_10 and the two 100 bits are not
		// examined here, so they do not affect the match; other partial sets yield no mode.
		if (a.Half_10 == 0 && a.Full_1000 == 1) {
			*mode = RTL8363NB_LINK_MODE_1000_FULL;
			return true;
		}
		return false;
	}
	// If several bits are set, the first in this order wins: slower before faster, half before
	// full duplex.
	if (a.Half_10)
		*mode = RTL8363NB_LINK_MODE_10_HALF;
	else if (a.Full_10)
		*mode = RTL8363NB_LINK_MODE_10_FULL;
	else if (a.Half_100)
		*mode = RTL8363NB_LINK_MODE_100_HALF;
	else if (a.Full_100)
		*mode = RTL8363NB_LINK_MODE_100_FULL;
	else
		return false;
	return true;
}

/* Resolved mode of a PHY status; false for none. */
bool actual_mode(u32 link, u32 speed, u32 duplex, u32 *mode)
{
	// Tested first because speed and duplex play no part in the result while the link is down.
	if (link == PORT_LINKDOWN) {
		*mode = RTL8363NB_LINK_MODE_DOWN;
		return true;
	}
	if (duplex > PORT_FULL_DUPLEX)
		return false;
	if (speed == PORT_SPEED_10)
		*mode = duplex ? RTL8363NB_LINK_MODE_10_FULL : RTL8363NB_LINK_MODE_10_HALF;
	else if (speed == PORT_SPEED_100)
		*mode = duplex ? RTL8363NB_LINK_MODE_100_FULL : RTL8363NB_LINK_MODE_100_HALF;
	else if (speed == PORT_SPEED_1000 && duplex == PORT_FULL_DUPLEX)
		*mode = RTL8363NB_LINK_MODE_1000_FULL;
	else
		return false;
	return true;
}

} // namespace

extern "C" s32 rtl8363nb_SetLinkMode(u32 port_mask, u32 linkmode)
{
	if (linkmode < RTL8363NB_LINK_MODE_AUTO || linkmode > RTL8363NB_LINK_MODE_1000_FULL) {
		sw_printk(KERN_ERR "error: unknown link mode variable");
		return ST_EINVAL;
	}

	/* Everything is read before anything is written. */
	rtk_port_phy_ability_t pc, lan;
	rtk_port_mac_ability_t cpu;
	u32 cpu_mode = 0;
	__builtin_memset(&pc, 0, sizeof(pc));
	__builtin_memset(&lan, 0, sizeof(lan));
	__builtin_memset(&cpu, 0, sizeof(cpu));
	if ((port_mask & SEL_PC) && read_front(pc_chip_port(), &pc) != 0)
		return ST_EIO;
	if ((port_mask & SEL_LAN) && read_front(lan_chip_port(), &lan) != 0)
		return ST_EIO;
	if ((port_mask & SEL_CPU) && cpu_link_read(&cpu_mode, &cpu) != 0)
		return ST_EIO;

	fill_ability(&pc, linkmode);
	fill_ability(&lan, linkmode);
	if (link_mode_forced(linkmode)) {
		cpu.speed = linkmode <= RTL8363NB_LINK_MODE_10_FULL ? PORT_SPEED_10 : PORT_SPEED_100;
		cpu.duplex = (linkmode == RTL8363NB_LINK_MODE_10_FULL || linkmode == RTL8363NB_LINK_MODE_100_FULL)
		                 ? PORT_FULL_DUPLEX
		                 : PORT_HALF_DUPLEX;
	}

	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const s32 st = write_front_ability(p.chip.id, p.sel == SEL_PC ? &pc : &lan, kWriteLines);
		if (st != 0)
			return st;
	}
	if (port_mask & SEL_CPU)
		return write_cpu(&cpu, linkmode);
	return 0;
}

// When the mask names two ports, one answers: CPU before LAN, LAN before PC. If a reading maps to
// no link mode, the matching output keeps the caller's value and that alone does not make the call
// fail.
extern "C" s32 rtl8363nb_GetLinkMode(u32 port_mask, u32 *linkmode, u32 *actualmode)
{
	if (port_mask == SEL_ALL) {
		sw_printk(KERN_ERR "error: GetLINKMODe for the all the\t\t\t\tports are not supported");
		return ST_EINVAL;
	}
	if (!(port_mask & SEL_ALL)) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}

	u32 mode;
	if (port_mask & SEL_CPU) {
		u32 ext_mode = 0;
		rtk_port_mac_ability_t link;
		__builtin_memset(&link, 0, sizeof(link));
		if (cpu_link_read(&ext_mode, &link) != 0)
			return ST_EIO;
		// The CPU link is forced, so there is no separate negotiated result and one mode fills
		// both outputs.
		if (cpu_link_mode(link, &mode)) {
			*linkmode = mode;
			*actualmode = mode;
		}
		return 0;
	}

	const u32 port = (port_mask & SEL_LAN) ? lan_chip_port() : pc_chip_port();
	rtk_port_phy_ability_t a;
	__builtin_memset(&a, 0, sizeof(a));
	rtk_api_ret_t ret = rtk_port_phyAutoNegoAbility_get(port, &a);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_phyAutoNegoAbility_get()\t\t\t\t\treturned 0x%08x\n", ret);
	if (configured_mode(a, &mode))
		*linkmode = mode;

	u32 link = 0, speed = 0, duplex = 0;
	ret = rtk_port_phyStatus_get(port, &link, &speed, &duplex);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_phyStatus_get()\t\t\t\t\treturned 0x%08x\n", ret);
	if (actual_mode(link, speed, duplex, &mode))
		*actualmode = mode;
	return 0;
}
