// SPDX-License-Identifier: LicenseRef-Proprietary
/* Host Ethernet driver stand-in: the hook registry and the board globals
 * that a switch module uses, a control device whose ioctl reaches the
 * registered command hook, the frame injector (frame_inject.c), and eth0,
 * the host's Ethernet device on the CPU link (agn_netdev.c).
 *
 *   /dev/rtl8363nb_ctl     ioctl(fd, code, record address) -> command hook;
 *                          a negative status comes back as errno
 *   /dev/rtl8363nb_frames  SW_FRAME_INJECT (frame_inject.h)
 *
 * The board globals are module parameters, writable at run time under
 * /sys/module/agn_eth_standin/parameters/.
 *
 * The network devices. With the three modules loaded (this one, then the
 * switch model, then the switch module) the initial network namespace
 * holds three Ethernet devices, all down until brought up:
 *
 *   eth0  this module's: the host's interface on the CPU link. What the
 *         stack sends on it goes through the transmit hook (the destination
 *         taken from the frame's mark: bit 0 the LAN port, bit 1 the PC
 *         port; no bit, no destination), is padded to 60 bytes and enters
 *         the switch's CPU port; what the switch sends out of its CPU port
 *         goes through the receive hook and up the stack, the port the
 *         hook reported left in the frame's mark the same way (and counted
 *         in the parameter rx_ports; tx_shared_header counts the frames
 *         that reached the transmit hook with a header another skb, a
 *         clone still held, shares). With no hook registered, frames pass
 *         both ways as they are (untagged, unless the switch still tags).
 *         A hook's result of 1 drops the frame: tx_dropped, or
 *         rx_length_errors. MAC address 02:00:00:00:00:01.
 *   pc    the switch model's: the far end of the PC port's cable, where a
 *         PC stands. What is sent on it enters the switch at the PC port
 *         (chip port 1, or 3 when swap_port is 1, read at every frame);
 *         what the switch sends out of that port is received on it.
 *         MAC address 02:00:00:00:00:02.
 *   lan   the same for the LAN port (chip port 3, or 1 when swapped).
 *         MAC address 02:00:00:00:00:03.
 *
 * All three: MTU 1500 (68 to 1500), frames up to 1518 bytes with an 802.1Q
 * tag, no offloads (the tag, checksums and segments stay in the frame's
 * bytes); the standard counters (ip -s link). Carrier follows the switch's
 * link: eth0 while the model is loaded and its CPU port has a link (up from
 * the model's power-on, forced again by the switch module at load); pc and lan
 * while their port has a link with its partner (up from power-on; a port
 * powered down or disabled by a command has none). A device that is down
 * drops what it would receive (rx_dropped).
 *
 * Reloading: the switch module may come and go while eth0 carries frames
 * (without hooks they pass untagged). Unloading the model removes pc and
 * lan and takes eth0's carrier; loading it again makes them anew (down,
 * their addresses and configuration gone). Unloading this module, after
 * the model, removes eth0. */
#include <linux/atomic.h>
#include <linux/bottom_half.h>
#include <linux/fs.h>
#include <linux/init.h>
#include <linux/kernel.h>
#include <linux/miscdevice.h>
#include <linux/module.h>
#include <linux/moduleparam.h>
#include <linux/sched.h>
#include <linux/skbuff.h>
#include <linux/spinlock.h>
#include <linux/string.h>
#include <linux/version.h>
#include <linux/wait.h>

#include "glue/licence.h"
#include "standin/agn_eth.h"

int swap_port = 0;
int link_speed = 1000;
int rgmii_mode = 1;
EXPORT_SYMBOL(swap_port);
EXPORT_SYMBOL(link_speed);
EXPORT_SYMBOL(rgmii_mode);
module_param(swap_port, int, 0644);
MODULE_PARM_DESC(swap_port, "1: PC port is chip port 3 and LAN port chip port 1");
module_param(link_speed, int, 0644);
MODULE_PARM_DESC(link_speed, "CPU link speed in Mbit/s, read by the switch module at load");
module_param(rgmii_mode, int, 0644);
MODULE_PARM_DESC(rgmii_mode, "nonzero: the CPU link is RGMII");

/* A hook call takes the hook it calls under the lock and counts itself in
 * flight, then drops the lock before calling. The lock is a spinlock taken
 * with bottom halves off: eth0's transmit looks the hook up in atomic
 * context, its receive in a softirq-like one. a command may sleep in its
 * user copies for as long as its caller's record takes to come in (a page
 * whose fault is never served), and meanwhile it holds nothing that another
 * caller or the unload waits for but its own count. Frames and commands of
 * different callers reach the module at the same time, as on the device.
 * Registering and removing hold the lock alone, for a moment; removing then
 * waits for the calls in flight to leave: after agn_remove_eth_sw_dep_hooks
 * returns, no hook is running and none will be called, and while it waits,
 * new calls find no hook (-ENODEV) at once. */
static DEFINE_SPINLOCK(agn_hooks_lock);
static agn_rx_hook_t agn_rx;
static agn_tx_hook_t agn_tx;
static agn_ioctl_hook_t agn_ioctl;
static atomic_t agn_in_flight = ATOMIC_INIT(0);
static DECLARE_WAIT_QUEUE_HEAD(agn_idle);

