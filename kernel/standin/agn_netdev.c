// SPDX-License-Identifier: LicenseRef-Proprietary
/* eth0, the host's Ethernet device on the CPU link (agn_eth.c describes
 * what the three devices promise). Transmit: the port tag info from the
 * frame's mark, the registered transmit hook (none: the frame goes out
 * untagged), padding to 60 bytes as the MAC does, then the cable
 * (agn_wire.h). Receive: the receive hook (none: the frame goes up as it
 * came), the port tag info left in the frame's mark, then the stack
 * (netif_receive_skb with bottom halves off, as a NAPI poll hands frames on:
 * in order, on the switch's worker thread). */
#include <linux/etherdevice.h>
#include <linux/kernel.h>
#include <linux/moduleparam.h>
#include <linux/netdevice.h>
#include <linux/skbuff.h>
#include <linux/spinlock.h>
#include <linux/string.h>
#include <linux/version.h>

#include "standin/agn_eth.h"
#include "standin/agn_wire.h"

static struct net_device *agn_dev;

/* The switch on the other end of the cable, if any. to_switch is called
 * under the lock, so that after agn_wire_detach nothing is in it. */
static DEFINE_SPINLOCK(agn_wire_lock);
static const struct agn_wire_ops *agn_wire;

/* Frames the receive hook reported by ingress port; written by the
 * switch's frame worker alone. */
static unsigned long agn_rx_pc, agn_rx_lan, agn_rx_none;

static int agn_rx_ports_get(char *buf, const struct kernel_param *kp)
{
	(void)kp;
	return sprintf(buf, "pc %lu lan %lu none %lu\n", READ_ONCE(agn_rx_pc), READ_ONCE(agn_rx_lan),
	               READ_ONCE(agn_rx_none));
}

static const struct kernel_param_ops agn_rx_ports_ops = {
    .get = agn_rx_ports_get,
};
module_param_cb(rx_ports, &agn_rx_ports_ops, NULL, 0444);
MODULE_PARM_DESC(rx_ports, "frames received on eth0 by the ingress port the receive hook reported");

/* Frames handed to the transmit hook whose header another skb, a clone
 * still held, shares: the hook's copy-before-write path. Written under
 * eth0's transmit lock. */
static unsigned long agn_tx_shared;

static int agn_tx_shared_get(char *buf, const struct kernel_param *kp)
{
	(void)kp;
	return sprintf(buf, "%lu\n", READ_ONCE(agn_tx_shared));
}

static const struct kernel_param_ops agn_tx_shared_ops = {
    .get = agn_tx_shared_get,
};
module_param_cb(tx_shared_header, &agn_tx_shared_ops, NULL, 0444);
MODULE_PARM_DESC(tx_shared_header, "frames sent on eth0 that reached the transmit hook with a shared header");

/* The destination a sender asks for, in the frame's mark (SO_MARK, or a
 * firewall's): bit 0 the LAN port, bit 1 the PC port, as in byte 4 of the
 * port tag info; neither bit: no destination, the switch forwards by its
 * tables. */
static void agn_info_of_mark(u32 mark, struct port_tag_info *info)
{
	memset(info, 0, sizeof(*info));
	if (mark & (PTI_LAN | PTI_PC)) {
		info->b[PTI_KNOWN_BYTE] = PTI_KNOWN;
		info->b[PTI_PORT_BYTE] = mark & (PTI_LAN | PTI_PC);
	}
}

static u32 agn_mark_of_info(const struct port_tag_info *info)
{
	if (!(info->b[PTI_KNOWN_BYTE] & PTI_KNOWN))
		return 0;
	return info->b[PTI_PORT_BYTE] & (PTI_LAN | PTI_PC);
}

static netdev_tx_t agn_xmit(struct sk_buff *skb, struct net_device *dev)
{
	struct port_tag_info info;
	unsigned int len;
	int full;

	agn_info_of_mark(skb->mark, &info);
	if (skb_header_cloned(skb))
		WRITE_ONCE(agn_tx_shared, agn_tx_shared + 1);
	/* -ENODEV: no switch module, the frame goes out as the stack made it. */
	if (agn_call_tx(skb, &info) == 1) {
		dev->stats.tx_dropped++;
		dev_kfree_skb_any(skb);
		return NETDEV_TX_OK;
	}
	if (skb_put_padto(skb, ETH_ZLEN)) {
		dev->stats.tx_dropped++;
		return NETDEV_TX_OK;
	}
	len = skb->len;
	spin_lock_bh(&agn_wire_lock);
	if (!agn_wire) {
		spin_unlock_bh(&agn_wire_lock);
		dev->stats.tx_carrier_errors++;
		dev->stats.tx_errors++;
		dev_kfree_skb_any(skb);
		return NETDEV_TX_OK;
	}
	full = agn_wire->to_switch(skb);
	if (full) {
		netif_stop_queue(dev);
		if (agn_wire->room())
			netif_wake_queue(dev);
	}
	spin_unlock_bh(&agn_wire_lock);
	dev->stats.tx_packets++;
	dev->stats.tx_bytes += len;
	return NETDEV_TX_OK;
}

