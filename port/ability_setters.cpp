// SPDX-License-Identifier: LicenseRef-Proprietary
/* The idempotent ability setters: auto-negotiation abilities (with the
 * memory of the last request per front port) and forced-mode abilities.
 * After a write they read the abilities back and dump seven PHY registers. */
#include "setter_trace.h"
#include "include/chip_log.h"
#include "platform/kernel.h"

namespace
{

// Runs one shared sequence of read, compare, write and read-back for two kinds of PHY ability,
// with a constant table per kind supplying the chip calls and the trace text. The exported setters
// only pick the table; ability_set does the work, stops at the first nonzero code and returns it
// unchanged. The auto-negotiation table alone also compares against the port's last request, which
// outlives the call.
struct ability_setter {
	const char *fn;
	rtk_api_ret_t (*get)(rtk_port_t, rtk_port_phy_ability_t *);
	rtk_api_ret_t (*set)(rtk_port_t, rtk_port_phy_ability_t *);
	const char *get_calling;
	const char *get_call;
	const char *set_calling;
	const char *set_call;
	bool remembers; /* consults and updates last_requested_ability */
};

const ability_setter g_autonego = {
    "kelto_port_phyAutoNegoAbility_set",
    rtk_port_phyAutoNegoAbility_get,
    rtk_port_phyAutoNegoAbility_set,
    "Calling rtk_port_phyAutoNegoAbility_get(port, &current_ability) ...",
    "rtk_port_phyAutoNegoAbility_get(port, &current_ability)",
    "Calling rtk_port_phyAutoNegoAbility_set(port, requested_ability_ptr) ...",
    "rtk_port_phyAutoNegoAbility_set(port, requested_ability_ptr)",
    true,
};

const ability_setter g_forcemode = {
    "kelto_port_phyForceModeAbility_set",
    rtk_port_phyForceModeAbility_get,
    rtk_port_phyForceModeAbility_set,
    "Calling rtk_port_phyForceModeAbility_get(port, &current_ability) ...",
    "rtk_port_phyForceModeAbility_get(port, &current_ability)",
    "Calling rtk_port_phyForceModeAbility_set(port, requested_ability_ptr) ...",
    "rtk_port_phyForceModeAbility_set(port, requested_ability_ptr)",
    false,
};

s32 read_current(const ability_setter &s, u32 port, rtk_port_phy_ability_t *current)
{
	sw_printk(SW_TRACE_CALLING_FMT, s.fn, s.get_calling);
	const rtk_api_ret_t ret = s.get(port, current);
	if (ret != 0) {
		sw_trace_error(s.fn, s.get_call, ret);
		return ret;
	}
	setter_log_ability(s.fn, "current_ability", current);
	return 0;
}

s32 ability_set(const ability_setter &s, u32 port, rtk_port_phy_ability_t *requested)
{
	setter_banner(s.fn, port);
	setter_log_ability(s.fn, "requested_ability", requested);

	rtk_port_phy_ability_t current;
	// Zeroed so that a field the getter leaves alone does not reach the comparisons as stack
	// garbage.
	__builtin_memset(&current, 0, sizeof(current));
	s32 ret = read_current(s, port, &current);
	if (ret != 0)
		return ret;

	rtk_port_phy_ability_t *memory = s.remembers ? setter_ability_memory(port) : nullptr;
	/* A port that a forced mode took off auto-negotiation gets the request
	 * written even when it repeats the last one. */
	const bool leaving_forced = current.AutoNegotiation == 0 && requested->AutoNegotiation == 1;
	// A request equal to the remembered one ends here even if the chip's current abilities differ
	// from it. With AutoNegotiation read as 0 and requested as 1 this test is passed over, and
	// only the comparison with the current abilities below can still stop the write.
	if (memory && !leaving_forced && is_ability_equal(*requested, *memory)) {
		sw_printk(SW_TRACE_CALLING_FMT, s.fn, "requested_ability == last_requested_ability Therefore, NOP.");
		return 0;
	}
	if (is_ability_equal(*requested, current)) {
		sw_printk(SW_TRACE_CALLING_FMT, s.fn, "requested_ability == current_ability Therefore, NOP.");
		return 0;
	}

	sw_printk(SW_TRACE_CALLING_FMT, s.fn, s.set_calling);
	ret = s.set(port, requested); /* the caller's record itself */
	if (ret != 0) {
		sw_trace_error(s.fn, s.set_call, ret);
		return ret;
	}
	// Reads back into the same record for the log only: the result is not compared with the
	// request, so a difference does not fail the call.
	ret = read_current(s, port, &current);
	if (ret != 0)
		return ret;
	ret = setter_dump_phy_regs(s.fn, port);
	if (ret != 0)
		return ret;

	// Reached only once the write, the read-back and the dump have all succeeded; every earlier
	// return leaves the remembered request as it was.
	if (memory)
		*memory = *requested;
	return 0;
}

} // namespace

extern "C" s32 kelto_port_phyAutoNegoAbility_set(u32 port, rtk_port_phy_ability_t *requested_ability)
{
	return ability_set(g_autonego, port, requested_ability);
}

extern "C" s32 kelto_port_phyForceModeAbility_set(u32 port, rtk_port_phy_ability_t *requested_ability)
{
	return ability_set(g_forcemode, port, requested_ability);
}
