// SPDX-License-Identifier: LicenseRef-Proprietary
/* The unicast address table: add one address on one port, delete one
 * address (or flush the addresses of a port, or of a VLAN on a port). */
#include "../include/rtl8363nb_ops.h"
#include "../platform/chip_api.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

/* The chip port of a mask naming exactly one port, or CHIP_PORT_NONE after
 * logging the refusal. */
u32 one_port_or_refuse(u32 port_mask)
{
	const u32 port = sel_single_chip_port(port_mask);
	if (port == CHIP_PORT_NONE)
		sw_printk(KERN_ERR "error:Port Mask not supported");
	return port;
}

rtk_mac_t mac_of(const u8 *mac_addr)
{
	rtk_mac_t mac;
	for (u32 i = 0; i < sizeof(mac.octet); i++)
		mac.octet[i] = mac_addr[i];
	return mac;
}

bool mac_is_zero(const u8 *mac_addr)
{
	for (u32 i = 0; i < 6; i++)
		if (mac_addr[i])
			return false;
	return true;
}

s32 flush(u16 vlan_id, u32 port, u32 entry_type)
{
	rtk_l2_flushCfg_t cfg{};
	if (entry_type == RTL8363NB_ENTRY_STATIC || entry_type == RTL8363NB_ENTRY_BOTH)
		cfg.flushStaticAddr = 1;
	if (vlan_id != RTL8363NB_VLAN_ID_ALL) {
		cfg.flushByVid = 1;
		cfg.vid = vlan_id;
	} else {
		cfg.flushByPort = 1;
	}
	cfg.port = port;
	const rtk_api_ret_t rc = rtk_l2_ucastAddr_flush(&cfg);
	if (rc != 0)
		return chip_failed(KERN_ERR "error: rtk_l2_ucastAddr_flush()\t\t\t\treturned 0x%08x\n", rc);
	return ST_OK;
}

/* Looks the address up under one learning kind (ivl 1 independent, 0
 * shared) and tells whether it is there. Returns 0 when found or absent,
 * else the chip's code of the failed lookup. */
rtk_api_ret_t lookup(rtk_mac_t *mac, u16 vlan_id, u32 ivl, bool *found)
{
	rtk_l2_ucastAddr_t entry{};
	entry.ivl = ivl;
	entry.cvid = vlan_id;
	const rtk_api_ret_t rc = rtk_l2_addr_get(mac, &entry);
	*found = rc == 0;
	return rc == CHIP_ERR_L2_NOT_FOUND ? 0 : rc;
}

s32 del(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry, u32 ivl)
{
	entry->ivl = ivl;
	const rtk_api_ret_t rc = rtk_l2_addr_del(mac, entry);
	if (rc != 0)
		return chip_failed(KERN_ERR "error: rtk_l2_addr_del()\t\t\t\t\treturned 0x%08x\n", rc);
	return ST_OK;
}

} // namespace

extern "C" s32 rtl8363nb_AddMacAddr(u8 *mac_addr, u32 port_mask, u16 vlan_id, u32 entry_type, u32 learning_mode)
{
	rtk_l2_ucastAddr_t entry{};
	const u32 port = one_port_or_refuse(port_mask);
	if (port == CHIP_PORT_NONE)
		return ST_EIO;
	if (!mac_addr)
		return ST_EINVAL;

	entry.is_static = entry_type == RTL8363NB_ENTRY_STATIC ? 1 : 0;
	entry.ivl = learning_mode == RTL8363NB_LEARNING_INDEPENDENT ? 1 : 0;
	entry.port = port;
	entry.cvid = vlan_id;
	rtk_mac_t mac = mac_of(mac_addr);
	const rtk_api_ret_t rc = rtk_l2_addr_add(&mac, &entry);
	if (rc != 0)
		return chip_failed(KERN_ERR "error: rtk_l2_addr_add() returned 0x%08x\n", rc);
	return ST_OK;
}

extern "C" s32 rtl8363nb_DelMacAddr(u8 *mac_addr, u16 vlan_id, u32 port_mask, u32 entry_type)
{
	const u32 port = one_port_or_refuse(port_mask);
	if (port == CHIP_PORT_NONE)
		return ST_EIO;
	if (!mac_addr)
		return ST_EINVAL;

	if (mac_is_zero(mac_addr))
		return flush(vlan_id, port, entry_type);

	if (vlan_id == RTL8363NB_VLAN_ID_ALL) {
		sw_printk(KERN_ERR "error: This scenario\t\t\t(mac addr != ZERO && VlanId==0xffff) is not supported");
		return ST_EIO;
	}

	rtk_mac_t mac = mac_of(mac_addr);
	bool found_ivl = false;
	bool found_svl = false;
	rtk_api_ret_t rc = lookup(&mac, vlan_id, 1, &found_ivl);
	if (rc != 0)
		return chip_failed(KERN_ERR "error: rtk_l2_addr_get() returned 0x%08x\n", rc);
	rc = lookup(&mac, vlan_id, 0, &found_svl);
	if (rc != 0)
		return chip_failed(KERN_ERR "error: rtk_l2_addr_get()\t\t\t\treturned 0x%08x\n", rc);
	if (!found_ivl && !found_svl) {
		sw_printk(KERN_ERR "error: rtk_l2_addr_get() returned 0x%08x\n", (u32)CHIP_ERR_L2_NOT_FOUND);
		return ST_EIO;
	}

	rtk_l2_ucastAddr_t entry{};
	entry.is_static = (entry_type == RTL8363NB_ENTRY_STATIC || entry_type == RTL8363NB_ENTRY_BOTH) ? 1 : 0;
	entry.port = port;
	entry.cvid = vlan_id;
	if (found_svl && del(&mac, &entry, 0) != ST_OK)
		return ST_EIO;
	if (found_ivl && del(&mac, &entry, 1) != ST_OK)
		return ST_EIO;
	return ST_OK;
}
