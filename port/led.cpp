// SPDX-License-Identifier: LicenseRef-Proprietary
/* The LED test: forces the LAN port's LED group 0. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

constexpr u32 LED_GROUP = 0;

/* LED test modes of the command and the LED force codes they select. */
struct led_test {
	u32 mode;
	u32 force_code;
};

const led_test g_led_tests[] = {
    {1, 2},
    {2, 3},
    {3, 0},
};

} // namespace

extern "C" s32 rtl8363nb_EthernetLedTest(u32 led_test_mode)
{
	for (const led_test &t : g_led_tests) {
		if (t.mode != led_test_mode)
			continue;
		const rtk_api_ret_t ret = rtk_led_modeForce_set(lan_chip_port(), LED_GROUP, t.force_code);
		if (ret != 0)
			return chip_failed(KERN_ERR "error: rtk_led_modeForce_set() returned 0x%08x\n", ret);
		return 0;
	}
	sw_printk(KERN_ERR "error : Invalid mode\n");
	return ST_EINVAL;
}
