// SPDX-License-Identifier: LicenseRef-Proprietary
/* VLAN separation modes: VLAN table entries written straight through the
 * table-access registers. The data words go in once; each entry then costs
 * an address and a command write, so no other table access may come
 * between an operation's first and last write. */
#include "../include/rtl8363nb_ops.h"
#include "../platform/chip_api.h"
#include "vlan_entry.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

const char NO_SEP[] = "rtl8363nb_VLAN_no_separation";
const char RANGE[] = "rtl8363nb_CreateVlanAndAddItToPort";

/* Word 0 of the no-separation entries: members chip port 1, chip port 3
 * and the CPU port; chip port 1 untagged or not. */
constexpr u16 NO_SEP_ALL_TAGGED = VLAN_ENTRY_MBR_PORT_A | VLAN_ENTRY_MBR_PORT_B | VLAN_ENTRY_MBR_CPU;
constexpr u16 NO_SEP_PORT_A_UNTAGGED = NO_SEP_ALL_TAGGED | (VLAN_ENTRY_MBR_PORT_A << VLAN_ENTRY_UNTAG_SHIFT);
static_assert(NO_SEP_ALL_TAGGED == 0x004A && NO_SEP_PORT_A_UNTAGGED == 0x024A, "no-separation entry words");

/* One traced register write of the no-separation mode: "Calling <text> ..."
 * before, the traced error line after a failure. */
#define NO_SEP_WRITE(text, reg, value)                                                                                 \
	do {                                                                                                           \
		sw_trace_calling(NO_SEP, text);                                                                        \
		const rtk_api_ret_t rc_ = rtl8367c_setAsicReg(reg, value);                                             \
		if (rc_ != 0) {                                                                                        \
			sw_trace_error(NO_SEP, text, rc_);                                                             \
			return rc_;                                                                                    \
		}                                                                                                      \
	} while (0)

/* One silent register write of range creation, traced only on failure. */
#define RANGE_WRITE(text, reg, value)                                                                                  \
	do {                                                                                                           \
		const rtk_api_ret_t rc_ = rtl8367c_setAsicReg(reg, value);                                             \
		if (rc_ != 0) {                                                                                        \
			sw_trace_error(RANGE, text, rc_);                                                              \
			return rc_;                                                                                    \
		}                                                                                                      \
	} while (0)

void log_out_of_range(const char *name, u32 value, u32 max)
{
	sw_printk(KERN_ERR "%s (%u) out of range [0, %u]", name, value, max);
}

/* A port selection mask naming at least one port and nothing but the three. */
bool mask_valid(u32 sel)
{
	return (sel & SEL_ALL) != 0 && (sel & ~SEL_ALL) == 0;
}

void log_invalid_mask(const char *name, u32 value)
{
	sw_printk(KERN_ERR "%s (%lu = 0x%04lX) invalid.", name, (unsigned long)value, (unsigned long)value);
}

} // namespace

