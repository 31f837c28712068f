/* Command records of link status and link mode. */
#include "record.h"

/* 0xC0086701: offset 0 info.port, offset 4 info.linkstatus (written). */
extern "C" s32 serve_GetLinkStatus(u8 *rec)
{
	return serve_mask_result(rec, rtl8363nb_GetLinkStatus);
}

/* 0xC0086702: offset 0 info.port, offset 4 info.linkstatus. */
extern "C" s32 serve_SetLinkStatus(u8 *rec)
{
	return serve_mask_value(rec, rtl8363nb_SetLinkStatus);
}

/* 0xC0086705: offset 0 info.port, offset 4 info.linkmode. */
extern "C" s32 serve_SetLinkMode(u8 *rec)
{
	return serve_mask_value(rec, rtl8363nb_SetLinkMode);
}

/* 0xC00C6706: offset 0 info.port, offset 4 info.linkmode and offset 8
 * info.actualmode (both written). */
extern "C" s32 serve_GetLinkMode(u8 *rec)
{
	u32 linkmode = get_le32(rec + 4);
	u32 actualmode = get_le32(rec + 8);
	const s32 st = rtl8363nb_GetLinkMode(get_le32(rec), &linkmode, &actualmode);
	put_le32(rec + 4, linkmode);
	put_le32(rec + 8, actualmode);
	return st;
}
