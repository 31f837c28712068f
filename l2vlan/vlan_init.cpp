// SPDX-License-Identifier: LicenseRef-Proprietary
/* The VLAN set-up's initial state: VLAN 0 with all three ports as tagged
 * members and PVID 0 everywhere. The VLAN mode is left as it is. */
#include "../include/rtl8363nb_ops.h"
#include "../platform/chip_api.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

constexpr u32 RESERVED_VID_ACTION = 1; /* for both VLAN 0 and 4095 */
constexpr u32 INIT_VID = 0;

} // namespace

extern "C" s32 rtl8363nb_VlanInit(void)
{
	s32 rc = rtk_vlan_init();
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_vlan_init() returned 0x%08x\n", rc);
	rc = rtk_vlan_reset();
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_vlan_reset() returned 0x%08x\n", rc);
	rc = rtk_vlan_reservedVidAction_set(RESERVED_VID_ACTION, RESERVED_VID_ACTION);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtk_vlan_reservedVidAction_set() returned 0x%08x\n", rc);
	rc = rtl8363nb_VlanCreate(INIT_VID, RTL8363NB_LEARNING_SHARED);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtl8363nb_VlanCreate() returned 0x%08x\n", rc);
	rc = rtl8363nb_VlanAddPort(INIT_VID, SEL_ALL, 0);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtl8363nb_VlanAddPort() returned 0x%08x\n", rc);
	rc = rtl8363nb_VlanSetPVID(INIT_VID, SEL_ALL);
	if (rc != 0)
		return chip_failed(KERN_ERR "Error: rtl8363nb_VlanSetPVID() returned 0x%08x\n", rc);
	return ST_OK;
}
