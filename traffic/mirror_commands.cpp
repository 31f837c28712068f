/* Command records of mirroring. Mirror record, 12 bytes: offset 0
 * mirrored_port, offset 4 monitor_port, offset 8 mirror_enable. Isolation
 * record, 4 bytes: offset 0 mirror_isolation. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

// Unpacks record fields into the mirroring calls and hands back their status. The get handlers
// load their variables from the record first and write them back even on failure, so a field the
// call leaves alone keeps the caller's value.
extern "C" s32 serve_SetPortMirror(u8 *rec)
{
	return rtl8363nb_SetPortMirror(get_le32(rec), get_le32(rec + 4), get_le32(rec + 8));
}

extern "C" s32 serve_GetPortMirror(u8 *rec)
{
	u32 mirrored_port = get_le32(rec);
	u32 monitor_port = get_le32(rec + 4);
	u32 mirror_enable = get_le32(rec + 8);
	// Status 0 can leave all three untouched, when the monitor port has no port code.
	const s32 st = rtl8363nb_GetPortMirror(&mirrored_port, &monitor_port, &mirror_enable);
	put_le32(rec, mirrored_port);
	put_le32(rec + 4, monitor_port);
	put_le32(rec + 8, mirror_enable);
	return st;
}

extern "C" s32 serve_SetPortMirrorIsolation(u8 *rec)
{
	return rtl8363nb_SetPortMirrorIsolation(get_le32(rec));
}

extern "C" s32 serve_GetPortMirrorIsolation(u8 *rec)
{
	u32 mirror_isolation = get_le32(rec);
	const s32 st = rtl8363nb_GetPortMirrorIsolation(&mirror_isolation);
	put_le32(rec, mirror_isolation);
	return st;
}
