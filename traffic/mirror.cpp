// SPDX-License-Identifier: LicenseRef-Proprietary
/* Port-based mirroring and mirror isolation. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

bool is_port_code(u32 code)
{
	return code == SEL_PC || code == SEL_LAN || code == SEL_CPU;
}

/* Port code of a chip port, or 0 for a port that is none of the three. */
u32 port_code_of(u32 chip_port)
{
	if (chip_port == pc_chip_port())
		return SEL_PC;
	if (chip_port == lan_chip_port())
		return SEL_LAN;
	if (chip_port == CHIP_PORT_CPU)
		return SEL_CPU;
	return 0;
}

} // namespace

extern "C" s32 rtl8363nb_SetPortMirror(u32 mirrored_port, u32 monitor_port, u32 mirror_enable)
{
	/* Mirroring a port needs two real ports; switching off passes any code. */
	if (mirror_enable == 1 && (!is_port_code(mirrored_port) || !is_port_code(monitor_port))) {
		sw_printk(KERN_ERR "error : portmask not supported\n");
		return ST_EINVAL;
	}
	const u32 monitor = sel_single_chip_port(monitor_port);
	const u32 mask = mirror_enable == 1 ? chip_port_bit(sel_single_chip_port(mirrored_port)) : 0;
	const rtk_api_ret_t ret = rtk_mirror_portBased_set(monitor, mask, mask);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_mirror_portBased_set\t\treturned 0x%08x\n", ret);
	return 0;
}

extern "C" s32 rtl8363nb_GetPortMirror(u32 *mirrored_port, u32 *monitor_port, u32 *mirror_enable)
{
	u32 rx_on = 0;
	rtk_api_ret_t ret = rtl8367c_getAsicPortMirrorRxFunction(&rx_on);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtl8367c_getAsicPortMirrorRxFunction\t\treturned 0x%08x\n", ret);
	u32 tx_on = 0;
	ret = rtl8367c_getAsicPortMirrorTxFunction(&tx_on);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtl8367c_getAsicPortMirrorTxFunction\t\treturned 0x%08x\n", ret);
	if (rx_on == 0 && tx_on == 0) {
		sw_printk(KERN_ERR "error: Port Mirroring is not Set");
		*mirrored_port = 0;
		*monitor_port = 0;
		*mirror_enable = 0;
		return 0;
	}

	rtk_port_t monitor = 0;
	u32 rx_mask = 0;
	u32 tx_mask = 0;
	ret = rtk_mirror_portBased_get(&monitor, &rx_mask, &tx_mask);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_mirror_portBased_get\t\treturned 0x%08x\n", ret);
	const u32 monitor_code = port_code_of(monitor);
	if (monitor_code == 0)
		return 0;
	*monitor_port = monitor_code;

	/* The two other ports, in the order they are looked at; a later match
	 * replaces an earlier one. Only a port mirrored both ways counts. */
	u32 candidates[2];
	if (monitor_code == SEL_LAN) {
		candidates[0] = SEL_PC;
		candidates[1] = SEL_CPU;
	} else if (monitor_code == SEL_CPU) {
		candidates[0] = SEL_LAN;
		candidates[1] = SEL_PC;
	} else {
		candidates[0] = SEL_LAN;
		candidates[1] = SEL_CPU;
	}
	const u32 both = rx_mask & tx_mask;
	for (u32 i = 0; i < 2; i++) {
		if (both & chip_port_bit(sel_single_chip_port(candidates[i]))) {
			*mirrored_port = candidates[i];
			*mirror_enable = 1;
		}
	}
	return 0;
}

extern "C" s32 rtl8363nb_SetPortMirrorIsolation(u32 mirror_isolation)
{
	const rtk_api_ret_t ret = rtk_mirror_portIso_set(mirror_isolation != 0 ? 1 : 0);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_mirror_portIso_set\t\treturned 0x%08x\n", ret);
	return 0;
}

extern "C" s32 rtl8363nb_GetPortMirrorIsolation(u32 *mirror_isolation)
{
	rtk_enable_t enabled = 0;
	const rtk_api_ret_t ret = rtk_mirror_portIso_get(&enabled);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_mirror_portIso_get\t\treturned 0x%08x\n", ret);
	*mirror_isolation = enabled != 0 ? 1 : 0;
	return 0;
}
