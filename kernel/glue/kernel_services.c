// SPDX-License-Identifier: LicenseRef-Proprietary
/* The kernel services the module calls (platform/kernel.h), over the
 * kernel's own: printk, socket buffers, user copies and a mutex. Written for
 * the kernels we build and run (4.4 and 6.1), by version checks where they
 * differ. The kernel's skb_push and skb_pull are declared here by
 * platform/kernel.h as well: a return type that differs from the kernel's
 * stops the build. */
#include "glue/c_types.h"
#include <linux/err.h>
#include <linux/kernel.h>
#include <linux/mutex.h>
#include <linux/preempt.h>
#include <linux/printk.h>
#include <linux/skbuff.h>
#include <linux/string.h>
#include <linux/uaccess.h>
#include <linux/version.h>

#include "platform/kernel.h"

/* ---- printk ----------------------------------------------------------- */
/* One call is one piece of the kernel log, its text as printk formats it:
 * both kernels read the level from the formatted text, so a level may come
 * from an argument ("%s" with a leveled text).
 *
 * Up to 4.8 the kernel joined a piece without a level to the line that the
 * previous piece left open (no final newline) by itself and KERN_CONT was
 * empty: each piece goes to printk as it is. Later kernels start a new line
 * unless the piece is marked KERN_CONT; marking exactly the pieces that
 * have no level and follow an open line keeps the lines as 4.4 shows them.
 * The piece is not formatted here for that: its level and its last
 * character are read from the format, and from its string argument when
 * the format is a plain "%s" piece (sw_piece_shape); only a shape that
 * tells neither is formatted first, into a buffer under a mutex. */
#if LINUX_VERSION_CODE < KERNEL_VERSION(4, 9, 0)

/* A piece that formats to nothing is no piece: "" or "%s" of "". */
static bool sw_piece_empty(const char *fmt, va_list args)
{
	const char *s;
	va_list a;

	if (fmt[0] == '\0')
		return true;
	if (fmt[0] != '%' || fmt[1] != 's' || fmt[2] != '\0')
		return false;
	va_copy(a, args);
	s = va_arg(a, const char *);
	va_end(a);
	return (unsigned long)s >= PAGE_SIZE && !IS_ERR(s) && s[0] == '\0';
}

int sw_printk(const char *fmt, ...)
{
	va_list args;
	int n = 0;

	va_start(args, fmt);
	if (!sw_piece_empty(fmt, args))
		n = vprintk(fmt, args);
	va_end(args);
	return n;
}

#else

/* The module logs from process context (load, unload, commands under the
 * dispatch lock); should a piece ever come from atomic context, it goes to
 * printk as it is and leaves the open-line state alone. */
static bool sw_log_line_open;

enum sw_piece {
	SW_PIECE_UNKNOWN, /* neither level nor last character known: format it */
	SW_PIECE_EMPTY,   /* formats to nothing: no piece */
	SW_PIECE_KNOWN,
};

/* Limits of the shapes read; a longer format or leading or trailing string
 * is formatted first. The module's pieces are all far shorter than
 * printk's line (992 bytes): a piece cut there would end without its
 * newline whatever its format says. */
#define SW_PIECE_FMT_MAX 256
#define SW_PIECE_ARG_MAX 512

static bool sw_bad_string(const char *s)
{
	return (unsigned long)s < PAGE_SIZE || IS_ERR(s);
}

/* The formatted piece's level (set when it has one) and whether its last
 * character is a newline, read from the format. A conversion is a number
 * ([-+ 0#], width, precision, h/l/z/t and diouxX: it neither begins with a
 * level nor ends with a newline) or a string; the first argument is read
 * when the piece begins or ends with it and it is a bare "%s". Any other
 * shape is unknown. */
enum sw_conv {
	SW_CONV_NONE,
	SW_CONV_NUMBER,
	SW_CONV_FIRST_STRING, /* a bare "%s", the first conversion */
	SW_CONV_STRING,
};

static enum sw_piece sw_piece_shape(const char *fmt, va_list args, bool *level, bool *newline)
{
	enum sw_conv lead = SW_CONV_NONE, end = SW_CONV_NONE;
	const char *p = fmt, *arg = NULL;
	size_t alen = 0;
	char last = 0;
	int convs = 0;

