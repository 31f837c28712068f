// SPDX-License-Identifier: LicenseRef-Proprietary
/* Module entry and exit of the switch module, and its module information. */
#include "glue/c_types.h"
#include <linux/init.h>
#include <linux/module.h>

#include "glue/licence.h"

#include "core/module_info.h"

int rtl8363nb_init(void);
void rtl8363nb_exit(void);

static int __init sw_module_init(void)
{
	return rtl8363nb_init();
}

static void __exit sw_module_exit(void)
{
	rtl8363nb_exit();
}

module_init(sw_module_init);
module_exit(sw_module_exit);

MODULE_DESCRIPTION(RTL8363NB_MODULE_DESCRIPTION);
MODULE_AUTHOR(RTL8363NB_MODULE_AUTHOR);
SW_MODULE_LICENSE(RTL8363NB_MODULE_LICENSE);
/* The release number, from the top-level VERSION file (kernel/Kbuild). */
MODULE_VERSION(RTL8363NB_MODULE_VERSION);
/* The kernel tree the module was built against (kernel/tree-key.sh), kept
 * in a section of its own, outside the module information: the VM test
 * refuses a module built for another tree than the kernel it boots. */
static const char sw_kernel_tree[] __attribute__((used, section(".sw_kernel_tree"))) = SW_KERNEL_TREE;
