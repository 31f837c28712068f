/* Command records of the packet rules. Every record is copied in only. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

extern "C" s32 serve_RulesInit(u8 *)
{
	return rtl8363nb_RulesInit();
}

extern "C" s32 serve_AddDefaultRules(u8 *)
{
	return rtl8363nb_AddDefaultRules();
}

/* offset 0 dot1x, 4 dot1xstat */
extern "C" s32 serve_AddDot1xRules(u8 *rec)
{
	return rtl8363nb_AddDot1xRules(get_le32(rec), get_le32(rec + 4));
}

extern "C" s32 serve_ShowAllRules(u8 *)
{
	return rtl8363nb_ShowAllRules();
}

extern "C" s32 serve_DelAllRules(u8 *)
{
	return rtl8363nb_DelAllRules();
}

/* offset 0 rule_state */
extern "C" s32 serve_SetRules(u8 *rec)
{
	return rtl8363nb_SetRules(get_le32(rec));
}

/* offset 0 port_mask, 4 rule_state */
extern "C" s32 serve_SetRulesOnPort(u8 *rec)
{
	return rtl8363nb_SetRulesOnPort(get_le32(rec), get_le32(rec + 4));
}

/* offset 0 src_port_mask, 4 dst_port_mask, 8 class_flags, 12 keep_ctag */
extern "C" s32 serve_ForwardBPDUs(u8 *rec)
{
	return rtl8363nb_ForwardBPDUs(get_le32(rec), get_le32(rec + 4), get_le32(rec + 8), get_le32(rec + 12));
}

/* offset 0 src_port_mask, 4 dst_port_mask, 8 class_flags, 12 vlan_id
 * (16-bit, 2 bytes of padding), 16 keep_ctag */
extern "C" s32 serve_ForwardAllPackets(u8 *rec)
{
	return rtl8363nb_ForwardAllPackets(get_le32(rec), get_le32(rec + 4), get_le32(rec + 8), get_le16(rec + 12),
	                                   get_le32(rec + 16));
}

/* offset 0 src_port_mask, 4 class_flags, 8 vlan_id (16-bit, 2 bytes of
 * padding), 12 keep_ctag */
extern "C" s32 serve_ForwardAllPacketsNoRedirect(u8 *rec)
{
	return rtl8363nb_ForwardAllPacketsNoRedirect(get_le32(rec), get_le32(rec + 4), get_le16(rec + 8),
	                                             get_le32(rec + 12));
}

/* offset 0 src_port_mask, 4 class_flags, 8 vlan_id (16-bit, 2 bytes of
 * padding) */
extern "C" s32 serve_DropPackets(u8 *rec)
{
	return rtl8363nb_DropPackets(get_le32(rec), get_le32(rec + 4), get_le16(rec + 8));
}