/* The hook in *slot, counted in flight (agn_leave ends it); NULL: none. */
#define AGN_ENTER(slot)                                                                                                \
	({                                                                                                             \
		typeof(slot) h_;                                                                                       \
		spin_lock_bh(&agn_hooks_lock);                                                                         \
		h_ = (slot);                                                                                           \
		if (h_)                                                                                                \
			atomic_inc(&agn_in_flight);                                                                    \
		spin_unlock_bh(&agn_hooks_lock);                                                                       \
		h_;                                                                                                    \
	})

static void agn_leave(void)
{
	if (atomic_dec_and_test(&agn_in_flight))
		wake_up(&agn_idle);
}

void agn_set_eth_sw_dep_hooks(agn_rx_hook_t rx, agn_tx_hook_t tx, agn_ioctl_hook_t ioctl, int flags)
{
	(void)flags; /* no meaning in this stand-in */
	spin_lock_bh(&agn_hooks_lock);
	agn_rx = rx;
	agn_tx = tx;
	agn_ioctl = ioctl;
	spin_unlock_bh(&agn_hooks_lock);
}
EXPORT_SYMBOL(agn_set_eth_sw_dep_hooks);

/* The wait wakes every second, so that an unload held up by a caller whose
 * record stalls is not taken for a hung task; it ends only when the last
 * call has left (the stalled caller killed, or its page served). */
void agn_remove_eth_sw_dep_hooks(void)
{
	spin_lock_bh(&agn_hooks_lock);
	agn_rx = NULL;
	agn_tx = NULL;
	agn_ioctl = NULL;
	spin_unlock_bh(&agn_hooks_lock);
	while (!wait_event_timeout(agn_idle, atomic_read(&agn_in_flight) == 0, HZ))
		;
}
EXPORT_SYMBOL(agn_remove_eth_sw_dep_hooks);

int agn_call_rx(struct sk_buff *skb, struct port_tag_info *info)
{
	agn_rx_hook_t rx = AGN_ENTER(agn_rx);
	int ret;

	if (!rx)
		return -ENODEV;
	ret = rx(NULL, skb, info);
	agn_leave();
	return ret;
}

/* A driver transmits with bottom halves off: the hook runs in atomic
 * context, as it may on the device. */
int agn_call_tx(struct sk_buff *skb, struct port_tag_info *info)
{
	agn_tx_hook_t tx = AGN_ENTER(agn_tx);
	int ret;

	if (!tx)
		return -ENODEV;
	local_bh_disable();
	ret = tx(NULL, skb, info);
	local_bh_enable();
	agn_leave();
	return ret;
}

int agn_call_none(int tx)
{
	spin_lock_bh(&agn_hooks_lock);
	atomic_inc(&agn_in_flight);
	spin_unlock_bh(&agn_hooks_lock);
	if (tx) {
		local_bh_disable();
		barrier();
		local_bh_enable();
	}
	agn_leave();
	return 0;
}

/* skb_put_data came with 4.13; before it, skb_put and a copy.
 * SW_OLD_SKB_PUT takes that way on any kernel, so that it is run too. */
void *agn_put_data(struct sk_buff *skb, const void *data, unsigned int len)
{
#if LINUX_VERSION_CODE >= KERNEL_VERSION(4, 13, 0) && !defined(SW_OLD_SKB_PUT)
	return skb_put_data(skb, data, len);
#else
	void *p = skb_put(skb, len);

	memcpy(p, data, len);
	return p;
#endif
}

/* ---- control device --------------------------------------------------- */
static long agn_ctl_ioctl(struct file *file, unsigned int cmd, unsigned long arg)
{
	agn_ioctl_hook_t hook = AGN_ENTER(agn_ioctl);
	long ret;

	(void)file;
	if (!hook)
		return -ENODEV;
	ret = hook(NULL, cmd, arg);
	agn_leave();
	return ret;
}

static const struct file_operations agn_ctl_fops = {
    .owner = THIS_MODULE,
    .unlocked_ioctl = agn_ctl_ioctl,
    .llseek = noop_llseek,
};

static struct miscdevice agn_ctl_dev = {
    .minor = MISC_DYNAMIC_MINOR,
    .name = "rtl8363nb_ctl",
    .fops = &agn_ctl_fops,
    .mode = 0600,
};

static int __init agn_init(void)
{
	int ret = agn_netdev_register();

	if (ret)
		return ret;
	ret = misc_register(&agn_ctl_dev);
	if (ret)
		goto no_ctl;
	ret = frame_inject_register();
	if (ret)
		goto no_inject;
	ret = frame_bench_register();
	if (ret)
		goto no_bench;
	return 0;
no_bench:
	frame_inject_unregister();
no_inject:
	misc_deregister(&agn_ctl_dev);
no_ctl:
	agn_netdev_unregister();
	return ret;
}

static void __exit agn_exit(void)
{
	frame_bench_unregister();
	frame_inject_unregister();
	misc_deregister(&agn_ctl_dev);
	agn_netdev_unregister();
}

module_init(agn_init);
module_exit(agn_exit);

MODULE_DESCRIPTION("host Ethernet driver stand-in for switch modules");
MODULE_AUTHOR("Kelto switch driver team");
SW_MODULE_LICENSE("Proprietary");
