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

Bytes arp_request(const Mac &src)
{
	Bytes f = header(kBroadcast, src);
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
	return padded(f);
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
// id its frames carry (`sent` null when no VLAN of that kind exists and
// `vid` was sent instead) and the last id of a run of VLANs whose frames
// all went the same way.
struct Row {
	std::string name, label;
	int vid = -1;
	bool none = false;
	int last = -1;
	std::vector<json> cells; // pc, lan, cpu
};

// One frame of a class from a port, on the switch as saved (and, unless
// live, with full meters and no learned address).
json run_cell(const std::vector<uint8_t> &saved, bool live, const std::string &role, const Row &row,
              model_frame_result *res)
{
	model_state_restore(saved.data());
	if (!live)
		model_dynamic_reset();
	const uint32_t port = chip_port_of(role);
	bool taught = false;
	if (row.name == "known-unicast") {
		// The switch learns the peer's station from a frame it sends (if
		// its settings let it learn).
		const std::string p = peer(role);
		const Bytes teach = as_sent(chip_port_of(p), arp_request(station(p)));
		model_frame_inject(chip_port_of(p), teach.data(), static_cast<u32>(teach.size()), res);
		taught = res->learned != 0;
	}
	const Bytes f = as_sent(port, class_frame(row.name, role, row.vid));
	model_frame_inject(port, f.data(), static_cast<u32>(f.size()), res);
	json j = cell(role, row.name, f, *res);
	if (row.name == "known-unicast")
		j["peer_learned"] = taught;
	if (row.vid >= 0)
		j["sent_vid"] = row.none ? json(nullptr) : json(row.vid);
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
		if (x.at("port") != y.at("port") || x.at("tagged") != y.at("tagged") || x.at("mirror") != y.at("mirror") ||
		    !same_vid(x.at("vid"), y.at("vid")))
			return false;
	}
	return true;
}

// The tagged rows of configured VLANs: one per VLAN id (the ids given, else
// every id with members), adjacent ids whose frames went the same way from
// every port in one row. An id given without members is an unknown VLAN.
std::vector<Row> tagged_rows(const std::vector<uint8_t> &saved, const ExplainOptions &o,
                             model_frame_result *res)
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
// ("(none: 1)" when no VLAN of that kind exists and VLAN 1 was sent).
std::string row_label(const json &m, size_t k)
{
	const json &cls = m.at("classes")[k];
	std::string label = cls.at("label");
	if (!cls.contains("vid"))
		return label;
	const int vid = cls.at("vid").get<int>(), last = cls.value("last_vid", vid);
	const json &first = m.at("cells")[k];
	if (first.contains("sent_vid") && first.at("sent_vid").is_null())
		return label + " (none: " + std::to_string(vid) + ")";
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

const char *const kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b",
                                "#e377c2", "#7f7f7f", "#bcbd22", "#17becf", "#000000"};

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

} // namespace

