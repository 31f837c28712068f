// SPDX-License-Identifier: LicenseRef-Proprietary
/* Call trace and fault injection of the switch model. */
#include "chip_impl.h"
#include "control.h"
#include "faults.h"

namespace
{

constexpr u32 FAULT_MAX = MODEL_FAULT_MAX;
constexpr u32 FAULT_NAME_MAX = 64; /* longer than any chip API name */

struct fault {
	char fn[FAULT_NAME_MAX]; /* empty: any function */
	u32 countdown;           /* 0: unused */
	s32 code;
};

/* Every chip API call the model serves: a fault may name only
 * these (a misspelt name would never fire). */
const char *const k_chip_calls[] = {
    "rtk_cpu_enable_set",
    "rtk_cpu_tagPort_set",
    "rtk_eee_portEnable_get",
    "rtk_eee_portEnable_set",
    "rtk_filter_igrAcl_cfg_add",
    "rtk_filter_igrAcl_cfg_delAll",
    "rtk_filter_igrAcl_cfg_get",
    "rtk_filter_igrAcl_field_add",
    "rtk_filter_igrAcl_init",
    "rtk_filter_igrAcl_state_set",
    "rtk_igmp_static_router_port_set",
    "rtk_l2_addr_add",
    "rtk_l2_addr_del",
    "rtk_l2_addr_get",
    "rtk_l2_aging_get",
    "rtk_l2_aging_set",
    "rtk_l2_table_clear",
    "rtk_l2_ucastAddr_flush",
    "rtk_led_modeForce_set",
    "rtk_mirror_portBased_get",
    "rtk_mirror_portBased_set",
    "rtk_mirror_portIso_get",
    "rtk_mirror_portIso_set",
    "rtk_port_adminEnable_get",
    "rtk_port_adminEnable_set",
    "rtk_port_macForceLinkExt_get",
    "rtk_port_macForceLinkExt_set",
    "rtk_port_phyAutoNegoAbility_get",
    "rtk_port_phyAutoNegoAbility_set",
    "rtk_port_phyForceModeAbility_get",
    "rtk_port_phyForceModeAbility_set",
    "rtk_port_phyMdxStatus_get",
    "rtk_port_phyMdx_get",
    "rtk_port_phyMdx_set",
    "rtk_port_phyReg_get",
    "rtk_port_phyReg_set",
    "rtk_port_phyStatus_get",
    "rtk_qos_1pPriRemap_get",
    "rtk_qos_1pPriRemap_set",
    "rtk_qos_init",
    "rtk_qos_priMap_get",
    "rtk_qos_priMap_set",
    "rtk_qos_priSel_get",
    "rtk_rate_egrQueueBwCtrlEnable_set",
    "rtk_rate_egrQueueBwCtrlRate_set",
    "rtk_rate_shareMeter_set",
    "rtk_rate_stormControlMeterIdx_set",
    "rtk_rate_stormControlPortEnable_set",
    "rtk_stat_port_getAll",
    "rtk_stp_mstpState_get",
    "rtk_stp_mstpState_set",
    "rtk_switch_greenEthernet_get",
    "rtk_switch_greenEthernet_set",
    "rtk_switch_init",
    "rtk_switch_logPortMask_get",
    "rtk_switch_logicalPortCheck",
    "rtk_trap_unknownMcastPktAction_get",
    "rtk_trap_unknownMcastPktAction_set",
    "rtk_vlan_egrFilterEnable_get",
    "rtk_vlan_egrFilterEnable_set",
    "rtk_vlan_get",
    "rtk_vlan_init",
    "rtk_vlan_portIgrFilterEnable_set",
    "rtk_vlan_portPvid_get",
    "rtk_vlan_portPvid_set",
    "rtk_vlan_reservedVidAction_set",
    "rtk_vlan_reset",
    "rtk_vlan_set",
    "rtk_vlan_tagMode_set",
    "rtl8367c_getAsicPortDos",
    "rtl8367c_getAsicPortMirrorRxFunction",
    "rtl8367c_getAsicPortMirrorTxFunction",
    "rtl8367c_setAsicPortDos",
    "rtl8367c_setAsicReg",
};
constexpr u32 k_chip_call_count = sizeof(k_chip_calls) / sizeof(k_chip_calls[0]);

model_trace_sink_t g_sink;
u32 g_quiet; /* reads for tools: no trace, no fault, not counted */
void *g_sink_ctx;
fault g_faults[FAULT_MAX];
u32 g_calls;
/* The chip API is not reentrant: calls in progress, and calls begun while
 * another was in progress. Plain counters (ARMv5 kernels have no atomic
 * helpers for modules): under a caller that serialises they are exact, and
 * a caller that does not is seen at the latest when two calls meet. */
u32 g_inside;
u32 g_overlaps;
model_lock_fn g_lock;
model_lock_fn g_unlock;

/* The name is copied: callers may pass a temporary. */
int fault_put(const char *fn, u32 nth, s32 code)
{
	if (nth == 0 || code == 0)
		return -1;
	u32 len = 0;
	while (fn && fn[len] && len < FAULT_NAME_MAX)
		len++;
	if (len == FAULT_NAME_MAX)
		return -1;
	for (u32 i = 0; i < FAULT_MAX; i++) {
		if (g_faults[i].countdown == 0) {
			for (u32 k = 0; k <= len; k++)
				g_faults[i].fn[k] = k < len ? fn[k] : '\0';
			g_faults[i].countdown = nth;
			g_faults[i].code = code;
			return 0;
		}
	}
	return -1;
}

} // namespace

