/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The module's log lines for chip calls: a failed call's line, and the
 * forms traced operations log. */
#ifndef RTL8363NB_CHIP_LOG_H
#define RTL8363NB_CHIP_LOG_H

#include "rtl8363nb.h"
#include "../platform/kernel.h"

/* A chip call failed: log its line, which takes the call's code as 0x%08x,
 * and yield -5 for the caller to return:
 *     if (ret != 0)
 *             return chip_failed(KERN_ERR "error: rtk_vlan_set()\treturned 0x%08x\n", ret); */
static inline s32 chip_failed(const char *line, s32 code)
{
	sw_printk(line, (u32)code);
	return ST_EIO;
}

/* The same for a call made once per queue or priority: the line takes the
 * index as %d before the code. */
static inline s32 chip_failed_at(const char *line, u32 index, s32 code)
{
	sw_printk(line, (int)index, (u32)code);
	return ST_EIO;
}

/* Logging forms shared by traced operations. */
#define SW_TRACE_CALLING_FMT KERN_DEBUG "%s(): %s\n"
#define SW_TRACE_CALL_FMT    KERN_DEBUG "%s(): Calling %s ...\n"
#define SW_TRACE_ERROR_FMT   KERN_ERR "ERROR: %s() called %s which returned: 0x%08x (%d)\n"

/* Log "Calling <text> ..." at KERN_DEBUG under the caller's name. */
#define sw_trace_calling(fn, text) sw_printk(SW_TRACE_CALL_FMT, fn, text)
/* Log the traced failure line for a call text and its code. */
#define sw_trace_error(fn, text, code) sw_printk(SW_TRACE_ERROR_FMT, fn, text, (u32)(code), (s32)(code))

#endif