std::string explain_svg(const json &m)
{
	const size_t nc = m.at("classes").size();
	const double panel_w = 440, top = 60, row_h = 30, body_h = row_h * nc;
	const double legend_y = top + body_h + 40;
	const double width = panel_w * 3 + 20, height = legend_y + 20 * ((nc + 2) / 3) + 20;
	std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
	                num(width) + "\" height=\"" + num(height) + "\" viewBox=\"0 0 " + num(width) + " " +
	                num(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
	s += "<defs>\n";
	for (size_t k = 0; k < nc; k++)
		s += "<marker id=\"a" + std::to_string(k) +
		     "\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"6\" markerHeight=\"6\" "
		     "orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"" +
		     std::string(kColours[k % 11]) + "\"/></marker>\n";
	s += "</defs>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
	s += "<text x=\"10\" y=\"22\" font-size=\"16\">Where frames go (each sent through the switch model)</text>\n";
	for (size_t p = 0; p < 3; p++) {
		const double x0 = 10 + panel_w * p;
		const std::string from = kRoles[p];
		s += "<text x=\"" + num(x0) + "\" y=\"" + num(top - 12) + "\" font-size=\"14\">from " + from +
		     "</text>\n";
		// The ingress port on the left, the three ports on the right.
		s += "<rect x=\"" + num(x0) + "\" y=\"" + num(top) + "\" width=\"60\" height=\"" + num(body_h) +
		     "\" fill=\"#eeeeee\" stroke=\"#333333\"/>\n";
		s += "<text x=\"" + num(x0 + 30) + "\" y=\"" + num(top + body_h / 2) + "\" text-anchor=\"middle\">" +
		     from + "</text>\n";
		const double bx = x0 + panel_w - 120, bh = body_h / 3 - 10;
		for (size_t q = 0; q < 3; q++) {
			const double by = top + q * (body_h / 3) + 5;
			s += "<rect x=\"" + num(bx) + "\" y=\"" + num(by) + "\" width=\"70\" height=\"" + num(bh) +
			     "\" fill=\"#eeeeee\" stroke=\"#333333\"/>\n";
			s += "<text x=\"" + num(bx + 35) + "\" y=\"" + num(by + bh / 2 + 4) +
			     "\" text-anchor=\"middle\">" + kRoles[q] + "</text>\n";
		}
		for (size_t k = 0; k < nc; k++) {
			const json &c = m.at("cells")[p * nc + k];
			const double y = top + row_h * k + row_h / 2;
			const std::string col = kColours[k % 11];
			for (const json &e : c.at("egress")) {
				const std::string role = e.at("role");
				const size_t q = role == "pc" ? 0 : role == "lan" ? 1 : 2;
				const double ty =
				    top + q * (body_h / 3) + 5 + 8 + (bh - 16) * k / std::max<size_t>(nc - 1, 1);
				s += "<line x1=\"" + num(x0 + 60) + "\" y1=\"" + num(y) + "\" x2=\"" + num(bx) +
				     "\" y2=\"" + num(ty) + "\" stroke=\"" + col + "\" stroke-width=\"2\"" +
				     (e.at("mirror").get<bool>() ? " stroke-dasharray=\"4,3\"" : "") +
				     " marker-end=\"url(#a" + std::to_string(k) + ")\"/>\n";
				// A tagged copy carries its VLAN id near the arrow's start,
				// where the arrows of the classes lie apart.
				if (e.at("tagged").get<bool>()) {
					const double f = 0.18 + 0.12 * q;
					const double lx = x0 + 60 + (bx - x0 - 60) * f, ly = y + (ty - y) * f;
					s += "<text x=\"" + num(lx) + "\" y=\"" + num(ly - 3) +
					     "\" font-size=\"9\" fill=\"" + col + "\">" +
					     std::to_string(e.at("vid").get<int>()) + "</text>\n";
				}
			}
			if (c.at("egress").empty() || c.at("dropped").get<bool>()) {
				const double x = x0 + 100;
				s += "<line x1=\"" + num(x0 + 60) + "\" y1=\"" + num(y) + "\" x2=\"" + num(x) +
				     "\" y2=\"" + num(y) + "\" stroke=\"" + col + "\" stroke-width=\"2\"/>\n";
				s += "<path d=\"M" + num(x - 4) + "," + num(y - 4) + " L" + num(x + 4) + "," +
				     num(y + 4) + " M" + num(x - 4) + "," + num(y + 4) + " L" + num(x + 4) + "," +
				     num(y - 4) + "\" stroke=\"" + col + "\" stroke-width=\"2\"/>\n";
				s += "<text x=\"" + num(x + 8) + "\" y=\"" + num(y + 4) +
				     "\" font-size=\"10\" fill=\"" + col + "\">" +
				     esc(c.at("reason").get<std::string>()) + "</text>\n";
			}
		}
	}
	for (size_t k = 0; k < nc; k++) {
		const double x = 10 + panel_w * (k % 3), y = legend_y + 20 * (k / 3);
		s += "<line x1=\"" + num(x) + "\" y1=\"" + num(y) + "\" x2=\"" + num(x + 30) + "\" y2=\"" + num(y) +
		     "\" stroke=\"" + kColours[k % 11] + "\" stroke-width=\"3\"/>\n";
		s += "<text x=\"" + num(x + 38) + "\" y=\"" + num(y + 4) + "\">" + esc(row_label(m, k)) + "</text>\n";
	}
	s += "</svg>\n";
	return s;
}

} // namespace swctl
