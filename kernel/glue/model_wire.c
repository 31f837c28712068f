// SPDX-License-Identifier: LicenseRef-Proprietary
/* The switch model's cables: its CPU port plugged into the host's eth0
 * (standin/agn_wire.h), and its PC and LAN ports ending in two network
 * devices, pc and lan, where a PC and the LAN stand (the contract of the
 * three devices is written in standin/agn_eth.c).
 *
 * Frames from the three cables wait in one queue per port; one worker, a
 * kernel thread of its own (rtl8363nb_frames), takes them in turn through
 * the model's frame path and hands what leaves each port to its cable: pc
 * and lan receive it by netif_receive_skb (bottom halves off, in order),
 * eth0 through the receive hook (agn_wire_to_host). The model's state is
 * guarded by one mutex (sw_state_lock): every chip call takes it
 * (model_set_state_lock), so that a command's call and a frame never meet
 * inside the model, and a frame sees the switch between two calls, as on
 * the device; a call that sleeps in the chip (the `hold` parameter) holds
 * frames back meanwhile. After each chip call the devices' carriers are
 * brought in line with the ports' links.
 *
 * A full queue stops its device's transmit queue until the worker has made
 * room (half the queue). */
#include "glue/c_types.h"
#include <linux/etherdevice.h>
#include <linux/kernel.h>
#include <linux/mutex.h>
#include <linux/netdevice.h>
#include <linux/skbuff.h>
#include <linux/string.h>
#include <linux/version.h>
#include <linux/kthread.h>
#include <linux/sched.h>
#include <linux/wait.h>

#include "glue/model_wire.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "model/model.h"
#include "model/stages.h" /* the ports' link, for the carriers */
#include "platform/host_eth.h"
#include "standin/agn_wire.h"

enum sw_cable { SW_PC, SW_LAN, SW_CPU, SW_CABLES };

#define SW_QUEUE_MAX 256 /* frames waiting at a port before its sender stops */

struct sw_port {
	struct net_device *dev; /* NULL for the CPU port: eth0 is the host's */
	struct sk_buff_head q;
};

static struct sw_port sw_ports[SW_CABLES];
/* Taken around queueing (each queue has its own lock inside): nothing is
 * queued once sw_closing is set under it. skb_queue_tail, out of line,
 * rather than __skb_queue_tail, whose casts of the queue's head to a buffer
 * 4.4's headers make look out of bounds to gcc 12. */
static DEFINE_SPINLOCK(sw_queue_lock);
static struct task_struct *sw_worker;
static DECLARE_WAIT_QUEUE_HEAD(sw_work_wait);
/* Set under sw_queue_lock at unload: nothing more is queued. */
static bool sw_closing;

static DEFINE_MUTEX(sw_state_lock);
/* Under sw_state_lock: the devices exist, carriers follow the links. */
static bool sw_ports_ready;
static int sw_cpu_link = -1;
/* Under sw_state_lock (one frame at a time): the frame as it came and what
 * the model made of it, too big for a kernel stack. */
static u8 sw_in[MODEL_FRAME_MAX + MODEL_CPU_TAG_LEN];
static struct model_frame_result sw_res;

static bool sw_swapped(void)
{
	return READ_ONCE(swap_port) == 1;
}

/* The chip port of a cable; `swapped` is swap_port == 1, read once for a
 * whole frame, so that the cables it enters and leaves by are those of one
 * board. */
static u32 sw_chip_port(enum sw_cable c, bool swapped)
{
	if (c == SW_CPU)
		return RTL8363NB_CHIP_PORT_CPU;
	if (c == SW_PC)
		return swapped ? RTL8363NB_CHIP_PORT_B : RTL8363NB_CHIP_PORT_A;
	return swapped ? RTL8363NB_CHIP_PORT_A : RTL8363NB_CHIP_PORT_B;
}

static int sw_cable_of(u32 chip_port, bool swapped)
{
	int c;

	for (c = 0; c < SW_CABLES; c++)
		if (sw_chip_port(c, swapped) == chip_port)
			return c;
	return -1;
}

static void sw_carrier(struct net_device *dev, int up)
{
	if (up && !netif_carrier_ok(dev))
		netif_carrier_on(dev);
	else if (!up && netif_carrier_ok(dev))
		netif_carrier_off(dev);
}

/* Under sw_state_lock. */
static void sw_links_follow(void)
{
	const bool swapped = sw_swapped();
	int cpu;

	if (!sw_ports_ready)
		return;
	sw_carrier(sw_ports[SW_PC].dev, model_port_link_up(sw_chip_port(SW_PC, swapped)));
	sw_carrier(sw_ports[SW_LAN].dev, model_port_link_up(sw_chip_port(SW_LAN, swapped)));
	cpu = model_port_link_up(RTL8363NB_CHIP_PORT_CPU);
	if (cpu != sw_cpu_link) {
		sw_cpu_link = cpu;
		agn_wire_link(cpu);
	}
}

static void sw_state_take(void)
{
	mutex_lock(&sw_state_lock);
}

