// SPDX-License-Identifier: LicenseRef-Proprietary
#include "chip_trace.h"

#include <cstdio>
#include <mutex>

#include "../model/model.h"

using nlohmann::json;

namespace
{

// Guards both g_calls and g_enabled. The sink and the exported functions that touch either one
// take this lock, so a reader sees whole entries and never a vector in the middle of growing.
std::mutex g_mutex;
// Recorded calls in arrival order, oldest first. An index into this vector stays meaningful until
// chip_trace_clear empties it.
std::vector<json> g_calls;
bool g_enabled = true;

// Formats six octets as lowercase, zero-padded hex, so a first octet of 1 prints as "01". The
// buffer holds 12 digits, 5 colons and the terminating NUL, 18 bytes in total.
std::string mac_text(const rtk_mac_t &m)
{
	char b[18];
	snprintf(b, sizeof(b), "%02x:%02x:%02x:%02x:%02x:%02x", m.octet[0], m.octet[1], m.octet[2], m.octet[3],
	         m.octet[4], m.octet[5]);
	return b;
}

json vm(const rtk_filter_u32_t &v)
{
	return json{{"value", v.value}, {"mask", v.mask}};
}

json care_tags(const rtk_filter_care_tag_t &c)
{
	// Starting from an explicit array makes an empty tag list serialise as [] instead of null.
	json a = json::array();
	for (const auto &t : c.tag)
		a.push_back(vm(t));
	return a;
}

// Turns one argument into JSON by value, so the log keeps no pointer into the caller's memory. The
// kind tag alone decides which type a.ptr is cast to, so a new kind needs a case here that matches
// what the model passes.
json decode(const model_arg &a)
{
	// Handled before the null check because a plain integer travels in a.value and its ptr is not
	// consulted.
	if (a.kind == MA_U32)
		return a.value;
	// A null pointer argument is recorded as JSON null, which keeps its position in the args
	// array.
	if (!a.ptr)
		return nullptr;
	switch (a.kind) {
	case MA_PU32:
		return *static_cast<const u32 *>(a.ptr);
	case MA_MAC:
		return mac_text(*static_cast<const rtk_mac_t *>(a.ptr));
	case MA_ABILITY: {
		const auto &r = *static_cast<const rtk_port_phy_ability_t *>(a.ptr);
		return json{{"AutoNegotiation", r.AutoNegotiation},
		            {"Half_10", r.Half_10},
		            {"Full_10", r.Full_10},
		            {"Half_100", r.Half_100},
		            {"Full_100", r.Full_100},
		            {"Full_1000", r.Full_1000},
		            {"FC", r.FC},
		            {"AsyFC", r.AsyFC}};
	}
	case MA_MACFORCE: {
		const auto &r = *static_cast<const rtk_port_mac_ability_t *>(a.ptr);
		return json{{"force_mode", r.force_mode},
		            {"speed", r.speed},
		            {"duplex", r.duplex},
		            {"link", r.link},
		            {"auto_negotiation", r.auto_negotiation},
		            {"tx_pause", r.tx_pause},
		            {"rx_pause", r.rx_pause}};
	}
	case MA_FILTER_FIELD: {
		const auto &r = *static_cast<const rtk_filter_field_t *>(a.ptr);
		json j{{"fieldType", r.fieldType}, {"dataType", r.dataType}};
		// Just one of "mac", "etherType" or "tag" is emitted, chosen by fieldType. Any type other
		// than the two MAC kinds and the Ethertype is read through r.tag.
		if (r.fieldType == FILTER_FIELD_DMAC || r.fieldType == FILTER_FIELD_SMAC)
			j["mac"] = json{{"value", mac_text(r.mac.value)}, {"mask", mac_text(r.mac.mask)}};
		else if (r.fieldType == FILTER_FIELD_ETHERTYPE)
			j["etherType"] = vm(r.etherType);
		else
			j["tag"] = json{{"pri", vm(r.tag.pri)}, {"cfi", vm(r.tag.cfi)}, {"vid", vm(r.tag.vid)}};
		return j;
	}
	case MA_FILTER_CFG: {
		const auto &r = *static_cast<const rtk_filter_cfg_t *>(a.ptr);
		// Counts the linked fields without decoding them. The limit of 64 ends the walk even if
		// the list loops back on itself, so a result of 64 means "64 or more".
		u32 n = 0;
		for (const rtk_filter_field_t *f = r.fieldHead; f && n < 64; f = f->next)
			n++;
		return json{{"fields", n},
		            {"careTag", care_tags(r.careTag)},
		            {"activeport", vm(r.activeport)},
		            {"invert", r.invert}};
	}
	case MA_FILTER_ACTION: {
		const auto &r = *static_cast<const rtk_filter_action_t *>(a.ptr);
		// Lists the indices of enabled actions: flags set at 0 and 2 give [0, 2]. The parameters
		// below are recorded whether or not their action is enabled, so read them together with
		// this list.
		json en = json::array();
		for (u32 i = 0; i < FILTER_ACT_NUM; i++)
			if (r.actEnable[i])
				en.push_back(i);
		return json{{"actEnable", en},
		            {"filterCvlanVid", r.filterCvlanVid},
		            {"filterSvlanVid", r.filterSvlanVid},
		            {"filterPolicingIdx", r.filterPolicingIdx},
		            {"filterPortmask", r.filterPortmask},
		            {"filterPriority", r.filterPriority},
		            {"filterPin", r.filterPin}};
	}
	case MA_FILTER_RAW: {
		const auto &r = *static_cast<const rtk_filter_cfg_raw_t *>(a.ptr);
		return json{{"dataFieldRaw", r.dataFieldRaw},
		            {"careFieldRaw", r.careFieldRaw},
		            {"fieldRawType", r.fieldRawType},
		            {"careTag", care_tags(r.careTag)},
		            {"activeport", vm(r.activeport)},
		            {"invert", r.invert},
		            {"valid", r.valid}};
	}
	case MA_L2_UCAST: {
		const auto &r = *static_cast<const rtk_l2_ucastAddr_t *>(a.ptr);
		return json{{"ivl", r.ivl},           {"cvid", r.cvid},           {"fid", r.fid},
		            {"efid", r.efid},         {"port", r.port},           {"sa_block", r.sa_block},
		            {"da_block", r.da_block}, {"auth", r.auth},           {"is_static", r.is_static},
		            {"priority", r.priority}, {"sa_pri_en", r.sa_pri_en}, {"fwd_pri_en", r.fwd_pri_en}};
	}
	case MA_L2_FLUSH: {
		const auto &r = *static_cast<const rtk_l2_flushCfg_t *>(a.ptr);
		return json{{"flushByVid", r.flushByVid},           {"vid", r.vid},
		            {"flushByFid", r.flushByFid},           {"fid", r.fid},
		            {"flushByPort", r.flushByPort},         {"port", r.port},
		            {"flushStaticAddr", r.flushStaticAddr}, {"flushAddrOnAllPorts", r.flushAddrOnAllPorts}};
	}
	case MA_VLAN_CFG: {
		const auto &r = *static_cast<const rtk_vlan_cfg_t *>(a.ptr);
		return json{{"mbr", r.mbr},           {"untag", r.untag},         {"ivl_en", r.ivl_en},
		            {"fid_msti", r.fid_msti}, {"envlanpol", r.envlanpol}, {"meteridx", r.meteridx},
		            {"vbpen", r.vbpen},       {"vbpri", r.vbpri}};
	}
	case MA_PRI2Q: {
		// The argument is a bare pointer to the first element, so the caller's table must hold at
		// least QOS_PRI_NUM entries.
		const u32 *t = static_cast<const u32 *>(a.ptr);
		return json(std::vector<u32>(t, t + QOS_PRI_NUM));
	}
	case MA_PRISEL: {
		const auto &r = *static_cast<const rtk_priority_select_t *>(a.ptr);
		return json{{"port_pri", r.port_pri}, {"dot1q_pri", r.dot1q_pri}, {"acl_pri", r.acl_pri},
		            {"dscp_pri", r.dscp_pri}, {"cvlan_pri", r.cvlan_pri}, {"svlan_pri", r.svlan_pri},
		            {"dmac_pri", r.dmac_pri}, {"smac_pri", r.smac_pri}};
	}
	case MA_STAT: {
		const auto *c = static_cast<const u64 *>(a.ptr);
		// The size constant is divided by 8 to turn bytes into a number of u64 counters; 80 bytes
		// would give 10 entries.
		return json(std::vector<u64>(c, c + STAT_PORT_CNTR_SIZE / 8));
	}
	// An unhandled kind also becomes null, so in the log it looks the same as a null pointer.
	default:
		return nullptr;
	}
}

// Callback handed to the model. Decoding and appending happen under one lock, so entries from
// different threads do not interleave.
void sink(const model_call *call, void *)
{
	std::lock_guard<std::mutex> lock(g_mutex);
	// Calls arriving while recording is off are dropped, not queued for later.
	if (!g_enabled)
		return;
	json args = json::array();
	// Bounded by MODEL_MAX_ARGS as well as argc, so an oversized count cannot read past the
	// argument array.
	for (u32 i = 0; i < call->argc && i < MODEL_MAX_ARGS; i++)
		args.push_back(decode(call->argv[i]));
	g_calls.push_back(json{{"call", call->fn}, {"args", std::move(args)}, {"result", call->result}});
}

} // namespace

