// SPDX-License-Identifier: LicenseRef-Proprietary
/* Emptying the rule table: init, delete all. Both set the counter to 0
 * only once the chip has emptied the table. */
#include "../include/rtl8363nb_ops.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

extern "C" s32 rtl8363nb_RulesInit(void)
{
	const s32 st = rtk_filter_igrAcl_init();
	if (st != 0)
		return chip_failed(KERN_ERR "error:rtk_filter_igrAcl_init()\t\t\t\t\treturned 0x%08x\n", st);
	nextFreeRuleNum = 0;
	return 0;
}

extern "C" s32 rtl8363nb_DelAllRules(void)
{
	const s32 st = rtk_filter_igrAcl_cfg_delAll();
	if (st != 0)
		return chip_failed(KERN_ERR "error:\t\trtk_filter_igrAcl_cfg_delAll() returned 0x%08x\n", st);
	nextFreeRuleNum = 0;
	return 0;
}
