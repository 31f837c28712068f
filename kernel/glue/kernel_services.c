// SPDX-License-Identifier: LicenseRef-Proprietary
/* The kernel services the module calls (platform/kernel.h), over the
 * kernel's own: printk, socket buffers, user copies and a mutex. Written for
 * the kernels we build and run (4.4 and 6.1), by version checks where they
 * differ. The kernel's skb_push and skb_pull are declared here by
 * platform/kernel.h as well: a return type that differs from the kernel's
 * stops the build. */
#include "glue/c_types.h"
#include <linux/kernel.h>
#include <linux/mutex.h>
#include <linux/preempt.h>
#include <linux/printk.h>
#include <linux/skbuff.h>
#include <linux/uaccess.h>
#include <linux/version.h>

#include "platform/kernel.h"

/* ---- printk ----------------------------------------------------------- */
/* A piece without a level continues the line that the previous piece left
 * open (no final newline). Up to 4.8 the kernel joined such pieces by
 * itself and KERN_CONT was empty; later kernels start a new line unless the
 * piece is marked KERN_CONT. Marking it keeps the lines as 4.4 shows them. */
#if LINUX_VERSION_CODE < KERNEL_VERSION(4, 9, 0)
#define SW_KERN_CONT ""
#else
#define SW_KERN_CONT KERN_CONT
#endif

/* The level may come from an argument ("%s" with a leveled text): both
 * kernels read it from the formatted text, so the piece is formatted first
 * and then handed over whole. The module logs from process context only
 * (load, unload, commands): a mutex keeps the buffer and the open-line state
 * while printk runs, so interrupts and preemption stay on however long the
 * console takes. Should a piece ever come from atomic context, it goes to
 * printk as it is, without the buffer. */
static DEFINE_MUTEX(sw_log_mutex);
static char sw_log_buf[1024];
static bool sw_log_line_open;

int sw_printk(const char *fmt, ...)
{
	va_list args;
	size_t len;
	int n;

	if (in_atomic() || irqs_disabled()) {
		va_start(args, fmt);
		n = vprintk(fmt, args);
		va_end(args);
		return n;
	}
	mutex_lock(&sw_log_mutex);
	va_start(args, fmt);
	n = vsnprintf(sw_log_buf, sizeof(sw_log_buf), fmt, args);
	va_end(args);
	len = strnlen(sw_log_buf, sizeof(sw_log_buf));
	if (len > 0) {
		if (printk_get_level(sw_log_buf) == 0 && sw_log_line_open)
			printk(SW_KERN_CONT "%s", sw_log_buf);
		else
			printk("%s", sw_log_buf);
		sw_log_line_open = sw_log_buf[len - 1] != '\n';
	}
	mutex_unlock(&sw_log_mutex);
	return n;
}

/* ---- socket buffers --------------------------------------------------- */
/* The module reads these fields in place, at the offsets that Kbuild
 * generated from this kernel's headers (gen/skb_offsets.h): each must be
 * the kernel's own, or the build stops here. */
#define SW_SKB_FIELD_SIZE(m) sizeof(((struct sk_buff *)0)->m)
_Static_assert(SW_SKB_HEAD == offsetof(struct sk_buff, head) && SW_SKB_HEAD_SIZE == SW_SKB_FIELD_SIZE(head),
               "skb->head");
_Static_assert(SW_SKB_DATA == offsetof(struct sk_buff, data) && SW_SKB_DATA_SIZE == SW_SKB_FIELD_SIZE(data),
               "skb->data");
_Static_assert(SW_SKB_LEN == offsetof(struct sk_buff, len) && SW_SKB_LEN_SIZE == SW_SKB_FIELD_SIZE(len), "skb->len");
_Static_assert(SW_SKB_DATA_LEN == offsetof(struct sk_buff, data_len) &&
                   SW_SKB_DATA_LEN_SIZE == SW_SKB_FIELD_SIZE(data_len),
               "skb->data_len");
/* skb->cloned, a bit field: the kernel's own macros where it has them; on
 * kernels without them (4.4), the byte that the kernel's struct holds at
 * the generated offset with only the flag set must be the mask. */
#ifdef CLONED_OFFSET
_Static_assert(SW_SKB_CLONED == CLONED_OFFSET && SW_SKB_CLONED_MASK == CLONED_MASK, "skb->cloned");
#else
_Static_assert(SW_SKB_CLONED_SET_BYTE == SW_SKB_CLONED_MASK, "skb->cloned");
#endif
_Static_assert(SW_SKB_SIZE == sizeof(struct sk_buff), "struct sk_buff");
_Static_assert(SW_SKB_HEAD_SIZE == sizeof(u8 *) && SW_SKB_LEN_SIZE == sizeof(u32) &&
                   SW_SKB_DATA_LEN_SIZE == sizeof(u32),
               "the accessors' field types");

/* Called for a buffer marked cloned: its data's references less those
 * covering only the payload are not 1. */
int sw_skb_shared_header(const struct sk_buff *skb)
{
	return skb_header_cloned(skb);
}

/* GFP_ATOMIC is 0x02080020 on 4.4 and 0xa20 on 6.1: the macro gives each
 * kernel its own value. */
#if LINUX_VERSION_CODE >= KERNEL_VERSION(4, 4, 0) && LINUX_VERSION_CODE < KERNEL_VERSION(4, 5, 0)
_Static_assert(GFP_ATOMIC == 0x02080020u, "GFP_ATOMIC of 4.4");
#endif

int sw_pskb_expand_head_atomic(struct sk_buff *skb, u32 nhead, u32 ntail)
{
	return pskb_expand_head(skb, nhead, ntail, GFP_ATOMIC);
}

int sw_pskb_pull_tail(struct sk_buff *skb, u32 delta)
{
	return __pskb_pull_tail(skb, delta) != NULL;
}

/* ---- user memory ------------------------------------------------------ */
/* access_ok lost its first argument (VERIFY_READ/VERIFY_WRITE) in 5.0. */
int sw_access_ok(unsigned long uaddr, u32 len)
{
#if LINUX_VERSION_CODE >= KERNEL_VERSION(5, 0, 0)
	return access_ok((const void __user *)uaddr, len) ? 1 : 0;
#else
	return access_ok(VERIFY_WRITE, (const void __user *)uaddr, len) ? 1 : 0;
#endif
}

/* Both copy up to the first fault and return the bytes not copied; on ARM
 * 4.4 these are arm_copy_from_user and arm_copy_to_user behind the check. */
u32 sw_copy_from_user(void *to, unsigned long from, u32 len)
{
	return (u32)copy_from_user(to, (const void __user *)from, len);
}

u32 sw_copy_to_user(unsigned long to, const void *from, u32 len)
{
	return (u32)copy_to_user((void __user *)to, from, len);
}

/* ---- command dispatch ------------------------------------------------- */
/* A mutex, taken in the calling process's context. Commands wait for it
 * killably: a killed waiter gets -EINTR (-4) and its command does not run.
 * Unload waits unkillably, so that tagging is always turned off. The copies
 * of the caller's record are made outside it. */
static DEFINE_MUTEX(sw_dispatch_mutex);

int sw_dispatch_lock_killable(void)
{
	return mutex_lock_killable(&sw_dispatch_mutex) ? -EINTR : 0;
}

void sw_dispatch_lock(void)
{
	mutex_lock(&sw_dispatch_mutex);
}

void sw_dispatch_unlock(void)
{
	mutex_unlock(&sw_dispatch_mutex);
}
