/* Command records of unknown multicast forwarding: 4 bytes, 0 mcast_dest. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

extern "C" s32 serve_SetUnknownMcastFwdDest(u8 *rec)
{
	return rtl8363nb_SetUnknownMcastFwdDest(get_le32(rec));
}

extern "C" s32 serve_GetUnknownMcastFwdDest(u8 *rec)
{
	// Starts from the record's own value because the getter stores nothing on failure or for
	// another action; the record then stays unchanged.
	u32 mcast_dest = get_le32(rec);
	const s32 st = rtl8363nb_GetUnknownMcastFwdDest(&mcast_dest);
	put_le32(rec, mcast_dest);
	return st;
}