void agn_wire_to_host(struct sk_buff *skb)
{
	struct net_device *dev = agn_dev;
	struct port_tag_info info;
	unsigned int len;
	int ret;

	memset(&info, 0, sizeof(info));
	local_bh_disable();
	ret = agn_call_rx(skb, &info);
	if (ret == 1) {
		/* Too short for a tagged header, or not to be made linear. */
		dev->stats.rx_length_errors++;
		dev->stats.rx_errors++;
		kfree_skb(skb);
		goto out;
	}
	if (ret == 0) {
		skb->mark = agn_mark_of_info(&info);
		if (skb->mark == PTI_PC)
			WRITE_ONCE(agn_rx_pc, agn_rx_pc + 1);
		else if (skb->mark == PTI_LAN)
			WRITE_ONCE(agn_rx_lan, agn_rx_lan + 1);
		else
			WRITE_ONCE(agn_rx_none, agn_rx_none + 1);
	}
	if (!netif_running(dev) || skb->len < ETH_HLEN) {
		dev->stats.rx_dropped++;
		kfree_skb(skb);
		goto out;
	}
	len = skb->len;
	skb->protocol = eth_type_trans(skb, dev);
	netif_receive_skb(skb);
	dev->stats.rx_packets++;
	dev->stats.rx_bytes += len;
out:
	local_bh_enable();
}
EXPORT_SYMBOL(agn_wire_to_host);

int agn_wire_attach(const struct agn_wire_ops *ops)
{
	int ret = 0;

	spin_lock_bh(&agn_wire_lock);
	if (agn_wire)
		ret = -EBUSY;
	else
		agn_wire = ops;
	spin_unlock_bh(&agn_wire_lock);
	return ret;
}
EXPORT_SYMBOL(agn_wire_attach);

void agn_wire_detach(void)
{
	spin_lock_bh(&agn_wire_lock);
	agn_wire = NULL;
	spin_unlock_bh(&agn_wire_lock);
	netif_carrier_off(agn_dev);
	/* A queue stopped for the switch's room waits for it no more. */
	if (netif_running(agn_dev))
		netif_wake_queue(agn_dev);
}
EXPORT_SYMBOL(agn_wire_detach);

void agn_wire_link(int up)
{
	if (up)
		netif_carrier_on(agn_dev);
	else
		netif_carrier_off(agn_dev);
}
EXPORT_SYMBOL(agn_wire_link);

void agn_wire_wake(void)
{
	if (netif_running(agn_dev) && netif_queue_stopped(agn_dev))
		netif_wake_queue(agn_dev);
}
EXPORT_SYMBOL(agn_wire_wake);

static int agn_open(struct net_device *dev)
{
	netif_start_queue(dev);
	return 0;
}

static int agn_stop(struct net_device *dev)
{
	netif_stop_queue(dev);
	return 0;
}

static const struct net_device_ops agn_netdev_ops = {
    .ndo_open = agn_open,
    .ndo_stop = agn_stop,
    .ndo_start_xmit = agn_xmit,
    .ndo_set_mac_address = eth_mac_addr,
    .ndo_validate_addr = eth_validate_addr,
#if LINUX_VERSION_CODE < KERNEL_VERSION(4, 10, 0)
    .ndo_change_mtu = eth_change_mtu, /* later kernels check ether_setup's 68 to 1500 */
#endif
};

/* Locally administered, fixed; pc and lan have ...:02 and ...:03. */
static const u8 agn_mac[ETH_ALEN] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

int agn_netdev_register(void)
{
	struct net_device *dev = alloc_netdev(0, "eth0", NET_NAME_PREDICTABLE, ether_setup);
	int ret;

	if (!dev)
		return -ENOMEM;
	dev->netdev_ops = &agn_netdev_ops;
	/* No offloads: the 802.1Q tag, checksums and segments are in the
	 * frame's bytes, where the hooks and the switch see them. */
	dev->features = 0;
	dev->hw_features = 0;
	/* The hook and the padding change the buffer: never one that a sender
	 * such as pktgen hands over several times (pskb_expand_head refuses a
	 * shared buffer with a BUG). */
	dev->priv_flags &= ~IFF_TX_SKB_SHARING;
#if LINUX_VERSION_CODE >= KERNEL_VERSION(5, 15, 0)
	eth_hw_addr_set(dev, agn_mac);
#else
	memcpy(dev->dev_addr, agn_mac, ETH_ALEN);
#endif
	netif_carrier_off(dev);
	ret = register_netdev(dev);
	if (ret) {
		free_netdev(dev);
		return ret;
	}
	agn_dev = dev;
	return 0;
}

void agn_netdev_unregister(void)
{
	unregister_netdev(agn_dev);
	free_netdev(agn_dev);
	agn_dev = NULL;
}
