// SPDX-License-Identifier: LicenseRef-Proprietary
// What `save` reads from the simulated switch beyond the module's getters:
// the ports' administrative state, rule lookup per port, and the rule table
// as the commands that write it. Each rule is read back from the switch
// model and turned into the one builder command that writes such a rule
// (runs of rules that a whole rule set writes become that set); the
// commands are then run on a copy of the switch, from an empty table, and
// kept only when they rebuild the table entry for entry.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sim_save.h"

#include "host/host.h"
#include "include/rtl8363nb.h"
#include "include/rtl8363nb_ops.h"
#include "model/model.h"
#include "model/traffic.h"
#include "include/port_map.h"

namespace swctl
{

namespace
{

// One builder call.
struct RuleCall {
	enum Kind { Bpdus, Frames, NoRedirect, Drop, DefaultSet, Dot1xSet } kind;
	u32 src = 0, dst = 0, classes = 0;
	u16 vid = RTL8363NB_VLAN_ID_ALL;
	u32 keep = 0;
	u32 dot1x = 0, dot1xstat = 0;

	bool operator==(const RuleCall &o) const
	{
		return kind == o.kind && src == o.src && dst == o.dst && classes == o.classes && vid == o.vid &&
		       keep == o.keep && dot1x == o.dot1x && dot1xstat == o.dot1xstat;
	}
};

std::string sel_names(u32 sel)
{
	if (sel == 0)
		return "none";
	if (sel == SEL_ALL)
		return "all";
	std::string s;
	for (const auto &[bit, name] : {std::pair<u32, const char *>{SEL_PC, "pc"}, {SEL_LAN, "lan"}, {SEL_CPU, "cpu"}})
		if (sel & bit)
			s += std::string(s.empty() ? "" : ",") + name;
	return s;
}

std::string class_names(u32 flags)
{
	static const std::pair<u32, const char *> names[] = {{PKT_LLDP, "lldp"},
	                                                     {PKT_STP, "stp"},
	                                                     {PKT_EAPOL, "eapol"},
	                                                     {PKT_EAPOL_UNICAST, "eapol-unicast"},
	                                                     {PKT_EAPOL_GROUP, "eapol-group"},
	                                                     {PKT_CTAGGED, "tagged"},
	                                                     {PKT_UNTAGGED, "untagged"},
	                                                     {PKT_BROADCAST, "broadcast"},
	                                                     {PKT_MULTICAST, "multicast"},
	                                                     {PKT_UNICAST, "unicast"}};
	std::string s;
	for (const auto &[bit, name] : names)
		if (flags & bit)
			s += std::string(s.empty() ? "" : ",") + name;
	return s;
}

std::string command_of(const RuleCall &c)
{
	const std::string vlan = c.vid <= VLAN_VID_MAX ? " vlan " + std::to_string(c.vid) : "";
	const std::string keep = c.keep ? " keep-ctag" : "";
	switch (c.kind) {
	case RuleCall::DefaultSet:
		return "rules default";
	case RuleCall::Dot1xSet:
		return "rules dot1x " + std::to_string(c.dot1x) + " " + std::to_string(c.dot1xstat);
	case RuleCall::Bpdus:
		return "rules forward-bpdus " + sel_names(c.src) + " " + sel_names(c.dst) + " " +
		       class_names(c.classes) + keep;
	case RuleCall::Frames:
		return "rules forward " + sel_names(c.src) + " " + sel_names(c.dst) + " " + class_names(c.classes) +
		       vlan + keep;
	case RuleCall::NoRedirect:
		return "rules no-redirect " + sel_names(c.src) + " " + class_names(c.classes) + vlan + keep;
	case RuleCall::Drop:
		return "rules drop " + sel_names(c.src) + " " + class_names(c.classes) + vlan;
	}
	return "";
}

s32 run_call(const RuleCall &c)
{
	switch (c.kind) {
	case RuleCall::DefaultSet:
		return rtl8363nb_AddDefaultRules();
	case RuleCall::Dot1xSet:
		return rtl8363nb_AddDot1xRules(c.dot1x, c.dot1xstat);
	case RuleCall::Bpdus:
		return rtl8363nb_ForwardBPDUs(c.src, c.dst, c.classes, c.keep);
	case RuleCall::Frames:
		return rtl8363nb_ForwardAllPackets(c.src, c.dst, c.classes, c.vid, c.keep);
	case RuleCall::NoRedirect:
		return rtl8363nb_ForwardAllPacketsNoRedirect(c.src, c.classes, c.vid, c.keep);
	case RuleCall::Drop:
		return rtl8363nb_DropPackets(c.src, c.classes, c.vid);
	}
	return -1;
}

u32 chip_to_sel(u32 chip_mask)
{
	u32 sel = 0;
	for (const u32 bit : {u32(SEL_PC), u32(SEL_LAN), u32(SEL_CPU)})
		if (chip_mask & chip_port_bit(chip_port_of(bit).id)) {
			sel |= bit;
			chip_mask &= ~chip_port_bit(chip_port_of(bit).id);
		}
	return chip_mask ? 0xFFFFFFFFu : sel;
}

// One entry of the rule table as the switch holds it.
struct Entry {
	rtk_filter_cfg_raw_t cfg;
	rtk_filter_action_t action;
	bool operator==(const Entry &o) const
	{
		return memcmp(&cfg, &o.cfg, sizeof(cfg)) == 0 && memcmp(&action, &o.action, sizeof(action)) == 0;
	}
};

std::vector<Entry> read_table()
{
	std::vector<Entry> t(FILTER_TABLE_SIZE);
	for (u32 i = 0; i < FILTER_TABLE_SIZE; i++) {
		memset(&t[i], 0, sizeof(Entry));
		(void)rtk_filter_igrAcl_cfg_get(i, &t[i].cfg, &t[i].action);
	}
	return t;
}

enum MacKind { M_STP, M_PAE, M_LLDP, M_UCAST, M_MCAST, M_BCAST, M_OTHER };

MacKind mac_kind(const u32 v[3], const u32 m[3])
{
	// Words 0, 1, 2: octets 4-5, 2-3, 0-1.
	if (m[0] == 0xFFFF && m[1] == 0xFFFF && m[2] == 0xFFFF) {
		if (v[2] == 0xFFFF && v[1] == 0xFFFF && v[0] == 0xFFFF)
			return M_BCAST;
		if (v[2] == 0x0180 && v[1] == 0xC200) {
			if (v[0] == 0x0000)
				return M_STP;
			if (v[0] == 0x0003)
				return M_PAE;
			if (v[0] == 0x000E)
				return M_LLDP;
		}
		return M_OTHER;
	}
	if (m[0] == 0 && m[1] == 0 && m[2] == 0x0100)
		return v[2] == 0 ? M_UCAST : M_MCAST;
	return M_OTHER;
}

// The builder call that writes a rule like this one; false when none does.
bool decode(const Entry &e, RuleCall &c)
{
	const rtk_filter_cfg_raw_t &r = e.cfg;
	std::vector<MacKind> macs;
	int ethertype = -1;
	bool any_ctag = false;
	int vid = -1;
	for (u32 j = 0; j < FILTER_FIELD_RAW_NUM; j++) {
		const u32 type = r.fieldRawType[j];
		if (type == FILTER_RAW_UNUSED)
			continue;
		if (type == FILTER_RAW_DMAC0) {
			if (j + 2 >= FILTER_FIELD_RAW_NUM || r.fieldRawType[j + 1] != FILTER_RAW_DMAC1 ||
			    r.fieldRawType[j + 2] != FILTER_RAW_DMAC2)
				return false;
			macs.push_back(mac_kind(&r.dataFieldRaw[j], &r.careFieldRaw[j]));
			j += 2;
		} else if (type == FILTER_RAW_ETHERTYPE && ethertype < 0 && r.careFieldRaw[j] == 0xFFFF) {
			ethertype = static_cast<int>(r.dataFieldRaw[j]);
		} else if (type == FILTER_RAW_CTAG && r.careFieldRaw[j] == 0 && !any_ctag) {
			any_ctag = true;
		} else if (type == FILTER_RAW_CTAG && r.careFieldRaw[j] == 0xFFF && vid < 0) {
			vid = static_cast<int>(r.dataFieldRaw[j]);
		} else {
			return false;
		}
	}
	const rtk_filter_u32_t care = r.careTag.tag[CARE_TAG_CTAG];
	enum {
		ANY,
		TAGGED,
		UNTAGGED,
		BAD
	} tag = care.mask == 0 && care.value == 0   ? ANY
	        : care.mask == 1 && care.value == 1 ? TAGGED
	        : care.mask == 1 && care.value == 0 ? UNTAGGED
	                                            : BAD;
	for (u32 t = 1; t < CARE_TAG_NUM; t++)
		if (r.careTag.tag[t].mask != 0 || r.careTag.tag[t].value != 0)
			tag = BAD;
	if (tag == BAD || r.invert != 0)
		return false;

	c.src = chip_to_sel(r.activeport.value);
	const bool redirect = e.action.actEnable[FILTER_ACT_REDIRECT] != 0;
	c.dst = redirect ? chip_to_sel(e.action.filterPortmask) : 0;
	c.keep = e.action.actEnable[FILTER_ACT_EGRESS_CTAG_KEEP] != 0;
	if (c.src == 0xFFFFFFFFu || c.dst == 0xFFFFFFFFu)
		return false;
	c.vid = vid >= 0 ? static_cast<u16>(vid) : static_cast<u16>(RTL8363NB_VLAN_ID_ALL);

	// The BPDU classes: no tag condition, always redirected.
	if (ethertype >= 0 || (macs.size() == 1 && macs[0] == M_STP)) {
		if (tag != ANY || any_ctag || vid >= 0 || !redirect)
			return false;
		if (ethertype < 0)
			c.classes = PKT_STP;
		else if (ethertype == 0x88CC && macs.size() == 1 && macs[0] == M_LLDP)
			c.classes = PKT_LLDP;
		else if (ethertype == 0x888E && macs.size() == 2 && macs[0] == M_UCAST && macs[1] == M_PAE)
			c.classes = PKT_EAPOL;
		else if (ethertype == 0x888E && macs.size() == 1 && macs[0] == M_UCAST)
			c.classes = PKT_EAPOL_UNICAST;
		else if (ethertype == 0x888E && macs.size() == 1 && macs[0] == M_PAE)
			c.classes = PKT_EAPOL_GROUP;
		else
			return false;
		c.kind = c.dst == 0 && c.keep ? RuleCall::Drop : RuleCall::Bpdus;
		return true;
	}

	// The frame classes: a tag rule, or one address rule.
	if (macs.empty()) {
		if (!any_ctag || tag == ANY || (tag == UNTAGGED && vid >= 0))
			return false;
		c.classes = tag == TAGGED ? PKT_CTAGGED : PKT_UNTAGGED;
	} else {
		if (macs.size() != 1 || any_ctag || (vid >= 0 && tag != TAGGED))
			return false;
		const MacKind k = macs[0];
		c.classes = k == M_BCAST   ? u32(PKT_BROADCAST)
		            : k == M_MCAST ? u32(PKT_MULTICAST)
		            : k == M_UCAST ? u32(PKT_UNICAST)
		                           : 0u;
		if (c.classes == 0)
			return false;
		if (tag == TAGGED)
			c.classes |= PKT_CTAGGED;
		else if (tag == UNTAGGED)
			c.classes |= PKT_UNTAGGED;
	}
	if (!redirect)
		c.kind = RuleCall::NoRedirect;
	else
		c.kind = c.dst == 0 && c.keep ? RuleCall::Drop : RuleCall::Frames;
	return true;
}

// The switch and the module's variables, put back when it goes.
class Scratch
{
public:
	Scratch() : size_(model_state_size()), state_(new uint8_t[size_]), log_(host::log_piece_count())
	{
		model_state_save(state_.get());
		counter_ = nextFreeRuleNum;
		memcpy(pri2qid_, pri2qid, sizeof(pri2qid_));
		memcpy(ability_, last_requested_ability, sizeof(ability_));
	}
	~Scratch()
	{
		host::log_truncate(log_);
		model_state_restore(state_.get());
		nextFreeRuleNum = counter_;
		memcpy(pri2qid, pri2qid_, sizeof(pri2qid_));
		memcpy(last_requested_ability, ability_, sizeof(ability_));
	}
	Scratch(const Scratch &) = delete;
	Scratch &operator=(const Scratch &) = delete;

private:
	u32 size_;
	std::unique_ptr<uint8_t[]> state_;
	size_t log_; // what was printed before
	u32 counter_;
	u32 pri2qid_[QOS_PRI_NUM];
	rtk_port_phy_ability_t ability_[2];
};

// The calls of one rule set, each rule decoded, from an empty table.
std::vector<RuleCall> set_rules(const RuleCall &set)
{
	Scratch keep;
	std::vector<RuleCall> calls;
	if (rtl8363nb_RulesInit() != 0 || run_call(set) != 0)
		return calls;
	const std::vector<Entry> t = read_table();
	for (u32 i = 0; i < nextFreeRuleNum && i < FILTER_TABLE_SIZE; i++) {
		RuleCall c{};
		if (!decode(t[i], c))
			return {};
		calls.push_back(c);
	}
	return calls;
}

json read_rules()
{
	const u32 counter = nextFreeRuleNum;
	const std::vector<Entry> table = read_table();
	json out =
	    json{{"counter", counter}, {"commands", json::array()}, {"rebuilt", false}, {"unexpressed", json::array()}};
	std::vector<RuleCall> calls;
	u32 used = 0;
	for (u32 i = 0; i < FILTER_TABLE_SIZE; i++) {
		if (!table[i].cfg.valid)
			continue;
		used = i + 1;
		RuleCall c{};
		if (i >= counter || !decode(table[i], c))
			out["unexpressed"].push_back(i);
		else
			calls.push_back(c);
	}
	if (!out["unexpressed"].empty() || used != counter)
		return out;

	// Runs that a whole rule set writes become that set.
	std::vector<RuleCall> sets{{RuleCall::DefaultSet}};
	for (u32 a = 0; a <= 2; a++)
		for (u32 b = 0; b <= 2; b++) {
			RuleCall s{RuleCall::Dot1xSet};
			s.dot1x = a;
			s.dot1xstat = b;
			sets.push_back(s);
		}
	std::vector<std::pair<RuleCall, std::vector<RuleCall>>> known;
	for (const RuleCall &s : sets)
		known.emplace_back(s, set_rules(s));
	std::vector<RuleCall> folded;
	for (size_t i = 0; i < calls.size();) {
		bool matched = false;
		for (const auto &[set, rules] : known) {
			if (rules.empty() || i + rules.size() > calls.size() ||
			    !std::equal(rules.begin(), rules.end(), calls.begin() + static_cast<long>(i)))
				continue;
			folded.push_back(set);
			i += rules.size();
			matched = true;
			break;
		}
		if (!matched)
			folded.push_back(calls[i++]);
	}

	// Kept only when they rebuild the same table.
	bool same = false;
	{
		Scratch keep;
		bool ok = rtl8363nb_RulesInit() == 0;
		for (const RuleCall &c : folded)
			ok = ok && run_call(c) == 0;
		same = ok && nextFreeRuleNum == counter && read_table() == table;
	}
	out["rebuilt"] = same;
	if (same)
		for (const RuleCall &c : folded)
			out["commands"].push_back(command_of(c));
	return out;
}

json u32s(const u32 *v, u32 n)
{
	json a = json::array();
	for (u32 i = 0; i < n; i++)
		a.push_back(v[i]);
	return a;
}

json block_hex(const void *p, u32 n)
{
	static const char digits[] = "0123456789abcdef";
	std::string h;
	h.reserve(n * 2);
	for (u32 i = 0; i < n; i++) {
		const u8 b = static_cast<const u8 *>(p)[i];
		h += digits[b >> 4];
		h += digits[b & 15];
	}
	return h;
}

// The module's queue table and the switch's eight-queue table.
json queue_tables()
{
	u32 table[QOS_PRI_NUM] = {};
	(void)rtk_qos_priMap_get(QOS_QUEUE_MAX, table);
	return json{{"module", u32s(pri2qid, QOS_PRI_NUM)}, {"switch", u32s(table, QOS_PRI_NUM)}};
}

// The number of queues, the queue tables, and those the batch's
// initialisation leaves: reset-defaults, then qos init with that number
// when it is not eight.
json read_queues()
{
	const u32 queues = model_qos_queue_num();
	json q{{"queues", queues}, {"now", queue_tables()}};
	Scratch keep;
	if (rtl8363nb_ResetSettings() == 0 &&
	    (queues == QOS_QUEUE_MAX || rtl8363nb_QoSInit(static_cast<u16>(queues)) == 0))
		q["init"] = queue_tables();
	return q;
}

// A meter as a limit uses it.
json meter_of(u32 index)
{
	model_meter m{};
	if (model_meter_get(index, &m) != 0)
		return nullptr;
	return json::array({m.type, m.rate, m.ifg_include});
}

// What a configuration is on the simulated switch, setting by setting,
// beyond what the getters read: the module's variables, and the state of
// the families that hold configuration as the switch uses it. Left out:
// the clock, the counters, the meters' buckets, the address table (learned
// addresses), the VLAN table-access registers (the last access's scratch),
// the queue tables of queue counts not in use, meters no limit uses, and
// where mirroring copies to while it copies nothing: none of them changes
// where a frame goes, and no getter reads them.
json read_config()
{
	json c = json::object();
	c["the rule counter"] = nextFreeRuleNum;
	c["the module's queue table"] = u32s(pri2qid, QOS_PRI_NUM);
	// The last request the module remembers of each front port, where it
	// makes a request behave otherwise: a memory that is empty or agrees
	// with the PHY's abilities skips no write that the PHY would not, and a
	// port in a forced mode takes the next auto-negotiation request
	// whatever the memory holds.
	json ab = json::array();
	for (const u32 bit : {u32(SEL_PC), u32(SEL_LAN)}) {
		const u32 port = chip_port_of(bit).id;
		const rtk_port_phy_ability_t &a = last_requested_ability[port == pc_chip_port() ? 0 : 1];
		rtk_port_phy_ability_t now{}, none{};
		(void)rtk_port_phyAutoNegoAbility_get(port, &now);
		if (memcmp(&a, &none, sizeof(a)) == 0 || memcmp(&a, &now, sizeof(a)) == 0 || now.AutoNegotiation == 0)
			ab.push_back("as the PHY");
		else
			ab.push_back(json::array({a.AutoNegotiation, a.Half_10, a.Full_10, a.Half_100, a.Full_100,
			                          a.Full_1000, a.FC, a.AsyFC}));
	}
	c["the link abilities the module asked for"] = ab;
	u32 n = 0;
	void *p = model_acl_state(&n);
	c["the rule table"] = block_hex(p, n);
	json vlans = json::array();
	for (u32 vid = 0; vid < VLAN_TABLE_SIZE; vid++) {
		rtk_vlan_cfg_t v{};
		if (rtk_vlan_get(vid, &v) == 0 &&
		    (v.mbr || v.untag || v.ivl_en || v.fid_msti || v.envlanpol || v.meteridx || v.vbpen || v.vbpri))
			vlans.push_back(json::array(
			    {vid, v.mbr, v.untag, v.ivl_en, v.fid_msti, v.envlanpol, v.meteridx, v.vbpen, v.vbpri}));
	}
	c["the VLAN table"] = vlans;
	json pvids = json::array();
	for (const u32 bit : {u32(SEL_PC), u32(SEL_LAN), u32(SEL_CPU)}) {
		u32 pvid = 0, priority = 0;
		(void)rtk_vlan_portPvid_get(chip_port_of(bit).id, &pvid, &priority);
		pvids.push_back(json::array({pvid, priority}));
	}
	c["the PVIDs and port priorities"] = pvids;
	// After the table: each port's PVID, priority, tag mode and ingress
	// filter, the egress filter and the reserved VLAN ids' actions; the six
	// words of the table-access registers last.
	constexpr u32 kTable = VLAN_TABLE_SIZE * sizeof(rtk_vlan_cfg_t);
	constexpr u32 kAccessRegisters = 6 * sizeof(u32);
	p = model_vlan_state(&n);
	if (n > kTable + kAccessRegisters)
		c["the tag modes, the VLAN filters and the reserved VLAN ids"] =
		    block_hex(static_cast<u8 *>(p) + kTable, n - kTable - kAccessRegisters);
	p = model_mcast_state(&n);
	c["unknown multicast handling"] = block_hex(p, n);
	const u32 queues = model_qos_queue_num();
	c["the number of output queues"] = queues;
	json remap = json::array();
	for (u32 i = 0; i < QOS_PRI_NUM; i++) {
		u32 internal = 0;
		(void)rtk_qos_1pPriRemap_get(i, &internal);
		remap.push_back(internal);
	}
	c["the switch's 802.1p remap"] = remap;
	u32 table[QOS_PRI_NUM] = {};
	(void)rtk_qos_priMap_get(queues, table);
	c["the switch's queue table in use"] = u32s(table, QOS_PRI_NUM);
	rtk_priority_select_t sel[2] = {};
	(void)rtk_qos_priSel_get(0, &sel[0]);
	(void)rtk_qos_priSel_get(1, &sel[1]);
	c["the priority selection"] = block_hex(sel, sizeof(sel));
	json storm = json::array(), egress = json::array();
	for (const u32 bit : {u32(SEL_PC), u32(SEL_LAN), u32(SEL_CPU)}) {
		const u32 port = chip_port_of(bit).id;
		for (u32 g = 0; g < STORM_GROUP_NUM; g++) {
			u32 meter = 0, on = 0;
			if (model_storm_get(port, g, &meter, &on) == 0)
				storm.push_back(on ? meter_of(meter) : json("off"));
		}
		for (u32 q = 0; q < QOS_QUEUE_MAX; q++) {
			u32 meter = 0, on = 0;
			if (model_egr_queue_get(port, q, &meter, &on) == 0)
				egress.push_back(on ? meter_of(meter) : json("off"));
		}
	}
	c["storm control"] = storm;
	c["the egress limits"] = egress;
	model_mirror mirror{};
	model_mirror_state(&mirror);
	c["mirroring"] = mirror.rx_mask == 0 && mirror.tx_mask == 0
	                     ? json("off")
	                     : json::array({mirror.monitor_port, mirror.rx_mask, mirror.tx_mask});
	c["mirror isolation"] = mirror.isolation;
	json dos = json::array();
	for (u32 t = 0; t < DOS_CHECK_NUM; t++)
		dos.push_back(model_dos_check(t));
	c["the DoS checks"] = dos;
	return c;
}

json read_ports()
{
	json a = json::array();
	for (const u32 bit : {u32(SEL_PC), u32(SEL_LAN), u32(SEL_CPU)}) {
		const u32 port = chip_port_of(bit).id;
		json p{{"port", sel_names(bit)}, {"rules", model_acl_lookup(port) != 0}};
		if (bit != SEL_CPU)
			p["admin_up"] = model_port_admin_up(port) != 0;
		a.push_back(p);
	}
	return a;
}

} // namespace

json sim_save_read(const std::string &what)
{
	if (what == "save rules")
		return read_rules();
	if (what == "save ports")
		return read_ports();
	if (what == "save queues")
		return model_qos_queue_num();
	if (what == "save queue tables")
		return read_queues();
	if (what == "save config")
		return read_config();
	if (what == "save vlan init") {
		// Its mark: the handling of the reserved VLAN ids 0 and 4095,
		// which no other command sets (the two words before the VLAN
		// table-access registers).
		u32 n = 0;
		const u8 *p = static_cast<const u8 *>(model_vlan_state(&n));
		u32 actions[2] = {};
		if (n >= 8 * sizeof(u32))
			memcpy(actions, p + n - 8 * sizeof(u32), sizeof(actions));
		return actions[0] != 0 || actions[1] != 0;
	}
	if (what == "save early-init") {
		// Its mark on the switch: the CPU port's egress limit, which no
		// other command sets; and whether reset-defaults ran since (it
		// puts the limit's meter back to the largest rate).
		u32 meter = 0, on = 0;
		if (model_egr_queue_get(CHIP_PORT_CPU, 0, &meter, &on) != 0 || !on)
			return "not run";
		model_meter m{};
		if (model_meter_get(meter, &m) == 0 && m.type == METER_TYPE_BPS && m.rate == METER_RATE_MAX)
			return "before reset-defaults";
		return "after reset-defaults";
	}
	return nullptr;
}

} // namespace swctl
