/* Command records of the QoS commands. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

/* 2 bytes: offset 0 queue_num (16-bit). */
extern "C" s32 serve_QoSInit(u8 *rec)
{
	return rtl8363nb_QoSInit(get_le16(rec));
}

/* 8 bytes: offset 0 port_mask, offset 4 priority (16-bit), 6-7 padding. */
extern "C" s32 serve_SetPortPriority(u8 *rec)
{
	return rtl8363nb_SetPortPriority(get_le32(rec), get_le16(rec + 4));
}

extern "C" s32 serve_GetPortPriority(u8 *rec)
{
	u16 priority = get_le16(rec + 4);
	const s32 st = rtl8363nb_GetPortPriority(get_le32(rec), &priority);
	put_le16(rec + 4, priority);
	return st;
}

/* 8 bytes: offset 0 dot1p_priority (16-bit), 2-3 padding, offset 4
 * internal_priority (32-bit). */
extern "C" s32 serve_GetPriorityRemapping(u8 *rec)
{
	u32 internal_priority = get_le32(rec + 4);
	const s32 st = rtl8363nb_GetPriorityRemapping(get_le16(rec), &internal_priority);
	put_le32(rec + 4, internal_priority);
	return st;
}

extern "C" s32 serve_SetPriorityRemapping(u8 *rec)
{
	return rtl8363nb_SetPriorityRemapping(get_le16(rec), get_le32(rec + 4));
}

/* No record. */
extern "C" s32 serve_SetRemapToDefaults(u8 *rec)
{
	(void)rec;
	return rtl8363nb_SetRemapToDefaults();
}

/* 4 bytes: offset 0 priority (16-bit), offset 2 queue_id (16-bit). */
extern "C" s32 serve_SetMappingPriorityToQueue(u8 *rec)
{
	return rtl8363nb_SetMappingPriorityToQueue(get_le16(rec), get_le16(rec + 2));
}

extern "C" s32 serve_GetMappingPriorityToQueue(u8 *rec)
{
	u16 queue_id = get_le16(rec + 2);
	const s32 st = rtl8363nb_GetMappingPriorityToQueue(get_le16(rec), &queue_id);
	put_le16(rec + 2, queue_id);
	return st;
}
