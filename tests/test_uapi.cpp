// SPDX-License-Identifier: LicenseRef-Proprietary
// The command codes equal the kernel's own ioctl encoding, and the index's
// sizes equal the codes' size fields.
#include <linux/ioctl.h>

#include <gtest/gtest.h>

#include "commands/index.h"
#include "include/record.h"
#include "include/uapi/rtl8363nb_chip_codes.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "platform/chip_api.h"

namespace
{

struct Code {
	uint32_t code;
	uint32_t expected;
};

// The index's codes as the command table lists them.
constexpr uint32_t kExpected[] = {
    0xC0046700, 0xC0086701, 0xC0086702, 0xC0086703, 0xC0086704, 0xC0086705, 0xC00C6706, 0xC0186707, 0xC0186708,
    0xC0026709, 0xC002670A, 0xC002670B, 0xC008670C, 0xC008670D, 0xC008670E, 0xC008670F, 0x00006710, 0xC0046711,
    0xC0046712, 0xC0086713, 0xC0086714, 0xC00C6715, 0xC00C6716, 0xC00C6717, 0x00006718, 0x00006719, 0xC008671A,
    0x0000671B, 0x0000671C, 0xC004671D, 0xC008671E, 0xC010671F, 0xC0146720, 0xC0106721, 0xC00C6722, 0xC0086723,
    0xC0046724, 0xC0086725, 0xC0086726, 0x00006727, 0xC0086728, 0xC0086729, 0xC008672A, 0xC002672B, 0xC00C672C,
    0xC008672D, 0xC008672E, 0xC008672F, 0x00000030, 0xC0046731, 0xC0046732, 0xC0046733, 0xC0046734, 0x00006735,
    0xC0086736, 0xC0086737, 0xC0086738, 0xC0086739, 0xC004673A, 0xC004673B, 0xC004673C, 0xC004673D, 0xC008673E,
    0xC008673F, 0xC0046740, 0xC0086741, 0xC0086742, 0xC0046743, 0xC0046744, 0xC0046745, 0xC0046746, 0xC0046747,
    0xC1106748, 0xC0046749, 0xC004674A,
};
// The test below reads kExpected by row number, so a missing entry must stop the build: 75 codes
// for rows 0x00 to 0x4A.
static_assert(sizeof(kExpected) / sizeof(kExpected[0]) == RTL8363NB_COMMAND_COUNT,
              "one code per command: a new command's code goes at the end of kExpected in tests/test_uapi.cpp "
              "(swctl --dry-run with its words prints it)");

TEST(Uapi, CodesAreTheKernelEncodingAndSizesMatchTheIndex)
{
	u32 n = 0;
	const cmd_row *rows = rtl8363nb_command_index(&n);
	// This has to be an ASSERT: with a larger n the loop would read past the end of kExpected.
	ASSERT_EQ(n, RTL8363NB_COMMAND_COUNT);
	for (u32 i = 0; i < n; i++) {
		SCOPED_TRACE(testing::Message() << "row " << i);
		EXPECT_EQ(rows[i].code, kExpected[i]);
		// 0x30 is a bare number without direction, size or type bits. Decoding it would give size
		// 0 although the command takes 16 bytes in, so its sizes are checked by hand and the
		// decoding is skipped.
		if (rows[i].code == 0x30) {
			EXPECT_EQ(rows[i].in, 16);
			EXPECT_EQ(rows[i].out, 0);
			continue;
		}
		// The command number equals the row, so a row inserted in the middle would shift the later
		// ones off their numbers.
		EXPECT_EQ(_IOC_NR(rows[i].code), i);
		EXPECT_EQ(_IOC_TYPE(rows[i].code), 'g');
		// As an example, 0xC1106748 splits into direction 3, size 0x110 (272 bytes), type 0x67
		// ('g') and number 0x48.
		const uint32_t size = _IOC_SIZE(rows[i].code);
		if (size == 0) {
			EXPECT_EQ(_IOC_DIR(rows[i].code), _IOC_NONE);
			EXPECT_EQ(rows[i].in, 0);
			EXPECT_EQ(rows[i].out, 0);
		} else {
			EXPECT_EQ(_IOC_DIR(rows[i].code), _IOC_READ | _IOC_WRITE);
			// The code marks both directions even for a one-way command, so only in and out tell
			// which way data goes. For size 8, the pairs 8/0, 0/8 and 8/8 pass; 0/0 and 4/8 fail.
			EXPECT_TRUE(rows[i].in == size || rows[i].out == size);
			EXPECT_TRUE(rows[i].in == 0 || rows[i].in == size);
			EXPECT_TRUE(rows[i].out == 0 || rows[i].out == size);
		}
	}
}

// The record accessor reads and writes a member at its offset, least
// significant byte first, and touches nothing around it.
constexpr bool accessor_is_little_endian_and_in_place()
{
	uint8_t b[24] = {};
	for (uint8_t &x : b)
		x = 0xee;
	// port_mask lies at bytes 8 to 11 and vlan_id at 12 and 13. vlan_id is written first, so a
	// port_mask write running past byte 11 would spoil it. Bytes 7 and 14 must keep the 0xee fill.
	REC_PUT(b, rtl8363nb_mac_rec, vlan_id, static_cast<rtl_u16>(0x1234));
	REC_PUT(b, rtl8363nb_mac_rec, port_mask, 0x400u);
	return b[12] == 0x34 && b[13] == 0x12 && b[14] == 0xee && b[8] == 0x00 && b[9] == 0x04 && b[11] == 0 &&
	       b[7] == 0xee && REC_GET(b, rtl8363nb_mac_rec, vlan_id) == 0x1234 &&
	       REC_GET(b, rtl8363nb_mac_rec, port_mask) == 0x400u && REC_BYTES(b, rtl8363nb_mac_rec, mac_addr) == b &&
	       REC_FIELD_END(rtl8363nb_mac_rec, vlan_id) == 14;
}
// The compiler evaluates this, so the accessors must stay usable in constant expressions.
static_assert(accessor_is_little_endian_and_in_place());

TEST(Uapi, HeaderMacrosMatchLinuxMacros)
{
	// This file includes <linux/ioctl.h> first, so the header's codes are
	// built with the kernel's macros; spot-check against literal values.
	EXPECT_EQ(RTL8363NB_IOC_SET_LINK_MODE, 0xC0086705u);
	EXPECT_EQ(RTL8363NB_IOC_GET_STAT_COUNTERS, 0xC1106748u);
	EXPECT_EQ(RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS, 0x6710u);
	EXPECT_EQ(RTL8363NB_IOC_CREATE_VLAN_RANGE, 0x30u);
	// _IOWR takes the size from sizeof, so this also pins the struct at 272 bytes: a member or
	// padding that changes its size changes the command code.
	EXPECT_EQ(static_cast<unsigned>(_IOWR('g', 0x48, struct rtl8363nb_stat_counters_rec)), 0xC1106748u);
}

} // namespace

