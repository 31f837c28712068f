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

#endif
