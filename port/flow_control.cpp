// SPDX-License-Identifier: LicenseRef-Proprietary
/* Flow control of the front ports: the FC field of their abilities, written
 * through the auto-negotiation setter while a port auto-negotiates and
 * through the forced-mode setter while its mode is forced. */
#include "ability_write.h"
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

/* Its setters' failure lines. */
constexpr ability_write_lines kWriteLines = {
    KERN_ERR "error: kelto_port_phyAutoNegoAbility_set()\t\t\t\t\treturned 0x%08x\n",
    KERN_ERR "error: kelto_port_phyForceModeAbility_set()\t\t\t\t\treturned 0x%08x\n",
};

} // namespace

extern "C" s32 rtl8363nb_SetFlowControlMode(u32 port_mask, u32 flow_control)
{
	if (port_mask == SEL_CPU) {
		sw_printk(KERN_ERR "Error:Setting Flow\t\t\t\t\tcontrol on CPU is not supported\n");
		return ST_EINVAL;
	}

	/* Both ports are read before either is written. */
	rtk_port_phy_ability_t pc, lan;
	__builtin_memset(&pc, 0, sizeof(pc));
	__builtin_memset(&lan, 0, sizeof(lan));
	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		rtk_port_phy_ability_t *a = p.sel == SEL_PC ? &pc : &lan;
		const rtk_api_ret_t ret = rtk_port_phyAutoNegoAbility_get(p.chip.id, a);
		if (ret != 0)
			return chip_failed(KERN_ERR "error: rtk_port_phyAutoNegoAbility_get()\t\t\t\treturned 0x%08x\n",
			                   ret);
		if (flow_control == 1 || flow_control == 0)
			a->FC = flow_control;
	}
	for (const named_port p : named_ports(port_mask & SEL_FRONT)) {
		const s32 st = write_front_ability(p.chip.id, p.sel == SEL_PC ? &pc : &lan, kWriteLines);
		if (st != 0)
			return st;
	}
	return 0;
}

extern "C" s32 rtl8363nb_GetFlowControlMode(u32 port_mask, u32 *flow_control)
{
	if (port_mask != SEL_PC && port_mask != SEL_LAN) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}
	rtk_port_phy_ability_t a;
	__builtin_memset(&a, 0, sizeof(a));
	const rtk_api_ret_t ret = rtk_port_phyAutoNegoAbility_get(sel_single_chip_port(port_mask), &a);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_phyAutoNegoAbility_get()\t\t\treturned 0x%08x\n", ret);
	if (a.FC == 1 || a.FC == 0)
		*flow_control = a.FC;
	return 0;
}
