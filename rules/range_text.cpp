// SPDX-License-Identifier: LicenseRef-Proprietary
/* Range text of a bit mask: "0-3,5", "1,3", "none". */
#include "../include/rtl8363nb_ops.h"

// Digits come out lowest first, so they are buffered and copied back in reverse. The do loop makes
// 0 print as one digit. No terminator is written; the caller adds it.
extern "C" void _rtk_cleInt2Str(char *buf, u8 *pos, u8 value)
{
	char digits[3];
	u32 n = 0;
	do {
		digits[n++] = (char)('0' + value % 10);
		value = (u8)(value / 10);
	} while (value && n < sizeof(digits));
	while (n)
		buf[(*pos)++] = digits[--n];
}

namespace
{

void put_run(char *buf, u8 *pos, u32 first, u32 last)
{
	if (first != last) {
		_rtk_cleInt2Str(buf, pos, (u8)first);
		buf[(*pos)++] = '-';
	}
	_rtk_cleInt2Str(buf, pos, (u8)last);
}

} // namespace

// Mask 0x2F with base 0 has bits 0 to 3 and 5 set, which gives "0-3,5".
extern "C" void _rtk_cleRangeOutput(char *buf, u32 base, u32 mask)
{
	u8 pos = 0;
	bool open = false;
	u32 first = 0, last = 0;

	for (u32 bit = 0; bit < 32; bit++) {
		if (!(mask & (1u << bit)))
			continue;
		const u32 n = base + bit;
		// The open test matters because last starts at 0: without it, mask 0x2 would look like a
		// run continued from 0.
		if (open && n == last + 1) {
			last = n;
			continue;
		}
		if (open) {
			put_run(buf, &pos, first, last);
			buf[pos++] = ',';
		}
		open = true;
		first = last = n;
	}
	if (open)
		put_run(buf, &pos, first, last);

	if (pos == 0) {
		const char none[] = "none";
		// sizeof counts the terminator, so it is copied too.
		for (u32 i = 0; i < sizeof(none); i++)
			buf[i] = none[i];
		return;
	}
	buf[pos] = '\0';
}
