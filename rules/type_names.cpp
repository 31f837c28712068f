// SPDX-License-Identifier: LicenseRef-Proprietary
/* Names of the raw field types of the rule table. */
#include "../include/rtl8363nb_ops.h"

namespace
{

// The type codes have gaps, so the table is searched and not indexed.
const struct {
	u8 type;
	const char *name;
} g_names[] = {
    {0x01, "DMAC0"},      {0x02, "DMAC1"},     {0x03, "DMAC2"},    {0x04, "SMAC0"},   {0x05, "SMAC1"},
    {0x06, "SMAC2"},      {0x07, "ETHERTYPE"}, {0x08, "STAG"},     {0x09, "CTAG"},    {0x10, "IP4SIP0"},
    {0x11, "IP4SIP1"},    {0x12, "IP4DIP0"},   {0x13, "IP4DIP1"},  {0x20, "IP6SIP0"}, {0x21, "IP6SIP1"},
    {0x28, "IP6DIP0"},    {0x29, "IP6DIP1"},   {0x30, "VIDRANGE"}, {0x31, "IPRANGE"}, {0x32, "PORTRANGE"},
    {0x33, "FieldValid"},
};

constexpr u8 FIELD_SEL_FIRST = 0x40;
constexpr u8 FIELD_SEL_LAST = 0x4F;

// Copies at most RULE_TYPE_NAME_LEN - 1 characters and then terminates, so a longer name is cut.
// dst must have room for RULE_TYPE_NAME_LEN.
void copy_name(char *dst, const char *src)
{
	u32 i = 0;
	for (; src[i] && i + 1 < RULE_TYPE_NAME_LEN; i++)
		dst[i] = src[i];
	dst[i] = '\0';
}

} // namespace

extern "C" void _rtl8367c_aclGetTypeName(u8 type, char *name)
{
	if (type >= FIELD_SEL_FIRST && type <= FIELD_SEL_LAST) {
		const u32 n = type - FIELD_SEL_FIRST;
		// A writable copy whose two zeros at positions 9 and 10 are replaced by the decimal
		// number. Type 0x4C gives n = 12 and so "Field_Sel12".
		char sel[] = "Field_Sel00";
		sel[9] = (char)('0' + n / 10);
		sel[10] = (char)('0' + n % 10);
		copy_name(name, sel);
		return;
	}
	for (const auto &e : g_names) {
		if (e.type == type) {
			copy_name(name, e.name);
			return;
		}
	}
	// Types outside both the table and the selector range still get a terminated string, so
	// callers can print name without a check.
	copy_name(name, "unknown");
}
