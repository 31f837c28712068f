// SPDX-License-Identifier: LicenseRef-Proprietary
/* The frame injector: builds a socket buffer of the shape asked for, hands
 * it to the registered receive or transmit hook and reports what the hook
 * made of it (frame_inject.h). */
#include <linux/fs.h>
#include <linux/gfp.h>
#include <linux/kernel.h>
#include <linux/miscdevice.h>
#include <linux/mm.h>
#include <linux/module.h>
#include <linux/skbuff.h>
#include <linux/slab.h>
#include <linux/string.h>
#include <linux/uaccess.h>

#include "standin/agn_eth.h"
#include "standin/frame_inject.h"

// One ioctl carries a single request in and out: fi_ioctl copies it from user space, fi_run builds
// the buffer, calls the hook and overwrites the request with the outcome, and fi_ioctl copies it
// back. No state is kept between calls.
#define FI_HEADROOM_MAX 256
#define FI_TAILROOM     32

static struct sk_buff *fi_linear(const u8 *frame, u32 len, u32 headroom)
{
	struct sk_buff *skb = alloc_skb(headroom + len + FI_TAILROOM, GFP_KERNEL);

	if (!skb)
		return NULL;
	skb_reserve(skb, headroom);
	agn_put_data(skb, frame, len);
	return skb;
}

/* The first headlen bytes linear, the rest in one page fragment. */
static struct sk_buff *fi_nonlinear(const u8 *frame, u32 len, u32 headroom, u32 headlen)
{
	struct sk_buff *skb;
	struct page *page;
	u32 rest;

	// A headlen past the frame's end leaves no rest, so the buffer comes back plain linear.
	if (headlen > len)
		headlen = len;
	rest = len - headlen;
	skb = fi_linear(frame, headlen, headroom);
	if (!skb || rest == 0)
		return skb;
	page = alloc_page(GFP_KERNEL);
	if (!page) {
		kfree_skb(skb);
		return NULL;
	}
	memcpy(page_address(page), frame + headlen, rest);
	skb_fill_page_desc(skb, 0, page, 0, rest);
	// skb_fill_page_desc leaves the lengths alone. With len 100 and headlen 14, rest is 86: len
	// becomes 100, data_len 86, and skb_headlen still gives 14.
	skb->len += rest;
	skb->data_len += rest;
	skb->truesize += PAGE_SIZE;
	return skb;
}

static long fi_run(struct sw_frame_req *req)
{
	struct sk_buff *skb, *sibling = NULL;
	struct port_tag_info info;
	unsigned char *head;
	u32 headroom;
	u8 *sent;
	int ret;

	// The cap of 2040 bytes lets a frame that gains 8 on transmit still fit in req->frame; it also
	// keeps a fragment within one page.
	if (req->hook > SW_FRAME_TX || req->shape > SW_SHAPE_CLONED || req->headroom > FI_HEADROOM_MAX ||
	    req->len > SW_FRAME_MAX - SW_FRAME_ROOM)
		return -EINVAL;

	// An untouched copy is needed because req->frame is overwritten with the result and the
	// sibling is compared with what was sent.
	sent = kmemdup(req->frame, req->len ? req->len : 1, GFP_KERNEL);
	if (!sent)
		return -ENOMEM;
	if (req->shape == SW_SHAPE_NONLINEAR)
		skb = fi_nonlinear(sent, req->len, req->headroom, req->headlen);
	else
		skb = fi_linear(sent, req->len, req->headroom);
	if (skb && req->shape == SW_SHAPE_CLONED) {
		sibling = skb;
		skb = skb_clone(sibling, GFP_KERNEL);
	}
	if (!skb) {
		// The sibling is NULL unless skb_clone was what failed; kfree_skb accepts NULL.
		kfree_skb(sibling);
		kfree(sent);
		return -ENOMEM;
	}

	memcpy(info.b, req->info, sizeof(info.b));
	head = skb->head;
	headroom = skb_headroom(skb);
	if (req->hook == SW_FRAME_RX)
		ret = agn_call_rx(skb, &info);
	else
		ret = agn_call_tx(skb, &info);

	req->result = ret;
	memcpy(req->info, info.b, sizeof(info.b));
	/* Transmit pushes 8 bytes once it has made room for them. */
	if (skb->head == head)
		req->grew = -1;
	else
		req->grew = (s32)(skb_headroom(skb) + (req->hook == SW_FRAME_TX && ret == 0 ? 8 : 0)) - (s32)headroom;
	req->headlen_after = skb_headlen(skb);
	// Must precede the next line, which replaces the sent length with the resulting one.
	req->sibling_intact = sibling && sibling->len == req->len && memcmp(sibling->data, sent, req->len) == 0;
	req->len = skb->len <= SW_FRAME_MAX ? skb->len : SW_FRAME_MAX;
	// From here ret is only the copy's status; a hook's refusal travels in req->result and the
	// ioctl still succeeds.
	ret = skb_copy_bits(skb, 0, req->frame, req->len);

	kfree_skb(skb);
	kfree_skb(sibling);
	kfree(sent);
	return ret;
}

static long fi_ioctl(struct file *file, unsigned int cmd, unsigned long arg)
{
	struct sw_frame_req *req;
	long ret;

	(void)file;
	if (cmd != SW_FRAME_INJECT)
		return -ENOTTY;
	// On the heap, as the embedded 2048-byte frame is too big for a kernel stack.
	req = kmalloc(sizeof(*req), GFP_KERNEL);
	if (!req)
		return -ENOMEM;
	if (copy_from_user(req, (const void __user *)arg, sizeof(*req))) {
		kfree(req);
		return -EFAULT;
	}
	ret = fi_run(req);
	if (ret == 0 && copy_to_user((void __user *)arg, req, sizeof(*req)))
		ret = -EFAULT;
	kfree(req);
	return ret;
}

// The owner field keeps the module loaded while the device is open.
static const struct file_operations fi_fops = {
    .owner = THIS_MODULE,
    .unlocked_ioctl = fi_ioctl,
    .llseek = noop_llseek,
};

static struct miscdevice fi_dev = {
    .minor = MISC_DYNAMIC_MINOR,
    .name = SW_FRAME_DEVICE,
    .fops = &fi_fops,
    .mode = 0600,
};

int frame_inject_register(void)
{
	return misc_register(&fi_dev);
}

void frame_inject_unregister(void)
{
	misc_deregister(&fi_dev);
}
