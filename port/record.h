/* Decoding of the port family's command records, by byte offset: most are
 * two little-endian words, a port selection mask at 0 and a value at 4. */
#ifndef PORT_RECORD_H
#define PORT_RECORD_H

#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

/* Offset 0 mask, offset 4 value, both passed by value. */
static inline s32 serve_mask_value(u8 *rec, s32 (*op)(u32, u32))
{
	return op(get_le32(rec), get_le32(rec + 4));
}

/* Offset 0 mask, offset 4 value written by the operation; a value it does
 * not write goes back as the caller sent it. */
static inline s32 serve_mask_result(u8 *rec, s32 (*op)(u32, u32 *))
{
	u32 value = get_le32(rec + 4);
	const s32 st = op(get_le32(rec), &value);
	put_le32(rec + 4, value);
	return st;
}

/* One word at offset 0, passed by value. */
static inline s32 serve_word(u8 *rec, s32 (*op)(u32))
{
	return op(get_le32(rec));
}

/* One word at offset 0, written by the operation. */
static inline s32 serve_word_result(u8 *rec, s32 (*op)(u32 *))
{
	u32 value = get_le32(rec);
	const s32 st = op(&value);
	put_le32(rec, value);
	return st;
}

#endif
