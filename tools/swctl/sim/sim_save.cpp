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

#include "include/rtl8363nb.h"
#include "include/rtl8363nb_ops.h"
#include "model/model.h"
#include "model/traffic.h"
#include "core/port_map.h"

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
	Scratch() : size_(model_state_size()), state_(new uint8_t[size_])
	{
		model_state_save(state_.get());
		counter_ = nextFreeRuleNum;
		memcpy(pri2qid_, pri2qid, sizeof(pri2qid_));
		memcpy(ability_, last_requested_ability, sizeof(ability_));
	}
	~Scratch()
	{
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
	return nullptr;
}

} // namespace swctl
