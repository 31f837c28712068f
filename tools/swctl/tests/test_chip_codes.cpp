// SPDX-License-Identifier: LicenseRef-Proprietary
// The chip codes a refusal's log lines print, named once each.
#include <gmock/gmock.h>

#include "chip_codes.h"

namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char *const kNotFound = "0x0006000a is the chip API's CHIP_ERR_L2_NOT_FOUND, no such address entry";
const char *const kFailed = "0x00060001 is the chip API's CHIP_ERR_FAILED, generic failure";

TEST(ChipCodes, EachCodeOfEightDigitsOnceInTheOrderLogged)
{
	struct Case {
		std::vector<std::string> log;
		std::vector<std::string> notes;
	};
	const std::vector<Case> cases = {
	    {{"error: rtk_l2_addr_get() returned 0x0006000a"}, {kNotFound}},
	    // Named twice, by one line or by two: one note.
	    {{"error: rtk_l2_addr_get() returned 0x0006000a",
	      "ERROR: f() called g() which returned: 0x0006000a (393226)"},
	     {kNotFound}},
	    {{"0x0006000a 0x00060001 0x0006000a"}, {kNotFound, kFailed}},
	    // The same value in other than eight digits is no chip code.
	    {{"returned 0x6000a", "returned 0x006000a", "returned 0x00006000a", "0x0006000a0"}, {}},
	    // Eight digits of no code the chip API declares.
	    {{"returned 0x00000001", "returned 0xffffffea"}, {}},
	    {{"0x", "0x0006000", "x0006000a"}, {}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.log.front());
		EXPECT_EQ(swctl::chip_codes_in(c.log), c.notes);
	}
}

} // namespace
