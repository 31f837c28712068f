// SPDX-License-Identifier: LicenseRef-Proprietary
/* Shared by the idempotent port setters: the trace lines, the PHY register
 * dump, the element of last_requested_ability for a port, is_ability_equal. */
#include "setter_trace.h"
#include "include/port_map.h"
#include "include/chip_log.h"
#include "platform/kernel.h"

namespace
{

// One row of the dump: the register number that is read, the name printed for it and the call text
// handed to sw_trace_error. The call text is a plain literal and is not built from reg, so a
// change to reg needs the same change in both strings.
struct phy_reg_label {
	u32 reg;
	const char *label;
	const char *call; /* call text on failure */
};

// Row order is both read order and log order. It matters on failure, because the rows after the
// failing one are neither read nor printed.
const phy_reg_label g_dump[] = {
    {PHY_REG_CONTROL, "PHY_CONTROL_REG", "rtk_port_phyReg_get(port, 0, &value)"},
    {PHY_REG_STATUS, "PHY_STATUS_REG", "rtk_port_phyReg_get(port, 1, &value)"},
    {PHY_REG_AN_ADVERT, "PHY_AN_ADVERTISEMENT_REG", "rtk_port_phyReg_get(port, 4, &value)"},
    {PHY_REG_AN_LINKPARTNER, "PHY_AN_LINKPARTNER_REG", "rtk_port_phyReg_get(port, 5, &value)"},
    {PHY_REG_1000T_CONTROL, "PHY_1000_BASET_CONTROL_REG", "rtk_port_phyReg_get(port, 9, &value)"},
    {PHY_REG_1000T_STATUS, "PHY_1000_BASET_STATUS_REG", "rtk_port_phyReg_get(port, 10, &value)"},
    {PHY_REG_RESOLVED, "PHY_RESOLVED_REG", "rtk_port_phyReg_get(port, 26, &value)"},
};

} // namespace

// Asks for the current port mapping on each call, so the same chip port can change its label
// between two calls. A port that is neither front port, such as the CPU port, gets UNKNOWN.
const char *setter_role_label(u32 port)
{
	if (port == pc_chip_port())
		return "PC ";
	if (port == lan_chip_port())
		return "LAN";
	return "UNKNOWN";
}

void setter_banner(const char *fn, u32 port)
{
	sw_printk(KERN_DEBUG "%s(): ==========[ port = %d <%s> ]==========\n", fn, (int)port, setter_role_label(port));
}

void setter_log_ability(const char *fn, const char *name, const rtk_port_phy_ability_t *a)
{
	sw_printk(KERN_DEBUG "%s(): %s.AutoNegotiation = %d\n", fn, name, (int)a->AutoNegotiation);
	sw_printk(KERN_DEBUG "%s(): %s.Half_10 = %d\n", fn, name, (int)a->Half_10);
	sw_printk(KERN_DEBUG "%s(): %s.Full_10 = %d\n", fn, name, (int)a->Full_10);
	sw_printk(KERN_DEBUG "%s(): %s.Half_100 = %d\n", fn, name, (int)a->Half_100);
	sw_printk(KERN_DEBUG "%s(): %s.Full_100 = %d\n", fn, name, (int)a->Full_100);
	sw_printk(KERN_DEBUG "%s(): %s.Full_1000 = %d\n", fn, name, (int)a->Full_1000);
	sw_printk(KERN_DEBUG "%s(): %s.FC = %d\n", fn, name, (int)a->FC);
	sw_printk(KERN_DEBUG "%s(): %s.AsyFC = %d\n", fn, name, (int)a->AsyFC);
}

s32 setter_dump_phy_regs(const char *fn, u32 port)
{
	for (const phy_reg_label &r : g_dump) {
		// Cleared for each row, so a value never carries over from the register before it.
		u32 value = 0;
		const rtk_api_ret_t ret = rtk_port_phyReg_get(port, r.reg, &value);
		if (ret != 0) {
			sw_trace_error(fn, r.call, ret);
			return ret;
		}
		sw_printk(KERN_DEBUG "%s(): %s(%d) = 0x%04X\n", fn, r.label, (int)r.reg, value);
	}
	return 0;
}

rtk_port_phy_ability_t *setter_ability_memory(u32 port)
{
	// This test must come before the index below, which maps whatever is not the PC port to
	// element 1. Without it the CPU port would share the LAN port's record.
	if (port != CHIP_PORT_A && port != CHIP_PORT_B)
		return nullptr;
	// Elements belong to roles, not to chip ports: 0 is PC and 1 is LAN. After a swap the same
	// chip port therefore yields the other element.
	return &last_requested_ability[port == pc_chip_port() ? 0 : 1];
}

// Gives 1 only when all eight fields match. Comparing by field rather than by memory keeps any
// padding in the records out of the result.
extern "C" s32 is_ability_equal(rtk_port_phy_ability_t a, rtk_port_phy_ability_t b)
{
	if (a.AutoNegotiation != b.AutoNegotiation)
		return 0;
	if (a.Half_10 != b.Half_10)
		return 0;
	if (a.Full_10 != b.Full_10)
		return 0;
	if (a.Half_100 != b.Half_100)
		return 0;
	if (a.Full_100 != b.Full_100)
		return 0;
	if (a.Full_1000 != b.Full_1000)
		return 0;
	if (a.FC != b.FC)
		return 0;
	return a.AsyFC == b.AsyFC ? 1 : 0;
}
