/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Kernel services used by the module. Declarations only: user space links
 * host/, the kernel build links kernel/'s glue over the kernel's own. */
#ifndef PLATFORM_KERNEL_H
#define PLATFORM_KERNEL_H

#include "sw_types.h"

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

/* Socket buffers. The few fields the hooks read are read in place, at the
 * offsets of the layout in use: in the kernel build the kernel's own struct
 * sk_buff, whose offsets Kbuild generates from the kernel's headers
 * (gen/skb_offsets.h; the glue checks each against the struct), in user
 * space the stand-in's (skb_host.h). Everything else is a call. */
struct sk_buff;

#ifdef SW_KERNEL_SKB_OFFSETS
#include "gen/skb_offsets.h"
#else
#include "skb_host.h"
#endif

#ifdef __cplusplus
static_assert(SW_SKB_HEAD_SIZE == sizeof(u8 *) && SW_SKB_DATA_SIZE == sizeof(u8 *), "buffer pointers");
static_assert(SW_SKB_LEN_SIZE == sizeof(u32) && SW_SKB_DATA_LEN_SIZE == sizeof(u32), "buffer lengths");
#endif

typedef u8 *sw_skb_ptr;
#define SW_SKB_FIELD(skb, off, type)  (*(type *)((char *)(skb) + (off)))
#define SW_SKB_CFIELD(skb, off, type) (*(const type *)((const char *)(skb) + (off)))

static inline u8 *sw_skb_data(struct sk_buff *skb)
{
	// cppcheck-suppress CastIntegerToAddressAtReturn ; the field is a pointer, read at its offset
	return SW_SKB_FIELD(skb, SW_SKB_DATA, sw_skb_ptr);
}

/* whole frame */
static inline u32 sw_skb_len(const struct sk_buff *skb)
{
	return SW_SKB_CFIELD(skb, SW_SKB_LEN, u32);
}

/* linear part */
static inline u32 sw_skb_headlen(const struct sk_buff *skb)
{
	return SW_SKB_CFIELD(skb, SW_SKB_LEN, u32) - SW_SKB_CFIELD(skb, SW_SKB_DATA_LEN, u32);
}

static inline u32 sw_skb_headroom(const struct sk_buff *skb)
{
	return (u32)(SW_SKB_CFIELD(skb, SW_SKB_DATA, sw_skb_ptr) - SW_SKB_CFIELD(skb, SW_SKB_HEAD, sw_skb_ptr));
}

/* Marked cloned: the one bit, read in place. */
static inline bool sw_skb_cloned(const struct sk_buff *skb)
{
	return (SW_SKB_CFIELD(skb, SW_SKB_CLONED, u8) & SW_SKB_CLONED_MASK) != 0;
}

/* The data's references less those covering only the payload, for a
 * buffer marked cloned: nonzero when they are not 1. */
int sw_skb_shared_header(const struct sk_buff *skb);

/* Header shared with a clone: marked cloned (one bit, read in place) and
 * the header not its own. */
static inline int sw_skb_header_cloned(const struct sk_buff *skb)
{
	if (!(SW_SKB_CFIELD(skb, SW_SKB_CLONED, u8) & SW_SKB_CLONED_MASK))
		return 0;
	return sw_skb_shared_header(skb);
}

/* The kernel's skb_push and skb_pull, called directly. They return void *
 * from 4.13 on and unsigned char * before; the kernel build takes which
 * from the kernel's headers (gen/skb_offsets.h). */
#if defined(SW_KERNEL_SKB_OFFSETS) && !SW_SKB_PUSH_RETURNS_VOID
typedef unsigned char *sw_skb_push_result;
#else
typedef void *sw_skb_push_result;
#endif
sw_skb_push_result skb_push(struct sk_buff *skb, unsigned int len);
sw_skb_push_result skb_pull(struct sk_buff *skb, unsigned int len);

static inline u8 *sw_skb_push(struct sk_buff *skb, u32 len)
{
	return (u8 *)skb_push(skb, len);
}

static inline u8 *sw_skb_pull(struct sk_buff *skb, u32 len)
{
	return (u8 *)skb_pull(skb, len);
}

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
