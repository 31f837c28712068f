/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The switch chip's error codes as user space sees them: some commands
 * return the chip API's code unchanged as their status, and the module's
 * log lines print them (0x%08x). The values are the chip API's. */
#ifndef RTL8363NB_UAPI_CHIP_CODES_H
#define RTL8363NB_UAPI_CHIP_CODES_H

#define RTL8363NB_CHIP_ERR_FAILED       0x00060001 /* generic failure */
#define RTL8363NB_CHIP_ERR_INPUT        0x00060002 /* argument out of range */
#define RTL8363NB_CHIP_ERR_PORT_ID      0x00060003 /* no such port */
#define RTL8363NB_CHIP_ERR_NULL_POINTER 0x00060004 /* missing record */
#define RTL8363NB_CHIP_ERR_TABLE_FULL   0x00060005 /* no room in a table */
#define RTL8363NB_CHIP_ERR_INDEX        0x00060006 /* table index out of range */
#define RTL8363NB_CHIP_ERR_VLAN_VID     0x00060007 /* VLAN id out of range */
#define RTL8363NB_CHIP_ERR_QUEUE        0x00060008 /* queue or priority out of range */
#define RTL8363NB_CHIP_ERR_NOT_INIT     0x00060009 /* switch not initialised */
#define RTL8363NB_CHIP_ERR_L2_NOT_FOUND 0x0006000A /* no such address entry */
#define RTL8363NB_CHIP_ERR_METER        0x0006000B /* meter index out of range */
#define RTL8363NB_CHIP_ERR_PHY_REG      0x0006000C /* PHY register out of range */

#endif