// The chip codes user space reads are the chip API's.
TEST(Uapi, ChipCodesAreTheChipApis)
{
	struct Pair {
		const char *name;
		uint32_t uapi, chip;
	};
// PAIR(CHIP_ERR_INPUT) becomes {"CHIP_ERR_INPUT", RTL8363NB_CHIP_ERR_INPUT, CHIP_ERR_INPUT}. # and
// ## take the argument unexpanded, so the name survives even where the code is itself a macro.
#define PAIR(n)                                                                                                        \
	Pair                                                                                                           \
	{                                                                                                              \
#n, RTL8363NB_##n, n                                                                                   \
	}
	const Pair pairs[] = {PAIR(CHIP_ERR_FAILED),       PAIR(CHIP_ERR_INPUT),      PAIR(CHIP_ERR_PORT_ID),
	                      PAIR(CHIP_ERR_NULL_POINTER), PAIR(CHIP_ERR_TABLE_FULL), PAIR(CHIP_ERR_INDEX),
	                      PAIR(CHIP_ERR_VLAN_VID),     PAIR(CHIP_ERR_QUEUE),      PAIR(CHIP_ERR_NOT_INIT),
	                      PAIR(CHIP_ERR_L2_NOT_FOUND), PAIR(CHIP_ERR_METER),      PAIR(CHIP_ERR_PHY_REG)};
#undef PAIR
	for (const Pair &p : pairs)
		EXPECT_EQ(p.uapi, p.chip) << p.name;
}
