/* The CPU tag on the CPU link: 8 bytes after the 12 address bytes. */
#ifndef CORE_CPU_TAG_H
#define CORE_CPU_TAG_H

#include "../include/sw_types.h"

enum : u32 {
	ETH_ADDRS_LEN = 12,
	CPU_TAG_LEN = 8,
	CPU_TAGGED_HDR_LEN = ETH_ADDRS_LEN + CPU_TAG_LEN, /* 20 */
	CPU_TAG_HEAD_ALIGN = 32,                          /* header growth granule */
};

enum : u8 {
	CPU_TAG_ETHERTYPE_HI = 0x88,
	CPU_TAG_ETHERTYPE_LO = 0x99,
	CPU_TAG_PROTOCOL = 0x04,
	CPU_TAG_TX_DEST_VALID = 0x80, /* tag byte 6 */
	CPU_TAG_PORT_NIBBLE = 0x0f,   /* tag byte 7 */
	CPU_TAG_TX_BOTH_FRONT = 0x0a, /* chip ports 1 and 3 */
};

/* Frame byte offsets of the tag fields. */
enum : u32 {
	CPU_TAG_OFF_ETHERTYPE = ETH_ADDRS_LEN,
	CPU_TAG_OFF_PROTOCOL = ETH_ADDRS_LEN + 2,
	CPU_TAG_OFF_FLAGS = ETH_ADDRS_LEN + 6,
	CPU_TAG_OFF_PORT = ETH_ADDRS_LEN + 7,
};

/* Byte moves of the hooks' common path. Source and destination of the
 * address move overlap by 4 bytes and differ by the tag length, so they
 * share their alignment. Every byte is loaded before any is stored, which
 * makes the move right in either direction. Where the target cannot load
 * unaligned words (ARMv5), halfword moves serve the usual even frame start
 * (the IP header behind the 14-byte Ethernet header is word aligned) and
 * an odd start falls back to the compiler's memmove. */
#if defined(__arm__) && !defined(__ARM_FEATURE_UNALIGNED) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define CPU_TAG_STRICT_ALIGN 1
typedef u16 __attribute__((may_alias, aligned(2))) cpu_tag_u16;

static inline bool cpu_tag_even(const void *a, const void *b)
{
	return (((sw_uptr)a | (sw_uptr)b) & 1) == 0;
}
#endif

/* Moves the 12 address bytes from src to dst. */
static inline void cpu_tag_move_addrs(u8 *dst, const u8 *src)
{
#ifdef CPU_TAG_STRICT_ALIGN
	if (cpu_tag_even(dst, src)) {
		const cpu_tag_u16 *s = (const cpu_tag_u16 *)src;
		cpu_tag_u16 *d = (cpu_tag_u16 *)dst;
		const u16 a = s[0], b = s[1], c = s[2], e = s[3], f = s[4], g = s[5];
		d[0] = a;
		d[1] = b;
		d[2] = c;
		d[3] = e;
		d[4] = f;
		d[5] = g;
		return;
	}
	__builtin_memmove(dst, src, ETH_ADDRS_LEN);
#else
	/* Scalars rather than a byte array: they stay in registers, and the
	 * kernel's stack protector has no array to guard. */
	u64 a;
	u32 b;
	__builtin_memcpy(&a, src, 8);
	__builtin_memcpy(&b, src + 8, 4);
	__builtin_memcpy(dst, &a, 8);
	__builtin_memcpy(dst + 8, &b, 4);
#endif
}

/* Writes the 8 transmit tag bytes: EtherType, protocol, three zero bytes,
 * the flags byte (tag byte 6) and the port byte (tag byte 7). */
static inline void cpu_tag_write_tx(u8 *tag, u8 flags, u8 ports)
{
#ifdef CPU_TAG_STRICT_ALIGN
	if (cpu_tag_even(tag, tag)) {
		cpu_tag_u16 *t = (cpu_tag_u16 *)tag;
		t[0] = (u16)(CPU_TAG_ETHERTYPE_HI | (CPU_TAG_ETHERTYPE_LO << 8));
		t[1] = CPU_TAG_PROTOCOL;
		t[2] = 0;
		t[3] = (u16)(flags | (ports << 8));
		return;
	}
	tag[0] = CPU_TAG_ETHERTYPE_HI;
	tag[1] = CPU_TAG_ETHERTYPE_LO;
	tag[2] = CPU_TAG_PROTOCOL;
	tag[3] = 0;
	tag[4] = 0;
	tag[5] = 0;
	tag[6] = flags;
	tag[7] = ports;
#else
	const u8 b[CPU_TAG_LEN] = {CPU_TAG_ETHERTYPE_HI, CPU_TAG_ETHERTYPE_LO, CPU_TAG_PROTOCOL, 0, 0, 0, flags, ports};
	__builtin_memcpy(tag, b, CPU_TAG_LEN);
#endif
}

#endif
