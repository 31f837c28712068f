/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* C glue beside the kernel headers: the platform headers' fixed-width types
 * are the kernel's own (u8, u16, u32 are the same types; u64 differs only in
 * spelling on 64-bit targets), so the freestanding definitions stay out. */
#ifndef KERNEL_GLUE_C_TYPES_H
#define KERNEL_GLUE_C_TYPES_H

#include <linux/types.h>

#define SW_TYPES_H
typedef size_t sw_size_t;
typedef uintptr_t sw_uptr;

#endif