	while (*p) {
		const char *spec;
		enum sw_conv kind;

		if (p - fmt >= SW_PIECE_FMT_MAX)
			return SW_PIECE_UNKNOWN;
		if (*p != '%') {
			/* a run of plain characters in one tight loop: the
			 * format's bytes are most of this function's work */
			const char *q = p + 1;

			while (*q != '\0' && *q != '%')
				q++;
			if (q - fmt > SW_PIECE_FMT_MAX)
				return SW_PIECE_UNKNOWN;
			last = q[-1];
			p = q;
			end = SW_CONV_NONE;
			continue;
		}
		if (p[1] == '%') {
			last = '%';
			p += 2;
			end = SW_CONV_NONE;
			continue;
		}
		spec = ++p;
		while (*p == '-' || *p == '+' || *p == ' ' || *p == '0' || *p == '#')
			p++;
		while (*p >= '0' && *p <= '9')
			p++;
		if (*p == '.') {
			p++;
			while (*p >= '0' && *p <= '9')
				p++;
		}
		while (*p == 'h' || *p == 'l' || *p == 'z' || *p == 't')
			p++;
		if (*p == 's')
			kind = convs == 0 && p == spec ? SW_CONV_FIRST_STRING : SW_CONV_STRING;
		else if (*p == 'd' || *p == 'i' || *p == 'o' || *p == 'u' || *p == 'x' || *p == 'X')
			kind = SW_CONV_NUMBER;
		else
			return SW_PIECE_UNKNOWN; /* a character, a pointer, '*', ... */
		if (spec == fmt + 1)
			lead = kind;
		end = kind;
		convs++;
		p++;
	}
	if (p == fmt)
		return SW_PIECE_EMPTY;
	if (lead == SW_CONV_STRING || end == SW_CONV_STRING)
		return SW_PIECE_UNKNOWN;
	if (lead == SW_CONV_FIRST_STRING || end == SW_CONV_FIRST_STRING) {
		va_list a;

		va_copy(a, args);
		arg = va_arg(a, const char *);
		va_end(a);
		if (sw_bad_string(arg))
			return SW_PIECE_UNKNOWN;
		alen = strnlen(arg, SW_PIECE_ARG_MAX);
		if (alen == SW_PIECE_ARG_MAX)
			return SW_PIECE_UNKNOWN;
		if (alen == 0)
			/* "%s" alone formats to nothing; elsewhere the level or
			 * the last character comes from the format around it */
			return fmt[2] == '\0' ? SW_PIECE_EMPTY : SW_PIECE_UNKNOWN;
		if (lead == SW_CONV_FIRST_STRING && alen < 2 && fmt[2] != '\0')
			return SW_PIECE_UNKNOWN; /* a level split across the string and the format */
	}
	if (lead == SW_CONV_FIRST_STRING)
		*level = printk_get_level(arg) != 0;
	else
		*level = printk_get_level(fmt) != 0;
	if (end == SW_CONV_FIRST_STRING)
		last = arg[alen - 1];
	*newline = end != SW_CONV_NUMBER && last == '\n';
	return SW_PIECE_KNOWN;
}

/* A shape that sw_piece_shape cannot tell: formatted into the buffer, then
 * handed to printk whole. */
static DEFINE_MUTEX(sw_log_mutex);
static char sw_log_buf[1024];

static int sw_printk_formatted(const char *fmt, va_list args)
{
	size_t len;
	int n;

	mutex_lock(&sw_log_mutex);
	n = vsnprintf(sw_log_buf, sizeof(sw_log_buf), fmt, args);
	len = strnlen(sw_log_buf, sizeof(sw_log_buf));
	if (len > 0) {
		if (printk_get_level(sw_log_buf) == 0 && READ_ONCE(sw_log_line_open))
			printk(KERN_CONT "%s", sw_log_buf);
		else
			printk("%s", sw_log_buf);
		WRITE_ONCE(sw_log_line_open, sw_log_buf[len - 1] != '\n');
	}
	mutex_unlock(&sw_log_mutex);
	return n;
}

int sw_printk(const char *fmt, ...)
{
	va_list args;
	bool level = false, newline = false;
	enum sw_piece shape;
	int n = 0;

	va_start(args, fmt);
	if (in_atomic() || irqs_disabled()) {
		n = vprintk(fmt, args);
		va_end(args);
		return n;
	}
	shape = sw_piece_shape(fmt, args, &level, &newline);
	if (shape == SW_PIECE_UNKNOWN) {
		n = sw_printk_formatted(fmt, args);
	} else if (shape == SW_PIECE_KNOWN) {
		if (!level && READ_ONCE(sw_log_line_open)) {
			struct va_format vaf = {.fmt = fmt, .va = &args};

			n = printk(KERN_CONT "%pV", &vaf);
		} else {
			n = vprintk(fmt, args);
		}
		WRITE_ONCE(sw_log_line_open, !newline);
	}
	va_end(args);
	return n;
}

#endif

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
