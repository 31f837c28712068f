/* Call trace and fault injection of the switch model. */
#include "model.h"

namespace
{

constexpr u32 FAULT_MAX = 16;
constexpr u32 FAULT_NAME_MAX = 64; /* longer than any chip API name */

struct fault {
	char fn[FAULT_NAME_MAX]; /* empty: any function */
	u32 countdown;           /* 0: unused */
	s32 code;
};

model_trace_sink_t g_sink;
void *g_sink_ctx;
fault g_faults[FAULT_MAX];
u32 g_calls;
/* The chip API is not reentrant: calls in progress, and calls begun while
 * another was in progress. Plain counters (ARMv5 kernels have no atomic
 * helpers for modules): under a caller that serialises they are exact, and
 * a caller that does not is seen at the latest when two calls meet. */
u32 g_inside;
u32 g_overlaps;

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

extern "C" u32 model_call_count(void)
{
	return g_calls;
}

extern "C" void model_call_count_clear(void)
{
	g_calls = 0;
}

extern "C" int model_fault_add(const char *fn, u32 nth, s32 code)
{
	if (!fn || !fn[0])
		return -1;
	return fault_put(fn, nth, code);
}

extern "C" int model_fault_any(u32 nth, s32 code)
{
	return fault_put(nullptr, nth, code);
}

extern "C" void model_fault_clear(void)
{
	for (u32 i = 0; i < FAULT_MAX; i++)
		g_faults[i].countdown = 0;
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
	if (g_sink)
		g_sink(call, g_sink_ctx);
	g_inside--;
	return result;
}
