/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The command index: one row per command code. The dispatcher serves codes
 * from it; the control tool and the tests read it too. */
#ifndef COMMANDS_INDEX_H
#define COMMANDS_INDEX_H

#include "../platform/sw_types.h"
#include "../include/uapi/rtl8363nb_commands.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes the command record, calls the operation, writes its results back
 * into the record and returns its status. */
typedef s32 (*cmd_serve_fn)(u8 *rec);

/* How the dispatcher logs a row. */
enum cmd_log {
	CMD_LOG_PLAIN,          /* failure: the text as it stands */
	CMD_LOG_HEX,            /* failure: the text with the status as 0x%08x */
	CMD_LOG_HEX_UL,         /* failure: the text with the status as 0x%08lx */
	CMD_LOG_TRACED,         /* failure: the traced ERROR line with the call text */
	CMD_LOG_TRACED_CALLING, /* the "Calling ... ..." line first, then as traced */
};

/* The statuses a row can return besides 0 (and -14 when it copies a
 * record): the ABI's bits. */
enum cmd_may {
	CMD_MAY_EIO = RTL8363NB_MAY_EIO,
	CMD_MAY_EINVAL = RTL8363NB_MAY_EINVAL,
	CMD_MAY_EPERM = RTL8363NB_MAY_EPERM,
	CMD_MAY_NOSUP = RTL8363NB_MAY_NOSUP,
	CMD_MAY_CHIP = RTL8363NB_MAY_CHIP,
};

struct cmd_row {
	u32 code;
	u16 in;  /* bytes copied in before the operation */
	u16 out; /* bytes copied back after it succeeded */
	enum cmd_log log;
	u8 may;             /* enum cmd_may */
	const char *op;     /* the operation's name */
	const char *text;   /* traced: call text; otherwise the failure line (with its level) */
	cmd_serve_fn serve; /* never null */
};

/* The whole index, in command number order (row n serves number n). */
const struct cmd_row *rtl8363nb_command_index(u32 *count);
/* The row of a code, or null for a code not in the index. */
const struct cmd_row *rtl8363nb_command_lookup(u32 code);

#ifdef __cplusplus
}
#endif

#endif
