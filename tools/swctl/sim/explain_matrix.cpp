// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl explain's matrix: representative frames of each class through the
// switch model, from each port, with the switch's state put back after each
// one.
#include <memory>
#include <vector>

#include "explain.h"
#include "explain_frames.h"
#include "include/rtl8363nb.h"
#include "model/model.h"
#include "words.h"

namespace swctl
{

namespace
{

using namespace explain_frames;

struct ClassDef {
	const char *name;
	const char *label;
};

const ClassDef kClasses[] = {
    {"stp-bpdu", "STP BPDU"},
    {"lldp", "LLDP"},
    {"eapol-group", "EAPOL to the PAE group"},
    {"eapol-unicast", "EAPOL unicast"},
    {"broadcast", "broadcast (ARP)"},
    {"unknown-multicast", "unknown multicast"},
    {"known-unicast", "known unicast"},
    {"unknown-unicast", "unknown unicast"},
    {"tagged-vlan", "tagged, configured VLAN"},
    {"tagged-unknown-vlan", "tagged, unknown VLAN"},
    {"untagged", "untagged"},
};

bool has_members(uint32_t vid)
{
	rtk_vlan_cfg_t e{};
	return model_vlan_peek(vid, &e) && e.mbr;
}

// The VLAN id of the "unknown VLAN" row: the highest VLAN id without
// members; -1 when every id from 2 to 4094 has members.
int unknown_vid()
{
	for (uint32_t v = VLAN_VID_MAX - 1; v > 1; v--)
		if (!has_members(v))
			return static_cast<int>(v);
	return -1;
}

// The C-tag's VLAN id of a frame as it left a port, -1 for none.
int egress_vid(const model_egress &e)
{
	size_t off = 12;
	if (e.port == model_cpu_tag_port() && model_cpu_tag_enabled())
		off += MODEL_CPU_TAG_LEN;
	if (e.len < off + 4 || e.data[off] != 0x81 || e.data[off + 1] != 0x00)
		return -1;
	return ((e.data[off + 2] & 0x0f) << 8) | e.data[off + 3];
}

json cell(const std::string &role, const std::string &cls, const Bytes &f, const model_frame_result &res)
{
	json c;
	c["ingress"] = role;
	c["class"] = cls;
	c["frame"] = hex(f);
	c["dropped"] = res.dropped != 0;
	c["reason"] = res.reason ? res.reason : "";
	c["rule"] = res.rule < 0 ? json(nullptr) : json(res.rule);
	c["vid"] = res.vid;
	json eg = json::array();
	for (uint32_t i = 0; i < res.n_egress && i < 3; i++) {
		const model_egress &e = res.egress[i];
		const int vid = egress_vid(e);
		eg.push_back(json{{"port", e.port},
		                  {"role", role_of(e.port)},
		                  {"tagged", vid >= 0},
		                  {"vid", vid < 0 ? json(nullptr) : json(vid)},
		                  {"mirror", e.mirror != 0}});
	}
	c["egress"] = eg;
	return c;
}

// A row of the matrix: a frame class, for the tagged classes with the VLAN
// id its frames carry (`none` when no VLAN of that kind exists and `vid`,
// of the other kind, was sent instead) and the last id of a run of VLANs
// whose frames all went the same way.
struct Row {
	std::string name, label;
	int vid = -1;
	bool none = false;
	int last = -1;
	std::vector<json> cells; // pc, lan, cpu
};

// The switch as saved (and, unless live, with full meters and no learned
// address).
void reset_switch(const std::vector<uint8_t> &saved, bool live)
{
	model_state_restore(saved.data());
	if (!live)
		model_dynamic_reset();
}

// 1 when the switch knows `role`'s station on its port in the filtering
// database of VLAN vid.
bool knows(const std::string &role, uint32_t vid)
{
	const Mac &m = station(role);
	u32 port = 0;
	return model_l2_lookup(m.data(), model_vlan_fdb(vid), &port) && port == chip_port_of(role);
}

// The peer's station speaks first, so that the switch may learn it in the
// VLAN the known unicast frame travels in (vid): untagged, as a station on
// an access port sends; where that does not teach the switch the station
// in that VLAN's database, tagged with vid, as a station on a trunk does.
// Returns the frame it sent; *learned whether the switch now knows it.
Bytes teach_peer(const std::vector<uint8_t> &saved, bool live, const std::string &role, uint32_t vid,
                 model_frame_result *res, bool *learned)
{
	const std::string p = peer(role);
	const uint32_t port = chip_port_of(p);
	const Bytes untagged = as_sent(port, arp_request(station(p)));
	Bytes f = untagged;
	for (int tagged = 0; tagged < 2; tagged++) {
		if (tagged) {
			if (vid >= VLAN_VID_MAX)
				break;
			reset_switch(saved, live);
			f = as_sent(port, arp_request(station(p), static_cast<int>(vid)));
		}
		model_frame_inject(port, f.data(), static_cast<u32>(f.size()), res);
		if (knows(p, vid)) {
			*learned = true;
			return f;
		}
	}
	*learned = false;
	if (f != untagged) {
		reset_switch(saved, live);
		f = untagged;
		model_frame_inject(port, f.data(), static_cast<u32>(f.size()), res);
	}
	return f;
}

// One frame of a class from a port, on the switch as saved (and, unless
// live, with full meters and no learned address).
json run_cell(const std::vector<uint8_t> &saved, bool live, const std::string &role, const Row &row,
              model_frame_result *res)
{
	const uint32_t port = chip_port_of(role);
	const Bytes f = as_sent(port, class_frame(row.name, role, row.vid));
	bool taught = false;
	Bytes teach;
	if (row.name == "known-unicast") {
		// The VLAN the frame travels in, then its peer's station teaches
		// the switch its address there (if its settings let it learn).
		reset_switch(saved, live);
		model_frame_inject(port, f.data(), static_cast<u32>(f.size()), res);
		const uint32_t vid = res->vid;
		reset_switch(saved, live);
		teach = teach_peer(saved, live, role, vid, res, &taught);
	} else {
		reset_switch(saved, live);
	}
	model_frame_inject(port, f.data(), static_cast<u32>(f.size()), res);
	json j = cell(role, row.name, f, *res);
	if (row.name == "known-unicast") {
		j["peer_learned"] = taught;
		j["peer_frame"] = hex(teach);
	}
	if (row.vid >= 0)
		j["sent_vid"] = row.vid;
	return j;
}

// Two cells alike but for the VLAN id of their frames (va and vb).
bool alike(const json &a, int va, const json &b, int vb)
{
	auto same_vid = [&](const json &x, const json &y) {
		return x == y || (!x.is_null() && !y.is_null() && x.get<int>() == va && y.get<int>() == vb);
	};
	if (a.at("dropped") != b.at("dropped") || a.at("reason") != b.at("reason") || a.at("rule") != b.at("rule") ||
	    !same_vid(a.at("vid"), b.at("vid")) || a.at("egress").size() != b.at("egress").size())
		return false;
	for (size_t i = 0; i < a.at("egress").size(); i++) {
		const json &x = a.at("egress")[i], &y = b.at("egress")[i];
		if (x.at("port") != y.at("port") || x.at("tagged") != y.at("tagged") ||
		    x.at("mirror") != y.at("mirror") || !same_vid(x.at("vid"), y.at("vid")))
			return false;
	}
	return true;
}

// The tagged rows of configured VLANs: one per VLAN id (the ids given, else
// every id with members), adjacent ids whose frames went the same way from
// every port in one row. An id given without members is an unknown VLAN.
std::vector<Row> tagged_rows(const std::vector<uint8_t> &saved, const ExplainOptions &o, model_frame_result *res)
{
	std::vector<uint32_t> ids = o.vlans;
	if (ids.empty())
		for (uint32_t v = 1; v < VLAN_VID_MAX; v++)
			if (has_members(v))
				ids.push_back(v);
	std::vector<Row> rows;
	if (ids.empty()) {
		Row r{"tagged-vlan", "tagged, configured VLAN", 1, true, 1, {}};
		for (const char *role : kRoles)
			r.cells.push_back(run_cell(saved, o.live, role, r, res));
		rows.push_back(r);
		return rows;
	}
	for (uint32_t v : ids) {
		const bool configured = has_members(v);
		Row r{configured ? "tagged-vlan" : "tagged-unknown-vlan",
		      configured ? "tagged, configured VLAN" : "tagged, unknown VLAN",
		      static_cast<int>(v),
		      false,
		      static_cast<int>(v),
		      {}};
		for (const char *role : kRoles)
			r.cells.push_back(run_cell(saved, o.live, role, r, res));
		if (!rows.empty()) {
			Row &prev = rows.back();
			bool same = prev.name == r.name && prev.last + 1 == r.vid;
			for (size_t p = 0; same && p < 3; p++)
				same = alike(prev.cells[p], prev.vid, r.cells[p], r.vid);
			if (same) {
				prev.last = r.vid;
				continue;
			}
		}
		rows.push_back(r);
	}
	return rows;
}

} // namespace

json explain_matrix(const ExplainOptions &o)
{
	std::vector<uint8_t> saved(model_state_size());
	model_state_save(saved.data());
	auto res = std::make_unique<model_frame_result>();
	std::vector<Row> rows;
	for (const ClassDef &c : kClasses) {
		const std::string cls = c.name;
		if (cls == "tagged-vlan") {
			for (Row &r : tagged_rows(saved, o, res.get()))
				rows.push_back(std::move(r));
			continue;
		}
		Row r{cls, c.label, -1, false, -1, {}};
		if (cls == "tagged-unknown-vlan") {
			const int unk = unknown_vid();
			r.vid = r.last = unk < 0 ? VLAN_VID_MAX - 1 : unk;
			r.none = unk < 0;
		}
		for (const char *role : kRoles)
			r.cells.push_back(run_cell(saved, o.live, role, r, res.get()));
		rows.push_back(std::move(r));
	}
	model_state_restore(saved.data());

	json m;
	m["ports"] = json::array({"pc", "lan", "cpu"});
	m["live"] = o.live;
	json classes = json::array();
	for (const Row &r : rows) {
		json c{{"name", r.name}, {"label", r.label}};
		if (r.vid >= 0) {
			c["vid"] = r.vid;
			c["last_vid"] = r.last;
		}
		if (r.none)
			c["none"] = true;
		classes.push_back(c);
	}
	m["classes"] = classes;
	json cells = json::array();
	for (size_t p = 0; p < 3; p++)
		for (const Row &r : rows)
			cells.push_back(r.cells[p]);
	m["cells"] = cells;
	return m;
}

} // namespace swctl
