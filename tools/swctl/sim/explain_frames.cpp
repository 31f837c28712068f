// SPDX-License-Identifier: LicenseRef-Proprietary
// explain's representative frames of each class, as the station behind a
// port sends them.
#include "explain_frames.h"

#include <algorithm>

#include "include/port_map.h"
#include "include/rtl8363nb.h"
#include "model/model.h"

namespace swctl
{
namespace explain_frames
{

namespace
{

// The stations behind each port: the PC, a host of the network, the
// device's CPU. Frames from a port come from its station.
const Mac kPcStation = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
const Mac kLanStation = {0x02, 0x00, 0x00, 0x00, 0x00, 0x03};
const Mac kCpuStation = {0x02, 0x00, 0x00, 0x00, 0x00, 0x10};
const Mac kNobody = {0x02, 0x00, 0x00, 0x00, 0x00, 0x77}; // behind no port
const Mac kBroadcast = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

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

} // namespace

Bytes arp_request(const Mac &src, int vid)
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

namespace
{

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

} // namespace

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

} // namespace explain_frames
} // namespace swctl
