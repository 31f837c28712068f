// SPDX-License-Identifier: LicenseRef-Proprietary
// The chip API's error codes by the names its declarations give them, for
// the codes a refusal carries or its log lines print; the values from the
// ABI.
#include <cstdio>
#include <cstdlib>

#include "chip_codes.h"
#include "include/uapi/rtl8363nb_chip_codes.h"

namespace swctl
{

namespace
{

// Looks chip API codes up in one constant table and words them for refusals and log notes. The
// name and text functions share find_code and give an empty string where it finds nothing.
// chip_codes_in puts hex numbers spotted in log lines through the same lookup, while refusal_hint
// needs no table and goes by the status and the kind of backend.
struct ChipCode {
	uint32_t code;
	const char *name;
	const char *meaning;
};

// The pasted prefix selects the ABI constant and the stringised argument leaves it out, so the
// CHIP_ERR_METER row takes its value from RTL8363NB_CHIP_ERR_METER.
#define CODE(n, m)                                                                                                     \
	{                                                                                                              \
		RTL8363NB_##n, #n, m                                                                                   \
	}
const ChipCode kChipCodes[] = {
    CODE(CHIP_ERR_FAILED, "generic failure"),
    CODE(CHIP_ERR_INPUT, "argument out of range"),
    CODE(CHIP_ERR_PORT_ID, "no such port"),
    CODE(CHIP_ERR_NULL_POINTER, "missing record"),
    CODE(CHIP_ERR_TABLE_FULL, "no room in a table"),
    CODE(CHIP_ERR_INDEX, "table index out of range"),
    CODE(CHIP_ERR_VLAN_VID, "VLAN id out of range"),
    CODE(CHIP_ERR_QUEUE, "queue or priority out of range"),
    CODE(CHIP_ERR_NOT_INIT, "switch not initialised"),
    CODE(CHIP_ERR_L2_NOT_FOUND, "no such address entry"),
    CODE(CHIP_ERR_METER, "meter index out of range"),
    CODE(CHIP_ERR_PHY_REG, "PHY register out of range"),
};
#undef CODE

const ChipCode *find_code(uint32_t code)
{
	for (const ChipCode &c : kChipCodes)
		if (c.code == code)
			return &c;
	return nullptr;
}

} // namespace

std::string chip_code_name(uint32_t code)
{
	const ChipCode *c = find_code(code);
	return c ? c->name : "";
}

std::string chip_code_text(uint32_t code)
{
	const ChipCode *c = find_code(code);
	return c ? std::string(c->name) + ", " + c->meaning : "";
}

std::vector<std::string> chip_codes_in(const std::vector<std::string> &lines)
{
	std::vector<std::string> notes;
	// Kept across all the lines, so a code that comes up again later adds no second note and notes
	// stay in order of first appearance.
	std::vector<uint32_t> seen;
	for (const std::string &l : lines)
		for (size_t i = l.find("0x"); i != std::string::npos; i = l.find("0x", i + 2)) {
			char *end = nullptr;
			const unsigned long v = strtoul(l.c_str() + i + 2, &end, 16);
			// Two characters of prefix and eight digits put the end at i + 10. A shorter number
			// stops before that and a ninth hex digit runs past it, so neither is taken for a
			// code.
			if (end != l.c_str() + i + 10 || !find_code(static_cast<uint32_t>(v)))
				continue; // codes print with eight digits
			bool dup = false;
			for (uint32_t s : seen)
				dup = dup || s == v;
			if (dup)
				continue;
			seen.push_back(static_cast<uint32_t>(v));
			notes.push_back(l.substr(i, 10) + " is the chip API's " +
			                chip_code_text(static_cast<uint32_t>(v)));
		}
	return notes;
}

} // namespace swctl

namespace swctl
{

std::string refusal_hint(int status, bool simulated)
{
	// -19 is ENODEV, the one status with a hint; callers test for the empty string.
	if (status != -19)
		return "";
	if (simulated)
		return "the module is not loaded on the simulated switch (an unload line ran): a load line loads it "
		       "again";
	return "the host driver has no switch module to hand the command to: load it with "
	       "modprobe kelto_switch_specific_rtl8363nb";
}

} // namespace swctl
