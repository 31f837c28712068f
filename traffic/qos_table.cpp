// SPDX-License-Identifier: LicenseRef-Proprietary
/* The priority-to-queue table handed to the chip for eight queues. */
#include "../include/rtl8363nb_ops.h"

u32 pri2qid[QOS_PRI_NUM];
