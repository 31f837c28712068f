// SPDX-License-Identifier: LicenseRef-Proprietary
/* Rule lookup per port. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"
#include "../platform/host_eth.h"

extern "C" s32 rtl8363nb_SetRulesOnPort(u32 port_mask, u32 rule_state)
{
	/* PC, then LAN, then CPU; the front ports follow swap_port. */
	const struct {
		u32 sel;
		u32 chip_port;
	} ports[] = {
	    {SEL_PC, pc_chip_port()},
	    {SEL_LAN, lan_chip_port()},
	    {SEL_CPU, CHIP_PORT_CPU},
	};
	for (const auto &p : ports) {
		if (!(port_mask & p.sel))
			continue;
		const s32 st = rtk_filter_igrAcl_state_set(p.chip_port, rule_state);
		if (st != 0)
			return chip_failed(KERN_ERR "error:rtk_filter_igrAcl_state_set() returned 0x%08x\n", st);
	}
	return 0;
}

extern "C" s32 rtl8363nb_SetRules(u32 rule_state)
{
	return rtl8363nb_SetRulesOnPort(SEL_ALL, rule_state);
}
