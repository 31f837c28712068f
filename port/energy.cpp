/* Energy saving: EEE per front port and the switch-wide green Ethernet mode,
 * passed through to the chip unchanged. */
#include "../include/rtl8363nb_ops.h"

extern "C" s32 rtl8363nb_SetEEEPort(u32 port_mask, u32 eee_state)
{
	if (port_mask & SEL_CPU) {
		sw_printk(KERN_ERR "Error:\t\t\tEEE mode not supported for CPU port");
		return ST_EINVAL;
	}
	rtk_api_ret_t ret;
	if (port_mask & SEL_PC) {
		ret = rtk_eee_portEnable_set(pc_chip_port(), eee_state);
		if (ret != 0)
			return chip_failed(
			    KERN_ERR "error:rtk_eee_portEnable_set() for PC Port\t\t\t\t\treturned 0x%08x\n", ret);
	}
	if (port_mask & SEL_LAN) {
		ret = rtk_eee_portEnable_set(lan_chip_port(), eee_state);
		if (ret != 0)
			return chip_failed(
			    KERN_ERR "error:rtk_eee_portEnable_set() for LAN Port\t\t\t\t\treturned 0x%08x\n", ret);
	}
	return 0;
}

extern "C" s32 rtl8363nb_GetEEEPort(u32 port_mask, u32 *eee_state)
{
	if (port_mask & SEL_CPU) {
		sw_printk(KERN_ERR "Error:\t\t\tEEE mode not supported for CPU port");
		return ST_EINVAL;
	}
	rtk_api_ret_t ret;
	if (port_mask & SEL_PC) {
		ret = rtk_eee_portEnable_get(pc_chip_port(), eee_state);
		if (ret != 0)
			return chip_failed(
			    KERN_ERR "error:rtk_eee_portEnable_get() for PC Port\t\t\t\t\treturned 0x%08x\n", ret);
	}
	/* With both ports named the LAN port's state is the one reported. */
	if (port_mask & SEL_LAN) {
		ret = rtk_eee_portEnable_get(lan_chip_port(), eee_state);
		if (ret != 0)
			return chip_failed(
			    KERN_ERR "error:rtk_eee_portEnable_get() for LAN Port\t\t\t\t\treturned 0x%08x\n", ret);
	}
	return 0;
}

extern "C" s32 rtl8363nb_SetGreenEthernet_Mode(u32 green_state)
{
	const rtk_api_ret_t ret = rtk_switch_greenEthernet_set(green_state);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_switch_greenEthernet_set () \t\t\t\treturned 0x%08x\n", ret);
	return 0;
}

extern "C" s32 rtl8363nb_GetGreenEthernet_Mode(u32 *green_state)
{
	const rtk_api_ret_t ret = rtk_switch_greenEthernet_get(green_state);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_switch_greenEthernet_get () \t\t\t\treturned 0x%08x\n", ret);
	return 0;
}
