// SPDX-License-Identifier: LicenseRef-Proprietary
/* Rates of the model: the shared meters, storm control per port and storm
 * group (its meter and whether it is on) and the egress bandwidth control of
 * each port's queues. At power-on every meter is a bit-rate meter at the
 * highest rate with the inter-frame gap counted, and nothing is on.
 *
 * Storm control in the frame path: a frame entering a port is of storm
 * group 3 (broadcast), 1 (multicast: the model keeps no multicast group
 * table, so every multicast frame is unknown; group 2, known multicast,
 * meets no frame) or 0 (unicast to an address the table does not know).
 * When the port's storm control of that group is on, its meter decides.
 * Each meter is a token bucket on the virtual clock:
 *   - a bit-rate meter (type 0) runs at `rate` kbit/s (rate bits each
 *     millisecond); a frame costs its length with the FCS, plus 20 bytes
 *     of preamble and inter-frame gap when the meter counts the gap, in
 *     bits;
 *   - a packet-rate meter (type 1) runs at `rate` frames a second; a frame
 *     costs one;
 *   - the bucket holds 100 ms at the rate, and at least one frame of the
 *     largest size; it is full at power-on and whenever the meter is set;
 *   - a frame passes when the bucket holds its cost, which is then taken
 *     out; otherwise it is dropped and the bucket stays as it is.
 * Bucket power-on state: full, last filled at clock 0.
 *
 * Egress bandwidth control of a port's queue: when it is on, a frame
 * leaving the port through that queue meets the queue's meter, a token
 * bucket like storm control's but holding 10 ms at the rate (at least one
 * frame): the model keeps no queue in which a burst could wait, so what
 * the queue's buffer would hold is taken as that short burst, and a frame
 * beyond it is dropped on that port. The egress bucket is the meter's own
 * (queues sharing a meter share it), apart from the meter's storm-control
 * bucket; setting the meter fills both. */
#include "chip_impl.h"
#include "control.h"
#include "pipeline.h"
#include "traffic.h"

namespace
{

constexpr u32 PORT_SLOTS = 3; /* chip ports 1, 3, 16 */

struct limit {
	u32 meter;
	u32 enable;
};

constexpr u32 BUCKET_MS = 100;
constexpr u32 EGRESS_BUCKET_MS = 10;
constexpr u32 IFG_BYTES = 20;  /* preamble 8, inter-frame gap 12 */
constexpr u32 PPS_UNIT = 1000; /* a packet-rate bucket counts thousandths */
constexpr u32 BIG_FRAME_BITS = (MODEL_FRAME_MAX + MODEL_CPU_TAG_LEN + 4 + IFG_BYTES) * 8;

struct bucket {
	u64 tokens; /* bits (bit rate) or thousandths of a frame (packet rate) */
	u64 last_ms;
};

struct rate_state {
	model_meter meters[METER_NUM];
	bucket buckets[METER_NUM];
	bucket egr_buckets[METER_NUM];
	limit storm[PORT_SLOTS][STORM_GROUP_NUM];
	limit egr[PORT_SLOTS][QOS_QUEUE_MAX];
};

rate_state g_rate;

/* The bucket holds `ms` (100 ms for storm control) at the rate, at least
 * one frame. */
u64 bucket_depth(const model_meter &m, u32 ms = BUCKET_MS)
{
	const u64 d = (u64)m.rate * ms;
	if (m.type == METER_TYPE_PPS)
		return d < PPS_UNIT ? PPS_UNIT : d;
	return d < BIG_FRAME_BITS ? BIG_FRAME_BITS : d;
}

/* Slot of an existing chip port, or PORT_SLOTS. */
u32 port_slot(u32 port)
{
	switch (port) {
	case 1:
		return 0;
	case 3:
		return 1;
	case 16:
		return 2;
	default:
		return PORT_SLOTS;
	}
}

/* Refills the bucket for the time since it was last filled (full after its
 * depth in time), then takes a frame's cost when it holds it: 1, else 0 and
 * the bucket stays as it is. */
int bucket_take(bucket &b, const model_meter &mt, u32 depth_ms, u32 wire_len)
{
	const u64 now = model_clock_ms();
	const u64 depth = bucket_depth(mt, depth_ms);
	const u64 elapsed = now - b.last_ms;
	if (elapsed >= depth_ms)
		b.tokens = depth;
	else
		b.tokens += (u64)mt.rate * (u32)elapsed; /* kbit/s: bits a ms; frames/s: thousandths a ms */
	if (b.tokens > depth)
		b.tokens = depth;
	b.last_ms = now;
	const u64 cost = mt.type == METER_TYPE_PPS ? PPS_UNIT : (u64)(wire_len + (mt.ifg_include ? IFG_BYTES : 0)) * 8;
	if (b.tokens < cost)
		return 0;
	b.tokens -= cost;
	return 1;
}

} // namespace

