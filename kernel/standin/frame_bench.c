// SPDX-License-Identifier: LicenseRef-Proprietary
/* The frame injector's timed loop (frame_bench.h). Each frame gets a fresh
 * socket buffer laid out as a driver lays out a received frame (32 bytes of
 * headroom plus 2 that word-align the IP header), goes through the hook, and
 * is freed; the loop without a hook does all of that and takes the host
 * driver's hook path (agn_call_none) but calls no hook. */
#include <linux/fs.h>
#include <linux/gfp.h>
#include <linux/kernel.h>
#include <linux/miscdevice.h>
#include <linux/module.h>
#include <linux/sched.h>
#include <linux/skbuff.h>
#include <linux/slab.h>
#include <linux/string.h>
#include <linux/uaccess.h>

#include "standin/agn_eth.h"
#include "standin/frame_bench.h"

#define FB_HEADROOM (32 + NET_IP_ALIGN)
#define FB_TAILROOM 32

static const u8 fb_tagged_hdr[20] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x14,
                                     0x15, 0x16, 0x88, 0x99, 0x04, 0x00, 0x00, 0x00, 0x00, 0x01};

static long fb_run(struct sw_frame_bench_req *req)
{
	struct port_tag_info info;
	struct sk_buff *skb;
	u32 i;
	u8 *frame;
	long ret = 0;

	if (req->path > SW_BENCH_TX || req->hook > 1 || req->frames == 0 || req->frames > SW_BENCH_FRAMES_MAX ||
	    req->len < SW_BENCH_LEN_MIN || req->len > SW_BENCH_LEN_MAX)
		return -EINVAL;
	frame = kmalloc(req->len, GFP_KERNEL);
	if (!frame)
		return -ENOMEM;
	memset(frame, 0x5a, req->len);
	if (req->path == SW_BENCH_RX) {
		memcpy(frame, fb_tagged_hdr, sizeof(fb_tagged_hdr));
	} else {
		memcpy(frame, fb_tagged_hdr, 12);
		frame[12] = 0x08;
		frame[13] = 0x00;
	}

	req->failures = 0;
	for (i = 0; i < req->frames; i++) {
		int r = 0;

		skb = alloc_skb(FB_HEADROOM + req->len + FB_TAILROOM, GFP_KERNEL);
		if (!skb) {
			ret = -ENOMEM;
			break;
		}
		skb_reserve(skb, FB_HEADROOM);
		agn_put_data(skb, frame, req->len);
		memset(info.b, 0, sizeof(info.b));
		if (req->path == SW_BENCH_TX) {
			info.b[PTI_KNOWN_BYTE] = PTI_KNOWN;
			info.b[PTI_PORT_BYTE] = PTI_LAN;
		}
		if (!req->hook)
			r = agn_call_none(req->path == SW_BENCH_TX);
		else if (req->path == SW_BENCH_RX)
			r = agn_call_rx(skb, &info);
		else
			r = agn_call_tx(skb, &info);
		if (r != 0)
			req->failures++;
		kfree_skb(skb);
		cond_resched();
	}
	kfree(frame);
	return ret;
}

/* The link-status setter's records for the PC port asked for the state it
 * has, as the module's command hook and setter log them (their formats and
 * arguments); the runner checks that the texts are the setter's. */
static void fb_link_status_nop(int port, const char *role, int state)
{
	static const char hook[] = "rtl8363nb_ioctl_hook";
	static const char fn[] = "kelto_port_adminEnable_set";

	printk(KERN_DEBUG "%s(): Calling %s ...\n", hook, "rtl8363nb_SetLinkStatus (info.port, info.linkstatus )");
	printk(KERN_DEBUG "%s(): ==========[ port = %d <%s> ]==========\n", fn, port, role);
	printk(KERN_DEBUG "%s(): %s = %d\n", fn, "requested_state", state);
	printk(KERN_DEBUG "%s(): %s\n", fn, "Calling rtk_port_adminEnable_get(port, &current_state) ...");
	printk(KERN_DEBUG "%s(): %s = %d\n", fn, "current_state", state);
	printk(KERN_DEBUG "%s(): %s(%d) == %s(%d) Therefore, NOP.\n", fn, "requested_state", state, "current_state",
	       state);
}

/* The bare printk loops (SW_PRINTK_BENCH): the records copied in once, then
 * each handed to printk as it stands; or the setter's records. */
static long fb_printk(const struct sw_printk_bench_req *req)
{
	const char *p, *end;
	char *texts;
	u32 i;

	if (req->kind > SW_PRINTK_LINK_STATUS_NOP || req->pad != 0 || req->rounds == 0 ||
	    req->rounds > SW_PRINTK_BENCH_ROUNDS_MAX)
		return -EINVAL;
	if (req->kind == SW_PRINTK_LINK_STATUS_NOP) {
		for (i = 0; i < req->rounds; i++) {
			fb_link_status_nop(1, "PC ", 1);
			cond_resched();
		}
		return 0;
	}
	if (req->len == 0 || req->len > SW_PRINTK_BENCH_TEXT_MAX || req->rounds == 0 ||
	    req->rounds > SW_PRINTK_BENCH_ROUNDS_MAX)
		return -EINVAL;
	texts = kmalloc(req->len, GFP_KERNEL);
	if (!texts)
		return -ENOMEM;
	if (copy_from_user(texts, (const void __user *)(unsigned long)req->texts, req->len)) {
		kfree(texts);
		return -EFAULT;
	}
	if (texts[req->len - 1] != '\0') {
		kfree(texts);
		return -EINVAL;
	}
	end = texts + req->len;
	for (i = 0; i < req->rounds; i++) {
		for (p = texts; p < end; p += strlen(p) + 1)
			printk("%s", p);
		cond_resched();
	}
	kfree(texts);
	return 0;
}

static long fb_ioctl(struct file *file, unsigned int cmd, unsigned long arg)
{
	struct sw_frame_bench_req req;
	long ret;

	(void)file;
	if (cmd == SW_PRINTK_BENCH) {
		struct sw_printk_bench_req preq;

		if (copy_from_user(&preq, (const void __user *)arg, sizeof(preq)))
			return -EFAULT;
		return fb_printk(&preq);
	}
	if (cmd != SW_FRAME_BENCH)
		return -ENOTTY;
	if (copy_from_user(&req, (const void __user *)arg, sizeof(req)))
		return -EFAULT;
	ret = fb_run(&req);
	if (ret == 0 && copy_to_user((void __user *)arg, &req, sizeof(req)))
		ret = -EFAULT;
	return ret;
}

static const struct file_operations fb_fops = {
    .owner = THIS_MODULE,
    .unlocked_ioctl = fb_ioctl,
    .llseek = noop_llseek,
};

static struct miscdevice fb_dev = {
    .minor = MISC_DYNAMIC_MINOR,
    .name = SW_BENCH_DEVICE,
    .fops = &fb_fops,
    .mode = 0600,
};

int frame_bench_register(void)
{
	return misc_register(&fb_dev);
}

void frame_bench_unregister(void)
{
	misc_deregister(&fb_dev);
}
