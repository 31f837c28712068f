// SPDX-License-Identifier: LicenseRef-Proprietary
/* The model's virtual clock: milliseconds since power-on, advanced only by
 * model_clock_advance (swctl's `model tick MS`), never by wall time, so that
 * every result is reproducible from the calls and ticks that led to it.
 * Storm control meters refill and address table entries age on it.
 *
 * Power-on state: 0. rtk_switch_init resets the chip, not the clock. */
#include "chip_impl.h"
#include "control.h"
#include "stages.h"

namespace
{

u64 g_now_ms;

} // namespace

extern "C" void model_clock_reset(void)
{
	g_now_ms = 0;
}

extern "C" u64 model_clock_ms(void)
{
	return g_now_ms;
}

extern "C" void model_clock_advance(u32 ms)
{
	g_now_ms += ms;
	model_l2_age();
}

extern "C" void *model_clock_state(u32 *size)
{
	*size = sizeof(g_now_ms);
	return &g_now_ms;
}
