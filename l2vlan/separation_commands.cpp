/* Command records of the VLAN separation modes.
 *
 * No-separation record, 8 bytes: 0 phy2Tags, 4 loop_count.
 * Range record (command 0x30), 16 bytes: 0 vlanIDStart (16-bit), 2 vlanIDEnd
 * (16-bit), 4 learningMode, 8 portMember, 12 portUntagMember. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

extern "C" s32 serve_VLAN_no_separation(u8 *rec)
{
	return rtl8363nb_VLAN_no_separation(get_le32(rec), get_le32(rec + 4));
}

extern "C" s32 serve_CreateVlanAndAddItToPort(u8 *rec)
{
	return rtl8363nb_CreateVlanAndAddItToPort(get_le16(rec), get_le16(rec + 2), get_le32(rec + 4),
	                                          get_le32(rec + 8), get_le32(rec + 12));
}
