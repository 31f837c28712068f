// SPDX-License-Identifier: LicenseRef-Proprietary
/* The idempotent scalar setters: administrative state and MDI/MDIX mode.
 * Read, write only when the request differs, read back; every step traced. */
#include "setter_trace.h"
#include "include/chip_log.h"
#include "platform/kernel.h"

namespace
{

// Changes one numeric port setting without needless chip writes: scalar_set logs the request,
// reads the present value, and writes and reads back only if the two differ. Each setting is a
// constant table of chip calls and trace texts, so both entry points share one path, and no state
// is kept here between calls.
struct scalar_setter {
	const char *fn;
	rtk_api_ret_t (*get)(rtk_port_t, u32 *);
	rtk_api_ret_t (*set)(rtk_port_t, u32);
	const char *requested; /* "requested_state" */
	const char *current;   /* "current_state" */
	const char *get_calling;
	const char *get_call;
	const char *set_calling;
	const char *set_call;
};

const scalar_setter g_admin = {
    "kelto_port_adminEnable_set",
    rtk_port_adminEnable_get,
    rtk_port_adminEnable_set,
    "requested_state",
    "current_state",
    "Calling rtk_port_adminEnable_get(port, &current_state) ...",
    "rtk_port_adminEnable_get(port, &current_state)",
    "Calling rtk_port_adminEnable_set(port, requested_state) ...",
    "rtk_port_adminEnable_set(port, requested_state)",
};

const scalar_setter g_mdx = {
    "kelto_port_phyMdx_set",
    rtk_port_phyMdx_get,
    rtk_port_phyMdx_set,
    "requested_mode",
    "current_mode",
    "Calling rtk_port_phyMdx_get(port, &current_mode) ...",
    "rtk_port_phyMdx_get(port, &current_mode)",
    "Calling rtk_port_phyMdx_set(port, requested_mode) ...",
    "rtk_port_phyMdx_set(port, requested_mode)",
};

void log_value(const char *fn, const char *name, u32 v)
{
	sw_printk(KERN_DEBUG "%s(): %s = %d\n", fn, name, (int)v);
}

// Serves both the first read and the read-back. On failure the chip's code is traced and returned,
// and no value is logged.
s32 read_current(const scalar_setter &s, u32 port, u32 *current)
{
	sw_printk(SW_TRACE_CALLING_FMT, s.fn, s.get_calling);
	const rtk_api_ret_t ret = s.get(port, current);
	if (ret != 0) {
		sw_trace_error(s.fn, s.get_call, ret);
		return ret;
	}
	log_value(s.fn, s.current, *current);
	return 0;
}

s32 scalar_set(const scalar_setter &s, u32 port, u32 requested)
{
	setter_banner(s.fn, port);
	log_value(s.fn, s.requested, requested);

	u32 current = 0;
	s32 ret = read_current(s, port, &current);
	if (ret != 0)
		return ret;
	// Example: requesting 1 while the chip reports 1 ends after one chip call; requesting 1 while
	// it reports 0 takes three, namely read, write and read.
	if (requested == current) {
		sw_printk(KERN_DEBUG "%s(): %s(%d) == %s(%d) Therefore, NOP.\n", s.fn, s.requested, (int)requested,
		          s.current, (int)current);
		return 0;
	}

	sw_printk(SW_TRACE_CALLING_FMT, s.fn, s.set_calling);
	// Once this succeeds the write has been made, yet a failed read-back still makes the whole
	// call return an error.
	ret = s.set(port, requested);
	if (ret != 0) {
		sw_trace_error(s.fn, s.set_call, ret);
		return ret;
	}
	/* The value read back is only logged. */
	return read_current(s, port, &current);
}

} // namespace

extern "C" s32 kelto_port_adminEnable_set(u32 port, u32 requested_state)
{
	return scalar_set(g_admin, port, requested_state);
}

extern "C" s32 kelto_port_phyMdx_set(u32 port, u32 requested_mode)
{
	return scalar_set(g_mdx, port, requested_mode);
}
