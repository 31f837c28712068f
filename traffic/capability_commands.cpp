/* Command records of the capability queries. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

namespace
{

/* 4-byte return-only record: offset 0 capability_value. */
s32 serve_value(u8 *rec, s32 (*op)(u32 *))
{
	// Starts from the record's own value, so a query that returns without writing leaves the
	// record as it was.
	u32 value = get_le32(rec);
	const s32 st = op(&value);
	// Written back whatever the status, which is passed on unchanged.
	put_le32(rec, value);
	return st;
}

/* 8-byte return-only record: offset 0 count (16-bit), offset 4 supported. */
s32 serve_count(u8 *rec, s32 (*op)(u16 *, u32 *))
{
	u16 count = get_le16(rec);
	u32 supported = get_le32(rec + 4);
	const s32 st = op(&count, &supported);
	// Only the two count bytes are written; bytes 2 and 3 of the record keep their content.
	put_le16(rec, count);
	put_le32(rec + 4, supported);
	return st;
}

} // namespace

// 8-byte record: offset 0 port_mask (input), offset 4 supported. It has its own body because
// serve_value and serve_count pass no input to the query.
extern "C" s32 serve_IsSwitchPortSupport1G(u8 *rec)
{
	// Loaded first because a refused mask leaves supported unwritten; the write back below then
	// restores the caller's value instead of storing an uninitialised one.
	u32 supported = get_le32(rec + 4);
	const s32 st = rtl8363nb_IsSwitchPortSupport1G(get_le32(rec), &supported);
	put_le32(rec + 4, supported);
	return st;
}

extern "C" s32 serve_IsSwitchSupportPriorityQ(u8 *rec)
{
	return serve_count(rec, rtl8363nb_IsSwitchSupportPriorityQ);
}

extern "C" s32 serve_IsSwitchSupportL2TrafficRules(u8 *rec)
{
	// The record must hold 8 bytes here, while the serve_value commands below touch just the first
	// 4.
	return serve_count(rec, rtl8363nb_IsSwitchSupportL2TrafficRules);
}

extern "C" s32 serve_IsSwitchSupportBPDUsRedirectRules(u8 *rec)
{
	return serve_value(rec, rtl8363nb_IsSwitchSupportBPDUsRedirectRules);
}

extern "C" s32 serve_VLANLearningMode(u8 *rec)
{
	return serve_value(rec, rtl8363nb_VLANLearningMode);
}

extern "C" s32 serve_SwitchSupportVlanPortBasedMode(u8 *rec)
{
	return serve_value(rec, rtl8363nb_SwitchSupportVlanPortBasedMode);
}

extern "C" s32 serve_SwitchSupportVlanDot1qMode(u8 *rec)
{
	return serve_value(rec, rtl8363nb_SwitchSupportVlanDot1qMode);
}

extern "C" s32 serve_SwitchSupportEEE(u8 *rec)
{
	return serve_value(rec, rtl8363nb_SwitchSupportEEE);
}

extern "C" s32 serve_SwitchSupportGreenEthernet(u8 *rec)
{
	return serve_value(rec, rtl8363nb_SwitchSupportGreenEthernet);
}

extern "C" s32 serve_SwitchSupportedVlanSeparationModes(u8 *rec)
{
	return serve_value(rec, rtl8363nb_SwitchSupportedVlanSeparationModes);
}

extern "C" s32 serve_SwitchSupportedACLFields(u8 *rec)
{
	// The result replaces the whole 32-bit word at offset 0, so nothing the caller put there
	// survives a successful query.
	return serve_value(rec, rtl8363nb_SwitchSupportedACLFields);
}
