// SPDX-License-Identifier: LicenseRef-Proprietary
/* Internal priority to output queue mapping. The module's own table
 * pri2qid is what the set writes and what the get reports; the chip's table
 * is only read to check that the chip answers. */
#include "../include/rtl8363nb_ops.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

/* pri2qid has QOS_PRI_NUM entries; a larger index is refused untouched. */
bool priority_in_range(u16 priority)
{
	if (priority < QOS_PRI_NUM)
		return true;
	sw_printk(KERN_ERR "error: priority %u out of range [0, 7]\n", (unsigned)priority);
	return false;
}

} // namespace

extern "C" s32 rtl8363nb_SetMappingPriorityToQueue(u16 priority, u16 queue_id)
{
	if (!priority_in_range(priority))
		return ST_EINVAL;
	/* The entry stays changed even when the chip refuses the table. */
	pri2qid[priority] = queue_id;
	const rtk_api_ret_t ret = rtk_qos_priMap_set(QOS_QUEUE_MAX, pri2qid);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_qos_priMap_set() returned 0x%08x\n", ret);
	return 0;
}

extern "C" s32 rtl8363nb_GetMappingPriorityToQueue(u16 priority, u16 *queue_id)
{
	if (!priority_in_range(priority))
		return ST_EINVAL;
	u32 scratch[QOS_PRI_NUM] = {};
	const rtk_api_ret_t ret = rtk_qos_priMap_get(QOS_QUEUE_MAX, scratch);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_qos_priMap_get() returned 0x%08x\n", ret);
	*queue_id = (u16)pri2qid[priority];
	return 0;
}
