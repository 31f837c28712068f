/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The reference CPU tag hooks (hook_ref.cpp) and the byte-work-only figure
// (lower_bound.cpp), with the hooks' signatures.
#pragma once

#include "platform/host_eth.h"

#ifdef __cplusplus
extern "C" {
#endif
int ref_rx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info);
int ref_tx_hook(void *args, struct sk_buff *skb, struct port_tag_info *info);
#ifdef __cplusplus
}
#endif
