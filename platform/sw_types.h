/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Fixed-width types for the freestanding sources (module and switch model).
 * Built from the compiler's own type macros so that no libc or kernel header
 * is needed; the same definitions hold in user space and in the kernel. */
#ifndef SW_TYPES_H
#define SW_TYPES_H

typedef __UINT8_TYPE__ u8;
typedef __UINT16_TYPE__ u16;
typedef __UINT32_TYPE__ u32;
typedef __UINT64_TYPE__ u64;
typedef __INT8_TYPE__ s8;
typedef __INT16_TYPE__ s16;
typedef __INT32_TYPE__ s32;
typedef __INT64_TYPE__ s64;
typedef __SIZE_TYPE__ sw_size_t;
typedef __UINTPTR_TYPE__ sw_uptr;

#endif
