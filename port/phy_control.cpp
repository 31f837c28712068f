// SPDX-License-Identifier: LicenseRef-Proprietary
/* PHY reset, auto-negotiation restart and the 1000BASE-T test modes: a
 * read-modify-write of one clause 22 register per front port. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

constexpr u32 CTL_RESET = 0x8000;
constexpr u32 CTL_AN_RESTART = 0x0200;
constexpr u32 TEST_MODE_MASK = 0xE000;
constexpr u32 TEST_MODE_SHIFT = 13;
constexpr u32 TEST_MODE_MAX = 4;

bool front_mask_ok(u32 port_mask)
{
	return port_mask == SEL_PC || port_mask == SEL_LAN || port_mask == SEL_FRONT;
}

/* reg = (reg & keep) | set on one port. */
s32 modify_reg(u32 port, u32 reg, u32 keep, u32 set)
{
	u32 value = 0;
	rtk_api_ret_t ret = rtk_port_phyReg_get(port, reg, &value);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_phyReg_get() returned 0x%08x\n", ret);
	ret = rtk_port_phyReg_set(port, reg, (value & keep) | set);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_phyReg_set() returned 0x%08x\n", ret);
	return 0;
}

/* The PC port, then the LAN port, as the mask names them. */
s32 modify_front(u32 port_mask, u32 reg, u32 keep, u32 set)
{
	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const s32 st = modify_reg(p.chip.id, reg, keep, set);
		if (st != 0)
			return st;
	}
	return 0;
}

s32 set_control_bit(u32 port_mask, u32 bit)
{
	if (!front_mask_ok(port_mask)) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}
	/* The PHY clears the bit itself; nothing waits for it. */
	return modify_front(port_mask, PHY_REG_CONTROL, ~0u, bit);
}

} // namespace

extern "C" s32 rtl8363nb_ResetLinkOnPort(u32 port_mask)
{
	return set_control_bit(port_mask, CTL_RESET);
}

extern "C" s32 rtl8363nb_RestartAutoNeg(u32 port_mask)
{
	return set_control_bit(port_mask, CTL_AN_RESTART);
}

extern "C" s32 rtl8363nb_SetTestMode(u32 port_mask, u32 test_mode)
{
	if (test_mode > TEST_MODE_MAX || !front_mask_ok(port_mask)) {
		sw_printk(KERN_ERR "error : Input not supported\n");
		return ST_EINVAL;
	}
	return modify_front(port_mask, PHY_REG_1000T_CONTROL, ~TEST_MODE_MASK, test_mode << TEST_MODE_SHIFT);
}

extern "C" s32 rtl8363nb_GetTestMode(u32 port_mask, u32 *test_mode)
{
	if (port_mask != SEL_PC && port_mask != SEL_LAN) {
		sw_printk(KERN_ERR "Error : portmask not supported\n");
		return ST_EINVAL;
	}
	u32 value = 0;
	const rtk_api_ret_t ret = rtk_port_phyReg_get(sel_single_chip_port(port_mask), PHY_REG_1000T_CONTROL, &value);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_phyReg_get() returned 0x%08x\n", ret);
	*test_mode = (value & TEST_MODE_MASK) >> TEST_MODE_SHIFT;
	return 0;
}