extern "C" void model_rate_reset(void)
{
	g_rate = rate_state{};
	for (u32 i = 0; i < METER_NUM; i++)
		g_rate.meters[i] = model_meter{METER_TYPE_BPS, METER_RATE_MAX, 1};
	model_rate_refill();
}

extern "C" int model_storm_admit(u32 port, u32 group, u32 wire_len)
{
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS || group >= STORM_GROUP_NUM || !g_rate.storm[s][group].enable)
		return 1;
	const u32 m = g_rate.storm[s][group].meter;
	if (m >= METER_NUM)
		return 1;
	return bucket_take(g_rate.buckets[m], g_rate.meters[m], BUCKET_MS, wire_len);
}

extern "C" int model_egress_admit(u32 port, u32 queue, u32 wire_len)
{
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS || queue >= QOS_QUEUE_MAX || !g_rate.egr[s][queue].enable)
		return 1;
	const u32 m = g_rate.egr[s][queue].meter;
	if (m >= METER_NUM)
		return 1;
	return bucket_take(g_rate.egr_buckets[m], g_rate.meters[m], EGRESS_BUCKET_MS, wire_len);
}

extern "C" void model_rate_refill(void)
{
	const u64 now = model_clock_ms();
	for (u32 i = 0; i < METER_NUM; i++) {
		g_rate.buckets[i] = bucket{bucket_depth(g_rate.meters[i]), now};
		g_rate.egr_buckets[i] = bucket{bucket_depth(g_rate.meters[i], EGRESS_BUCKET_MS), now};
	}
}

extern "C" s32 model_meter_get(u32 index, struct model_meter *m)
{
	if (index >= METER_NUM || !m)
		return CHIP_ERR_METER;
	*m = g_rate.meters[index];
	return CHIP_OK;
}

extern "C" s32 model_storm_get(u32 port, u32 group, u32 *meter, u32 *enable)
{
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return CHIP_ERR_PORT_ID;
	if (group >= STORM_GROUP_NUM)
		return CHIP_ERR_INPUT;
	*meter = g_rate.storm[s][group].meter;
	*enable = g_rate.storm[s][group].enable;
	return CHIP_OK;
}

extern "C" s32 model_egr_queue_get(u32 port, u32 queue, u32 *meter, u32 *enable)
{
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return CHIP_ERR_PORT_ID;
	if (queue >= QOS_QUEUE_MAX)
		return CHIP_ERR_QUEUE;
	*meter = g_rate.egr[s][queue].meter;
	*enable = g_rate.egr[s][queue].enable;
	return CHIP_OK;
}