extern "C" s32 rtl8363nb_VLAN_no_separation(u32 phy2Tags, u32 loop_count)
{
	sw_printk(SW_TRACE_CALLING_FMT, NO_SEP, "");

	/* The table ends at VLAN 4095; a larger count would run past it. */
	if (loop_count > VLAN_VID_MAX) {
		log_out_of_range("loop_count", loop_count, VLAN_VID_MAX);
		return ST_EIO;
	}

	if (phy2Tags == 1) {
		sw_printk(SW_TRACE_CALLING_FMT, NO_SEP, "phy2Tags == 1\n");
		NO_SEP_WRITE("rtl8367c_setAsicReg(0x0510, 0x004A)", ASIC_REG_TABLE_WDATA0, NO_SEP_ALL_TAGGED);
	} else {
		sw_printk(SW_TRACE_CALLING_FMT, NO_SEP, "phy2Tags != 1\n");
		NO_SEP_WRITE("rtl8367c_setAsicReg(0x0510, 0x024A)", ASIC_REG_TABLE_WDATA0, NO_SEP_PORT_A_UNTAGGED);
	}
	/* Words 1 to 3 are written too, so that these entries never inherit
	 * what an earlier range creation left in the data registers. */
	NO_SEP_WRITE("rtl8367c_setAsicReg(0x0511, 0x0000)", ASIC_REG_TABLE_WDATA1, 0x0000);
	NO_SEP_WRITE("rtl8367c_setAsicReg(0x0512, 0x0000)", ASIC_REG_TABLE_WDATA2, 0x0000);
	NO_SEP_WRITE("rtl8367c_setAsicReg(0x0513, 0x0000)", ASIC_REG_TABLE_WDATA3, 0x0000);

	for (u32 nVlan = 1; nVlan <= loop_count; nVlan++) {
		NO_SEP_WRITE("rtl8367c_setAsicReg(0x0501, nVlan )", ASIC_REG_TABLE_ADDR, nVlan);
		NO_SEP_WRITE("rtl8367c_setAsicReg(0x0500, 0x000B)", ASIC_REG_TABLE_CMD, ASIC_TABLE_CMD_VLAN_WRITE);
	}
	return ST_OK;
}

extern "C" s32 rtl8363nb_CreateVlanAndAddItToPort(u32 vlanIDStart, u32 vlanIDEnd, u32 learningMode, u32 portMember,
                                                  u32 portUntagMember)
{
	sw_printk(SW_TRACE_CALLING_FMT, RANGE, "");

	if (vlanIDStart > VLAN_VID_MAX) {
		log_out_of_range("vlanIDStart", vlanIDStart, VLAN_VID_MAX);
		return ST_EIO;
	}
	if (vlanIDEnd > VLAN_VID_MAX) {
		log_out_of_range("vlanIDEnd", vlanIDEnd, VLAN_VID_MAX);
		return ST_EIO;
	}
	if (vlanIDStart > vlanIDEnd) {
		log_out_of_range("vlanIDStart", vlanIDStart, vlanIDEnd);
		return ST_EIO;
	}
	if (learningMode > RTL8363NB_LEARNING_SHARED) {
		sw_printk(KERN_ERR "%s (%d) out of range [%d, %d]", "learningMode", (s32)learningMode, 0,
		          (s32)RTL8363NB_LEARNING_SHARED);
		return ST_EIO;
	}
	if (!mask_valid(portMember)) {
		log_invalid_mask("portMember", portMember);
		return ST_EIO;
	}
	if (portUntagMember != 0 && !mask_valid(portUntagMember)) {
		log_invalid_mask("portUntagMember", portUntagMember);
		return ST_EIO;
	}

	const u16 word0 = vlan_entry_word0(portMember, portUntagMember);
	RANGE_WRITE("rtl8367c_setAsicReg(0x0510, portmask)", ASIC_REG_TABLE_WDATA0, word0);
	if (learningMode == 0)
		RANGE_WRITE("rtl8367c_setAsicReg(0x0511, 0x4000)", ASIC_REG_TABLE_WDATA1, ASIC_VLAN_WORD1_IVL);
	else
		RANGE_WRITE("rtl8367c_setAsicReg(0x0511, 0x0000)", ASIC_REG_TABLE_WDATA1, 0x0000);
	RANGE_WRITE("rtl8367c_setAsicReg(0x0512, 0x0000)", ASIC_REG_TABLE_WDATA2, 0x0000);
	RANGE_WRITE("rtl8367c_setAsicReg(0x0513, 0x0000)", ASIC_REG_TABLE_WDATA3, 0x0000);

	for (u32 nVlan = vlanIDStart; nVlan <= vlanIDEnd; nVlan++) {
		RANGE_WRITE("rtl8367c_setAsicReg(0x0501, nVlan)", ASIC_REG_TABLE_ADDR, nVlan);
		RANGE_WRITE("rtl8367c_setAsicReg(0x0500, 0x000B)", ASIC_REG_TABLE_CMD, ASIC_TABLE_CMD_VLAN_WRITE);
	}
	return ST_OK;
}
