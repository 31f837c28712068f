/* Command records of the VLAN table and the port VLAN ids.
 *
 * Mode record, 8 bytes: 0 vlan_kind, 4 vlan_mode.
 * Create record, 8 bytes: 0 vid (16-bit), 4 learning_mode.
 * Delete record, 2 bytes: 0 vid (16-bit).
 * Add-port record, 12 bytes: 0 vid (16-bit), 4 member_mask, 8 untag_mask.
 * PVID record, 8 bytes: 0 pvid (16-bit), 4 port_mask. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

extern "C" s32 serve_VlanInit(u8 *rec)
{
	(void)rec;
	return rtl8363nb_VlanInit();
}

extern "C" s32 serve_VlanSetMode(u8 *rec)
{
	return rtl8363nb_VlanSetMode(get_le32(rec), get_le32(rec + 4));
}

extern "C" s32 serve_VlanGetMode(u8 *rec)
{
	u32 mode = get_le32(rec + 4);
	const s32 st = rtl8363nb_VlanGetMode(get_le32(rec), &mode);
	put_le32(rec + 4, mode);
	return st;
}

extern "C" s32 serve_VlanCreate(u8 *rec)
{
	return rtl8363nb_VlanCreate(get_le16(rec), get_le32(rec + 4));
}

extern "C" s32 serve_VlanDelete(u8 *rec)
{
	return rtl8363nb_VlanDelete(get_le16(rec));
}

extern "C" s32 serve_VlanAddPort(u8 *rec)
{
	return rtl8363nb_VlanAddPort(get_le16(rec), get_le32(rec + 4), get_le32(rec + 8));
}

extern "C" s32 serve_VlanSetPVID(u8 *rec)
{
	return rtl8363nb_VlanSetPVID(get_le16(rec), get_le32(rec + 4));
}

extern "C" s32 serve_VlanGetPVID(u8 *rec)
{
	u16 pvid = get_le16(rec);
	const s32 st = rtl8363nb_VlanGetPVID(&pvid, get_le32(rec + 4));
	put_le16(rec, pvid);
	return st;
}