static void sw_state_drop(void)
{
	sw_links_follow();
	mutex_unlock(&sw_state_lock);
}

/* ---- the queues ----------------------------------------------------------- */
/* 0 queued, 1 queued and the queue is full, -1 dropped (the skb freed). */
static int sw_enqueue(struct sw_port *p, struct sk_buff *skb)
{
	int ret = 0;

	spin_lock_bh(&sw_queue_lock);
	if (sw_closing || skb_queue_len(&p->q) >= 2 * SW_QUEUE_MAX) {
		ret = -1;
	} else {
		skb_queue_tail(&p->q, skb);
		ret = skb_queue_len(&p->q) >= SW_QUEUE_MAX;
		wake_up(&sw_work_wait);
	}
	spin_unlock_bh(&sw_queue_lock);
	if (ret < 0)
		dev_kfree_skb_any(skb);
	return ret;
}

static int sw_room(const struct sw_port *p)
{
	return skb_queue_len(&p->q) < SW_QUEUE_MAX / 2;
}

/* ---- the frame path -------------------------------------------------------- */
static struct sk_buff *sw_egress_skb(const struct model_egress *e)
{
	struct sk_buff *skb = alloc_skb(NET_SKB_PAD + NET_IP_ALIGN + e->len, GFP_KERNEL);

	if (!skb)
		return NULL;
	skb_reserve(skb, NET_SKB_PAD + NET_IP_ALIGN);
	memcpy(skb_put(skb, e->len), e->data, e->len);
	return skb;
}

static void sw_to_port(struct net_device *dev, struct sk_buff *skb)
{
	unsigned int len = skb->len;

	if (!netif_running(dev)) {
		dev->stats.rx_dropped++;
		kfree_skb(skb);
		return;
	}
	skb->protocol = eth_type_trans(skb, dev);
	local_bh_disable();
	netif_receive_skb(skb);
	local_bh_enable();
	dev->stats.rx_packets++;
	dev->stats.rx_bytes += len;
}

/* One frame from cable `from` through the switch, and out. */
static void sw_frame(enum sw_cable from, struct sk_buff *in)
{
	struct sk_buff *out[ARRAY_SIZE(sw_res.egress)];
	int to[ARRAY_SIZE(sw_res.egress)];
	unsigned int n = 0, i;
	u32 len = min_t(u32, in->len, sizeof(sw_in));
	const bool swapped = sw_swapped();

	mutex_lock(&sw_state_lock);
	if (skb_copy_bits(in, 0, sw_in, len) == 0 &&
	    model_frame_inject(sw_chip_port(from, swapped), sw_in, len, &sw_res) == 0) {
		for (i = 0; i < sw_res.n_egress && n < ARRAY_SIZE(out); i++) {
			const int c = sw_cable_of(sw_res.egress[i].port, swapped);

			if (c < 0)
				continue;
			out[n] = sw_egress_skb(&sw_res.egress[i]);
			if (!out[n])
				continue;
			to[n++] = c;
		}
	}
	mutex_unlock(&sw_state_lock);
	consume_skb(in);
	for (i = 0; i < n; i++) {
		if (to[i] == SW_CPU)
			agn_wire_to_host(out[i]);
		else
			sw_to_port(sw_ports[to[i]].dev, out[i]);
	}
}

static bool sw_queued(void)
{
	int c;

	for (c = 0; c < SW_CABLES; c++)
		if (!skb_queue_empty(&sw_ports[c].q))
			return true;
	return false;
}

/* The ports' queues in turn, a frame from each, until all are empty; then
 * the senders waiting for room go on. */
static void sw_drain(void)
{
	bool any = true;
	int c;

	while (any) {
		any = false;
		for (c = 0; c < SW_CABLES; c++) {
			struct sk_buff *skb = skb_dequeue(&sw_ports[c].q);

			if (skb) {
				any = true;
				sw_frame(c, skb);
			}
		}
		for (c = 0; c < SW_CABLES; c++) {
			struct sw_port *p = &sw_ports[c];

			if (!sw_room(p))
				continue;
			if (!p->dev)
				agn_wire_wake();
			else if (netif_queue_stopped(p->dev))
				netif_wake_queue(p->dev);
		}
		cond_resched();
	}
}

static int sw_work_fn(void *arg)
{
	(void)arg;
	while (!kthread_should_stop()) {
		wait_event_interruptible(sw_work_wait, sw_queued() || kthread_should_stop());
		sw_drain();
	}
	return 0;
}

/* ---- the CPU port's cable ------------------------------------------------ */
static int sw_cpu_to_switch(struct sk_buff *skb)
{
	return sw_enqueue(&sw_ports[SW_CPU], skb) > 0;
}

static int sw_cpu_room(void)
{
	return sw_room(&sw_ports[SW_CPU]);
}

static const struct agn_wire_ops sw_cpu_cable = {
    .to_switch = sw_cpu_to_switch,
    .room = sw_cpu_room,
};

