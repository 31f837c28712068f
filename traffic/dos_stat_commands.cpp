/* Command records of the DoS checks (8 bytes: offset 0 dos_type, offset 4
 * dos_state) and of the port counters (272 bytes: offset 0 info.port,
 * offset 4 info.size, offset 8 the 264-byte counter record). */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

extern "C" s32 serve_SetDoSProtection(u8 *rec)
{
	return rtl8363nb_SetDoSProtection(get_le32(rec), get_le32(rec + 4));
}

extern "C" s32 serve_GetDoSProtection(u8 *rec)
{
	u32 dos_state = get_le32(rec + 4);
	const s32 st = rtl8363nb_GetDoSProtection(get_le32(rec), &dos_state);
	put_le32(rec + 4, dos_state);
	return st;
}

/* The counter record goes to the command record as the chip gives it. */
extern "C" s32 serve_GetStatCounters(u8 *rec)
{
	return rtl8363nb_GetStatCounters(get_le32(rec), get_le32(rec + 4), rec + 8);
}
