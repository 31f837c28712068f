// SPDX-License-Identifier: LicenseRef-Proprietary
// Freestanding: built for user space and, by bench/run.sh, with the
// kernel's flags.
#include "lower_bound.h"

#include "core/cpu_tag.h"

extern "C" __attribute__((noinline)) u8 *lb_rx(u8 *data)
{
	cpu_tag_move_addrs(data + CPU_TAG_LEN, data);
	return data + CPU_TAG_LEN;
}

extern "C" __attribute__((noinline)) u8 *lb_tx(u8 *data, u16 dest67)
{
	u8 *d = data - CPU_TAG_LEN;
	cpu_tag_insert_tx(d, dest67);
	return d;
}
