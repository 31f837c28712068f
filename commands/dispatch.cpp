// SPDX-License-Identifier: LicenseRef-Proprietary
/* The command hook: find the code's row, copy the record in, run the
 * operation, log a failure, copy the results back. Operations run one at a
 * time under the dispatch lock; the copies are made outside it. */
#include "../include/rtl8363nb_ops.h"
#include "../include/uapi/rtl8363nb_ioctl.h"
#include "index.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

const char HOOK_NAME[] = "rtl8363nb_ioctl_hook";

void log_failure(const struct cmd_row *row, s32 status)
{
	switch (row->log) {
	case CMD_LOG_TRACED:
	case CMD_LOG_TRACED_CALLING:
		sw_printk(SW_TRACE_ERROR_FMT, HOOK_NAME, row->text, (u32)status, status);
		break;
	case CMD_LOG_HEX:
		sw_printk(row->text, (u32)status);
		break;
	case CMD_LOG_HEX_UL:
		/* Built from the 32-bit value: the same text on 32- and 64-bit. */
		sw_printk(row->text, (unsigned long)(u32)status);
		break;
	default:
		sw_printk("%s", row->text);
		break;
	}
}

s32 serve(const struct cmd_row *row, unsigned long arg)
{
	u8 rec[RTL8363NB_RECORD_MAX] __attribute__((aligned(8)));

	/* The record is this call's own: the copies may fault and sleep on the
	 * caller's memory for as long as it takes, without holding up another
	 * process's command. Only the operation runs under the lock. */
	if (row->in) {
		if (!sw_access_ok(arg, row->in) || sw_copy_from_user(rec, arg, row->in) != 0)
			return ST_EFAULT;
	} else if (row->out) {
		__builtin_memset(rec, 0, row->out);
	}

	const int locked = sw_dispatch_lock_killable();
	if (locked != 0)
		return locked; /* the caller was killed while it waited */

	if (row->log == CMD_LOG_TRACED_CALLING)
		sw_printk(SW_TRACE_CALL_FMT, HOOK_NAME, row->text);

	const s32 status = row->serve(rec);
	if (status != 0)
		log_failure(row, status);
	sw_dispatch_unlock();
	if (status != 0)
		return status;

	if (row->out) {
		if (!sw_access_ok(arg, row->out) || sw_copy_to_user(arg, rec, row->out) != 0)
			return ST_EFAULT;
	}
	return 0;
}

} // namespace

extern "C" int rtl8363nb_ioctl_hook(void *args, unsigned int cmd, unsigned long arg)
{
	(void)args;
	const struct cmd_row *row = rtl8363nb_command_lookup(cmd);
	if (!row)
		return ST_EOPNOTSUPP;
	return serve(row, arg);
}