extern "C" void model_set_trace_sink(model_trace_sink_t sink, void *ctx)
{
	g_sink = sink;
	g_sink_ctx = ctx;
}

extern "C" void model_set_state_lock(model_lock_fn lock, model_lock_fn unlock)
{
	g_lock = lock;
	g_unlock = unlock;
}

extern "C" u32 model_call_count(void)
{
	return g_calls;
}

extern "C" void model_call_count_clear(void)
{
	g_calls = 0;
}

extern "C" int model_fault_known(const char *fn)
{
	if (!fn)
		return 0;
	for (u32 i = 0; i < k_chip_call_count; i++)
		if (model_streq(k_chip_calls[i], fn))
			return 1;
	return 0;
}

extern "C" const char *model_chip_call_name(u32 i)
{
	return i < k_chip_call_count ? k_chip_calls[i] : nullptr;
}

extern "C" int model_fault_add(const char *fn, u32 nth, s32 code)
{
	if (!model_fault_known(fn))
		return -1;
	return fault_put(fn, nth, code);
}

extern "C" int model_fault_any(u32 nth, s32 code)
{
	return fault_put(nullptr, nth, code);
}

extern "C" int model_fault_state_ok(void)
{
	for (const fault &f : g_faults) {
		if (f.countdown == 0)
			continue;
		u32 len = 0;
		while (len < FAULT_NAME_MAX && f.fn[len])
			len++;
		if (len == FAULT_NAME_MAX || f.code == 0 || (len && !model_fault_known(f.fn)))
			return 0;
	}
	return 1;
}

extern "C" void *model_fault_state(u32 *size)
{
	*size = sizeof(g_faults);
	return g_faults;
}

extern "C" void model_fault_clear(void)
{
	for (u32 i = 0; i < FAULT_MAX; i++)
		g_faults[i].countdown = 0;
}

extern "C" void model_quiet(int on)
{
	g_quiet = on ? 1 : 0;
}

extern "C" u32 model_overlap_count(void)
{
	return *(volatile u32 *)&g_overlaps;
}

extern "C" s32 model_fault_check(const char *fn)
{
	s32 fired = 0;
	if (g_inside++ != 0)
		g_overlaps++;
	if (g_lock)
		g_lock();
	if (g_quiet)
		return 0;
	g_calls++;
	for (u32 i = 0; i < FAULT_MAX; i++) {
		fault &f = g_faults[i];
		if (f.countdown == 0 || (f.fn[0] && !model_streq(f.fn, fn)))
			continue;
		if (--f.countdown == 0 && !fired)
			fired = f.code;
	}
	return fired;
}

extern "C" s32 model_call_end(struct model_call *call, s32 result)
{
	call->result = result;
	if (g_sink && !g_quiet)
		g_sink(call, g_sink_ctx);
	if (g_unlock)
		g_unlock();
	g_inside--;
	return result;
}
