/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The licence tag of the three modules. A test build for a kernel with
 * lockdep (make -C kernel TEST_GPL_LICENCE=1) tags them GPL instead: such a
 * kernel exports its lock-tracking mutex calls to GPL modules only and
 * stops checking locks once a module of another licence is loaded. Those
 * modules differ in nothing else, are built apart and never installed. */
#ifndef KERNEL_GLUE_LICENCE_H
#define KERNEL_GLUE_LICENCE_H

#include <linux/module.h>

#ifdef SW_TEST_GPL_LICENCE
#define SW_MODULE_LICENSE(tag) MODULE_LICENSE("GPL")
#else
#define SW_MODULE_LICENSE(tag) MODULE_LICENSE(tag)
#endif

#endif