/* ---- pc and lan ------------------------------------------------------------ */
static netdev_tx_t sw_port_xmit(struct sk_buff *skb, struct net_device *dev)
{
	struct sw_port *p = *(struct sw_port **)netdev_priv(dev);
	unsigned int len;
	int ret;

	if (skb_put_padto(skb, ETH_ZLEN)) {
		dev->stats.tx_dropped++;
		return NETDEV_TX_OK;
	}
	len = skb->len;
	ret = sw_enqueue(p, skb);
	if (ret < 0) {
		dev->stats.tx_dropped++;
		return NETDEV_TX_OK;
	}
	dev->stats.tx_packets++;
	dev->stats.tx_bytes += len;
	if (ret > 0) {
		netif_stop_queue(dev);
		if (sw_room(p))
			netif_wake_queue(dev);
	}
	return NETDEV_TX_OK;
}

static int sw_port_open(struct net_device *dev)
{
	netif_start_queue(dev);
	return 0;
}

static int sw_port_stop(struct net_device *dev)
{
	netif_stop_queue(dev);
	return 0;
}

static const struct net_device_ops sw_port_ops = {
    .ndo_open = sw_port_open,
    .ndo_stop = sw_port_stop,
    .ndo_start_xmit = sw_port_xmit,
    .ndo_set_mac_address = eth_mac_addr,
    .ndo_validate_addr = eth_validate_addr,
#if LINUX_VERSION_CODE < KERNEL_VERSION(4, 10, 0)
    .ndo_change_mtu = eth_change_mtu,
#endif
};

static struct net_device *sw_port_dev(const char *name, u8 last, struct sw_port *p)
{
	struct net_device *dev = alloc_netdev(sizeof(p), name, NET_NAME_PREDICTABLE, ether_setup);
	u8 mac[ETH_ALEN] = {0x02, 0x00, 0x00, 0x00, 0x00, last};

	if (!dev)
		return NULL;
	*(struct sw_port **)netdev_priv(dev) = p;
	dev->netdev_ops = &sw_port_ops;
	dev->features = 0;
	dev->hw_features = 0;
	dev->priv_flags &= ~IFF_TX_SKB_SHARING; /* padding changes the buffer */
#if LINUX_VERSION_CODE >= KERNEL_VERSION(5, 15, 0)
	eth_hw_addr_set(dev, mac);
#else
	memcpy(dev->dev_addr, mac, ETH_ALEN);
#endif
	netif_carrier_off(dev);
	return dev;
}

int sw_wire_init(void)
{
	int c, ret = -ENOMEM;

	for (c = 0; c < SW_CABLES; c++)
		skb_queue_head_init(&sw_ports[c].q);
	sw_closing = false;
	sw_worker = kthread_run(sw_work_fn, NULL, "rtl8363nb_frames");
	if (IS_ERR(sw_worker))
		return PTR_ERR(sw_worker);
	sw_ports[SW_PC].dev = sw_port_dev("pc", 0x02, &sw_ports[SW_PC]);
	sw_ports[SW_LAN].dev = sw_port_dev("lan", 0x03, &sw_ports[SW_LAN]);
	if (!sw_ports[SW_PC].dev || !sw_ports[SW_LAN].dev)
		goto no_devs;
	ret = register_netdev(sw_ports[SW_PC].dev);
	if (ret)
		goto no_devs;
	ret = register_netdev(sw_ports[SW_LAN].dev);
	if (ret)
		goto no_lan;
	ret = agn_wire_attach(&sw_cpu_cable);
	if (ret)
		goto no_cable;
	model_set_state_lock(sw_state_take, sw_state_drop);
	mutex_lock(&sw_state_lock);
	sw_ports_ready = true;
	sw_cpu_link = -1;
	sw_links_follow();
	mutex_unlock(&sw_state_lock);
	return 0;
no_cable:
	unregister_netdev(sw_ports[SW_LAN].dev);
no_lan:
	unregister_netdev(sw_ports[SW_PC].dev);
no_devs:
	for (c = 0; c < SW_CABLES; c++) {
		if (sw_ports[c].dev)
			free_netdev(sw_ports[c].dev);
		sw_ports[c].dev = NULL;
	}
	kthread_stop(sw_worker);
	return ret;
}

void sw_wire_exit(void)
{
	int c;

	agn_wire_detach();
	mutex_lock(&sw_state_lock);
	sw_ports_ready = false;
	model_set_state_lock(NULL, NULL);
	mutex_unlock(&sw_state_lock);
	spin_lock_bh(&sw_queue_lock);
	sw_closing = true;
	spin_unlock_bh(&sw_queue_lock);
	/* The worker finishes the frame in hand; what waits is dropped. */
	kthread_stop(sw_worker);
	for (c = 0; c < SW_CABLES; c++)
		skb_queue_purge(&sw_ports[c].q);
	unregister_netdev(sw_ports[SW_PC].dev);
	unregister_netdev(sw_ports[SW_LAN].dev);
	for (c = 0; c < SW_CABLES; c++) {
		if (sw_ports[c].dev)
			free_netdev(sw_ports[c].dev);
		sw_ports[c].dev = NULL;
	}
}
