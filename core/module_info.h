/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Module information, recorded by the kernel build's glue. */
#ifndef CORE_MODULE_INFO_H
#define CORE_MODULE_INFO_H

#define RTL8363NB_MODULE_NAME        "kelto_switch_specific_rtl8363nb"
#define RTL8363NB_MODULE_DESCRIPTION "rtl8363nb switch driver"
#define RTL8363NB_MODULE_AUTHOR      "Kelto switch driver team"
#define RTL8363NB_MODULE_LICENSE     "Proprietary"

#endif
