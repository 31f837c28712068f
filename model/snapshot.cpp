// SPDX-License-Identifier: LicenseRef-Proprietary
/* A snapshot of the whole switch state: every family's state block and the
 * virtual clock, one after the other. The trace sink, the fault table and
 * the call count are the embedding program's and stay out of it (a tool
 * that keeps pending faults saves model_fault_state on its own). */
#include "chip_impl.h"
#include "control.h"
#include "pipeline.h"

namespace
{

typedef void *(*state_fn)(u32 *size);

const state_fn g_blocks[] = {
    model_switch_state, model_port_state, model_acl_state,    model_l2_state,  model_vlan_state, model_mcast_state,
    model_qos_state,    model_rate_state, model_mirror_block, model_dos_state, model_stat_state, model_clock_state,
};

struct state_check {
	const char *family;
	int (*ok)(void);
};

/* The clock and the counters hold any value. */
const state_check g_checks[] = {
    {"switch", model_switch_state_ok}, {"port", model_port_state_ok}, {"acl", model_acl_state_ok},
    {"l2", model_l2_state_ok},         {"vlan", model_vlan_state_ok}, {"mcast", model_mcast_state_ok},
    {"qos", model_qos_state_ok},       {"rate", model_rate_state_ok}, {"mirror", model_mirror_state_ok},
    {"dos", model_dos_state_ok},
};

} // namespace

extern "C" const char *model_state_check(void)
{
	for (const state_check &c : g_checks)
		if (!c.ok())
			return c.family;
	return nullptr;
}

extern "C" u32 model_state_size(void)
{
	u32 total = 0;
	for (state_fn f : g_blocks) {
		u32 n = 0;
		f(&n);
		total += n;
	}
	return total;
}

extern "C" u32 model_state_blocks(u32 *sizes, u32 max)
{
	u32 i = 0;
	for (state_fn f : g_blocks) {
		u32 n = 0;
		f(&n);
		if (i < max)
			sizes[i] = n;
		i++;
	}
	return i;
}

extern "C" void model_state_save(void *buf)
{
	u8 *out = (u8 *)buf;
	for (state_fn f : g_blocks) {
		u32 n = 0;
		const void *p = f(&n);
		__builtin_memcpy(out, p, n);
		out += n;
	}
}

extern "C" void model_state_restore(const void *buf)
{
	const u8 *in = (const u8 *)buf;
	for (state_fn f : g_blocks) {
		u32 n = 0;
		void *p = f(&n);
		__builtin_memcpy(p, in, n);
		in += n;
	}
}

extern "C" void model_dynamic_reset(void)
{
	model_rate_refill();
	model_l2_forget_dynamic();
}
