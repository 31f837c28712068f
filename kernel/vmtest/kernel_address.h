/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* An address that the user-copy range check must refuse, for the VM
 * programs that pass kernel-space records: the start of the kernel's direct
 * map on x86-64, the start of kernel space with the 3G/1G split on 32-bit
 * ARM, and the top half of the address space anywhere else. */
#ifndef VMTEST_KERNEL_ADDRESS_H
#define VMTEST_KERNEL_ADDRESS_H

#if defined(__x86_64__)
#define VMTEST_KERNEL_ADDRESS 0xffff888000000000ul
#elif defined(__arm__)
#define VMTEST_KERNEL_ADDRESS 0xc0000000ul
#else
#define VMTEST_KERNEL_ADDRESS (1ul << (sizeof(long) * 8 - 1))
#endif

#endif
