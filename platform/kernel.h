/* Kernel services used by the module. Declarations only: user space links
 * host/, the kernel build links kernel/'s glue over the kernel's own. */
#ifndef PLATFORM_KERNEL_H
#define PLATFORM_KERNEL_H

#include "../include/sw_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Log levels, as the kernel prefixes them: SOH followed by the level. */
#define KERN_SOH     "\001"
#define KERN_EMERG   KERN_SOH "0"
#define KERN_ALERT   KERN_SOH "1"
#define KERN_CRIT    KERN_SOH "2"
#define KERN_ERR     KERN_SOH "3"
#define KERN_WARNING KERN_SOH "4"
#define KERN_NOTICE  KERN_SOH "5"
#define KERN_INFO    KERN_SOH "6"
#define KERN_DEBUG   KERN_SOH "7"

/* printk: one call is one piece of the kernel log. A piece without a level
 * continues a line that the previous piece left without its newline. */
int sw_printk(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

/* Socket buffers: opaque, reached through these calls only. */
struct sk_buff;

u8 *sw_skb_data(struct sk_buff *skb);
u32 sw_skb_len(const struct sk_buff *skb);     /* whole frame */
u32 sw_skb_headlen(const struct sk_buff *skb); /* linear part */
u32 sw_skb_headroom(const struct sk_buff *skb);
int sw_skb_header_cloned(const struct sk_buff *skb); /* header shared with a clone */
u8 *sw_skb_push(struct sk_buff *skb, u32 len);
u8 *sw_skb_pull(struct sk_buff *skb, u32 len);
/* pskb_expand_head(skb, nhead, ntail, GFP_ATOMIC): 0 or a negative errno. */
int sw_pskb_expand_head_atomic(struct sk_buff *skb, u32 nhead, u32 ntail);
/* __pskb_pull_tail(skb, delta): nonzero on success, 0 on failure. */
int sw_pskb_pull_tail(struct sk_buff *skb, u32 delta);

/* User memory, addressed as the command hook receives it. */
int sw_access_ok(unsigned long uaddr, u32 len);
/* Both return the number of bytes not copied (0 on success). */
u32 sw_copy_from_user(void *to, unsigned long from, u32 len);
u32 sw_copy_to_user(unsigned long to, const void *from, u32 len);

/* Serialises the module's chip access: commands and unload. The killable
 * form gives up when the waiting process is killed and returns a negative
 * status (-4) without taking the lock; it returns 0 once the lock is held. */
int sw_dispatch_lock_killable(void);
void sw_dispatch_lock(void);
void sw_dispatch_unlock(void);

#ifdef __cplusplus
}
#endif

#endif
