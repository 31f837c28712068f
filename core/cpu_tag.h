/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The CPU tag on the CPU link: 8 bytes after the 12 address bytes. */
#ifndef CORE_CPU_TAG_H
#define CORE_CPU_TAG_H

#include "../include/rtl8363nb.h"
#include "../platform/sw_types.h"
#include "../platform/host_eth.h"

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

/* A hook's slow path: out of line and cold, with its signature as written,
 * so that the hook reaches it by a tail jump with its own arguments in
 * place (GCC's noipa keeps it from cloning the function with fewer
 * parameters; clang has no such attribute). */
#if defined(__clang__)
#define CPU_TAG_SLOW_PATH __attribute__((noinline, cold))
#else
#define CPU_TAG_SLOW_PATH __attribute__((noipa, cold))
#endif

/* Tag bytes 6 and 7 of a transmitted frame as one little-endian halfword:
 * the destination flag and the front port mask, for the port bits of the
 * port tag info (index PTI_LAN | PTI_PC, 0 when the port is not known) and
 * the board's port order (second index: swap_port is 1). */
static constexpr u16 cpu_tag_tx_dest(bool swapped, u32 ports)
{
	const u32 lan = 1u << (swapped ? CHIP_PORT_A : CHIP_PORT_B);
	const u32 pc = 1u << (swapped ? CHIP_PORT_B : CHIP_PORT_A);
	const u32 dest = (ports & (PTI_LAN | PTI_PC)) == (PTI_LAN | PTI_PC) ? (u32)CPU_TAG_TX_BOTH_FRONT
	                 : (ports & PTI_LAN)                                ? lan
	                 : (ports & PTI_PC)                                 ? pc
	                                                                    : 0;
	return (u16)(dest ? (CPU_TAG_TX_DEST_VALID | (dest << 8)) : 0);
}

static constexpr u16 cpu_tag_tx_dest_table[2][4] = {
    {cpu_tag_tx_dest(false, 0), cpu_tag_tx_dest(false, 1), cpu_tag_tx_dest(false, 2), cpu_tag_tx_dest(false, 3)},
    {cpu_tag_tx_dest(true, 0), cpu_tag_tx_dest(true, 1), cpu_tag_tx_dest(true, 2), cpu_tag_tx_dest(true, 3)},
};
static_assert(PTI_LAN == 1 && PTI_PC == 2, "the table's index is the port tag info's port bits");

/* Byte moves of the hooks' common path, inline whatever the optimisation
 * (at -Os the compiler would make calls of them). Source and destination of the
 * address move overlap by 4 bytes and differ by the tag length, so they
 * share their alignment. Every byte is loaded before any is stored, which
 * makes the move right in either direction. Where the target cannot load
 * unaligned words (ARMv5), the usual frame start, 2 bytes past a word
 * boundary (so that the IP header behind the 14-byte Ethernet header is
 * word aligned), takes a halfword, two words and a halfword, the tag behind
 * the addresses likewise; another even start takes halfwords, an odd one
 * the compiler's memmove and byte stores. */
#if defined(__arm__) && !defined(__ARM_FEATURE_UNALIGNED) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define CPU_TAG_STRICT_ALIGN 1
typedef u16 __attribute__((may_alias, aligned(2))) cpu_tag_u16;
typedef u32 __attribute__((may_alias, aligned(4))) cpu_tag_u32;

/* Start 2 bytes past a word boundary. */
static inline __attribute__((always_inline)) bool cpu_tag_usual(const void *a)
{
	return ((sw_uptr)a & 3) == 2;
}

static inline __attribute__((always_inline)) void cpu_tag_move_usual(u8 *dst, const u8 *src)
{
	const u16 a = *(const cpu_tag_u16 *)src;
	const u32 b = *(const cpu_tag_u32 *)(src + 2);
	const u32 c = *(const cpu_tag_u32 *)(src + 6);
	const u16 e = *(const cpu_tag_u16 *)(src + 10);
	*(cpu_tag_u16 *)dst = a;
	*(cpu_tag_u32 *)(dst + 2) = b;
	*(cpu_tag_u32 *)(dst + 6) = c;
	*(cpu_tag_u16 *)(dst + 10) = e;
}

__attribute__((noinline, cold)) static void cpu_tag_move_other(u8 *dst, const u8 *src)
{
	if ((((sw_uptr)dst | (sw_uptr)src) & 1) == 0) {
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
}
#endif

#ifndef CPU_TAG_STRICT_ALIGN
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the tag and the port tag info as little-endian words");
#endif

/* The whole port tag info in one go: byte 0 the known flag, byte 4 the port
 * bits, every other byte zero. */
static inline __attribute__((always_inline)) void cpu_tag_put_info(struct port_tag_info *info, u8 known, u8 port)
{
#ifdef CPU_TAG_STRICT_ALIGN
	/* Byte stores: the record's alignment is the caller's. */
	u8 *b = info->b;
	b[0] = known;
	b[1] = 0;
	b[2] = 0;
	b[3] = 0;
	b[4] = port;
	b[5] = 0;
	b[6] = 0;
	b[7] = 0;
#else
	const u64 v = known | (u64)port << 32;
	__builtin_memcpy(info->b, &v, PTI_SIZE);
#endif
}

/* Moves the 12 address bytes from src to dst. */
static inline __attribute__((always_inline)) void cpu_tag_move_addrs(u8 *dst, const u8 *src)
{
#ifdef CPU_TAG_STRICT_ALIGN
	if (cpu_tag_usual(src))
		cpu_tag_move_usual(dst, src);
	else
		cpu_tag_move_other(dst, src);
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

/* Inserts the transmit tag at d, the new frame start 8 bytes in front of
 * the old one: the address bytes move up to d, the 8 tag bytes (EtherType,
 * protocol, three zero bytes, then bytes 6 and 7 as dest67 gives them)
 * follow them. */
static inline __attribute__((always_inline)) void cpu_tag_insert_tx(u8 *d, u16 dest67)
{
#ifdef CPU_TAG_STRICT_ALIGN
	u8 *tag = d + ETH_ADDRS_LEN;
	if (cpu_tag_usual(d)) {
		cpu_tag_move_usual(d, d + CPU_TAG_LEN);
		*(cpu_tag_u16 *)tag = (u16)(CPU_TAG_ETHERTYPE_HI | (CPU_TAG_ETHERTYPE_LO << 8));
		*(cpu_tag_u32 *)(tag + 2) = CPU_TAG_PROTOCOL;
		*(cpu_tag_u16 *)(tag + 6) = dest67;
		return;
	}
	cpu_tag_move_other(d, d + CPU_TAG_LEN);
	tag[0] = CPU_TAG_ETHERTYPE_HI;
	tag[1] = CPU_TAG_ETHERTYPE_LO;
	tag[2] = CPU_TAG_PROTOCOL;
	tag[3] = 0;
	tag[4] = 0;
	tag[5] = 0;
	tag[6] = (u8)dest67;
	tag[7] = (u8)(dest67 >> 8);
#else
	cpu_tag_move_addrs(d, d + CPU_TAG_LEN);
	const u64 tag =
	    CPU_TAG_ETHERTYPE_HI | (CPU_TAG_ETHERTYPE_LO << 8) | (CPU_TAG_PROTOCOL << 16) | ((u64)dest67 << 48);
	__builtin_memcpy(d + ETH_ADDRS_LEN, &tag, CPU_TAG_LEN);
#endif
}

#endif
