/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Inside the host Ethernet driver stand-in: the hooks as registered, each
 * call counted in flight (not holding the hook lock) so that removing them
 * waits for the calls in flight and nothing else. */
#ifndef KERNEL_STANDIN_AGN_ETH_H
#define KERNEL_STANDIN_AGN_ETH_H

#include "glue/c_types.h"
#include "platform/host_eth.h"

/* Each returns the hook's result, or -ENODEV when none is registered. */
int agn_call_rx(struct sk_buff *skb, struct port_tag_info *info);
int agn_call_tx(struct sk_buff *skb, struct port_tag_info *info);
/* The same path, hook lock and (transmit) bottom halves off, calling no
 * hook: the baseline of the frame injector's timed loop. Returns 0. */
int agn_call_none(int tx);

/* skb_put and a copy of len bytes (skb_put_data, which older kernels lack). */
void *agn_put_data(struct sk_buff *skb, const void *data, unsigned int len);

/* eth0 (agn_netdev.c). */
int agn_netdev_register(void);
void agn_netdev_unregister(void);

int frame_inject_register(void);
void frame_inject_unregister(void);
int frame_bench_register(void);
void frame_bench_unregister(void);

#endif
