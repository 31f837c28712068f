// SPDX-License-Identifier: LicenseRef-Proprietary
/* Load and unload: bring the switch into service and register the hooks. */
#include "../include/rtl8363nb_ops.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"
#include "../platform/host_eth.h"

namespace
{

/* A fresh load starts from zeroed module-wide variables, also when the same
 * process loads the module more than once (the simulated switch). */
void module_state_reset(void)
{
	nextFreeRuleNum = 0;
	__builtin_memset(pri2qid, 0, sizeof(pri2qid));
	__builtin_memset(last_requested_ability, 0, sizeof(last_requested_ability));
}

u32 cpu_ext_mode(void)
{
	return rgmii_mode != 0 ? EXT_MODE_RGMII : EXT_MODE_HSGMII;
}

} // namespace

extern "C" int rtl8363nb_init(void)
{
	module_state_reset();

	rtk_api_ret_t ret = rtk_switch_init();
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_switch_init() returned 0x%08x\n", ret);

	rtk_port_mac_ability_t link;
	__builtin_memset(&link, 0, sizeof(link));
	link.force_mode = 1;
	link.speed = link_speed == 1000 ? PORT_SPEED_1000 : PORT_SPEED_100;
	link.duplex = PORT_FULL_DUPLEX;
	link.link = PORT_LINKUP;
	link.auto_negotiation = 0;
	link.tx_pause = 0;
	link.rx_pause = 0;
	ret = rtk_port_macForceLinkExt_set(CHIP_PORT_CPU, cpu_ext_mode(), &link);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_port_macForceLinkExt_set() returned 0x%08x\n", ret);

	ret = rtk_cpu_tagPort_set(CHIP_PORT_CPU, 0);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_cpu_tagPort_set() returned 0x%08x\n", ret);

	ret = rtk_cpu_enable_set(1);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_cpu_enable_set() returned 0x%08x\n", ret);

	agn_set_eth_sw_dep_hooks(rtl8363nb_rx_hook, rtl8363nb_tx_hook, rtl8363nb_ioctl_hook, 0);
	return 0;
}

/* A command may still be running when unload starts: the chip call waits for
 * it under the dispatch lock (unkillable, so that tagging is always turned
 * off), and commands arriving until the hooks are gone run after it. */
extern "C" void rtl8363nb_exit(void)
{
	sw_dispatch_lock();
	rtk_api_ret_t ret = rtk_cpu_enable_set(0);
	if (ret != 0)
		sw_printk(KERN_ERR "error: rtk_cpu_enable_set(DISABLE) returned 0x%08x\n", (u32)ret);
	sw_dispatch_unlock();
	agn_remove_eth_sw_dep_hooks();
}