namespace host
{

void chip_trace_install()
{
	// Installed again each time: a test may have put its own sink in between.
	std::lock_guard<std::mutex> lock(g_mutex);
	model_set_trace_sink(sink, nullptr);
}

// Empties the log but leaves the sink installed and the enabled flag as it was. Positions taken
// earlier from chip_trace_count no longer match afterwards.
void chip_trace_clear()
{
	std::lock_guard<std::mutex> lock(g_mutex);
	g_calls.clear();
}

// Returns a copy made under the lock, so the caller can walk it while new calls are still being
// recorded.
std::vector<json> chip_trace()
{
	std::lock_guard<std::mutex> lock(g_mutex);
	return g_calls;
}

// Take this before an operation and pass it to chip_trace_since afterwards to get just the calls
// recorded in between.
size_t chip_trace_count()
{
	std::lock_guard<std::mutex> lock(g_mutex);
	return g_calls.size();
}

std::vector<json> chip_trace_since(size_t first)
{
	std::lock_guard<std::mutex> lock(g_mutex);
	// A start at or past the end yields an empty result and keeps the iterator arithmetic below in
	// range. With 5 calls stored, first = 3 returns entries 3 and 4, and first = 5 returns none.
	if (first >= g_calls.size())
		return {};
	return {g_calls.begin() + static_cast<long>(first), g_calls.end()};
}

// Works on the caller's own list, so it needs no lock. Each entry must have a string under "call",
// as sink writes it; otherwise the JSON library throws.
std::vector<std::string> chip_trace_names(const std::vector<json> &calls)
{
	std::vector<std::string> names;
	for (const json &c : calls)
		names.push_back(c.at("call").get<std::string>());
	return names;
}

// Switches recording on or off without touching entries already stored. The flag starts as true,
// and installing the sink does not reset it.
void chip_trace_enable(bool on)
{
	std::lock_guard<std::mutex> lock(g_mutex);
	g_enabled = on;
}

} // namespace host
