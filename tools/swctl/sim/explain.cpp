// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl explain: representative frames of each class through the switch
// model, from each port, with the switch's state put back after each one.
#include "explain.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "include/rtl8363nb.h"
#include "model/model.h"
#include "words.h"
#include "include/port_map.h"

namespace swctl
{

namespace
{

using Mac = std::array<uint8_t, 6>;

// The stations behind each port: the PC, a host of the network, the
// device's CPU. Frames from a port come from its station.
const Mac kPcStation = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
const Mac kLanStation = {0x02, 0x00, 0x00, 0x00, 0x00, 0x03};
const Mac kCpuStation = {0x02, 0x00, 0x00, 0x00, 0x00, 0x10};
const Mac kNobody = {0x02, 0x00, 0x00, 0x00, 0x00, 0x77}; // behind no port
const Mac kBroadcast = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

const char *const kRoles[3] = {"pc", "lan", "cpu"};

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

uint32_t chip_port_of(const std::string &role)
{
	return role == "pc" ? pc_chip_port() : role == "lan" ? lan_chip_port() : CHIP_PORT_CPU;
}

std::string role_of(uint32_t port)
{
	if (port == CHIP_PORT_CPU)
		return "cpu";
	return port == pc_chip_port() ? "pc" : port == lan_chip_port() ? "lan" : "port" + std::to_string(port);
}

const Mac &station(const std::string &role)
{
	return role == "pc" ? kPcStation : role == "lan" ? kLanStation : kCpuStation;
}

// Whom a port's station talks to: the PC and the CPU talk to the network,
// the network to the PC.
std::string peer(const std::string &role)
{
	return role == "lan" ? "pc" : "lan";
}

void put_mac(Bytes &f, const Mac &m)
{
	f.insert(f.end(), m.begin(), m.end());
}

void put16(Bytes &f, uint16_t v)
{
	f.push_back(static_cast<uint8_t>(v >> 8));
	f.push_back(static_cast<uint8_t>(v));
}

Bytes header(const Mac &dst, const Mac &src, int vid = -1)
{
	Bytes f;
	put_mac(f, dst);
	put_mac(f, src);
	if (vid >= 0) {
		put16(f, 0x8100);
		put16(f, static_cast<uint16_t>(vid));
	}
	return f;
}

// Pads to the least Ethernet frame (60 bytes without the FCS, 64 with a tag).
Bytes padded(Bytes f, bool tagged = false)
{
	f.resize(std::max<size_t>(f.size(), tagged ? 64 : 60), 0);
	return f;
}

// An IPv4 UDP datagram (source port 50000 to 50001, 18 bytes of payload).
void put_ipv4_udp(Bytes &f, const uint8_t src[4], const uint8_t dst[4])
{
	const size_t ip = f.size();
	const uint16_t total = 20 + 8 + 18;
	const uint8_t hdr[20] = {0x45,
	                         0,
	                         static_cast<uint8_t>(total >> 8),
	                         static_cast<uint8_t>(total),
	                         0,
	                         0,
	                         0x40,
	                         0,
	                         64,
	                         17,
	                         0,
	                         0,
	                         src[0],
	                         src[1],
	                         src[2],
	                         src[3],
	                         dst[0],
	                         dst[1],
	                         dst[2],
	                         dst[3]};
	f.insert(f.end(), hdr, hdr + 20);
	uint32_t sum = 0;
	for (size_t i = 0; i < 20; i += 2)
		sum += (f[ip + i] << 8) | f[ip + i + 1];
	while (sum >> 16)
		sum = (sum & 0xffff) + (sum >> 16);
	f[ip + 10] = static_cast<uint8_t>(~sum >> 8);
	f[ip + 11] = static_cast<uint8_t>(~sum);
	put16(f, 50000);
	put16(f, 50001);
	put16(f, 8 + 18);
	put16(f, 0); // no UDP checksum
	f.insert(f.end(), 18, 0x5a);
}

void ip_of(const Mac &m, uint8_t ip[4])
{
	ip[0] = 192;
	ip[1] = 168;
	ip[2] = 1;
	ip[3] = m[5];
}

Bytes arp_request(const Mac &src, int vid = -1)
{
	Bytes f = header(kBroadcast, src, vid);
	put16(f, 0x0806);
	const uint8_t fixed[8] = {0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x01};
	f.insert(f.end(), fixed, fixed + 8);
	uint8_t ip[4];
	ip_of(src, ip);
	put_mac(f, src);
	f.insert(f.end(), ip, ip + 4);
	f.insert(f.end(), 6, 0);
	const uint8_t target[4] = {192, 168, 1, 254};
	f.insert(f.end(), target, target + 4);
	return padded(f, vid >= 0);
}

Bytes udp_frame(const Mac &dst, const Mac &src, int vid = -1)
{
	Bytes f = header(dst, src, vid);
	put16(f, 0x0800);
	uint8_t s[4], d[4];
	ip_of(src, s);
	if (dst == kBroadcast) {
		d[0] = d[1] = d[2] = d[3] = 255;
	} else if (dst[0] == 0x01) {
		d[0] = 239;
		d[1] = dst[3] & 0x7f;
		d[2] = dst[4];
		d[3] = dst[5];
	} else {
		ip_of(dst, d);
	}
	put_ipv4_udp(f, s, d);
	return padded(f, vid >= 0);
}

Bytes stp_bpdu(const Mac &src)
{
	Bytes f = header({0x01, 0x80, 0xc2, 0x00, 0x00, 0x00}, src);
	put16(f, 38); // 802.3 length: LLC and a configuration BPDU
	const uint8_t llc[3] = {0x42, 0x42, 0x03};
	f.insert(f.end(), llc, llc + 3);
	// Protocol 0, version 0, configuration, no flags; root and bridge
	// 0x8000/src, cost 0, port 0x8001, ages and timers in 1/256 s.
	Bytes b = {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00};
	b.insert(b.end(), src.begin(), src.end());
	b.insert(b.end(), {0, 0, 0, 0, 0x80, 0x00});
	b.insert(b.end(), src.begin(), src.end());
	b.insert(b.end(), {0x80, 0x01, 0x00, 0x00, 0x14, 0x00, 0x02, 0x00, 0x0f, 0x00});
	f.insert(f.end(), b.begin(), b.end());
	return padded(f);
}

Bytes lldp(const Mac &src)
{
	Bytes f = header({0x01, 0x80, 0xc2, 0x00, 0x00, 0x0e}, src);
	put16(f, 0x88cc);
	f.insert(f.end(), {0x02, 0x07, 0x04}); // chassis id: MAC address
	put_mac(f, src);
	f.insert(f.end(), {0x04, 0x07, 0x03}); // port id: MAC address
	put_mac(f, src);
	f.insert(f.end(), {0x06, 0x02, 0x00, 0x78, 0x00, 0x00}); // TTL 120, end
	return padded(f);
}

Bytes eapol_start(const Mac &dst, const Mac &src)
{
	Bytes f = header(dst, src);
	put16(f, 0x888e);
	f.insert(f.end(), {0x01, 0x01, 0x00, 0x00});
	return padded(f);
}

Bytes eapol_request(const Mac &dst, const Mac &src)
{
	Bytes f = header(dst, src);
	put16(f, 0x888e);
	// EAP packet: Request, id 1, length 5, Identity.
	f.insert(f.end(), {0x01, 0x00, 0x00, 0x05, 0x01, 0x01, 0x00, 0x05, 0x01});
	return padded(f);
}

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

Bytes class_frame(const std::string &cls, const std::string &role, int vid)
{
	const Mac &src = station(role);
	const Mac &to = station(peer(role));
	if (cls == "stp-bpdu")
		return stp_bpdu(src);
	if (cls == "lldp")
		return lldp(src);
	if (cls == "eapol-group")
		return eapol_start({0x01, 0x80, 0xc2, 0x00, 0x00, 0x03}, src);
	if (cls == "eapol-unicast")
		return eapol_request(to, src);
	if (cls == "broadcast")
		return arp_request(src);
	if (cls == "unknown-multicast")
		return udp_frame({0x01, 0x00, 0x5e, 0x01, 0x01, 0x01}, src);
	if (cls == "known-unicast")
		return udp_frame(to, src);
	if (cls == "unknown-unicast")
		return udp_frame(kNobody, src);
	if (cls == "tagged-vlan" || cls == "tagged-unknown-vlan")
		return udp_frame(kBroadcast, src, vid);
	return udp_frame(kBroadcast, src);
}

// The frame as it enters `port`: from the CPU port with a CPU tag that
// names no destination while CPU tagging is on there.
Bytes as_sent(uint32_t port, Bytes f)
{
	if (port == model_cpu_tag_port() && model_cpu_tag_enabled()) {
		const uint8_t tag[MODEL_CPU_TAG_LEN] = {0x88, 0x99, 0x04, 0, 0, 0, 0, 0};
		f.insert(f.begin() + 12, tag, tag + MODEL_CPU_TAG_LEN);
	}
	return f;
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

namespace
{

std::string cell_text(const json &c)
{
	std::string t;
	for (const json &e : c.at("egress")) {
		t += (t.empty() ? "" : " ") + e.at("role").get<std::string>();
		if (e.at("tagged").get<bool>())
			t += ":" + std::to_string(e.at("vid").get<int>());
		if (e.at("mirror").get<bool>())
			t += "(mirror)";
	}
	if (c.at("dropped").get<bool>())
		t = "dropped (" + c.at("reason").get<std::string>() + ")" + (t.empty() ? "" : ", " + t);
	else if (c.at("class") == "known-unicast" && c.at("reason") == "flood")
		t += c.value("peer_learned", true) ? " (flooded)" : " (flooded: peer not learned)";
	if (!c.at("rule").is_null())
		t += " [rule " + std::to_string(c.at("rule").get<int>()) + "]";
	return t;
}

// A row's label: the class, and for the tagged classes the VLAN ids sent
// (where no VLAN of the class's kind exists, the id sent in its place and
// why: "tagged, VLAN 1 (no VLAN configured)").
std::string row_label(const json &m, size_t k)
{
	const json &cls = m.at("classes")[k];
	std::string label = cls.at("label");
	if (!cls.contains("vid"))
		return label;
	const int vid = cls.at("vid").get<int>(), last = cls.value("last_vid", vid);
	if (cls.value("none", false))
		return "tagged, VLAN " + std::to_string(vid) +
		       (cls.at("name") == "tagged-vlan" ? " (no VLAN configured)" : " (every VLAN configured)");
	if (last > vid)
		return label + "s " + std::to_string(vid) + "-" + std::to_string(last);
	return label + " " + std::to_string(vid);
}

} // namespace

std::string explain_text(const json &m)
{
	const size_t nc = m.at("classes").size();
	std::vector<std::string> labels;
	size_t lw = 5;
	for (size_t k = 0; k < nc; k++) {
		labels.push_back(row_label(m, k));
		lw = std::max(lw, labels.back().size());
	}
	std::vector<std::vector<std::string>> cols(3);
	size_t cw[3] = {8, 8, 8};
	for (size_t p = 0; p < 3; p++)
		for (size_t k = 0; k < nc; k++) {
			cols[p].push_back(cell_text(m.at("cells")[p * nc + k]));
			cw[p] = std::max(cw[p], cols[p].back().size());
		}
	auto pad = [](const std::string &s, size_t w) { return s + std::string(w > s.size() ? w - s.size() : 0, ' '); };
	std::string t = pad("class", lw);
	for (size_t p = 0; p < 3; p++)
		t += "  " + pad(std::string("from ") + kRoles[p], cw[p]);
	while (!t.empty() && t.back() == ' ')
		t.pop_back();
	t += "\n";
	if (m.value("live", false))
		t = "live: with the addresses the switch has learned and its meters as they are now\n" + t;
	for (size_t k = 0; k < nc; k++) {
		std::string line = pad(labels[k], lw);
		for (size_t p = 0; p < 3; p++)
			line += "  " + pad(cols[p][k], cw[p]);
		while (!line.empty() && line.back() == ' ')
			line.pop_back();
		t += line + "\n";
	}
	return t;
}

namespace
{

// Fill and outline of each port's boxes.
struct PortColour {
	const char *role, *fill, *stroke;
};
const PortColour kPortColours[] = {
    {"pc", "#dbe8f7", "#2f5f98"}, {"lan", "#dcefd6", "#3d7a2e"}, {"cpu", "#fbe6cc", "#a8621a"}};

const PortColour &colour_of(const std::string &role)
{
	for (const PortColour &c : kPortColours)
		if (role == c.role)
			return c;
	return kPortColours[2];
}

std::string esc(const std::string &s)
{
	std::string o;
	for (char ch : s) {
		if (ch == '&')
			o += "&amp;";
		else if (ch == '<')
			o += "&lt;";
		else if (ch == '>')
			o += "&gt;";
		else if (ch == '"')
			o += "&quot;";
		else
			o += ch;
	}
	return o;
}

std::string num(double v)
{
	char b[32];
	snprintf(b, sizeof(b), "%.1f", v);
	return b;
}

constexpr double kCharW = 7.0; // a character of the 12-pixel sans-serif text, about
constexpr double kBoxH = 22, kRowH = 34, kPad = 8, kGap = 6;

double text_w(const std::string &t)
{
	return kCharW * static_cast<double>(t.size());
}

std::string text(double x, double y, const std::string &t, const std::string &attrs = "")
{
	return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\"" + (attrs.empty() ? "" : " " + attrs) + ">" + esc(t) +
	       "</text>\n";
}

std::string rect(double x, double y, double w, double h, const std::string &fill, const std::string &stroke,
                 bool dashed = false)
{
	return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
	       "\" rx=\"3\" fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"1.5\"" +
	       (dashed ? " stroke-dasharray=\"4,3\"" : "") + "/>\n";
}

// An egress port as a small box: its name, the VLAN id it is tagged with,
// dashed for a mirror copy. Returns its width.
double port_box(std::string &s, double x, double y, const std::string &role, int vid, bool mirror)
{
	const PortColour &c = colour_of(role);
	const std::string tag = vid >= 0 ? std::to_string(vid) : "";
	const double tag_w = 8.0 * static_cast<double>(tag.size()) + 6; // bold digits, padded
	const double w = kPad * 2 + text_w(role) + (tag.empty() ? 0 : 4 + tag_w);
	s += rect(x, y, w, kBoxH, c.fill, c.stroke, mirror);
	s += text(x + kPad, y + 15, role, "fill=\"#1a1a1a\"");
	if (!tag.empty()) {
		const double tx = x + kPad + text_w(role) + 4;
		s += "<rect x=\"" + num(tx) + "\" y=\"" + num(y + 4) + "\" width=\"" + num(tag_w) +
		     "\" height=\"14\" rx=\"2\" fill=\"" + c.stroke + "\"/>\n";
		s += text(tx + 3, y + 15, tag, "fill=\"#ffffff\" font-weight=\"bold\"");
	}
	return w;
}

// What a cell draws, left to right: the egress boxes, a drop with its
// reason, the deciding rule, a flood where a known station was meant.
double cell_draw(std::string &s, double x, double y, const json &c, bool draw)
{
	std::string scratch;
	std::string &o = draw ? s : scratch;
	double cx = x;
	if (c.at("dropped").get<bool>()) {
		const std::string t = "dropped: " + c.at("reason").get<std::string>();
		const double w = kPad * 2 + text_w(t);
		o += rect(cx, y, w, kBoxH, "#f8d7d7", "#b42318");
		o += text(cx + kPad, y + 15, t, "fill=\"#b42318\"");
		cx += w + kGap;
	}
	for (const json &e : c.at("egress")) {
		const int vid = e.at("vid").is_null() ? -1 : e.at("vid").get<int>();
		cx += port_box(o, cx, y, e.at("role"), vid, e.at("mirror").get<bool>()) + kGap;
	}
	if (!c.at("dropped").get<bool>() && c.at("class") == "known-unicast" && c.at("reason") == "flood") {
		const std::string t = c.value("peer_learned", true) ? "flooded" : "flooded: peer not learned";
		o += text(cx, y + 15, t, "fill=\"#b42318\" font-style=\"italic\"");
		cx += text_w(t) + kGap;
	}
	if (!c.at("rule").is_null()) {
		const std::string t = "rule " + std::to_string(c.at("rule").get<int>());
		o += text(cx, y + 15, t, "fill=\"#555555\"");
		cx += text_w(t) + kGap;
	}
	return cx - x;
}

} // namespace

std::string explain_svg(const json &m)
{
	const size_t nc = m.at("classes").size();
	std::vector<std::string> labels;
	double label_w = text_w("frame class");
	for (size_t k = 0; k < nc; k++) {
		labels.push_back(row_label(m, k));
		label_w = std::max(label_w, text_w(labels.back()));
	}
	label_w += 2 * kPad;
	double col_w[3] = {0, 0, 0};
	std::string scratch;
	for (size_t p = 0; p < 3; p++) {
		col_w[p] = text_w("from cpu") + 2 * kPad;
		for (size_t k = 0; k < nc; k++)
			col_w[p] =
			    std::max(col_w[p], cell_draw(scratch, 0, 0, m.at("cells")[p * nc + k], false) + 2 * kPad);
	}
	const double left = 10, top = 90;
	const double grid_w = label_w + col_w[0] + col_w[1] + col_w[2];
	const double grid_h = kRowH * static_cast<double>(nc);
	const double legend_y = top + grid_h + 30;
	const double width = std::max(left * 2 + grid_w, 760.0), height = legend_y + 4 * kRowH + 10;

	std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
	                num(width) + "\" height=\"" + num(height) + "\" viewBox=\"0 0 " + num(width) + " " +
	                num(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
	s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
	s += text(left, 24,
	          m.value("live", false) ? "Where frames go: with the switch's learned addresses and meters as they are"
	                                 : "Where frames go on the switch as configured",
	          "font-size=\"16\" font-weight=\"bold\"");
	s += text(left, 44, "A frame of each class enters each port; each cell shows the ports it leaves on.",
	          "fill=\"#444444\"");

	// Header: the ingress ports.
	double x = left + label_w;
	s += text(left + kPad, top - 8, "frame class", "font-weight=\"bold\"");
	for (size_t p = 0; p < 3; p++) {
		s += text(x + kPad, top - 8, std::string("from ") + m.at("ports")[p].get<std::string>(),
		          "font-weight=\"bold\"");
		x += col_w[p];
	}
	// Rows: banded, a label and a cell per ingress port.
	for (size_t k = 0; k < nc; k++) {
		const double y = top + kRowH * static_cast<double>(k);
		if (k % 2 == 0)
			s += "<rect x=\"" + num(left) + "\" y=\"" + num(y) + "\" width=\"" + num(grid_w) +
			     "\" height=\"" + num(kRowH) + "\" fill=\"#f3f4f6\"/>\n";
		s += text(left + kPad, y + kRowH / 2 + 4, labels[k]);
		x = left + label_w;
		for (size_t p = 0; p < 3; p++) {
			cell_draw(s, x + kPad, y + (kRowH - kBoxH) / 2, m.at("cells")[p * nc + k], true);
			x += col_w[p];
		}
	}
	// Grid lines between the columns and around the grid.
	x = left + label_w;
	for (size_t p = 0; p < 3; p++) {
		s += "<line x1=\"" + num(x) + "\" y1=\"" + num(top - 24) + "\" x2=\"" + num(x) + "\" y2=\"" +
		     num(top + grid_h) + "\" stroke=\"#9ca3af\"/>\n";
		x += col_w[p];
	}
	s += "<rect x=\"" + num(left) + "\" y=\"" + num(top - 24) + "\" width=\"" + num(grid_w) + "\" height=\"" +
	     num(grid_h + 24) + "\" fill=\"none\" stroke=\"#6b7280\"/>\n";
	s += "<line x1=\"" + num(left) + "\" y1=\"" + num(top) + "\" x2=\"" + num(left + grid_w) + "\" y2=\"" +
	     num(top) + "\" stroke=\"#6b7280\"/>\n";

	// One legend.
	double ly = legend_y;
	s += text(left, ly, "Legend", "font-weight=\"bold\"");
	ly += 10;
	double lx = left;
	auto item = [&](double w, const std::string &what) {
		s += text(lx + w + 6, ly + 15, what, "fill=\"#333333\"");
		lx += w + 6 + text_w(what) + 24;
	};
	item(port_box(s, lx, ly, "pc", -1, false), "sent untagged");
	item(port_box(s, lx, ly, "lan", 100, false), "sent tagged, VLAN id inside");
	item(port_box(s, lx, ly, "cpu", -1, true), "a mirror copy (dashed)");
	ly += kRowH;
	lx = left;
	{
		const std::string t = "dropped: vlan";
		const double w = kPad * 2 + text_w(t);
		s += rect(lx, ly, w, kBoxH, "#f8d7d7", "#b42318");
		s += text(lx + kPad, ly + 15, t, "fill=\"#b42318\"");
		item(w, "sent nowhere, and why (the reason words of model frame)");
	}
	s += text(lx, ly + 15, "rule N", "fill=\"#555555\"");
	lx += text_w("rule N");
	item(0, "the packet rule that decided");
	ly += kRowH;
	lx = left;
	s += text(lx, ly + 15, "flooded", "fill=\"#b42318\" font-style=\"italic\"");
	lx += text_w("flooded");
	item(0, "known unicast that flooded: the switch had not learned the station it was sent to");
	s += "</svg>\n";
	return s;
}

} // namespace swctl
