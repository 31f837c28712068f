// SPDX-License-Identifier: LicenseRef-Proprietary
/* The standard rule sets: default BPDU handling and 802.1X handling. They
 * append at the rule counter and leave lookup as it is. */
#include "../include/rtl8363nb_ops.h"
#include "../platform/kernel.h"

namespace
{

constexpr u32 KEEP_CTAG = 1;
constexpr u32 NO_PORT = 0;
constexpr u16 ANY_VID = 0;
constexpr u32 DOT1X_MAX = 2;

/* Failure lines of the 802.1X set; they differ in their tab runs. */
const char MSG_A[] = KERN_ERR "error: rtl8363nb_ForwardBPDUs()\t\t\treturned 0x%08x\n";
const char MSG_B[] = KERN_ERR "error: rtl8363nb_ForwardBPDUs()\t\t\t\treturned 0x%08x\n";
const char MSG_C[] = KERN_ERR "error: rtl8363nb_ForwardBPDUs()\t\t\t\t\treturned 0x%08x\n";
const char MSG_D[] = KERN_ERR "error: rtl8363nb_DropPackets() returned 0x%08x\n";
const char MSG_E[] = KERN_ERR "error: rtl8363nb_DropPackets()\t\t\t\t\treturned 0x%08x\n";

/* One forward call with keep-C-tag; logs msg and gives false on failure. */
bool forward(u32 src, u32 dst, u32 class_flags, const char *msg)
{
	const s32 st = rtl8363nb_ForwardBPDUs(src, dst, class_flags, KEEP_CTAG);
	if (st != 0) {
		sw_printk(msg, (u32)st);
		return false;
	}
	return true;
}

bool drop(u32 src, u32 class_flags, const char *msg)
{
	const s32 st = rtl8363nb_DropPackets(src, class_flags, ANY_VID);
	if (st != 0) {
		sw_printk(msg, (u32)st);
		return false;
	}
	return true;
}

} // namespace

extern "C" s32 rtl8363nb_AddDefaultRules(void)
{
	static const struct {
		u32 src, dst, class_flags;
	} steps[] = {
	    {SEL_LAN, SEL_CPU, PKT_LLDP}, /* LLDP from the LAN port to the CPU port only */
	    {SEL_PC, NO_PORT, PKT_LLDP},  /* LLDP from the PC port discarded */
	    {SEL_PC, SEL_LAN, PKT_STP},   /* STP between the front ports */
	    {SEL_LAN, SEL_PC, PKT_STP},
	};
	for (const auto &s : steps)
		if (!forward(s.src, s.dst, s.class_flags, MSG_A))
			return ST_EIO;
	return 0;
}

extern "C" s32 rtl8363nb_AddDot1xRules(u32 dot1x, u32 dot1xstat)
{
	const u32 U = PKT_EAPOL_UNICAST;
	const u32 G = PKT_EAPOL_GROUP;

	if (dot1x > DOT1X_MAX || dot1xstat > DOT1X_MAX) {
		sw_printk(KERN_ERR "Error:dot1x or dot1xstat\t\t\t\t\t\tvalue not supported\n");
		return ST_EIO;
	}
	if (dot1x == 2 && dot1xstat == 0) {
		/* Low byte 0x10: one rule discarding group EAPOL on every port. */
		return drop(SEL_ALL, PKT_UNTAGGED | G, MSG_D) ? 0 : ST_EIO;
	}

	/* Unicast EAPOL between the front ports, and from the CPU port. */
	if (!forward(SEL_LAN, dot1xstat ? (SEL_PC | SEL_CPU) : SEL_PC, U, MSG_B) ||
	    !forward(SEL_PC, SEL_LAN, U, MSG_A) || !forward(SEL_CPU, SEL_LAN, U, MSG_A))
		return ST_EIO;

	if (dot1x <= 1) {
		const bool lan_ok =
		    dot1xstat == 2 ? forward(SEL_LAN, SEL_PC | SEL_CPU, G, MSG_B) : forward(SEL_LAN, SEL_PC, G, MSG_C);
		if (!lan_ok || !forward(SEL_PC, dot1x == 1 ? (SEL_LAN | SEL_CPU) : SEL_LAN, G, MSG_C))
			return ST_EIO;
		if ((dot1x == 1 || dot1xstat != 0) && !forward(SEL_CPU, SEL_LAN, G, MSG_B))
			return ST_EIO;
		return 0;
	}

	/* dot1x 2: the PC port's group EAPOL stops. */
	if (dot1xstat == 2 && (!forward(SEL_LAN, SEL_CPU, G, MSG_C) || !drop(SEL_PC, G, MSG_E)))
		return ST_EIO;
	if (!forward(SEL_CPU, SEL_LAN, G, MSG_B))
		return ST_EIO;
	if (dot1xstat == 1 && (!drop(SEL_LAN, G, MSG_D) || !drop(SEL_PC, G, MSG_D)))
		return ST_EIO;
	return 0;
}
