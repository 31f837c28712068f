/* The LED test: forces the LAN port's LED group 0. */
#include "../include/rtl8363nb_ops.h"

namespace
{

constexpr u32 LED_GROUP = 0;

} // namespace

extern "C" s32 rtl8363nb_EthernetLedTest(u32 led_test_mode)
{
	u32 code;
	switch (led_test_mode) {
	case 1:
		code = 2;
		break;
	case 2:
		code = 3;
		break;
	case 3:
		code = 0;
		break;
	default:
		sw_printk(KERN_ERR "error : Invalid mode\n");
		return ST_EINVAL;
	}
	const rtk_api_ret_t ret = rtk_led_modeForce_set(lan_chip_port(), LED_GROUP, code);
	if (ret != 0) {
		sw_printk(KERN_ERR "error: rtk_led_modeForce_set() returned 0x%08x\n", (u32)ret);
		return ST_EIO;
	}
	return 0;
}
