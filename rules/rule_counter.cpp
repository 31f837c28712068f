// SPDX-License-Identifier: LicenseRef-Proprietary
/* The rule counter: the table index at which the next rule is written. */
#include "../include/rtl8363nb_ops.h"

u32 nextFreeRuleNum;
