/* Command records of the address table and the aging time.
 *
 * MAC record, 24 bytes: 0 mac_addr (6 bytes), 8 port_mask, 12 vlan_id
 * (16-bit), 16 entry_type, 20 learning_mode (add only).
 * Age time record, 2 bytes: 0 age_time (16-bit). */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

namespace
{

enum : u32 {
	MAC_OFF_ADDR = 0,
	MAC_OFF_PORT_MASK = 8,
	MAC_OFF_VLAN_ID = 12,
	MAC_OFF_ENTRY_TYPE = 16,
	MAC_OFF_LEARNING_MODE = 20,
};

} // namespace

extern "C" s32 serve_AddMacAddr(u8 *rec)
{
	return rtl8363nb_AddMacAddr(rec + MAC_OFF_ADDR, get_le32(rec + MAC_OFF_PORT_MASK),
	                            get_le16(rec + MAC_OFF_VLAN_ID), get_le32(rec + MAC_OFF_ENTRY_TYPE),
	                            get_le32(rec + MAC_OFF_LEARNING_MODE));
}

extern "C" s32 serve_DelMacAddr(u8 *rec)
{
	return rtl8363nb_DelMacAddr(rec + MAC_OFF_ADDR, get_le16(rec + MAC_OFF_VLAN_ID),
	                            get_le32(rec + MAC_OFF_PORT_MASK), get_le32(rec + MAC_OFF_ENTRY_TYPE));
}

extern "C" s32 serve_SetAgeTimer(u8 *rec)
{
	return rtl8363nb_SetAgeTimer(get_le16(rec));
}

extern "C" s32 serve_GetAgeTimer(u8 *rec)
{
	u16 age_time = get_le16(rec);
	const s32 st = rtl8363nb_GetAgeTimer(&age_time);
	put_le16(rec, age_time);
	return st;
}