extern "C" rtk_api_ret_t rtk_rate_shareMeter_set(u32 index, u32 type, u32 rate, rtk_enable_t ifg_include)
{
	MODEL_BEGIN("rtk_rate_shareMeter_set", 4, MODEL_ARG_U32("index", index), MODEL_ARG_U32("type", type),
	            MODEL_ARG_U32("rate", rate), MODEL_ARG_U32("ifg_include", ifg_include));
	if (index >= METER_NUM)
		return MODEL_END(CHIP_ERR_METER);
	if (type > METER_TYPE_PPS || rate > METER_RATE_MAX || ifg_include > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_rate.meters[index] = model_meter{type, rate, ifg_include};
	g_rate.buckets[index] = bucket{bucket_depth(g_rate.meters[index]), model_clock_ms()};
	g_rate.egr_buckets[index] = bucket{bucket_depth(g_rate.meters[index], EGRESS_BUCKET_MS), model_clock_ms()};
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_rate_egrQueueBwCtrlRate_set(rtk_port_t port, u32 queue, u32 meter_index)
{
	MODEL_BEGIN("rtk_rate_egrQueueBwCtrlRate_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("queue", queue),
	            MODEL_ARG_U32("meter_index", meter_index));
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (queue >= QOS_QUEUE_MAX)
		return MODEL_END(CHIP_ERR_QUEUE);
	if (meter_index >= METER_NUM)
		return MODEL_END(CHIP_ERR_METER);
	g_rate.egr[s][queue].meter = meter_index;
	return MODEL_END(CHIP_OK);
}

/* Queue 0xFF stands for every queue of the port. */
extern "C" rtk_api_ret_t rtk_rate_egrQueueBwCtrlEnable_set(rtk_port_t port, u32 queue, rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_rate_egrQueueBwCtrlEnable_set", 3, MODEL_ARG_U32("port", port), MODEL_ARG_U32("queue", queue),
	            MODEL_ARG_U32("enable", enable));
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (queue >= QOS_QUEUE_MAX && queue != 0xFF)
		return MODEL_END(CHIP_ERR_QUEUE);
	if (enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	for (u32 q = 0; q < QOS_QUEUE_MAX; q++)
		if (queue == 0xFF || queue == q)
			g_rate.egr[s][q].enable = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_rate_stormControlPortEnable_set(rtk_port_t port, u32 storm_type, rtk_enable_t enable)
{
	MODEL_BEGIN("rtk_rate_stormControlPortEnable_set", 3, MODEL_ARG_U32("port", port),
	            MODEL_ARG_U32("storm_type", storm_type), MODEL_ARG_U32("enable", enable));
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (storm_type >= STORM_GROUP_NUM || enable > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_rate.storm[s][storm_type].enable = enable;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_rate_stormControlMeterIdx_set(rtk_port_t port, u32 storm_type, u32 index)
{
	MODEL_BEGIN("rtk_rate_stormControlMeterIdx_set", 3, MODEL_ARG_U32("port", port),
	            MODEL_ARG_U32("storm_type", storm_type), MODEL_ARG_U32("index", index));
	const u32 s = port_slot(port);
	if (s == PORT_SLOTS)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (storm_type >= STORM_GROUP_NUM)
		return MODEL_END(CHIP_ERR_INPUT);
	if (index >= METER_NUM)
		return MODEL_END(CHIP_ERR_METER);
	g_rate.storm[s][storm_type].meter = index;
	return MODEL_END(CHIP_OK);
}

/* Meters as rtk_rate_shareMeter_set takes them, buckets no fuller than
 * their depth and filled no later than now, storm and egress controls on a
 * meter of the switch. */
extern "C" int model_rate_state_ok(void)
{
	const u64 now = model_clock_ms();
	for (u32 i = 0; i < METER_NUM; i++) {
		const model_meter &m = g_rate.meters[i];
		if (m.type > METER_TYPE_PPS || m.rate > METER_RATE_MAX || m.ifg_include > 1)
			return 0;
		const bucket &b = g_rate.buckets[i], &e = g_rate.egr_buckets[i];
		if (b.tokens > bucket_depth(m) || b.last_ms > now || e.tokens > bucket_depth(m, EGRESS_BUCKET_MS) ||
		    e.last_ms > now)
			return 0;
	}
	for (u32 s = 0; s < PORT_SLOTS; s++) {
		for (const limit &l : g_rate.storm[s])
			if (l.meter >= METER_NUM || l.enable > 1)
				return 0;
		for (const limit &l : g_rate.egr[s])
			if (l.meter >= METER_NUM || l.enable > 1)
				return 0;
	}
	return 1;
}

extern "C" void *model_rate_state(u32 *size)
{
	*size = sizeof(g_rate);
	return &g_rate;
}
