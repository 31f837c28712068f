/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The host Ethernet driver's interface to switch-specific modules: hook
 * registration, the port tag info exchanged per frame, and board globals. */
#ifndef PLATFORM_HOST_ETH_H
#define PLATFORM_HOST_ETH_H

#include "sw_types.h"

#ifdef __cplusplus
extern "C" {
#endif

struct sk_buff;

/* Port tag info: 8 bytes per frame. */
#define PTI_SIZE       8
#define PTI_KNOWN_BYTE 0
#define PTI_KNOWN      0x01 /* byte 0: port known */
#define PTI_PORT_BYTE  4
#define PTI_LAN        0x01 /* byte 4: LAN port */
#define PTI_PC         0x02 /* byte 4: PC port */

struct port_tag_info {
	u8 b[PTI_SIZE];
};

typedef int (*agn_rx_hook_t)(void *args, struct sk_buff *skb, struct port_tag_info *info);
typedef int (*agn_tx_hook_t)(void *args, struct sk_buff *skb, struct port_tag_info *info);
typedef int (*agn_ioctl_hook_t)(void *args, unsigned int cmd, unsigned long arg);

void agn_set_eth_sw_dep_hooks(agn_rx_hook_t rx, agn_tx_hook_t tx, agn_ioctl_hook_t ioctl, int flags);
void agn_remove_eth_sw_dep_hooks(void);

/* Board globals. swap_port is read afresh at every use. */
extern int swap_port;
extern int link_speed;
extern int rgmii_mode;

#ifdef __cplusplus
}
#endif

#endif
