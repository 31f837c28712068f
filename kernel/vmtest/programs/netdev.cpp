// SPDX-License-Identifier: LicenseRef-Proprietary
// Real frames through the network devices of the stand-ins, for the
// virtual-machine test: eth0 (the host's, on the CPU link), pc and lan (the
// far ends of the switch's front cables). Raw frames over packet sockets go
// in on one device and are read on the others: where they arrive, their
// bytes (no CPU tag on any device, padding to 60), the port the receive hook
// reported (eth0's rx_ports), the counters, the carriers following the
// switch's links, the path without hooks, and the switch module and the
// model reloaded while frames flow.
//
//   vm-netdev MODULE_DIR   the three modules loaded, the devices down
//
// Each check prints "ok - netdev: NAME" or "not ok - netdev: NAME: why";
// the exit status is the number of failed checks (at most 125).
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/vmtest/programs/vmtest.h"

namespace
{

const char *const SW = vmt::MODULE_NAME;
const char MODEL[] = "rtl8363nb_chip_model";
const std::string RX_PORTS = std::string(vmt::STANDIN_PARAMS) + "rx_ports";
const std::string SWAP_PORT = std::string(vmt::STANDIN_PARAMS) + "swap_port";
constexpr uint16_t ETHERTYPE_TEST = 0x88b5; // local experimental
constexpr uint8_t MAGIC = 0xa5;
constexpr uint8_t KIND_TEST = 0, KIND_FENCE = 1, KIND_NOISE = 2;
constexpr int FENCE_WAIT_MS = 5000; // a frame that never comes, not a speed

std::string g_moddir;

void report(const std::string &name, const std::string &why)
{
	vmt::report("netdev: " + name, why);
}

using vmt::read_file;
using vmt::write_file;

// A device's counter, -1 when it cannot be read.
long counter(const char *dev, const char *name)
{
	long v = -1;
	return vmt::parse_long(read_file(std::string("/sys/class/net/") + dev + "/statistics/" + name), v, 10) ? v : -1;
}

void sleep_ms(int ms)
{
	timespec t{ms / 1000, (ms % 1000) * 1000000L};
	nanosleep(&t, nullptr);
}

long now_ms()
{
	timespec t{};
	clock_gettime(CLOCK_MONOTONIC, &t);
	return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

bool unload(const char *name)
{
	return syscall(SYS_delete_module, name, O_NONBLOCK) == 0;
}

bool load(const char *name)
{
	return vmt::load_module(g_moddir + "/" + name + ".ko") == 0;
}

// swctl on the control device.
bool swctl(const std::string &args)
{
	return std::system(("swctl " + args + " >/dev/null 2>&1").c_str()) == 0;
}

std::string hex(const std::vector<uint8_t> &b, size_t max = 24)
{
	std::string s;
	char x[4];
	for (size_t i = 0; i < b.size() && i < max; i++) {
		std::snprintf(x, sizeof(x), "%02x", b[i]);
		s += x;
	}
	if (b.size() > max)
		s += "...";
	return s + " (" + std::to_string(b.size()) + " bytes)";
}

// ---- the devices ----------------------------------------------------------
enum Dev { ETH0, PC, LAN, DEVS };
const char *const kName[DEVS] = {"eth0", "pc", "lan"};
const uint8_t kMac[DEVS][6] = {{2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}};
constexpr unsigned bit(Dev d)
{
	return 1u << d;
}

struct Port {
	int ifindex = 0;
	int rx = -1; // ETH_P_ALL: sees what arrives and, on eth0, makes the stack clone what leaves
	int tx = -1; // protocol 0: sends only
};
Port g_port[DEVS];

bool set_up(const char *name, bool up)
{
	const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	ifreq r{};
	std::snprintf(r.ifr_name, sizeof(r.ifr_name), "%s", name);
	bool ok = s >= 0 && ioctl(s, SIOCGIFFLAGS, &r) == 0;
	if (ok) {
		r.ifr_flags = static_cast<short>(up ? (r.ifr_flags | IFF_UP) : (r.ifr_flags & ~IFF_UP));
		ok = ioctl(s, SIOCSIFFLAGS, &r) == 0;
	}
	if (s >= 0)
		close(s);
	return ok;
}

int packet_socket(int ifindex, uint16_t proto)
{
	const int fd = socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, htons(proto));
	if (fd < 0)
		return -1;
	sockaddr_ll a{};
	a.sll_family = AF_PACKET;
	a.sll_protocol = htons(proto);
	a.sll_ifindex = ifindex;
	const int one = 1;
	if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)) != 0 ||
	    setsockopt(fd, SOL_PACKET, PACKET_AUXDATA, &one, sizeof(one)) != 0) {
		close(fd);
		return -1;
	}
	return fd;
}

void close_port(Port &p)
{
	if (p.rx >= 0)
		close(p.rx);
	if (p.tx >= 0)
		close(p.tx);
	p = Port{};
}

// Up, without IPv6 (nothing of the stack's own on the wire), sockets open.
std::string open_port(Dev d)
{
	close_port(g_port[d]);
	write_file(std::string("/proc/sys/net/ipv6/conf/") + kName[d] + "/disable_ipv6", "1");
	if (!set_up(kName[d], true))
		return std::string("cannot bring ") + kName[d] + " up: " + std::strerror(errno);
	g_port[d].ifindex = static_cast<int>(if_nametoindex(kName[d]));
	g_port[d].rx = packet_socket(g_port[d].ifindex, ETH_P_ALL);
	g_port[d].tx = packet_socket(g_port[d].ifindex, 0);
	if (g_port[d].rx < 0 || g_port[d].tx < 0)
		return std::string("no packet socket on ") + kName[d] + ": " + std::strerror(errno);
	return "";
}

// The carrier and the operational state the stack acts on (a qdisc starts
// once the link watch has seen the carrier).
std::string wait_oper(Dev d, const char *want)
{
	const std::string base = std::string("/sys/class/net/") + kName[d] + "/";
	const long end = now_ms() + FENCE_WAIT_MS;
	while (read_file(base + "operstate") != want) {
		if (now_ms() > end)
			return std::string(kName[d]) + " operstate " + read_file(base + "operstate") + ", carrier " +
			       read_file(base + "carrier") + ", expected " + want;
		sleep_ms(10);
	}
	return "";
}

// ---- frames -----------------------------------------------------------------
struct Frame {
	std::vector<uint8_t> b;
	bool outgoing = false;
};

// dst broadcast, src the sender's, [802.1Q tag], test EtherType, magic,
// kind, sequence, then a counting pattern up to len bytes.
std::vector<uint8_t> make_frame(Dev from, size_t len, uint16_t tci, uint8_t kind, uint16_t seq)
{
	std::vector<uint8_t> f(6, 0xff);
	f.insert(f.end(), kMac[from], kMac[from] + 6);
	if (tci) {
		f.insert(f.end(), {0x81, 0x00, static_cast<uint8_t>(tci >> 8), static_cast<uint8_t>(tci)});
	}
	f.insert(f.end(), {static_cast<uint8_t>(ETHERTYPE_TEST >> 8), static_cast<uint8_t>(ETHERTYPE_TEST & 0xff),
	                   MAGIC, kind, static_cast<uint8_t>(seq >> 8), static_cast<uint8_t>(seq)});
	for (size_t i = f.size(); i < len; i++)
		f.push_back(static_cast<uint8_t>(i));
	f.resize(len);
	return f;
}

std::vector<uint8_t> padded(std::vector<uint8_t> f)
{
	if (f.size() < 60)
		f.resize(60, 0);
	return f;
}

// Offset of the test EtherType (after an 802.1Q tag), or 0 when it is not a
// test frame.
size_t test_at(const std::vector<uint8_t> &f)
{
	size_t at = 12;
	if (f.size() >= 18 && f[12] == 0x81 && f[13] == 0x00)
		at = 16;
	if (f.size() < at + 4 || f[at] != (ETHERTYPE_TEST >> 8) || f[at + 1] != (ETHERTYPE_TEST & 0xff) ||
	    f[at + 2] != MAGIC)
		return 0;
	return at;
}

bool send_frame(Dev from, const std::vector<uint8_t> &f, uint32_t mark)
{
	const int fd = g_port[from].tx;
	if (setsockopt(fd, SOL_SOCKET, SO_MARK, &mark, sizeof(mark)) != 0)
		return false;
	sockaddr_ll a{};
	a.sll_family = AF_PACKET;
	a.sll_ifindex = g_port[from].ifindex;
	a.sll_halen = 6;
	std::memcpy(a.sll_addr, f.data(), 6);
	for (int tries = 0; tries < 100; tries++) {
		if (sendto(fd, f.data(), f.size(), 0, reinterpret_cast<sockaddr *>(&a), sizeof(a)) ==
		    static_cast<ssize_t>(f.size()))
			return true;
		if (errno != ENOBUFS && errno != EAGAIN)
			return false;
		sleep_ms(1);
	}
	return false;
}

// One frame from a packet socket, its 802.1Q tag put back where the stack
// took it out. False when none is waiting.
bool recv_frame(int fd, Frame &out)
{
	uint8_t buf[2048];
	char ctl[CMSG_SPACE(sizeof(tpacket_auxdata))];
	sockaddr_ll from{};
	iovec iov{buf, sizeof(buf)};
	msghdr m{};
	m.msg_name = &from;
	m.msg_namelen = sizeof(from);
	m.msg_iov = &iov;
	m.msg_iovlen = 1;
	m.msg_control = ctl;
	m.msg_controllen = sizeof(ctl);
	const ssize_t n = recvmsg(fd, &m, 0);
	if (n < 0)
		return false;
	out.b.assign(buf, buf + n);
	out.outgoing = from.sll_pkttype == PACKET_OUTGOING;
	for (cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
		if (c->cmsg_level != SOL_PACKET || c->cmsg_type != PACKET_AUXDATA)
			continue;
		tpacket_auxdata aux{};
		std::memcpy(&aux, CMSG_DATA(c), sizeof(aux));
		if ((aux.tp_status & TP_STATUS_VLAN_VALID) && out.b.size() >= 12) {
			const uint16_t tpid = (aux.tp_status & TP_STATUS_VLAN_TPID_VALID) ? aux.tp_vlan_tpid : 0x8100;
			const uint8_t tag[4] = {static_cast<uint8_t>(tpid >> 8), static_cast<uint8_t>(tpid),
			                        static_cast<uint8_t>(aux.tp_vlan_tci >> 8),
			                        static_cast<uint8_t>(aux.tp_vlan_tci)};
			out.b.insert(out.b.begin() + 12, tag, tag + 4);
		}
	}
	return true;
}

// What a socket holds now, read and dropped.
void drain(int fd)
{
	Frame f;
	while (fd >= 0 && recv_frame(fd, f)) {
	}
}

// Frames of the socket up to the fence of sequence seq (incoming, or the
// sender's own outgoing copy). False when it never came.
bool until_fence(int fd, uint16_t seq, bool outgoing, std::vector<Frame> &got, int wait_ms = FENCE_WAIT_MS)
{
	const long end = now_ms() + wait_ms;
	for (;;) {
		Frame f;
		if (!recv_frame(fd, f)) {
			const long left = end - now_ms();
			if (left <= 0)
				return false;
			pollfd p{fd, POLLIN, 0};
			poll(&p, 1, static_cast<int>(left));
			continue;
		}
		const size_t at = test_at(f.b);
		if (at && f.b[at + 3] == KIND_FENCE && f.outgoing == outgoing &&
		    ((f.b[at + 4] << 8) | f.b[at + 5]) == seq)
			return true;
		got.push_back(f);
	}
}

struct RxPorts {
	long pc = 0, lan = 0, none = 0;
};

RxPorts rx_ports()
{
	RxPorts r;
	std::istringstream s(read_file(RX_PORTS));
	std::string w;
	while (s >> w) {
		long *v = w == "pc" ? &r.pc : w == "lan" ? &r.lan : w == "none" ? &r.none : nullptr;
		if (v)
			s >> *v;
	}
	return r;
}

uint16_t g_seq = 1;

// ---- one frame sent, checked on every device ----------------------------------
struct Case {
	const char *name;
	Dev from;
	uint32_t mark;    // eth0: the destination asked for (bit 0 LAN, bit 1 PC)
	size_t len;       // as sent, before padding
	uint16_t tci;     // 802.1Q tag, 0 for none
	unsigned to;      // the devices that receive it
	const char *port; // on eth0: the port the receive hook reports ("" none); nullptr: no hook, nothing counted
};

constexpr unsigned ALL = bit(ETH0) | bit(PC) | bit(LAN);

// Sends the case's frame then a fence (broadcast, no destination: it
// reaches the other two devices after anything the frame caused), and
// checks what each device of `listen` got meanwhile (a device without link
// gets no fence). With eth0 not listening no capture is open on it, so the
// stack hands the transmit hook a buffer nobody shares.
std::string send_case(const Case &c, unsigned listen = ALL)
{
	const bool tap = listen & bit(ETH0);
	const uint16_t seq = g_seq++;
	const std::vector<uint8_t> f = make_frame(c.from, c.len, c.tci, KIND_TEST, seq);
	const std::vector<uint8_t> fence = make_frame(c.from, 60, 0, KIND_FENCE, seq);
	for (int d = 0; d < DEVS; d++)
		drain(g_port[d].rx);
	if (!tap) {
		close(g_port[ETH0].rx);
		g_port[ETH0].rx = -1;
	}
	const RxPorts before = rx_ports();
	if (!send_frame(c.from, f, c.mark) || !send_frame(c.from, fence, 0))
		return std::string("cannot send on ") + kName[c.from] + ": " + std::strerror(errno);
	std::string why;
	for (int d = 0; d < DEVS; d++) {
		if (g_port[d].rx < 0 || !(listen & bit(static_cast<Dev>(d))))
			continue;
		const bool self = d == c.from;
		std::vector<Frame> got;
		if (!until_fence(g_port[d].rx, seq, self, got)) {
			why += std::string(kName[d]) + ": the fence never came; ";
			continue;
		}
		int n = 0;
		for (const Frame &g : got) {
			const size_t at = test_at(g.b);
			if (!at || g.b[at + 3] != KIND_TEST || ((g.b[at + 4] << 8) | g.b[at + 5]) != seq)
				continue;
			n++;
			// The sender's capture: the frame as it was sent, the tag the
			// transmit hook added in its own copy of the header only.
			const std::vector<uint8_t> want = self ? f : padded(f);
			if (g.b != want)
				why += std::string(kName[d]) + " got " + hex(g.b) + ", expected " + hex(want) + "; ";
		}
		const int expected = self ? (d == ETH0 ? 1 : 0) : ((c.to & bit(static_cast<Dev>(d))) ? 1 : 0);
		if (self && d != ETH0)
			continue; // pc and lan: their own frames are not looked at
		if (n != expected)
			why += std::string(kName[d]) + " got it " + std::to_string(n) + " times, expected " +
			       std::to_string(expected) + "; ";
	}
	if (!tap)
		g_port[ETH0].rx = packet_socket(g_port[ETH0].ifindex, ETH_P_ALL);
	if (c.to & bit(ETH0)) {
		// The frame and its fence, both from the same port.
		const RxPorts after = rx_ports();
		const long pc = after.pc - before.pc, lan = after.lan - before.lan, none = after.none - before.none;
		const std::string port = c.port ? c.port : "nothing";
		const long n = c.port ? 2 : 0;
		if (pc != (port == "pc" ? n : 0) || lan != (port == "lan" ? n : 0) || none != (port.empty() ? n : 0))
			why += "eth0's receive hook reported pc +" + std::to_string(pc) + " lan +" +
			       std::to_string(lan) + " none +" + std::to_string(none) + ", expected " +
			       (port.empty() ? "none" : port) + " +" + std::to_string(n) + "; ";
	}
	return why;
}

const uint16_t TCI_VID100 = 0x0064;
const Case kCases[] = {
    {"pc broadcast: eth0 (port pc, no CPU tag) and lan", PC, 0, 64, 0, bit(ETH0) | bit(LAN), "pc"},
    {"lan broadcast: eth0 (port lan) and pc", LAN, 0, 64, 0, bit(ETH0) | bit(PC), "lan"},
    {"eth0 broadcast, no destination: pc and lan, untagged", ETH0, 0, 64, 0, bit(PC) | bit(LAN), nullptr},
    {"eth0 to the LAN port (mark 1): lan alone", ETH0, 1, 64, 0, bit(LAN), nullptr},
    {"eth0 to the PC port (mark 2): pc alone", ETH0, 2, 64, 0, bit(PC), nullptr},
    {"eth0 to both ports (mark 3)", ETH0, 3, 64, 0, bit(PC) | bit(LAN), nullptr},
    {"18 bytes from pc: padded to 60 on eth0 and lan", PC, 0, 18, 0, bit(ETH0) | bit(LAN), "pc"},
    {"18 bytes from eth0 to pc: padded to 60", ETH0, 2, 18, 0, bit(PC), nullptr},
    {"1514 bytes from lan", LAN, 0, 1514, 0, bit(ETH0) | bit(PC), "lan"},
    {"1514 bytes from eth0 to lan", ETH0, 1, 1514, 0, bit(LAN), nullptr},
    {"1518 bytes with an 802.1Q tag from pc", PC, 0, 1518, TCI_VID100, bit(ETH0) | bit(LAN), "pc"},
    {"1518 bytes with an 802.1Q tag from eth0 to pc", ETH0, 2, 1518, TCI_VID100, bit(PC), nullptr},
};

std::string all_up()
{
	for (int d = 0; d < DEVS; d++) {
		std::string why = wait_oper(static_cast<Dev>(d), "up");
		if (!why.empty())
			return why;
	}
	return "";
}

// ---- the checks ------------------------------------------------------------------
void check_contract()
{
	for (int d = 0; d < DEVS; d++) {
		const std::string base = std::string("/sys/class/net/") + kName[d] + "/";
		char mac[18];
		std::snprintf(mac, sizeof(mac), "%02x:%02x:%02x:%02x:%02x:%02x", kMac[d][0], kMac[d][1], kMac[d][2],
		              kMac[d][3], kMac[d][4], kMac[d][5]);
		std::string why;
		const long flags = std::strtol(read_file(base + "flags").c_str(), nullptr, 0);
		if (read_file(base + "address") != mac)
			why += "address " + read_file(base + "address") + ", expected " + mac + "; ";
		if (read_file(base + "mtu") != "1500")
			why += "mtu " + read_file(base + "mtu") + "; ";
		if (flags & IFF_UP)
			why += "up before it was brought up; ";
		report(std::string(kName[d]) + ": " + mac + ", MTU 1500, down after loading", why);
	}
}

void check_cases(const char *suffix = "")
{
	for (const Case &c : kCases)
		report(std::string(c.name) + suffix, send_case(c));
}

// What each device counted against what the others saw of it.
void check_counters()
{
	long tx0[DEVS], rx0[DEVS];
	for (int d = 0; d < DEVS; d++) {
		tx0[d] = counter(kName[d], "tx_packets");
		rx0[d] = counter(kName[d], "rx_packets");
	}
	// eth0 floods (no mark), pc and lan send one each: 2 fences and 2 frames
	// a sender, each received by the other two.
	const Case sends[] = {
	    {"", ETH0, 0, 100, 0, bit(PC) | bit(LAN), nullptr},
	    {"", PC, 0, 100, 0, bit(ETH0) | bit(LAN), "pc"},
	    {"", LAN, 0, 100, 0, bit(ETH0) | bit(PC), "lan"},
	};
	std::string why;
	for (const Case &c : sends)
		why += send_case(c);
	for (int d = 0; d < DEVS; d++) {
		const long tx = counter(kName[d], "tx_packets") - tx0[d], rx = counter(kName[d], "rx_packets") - rx0[d];
		if (tx != 2 || rx != 4)
			why += std::string(kName[d]) + " tx_packets +" + std::to_string(tx) + " rx_packets +" +
			       std::to_string(rx) + ", expected +2 and +4; ";
	}
	report("counters: tx_packets and rx_packets of each device", why);
}

void check_no_tap()
{
	const Case c{"", ETH0, 2, 64, 0, bit(PC), nullptr};
	report("eth0 with no capture open (the transmit hook's unshared buffer)", send_case(c, bit(PC) | bit(LAN)));
}

void check_carrier()
{
	std::string why;
	for (int d = 0; d < DEVS; d++)
		if (read_file(std::string("/sys/class/net/") + kName[d] + "/carrier") != "1")
			why += std::string(kName[d]) + " has no carrier; ";
	report("carrier on eth0, pc and lan with the switch module loaded", why);

	why = swctl("link-status pc down") ? "" : "swctl link-status pc down failed; ";
	if (read_file("/sys/class/net/pc/carrier") != "0")
		why += "pc keeps its carrier; ";
	if (read_file("/sys/class/net/lan/carrier") != "1")
		why += "lan lost its carrier; ";
	why += wait_oper(PC, "down");
	const long pc_rx = counter("pc", "rx_packets");
	if (why.empty())
		why = send_case({"", ETH0, 0, 64, 0, bit(LAN), nullptr}, bit(ETH0) | bit(LAN));
	if (counter("pc", "rx_packets") != pc_rx)
		why += "pc received frames without link; ";
	report("the PC port powered down: pc loses its carrier, frames reach lan alone", why);
	why = swctl("link-status pc up") ? "" : "swctl link-status pc up failed; ";
	if (read_file("/sys/class/net/pc/carrier") != "1")
		why += "pc has no carrier; ";
	why += wait_oper(PC, "up");
	if (why.empty())
		why = send_case(kCases[0]);
	report("the PC port powered up again: pc's carrier back, frames flow", why);
}

void check_swapped()
{
	write_file(SWAP_PORT, "1");
	report("swap_port 1: " + std::string(kCases[0].name), send_case(kCases[0]));
	report("swap_port 1: " + std::string(kCases[4].name), send_case(kCases[4]));
	write_file(SWAP_PORT, "0");
}

void check_no_hooks()
{
	std::string why = unload(SW) ? "" : "unload failed; ";
	if (read_file("/sys/class/net/eth0/carrier") != "1")
		why += "eth0 lost its carrier with the switch module; ";
	report("switch module unloaded while eth0 is up: eth0 keeps its carrier", why);
	// Tagging is off with the module: frames pass the CPU link untagged.
	report("no hooks: eth0 broadcast reaches pc and lan as sent",
	       send_case({"", ETH0, 0, 64, 0, bit(PC) | bit(LAN), nullptr}));
	report("no hooks: pc broadcast reaches eth0 untagged, no port reported",
	       send_case({"", PC, 0, 64, 0, bit(ETH0) | bit(LAN), nullptr}));
	why = load(SW) ? "" : "load failed; ";
	if (why.empty())
		why = send_case(kCases[0]);
	report("switch module loaded again: tagged both ways", why);
}

// A child sending on eth0 (and pc while it exists) until killed.
pid_t sender()
{
	const pid_t pid = fork();
	if (pid != 0)
		return pid;
	const std::vector<uint8_t> e = make_frame(ETH0, 200, 0, KIND_NOISE, 0);
	const std::vector<uint8_t> p = make_frame(PC, 200, 0, KIND_NOISE, 0);
	sockaddr_ll a{};
	a.sll_family = AF_PACKET;
	a.sll_halen = 6;
	std::memset(a.sll_addr, 0xff, 6);
	for (unsigned i = 0;; i++) {
		const Dev d = i % 2 ? PC : ETH0;
		const std::vector<uint8_t> &f = d == PC ? p : e;
		a.sll_ifindex = g_port[d].ifindex;
		if (sendto(g_port[d].tx, f.data(), f.size(), 0, reinterpret_cast<sockaddr *>(&a), sizeof(a)) < 0)
			sleep_ms(1);
	}
}

// The sender killed, and what it left in the switch's queues come out: a
// fence from each device it sent on, seen where that device's frames are
// delivered last.
std::string stop(pid_t pid)
{
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
	// A socket that filled up while nobody read it drops what comes next,
	// a fence too: each is sent again until one is seen.
	std::string why;
	for (const Dev d : {ETH0, PC}) {
		const Dev seen = d == ETH0 ? LAN : ETH0;
		bool seen_fence = false;
		for (int tries = 0; tries < 10 && !seen_fence; tries++) {
			const uint16_t seq = g_seq++;
			std::vector<Frame> got;
			drain(g_port[seen].rx);
			seen_fence = send_frame(d, make_frame(d, 60, 0, KIND_FENCE, seq), 0) &&
			             until_fence(g_port[seen].rx, seq, false, got, FENCE_WAIT_MS / 5);
		}
		if (!seen_fence)
			why += std::string("the switch's queue of ") + kName[d] + " never emptied after the sender; ";
	}
	return why;
}

void check_reloads()
{
	pid_t pid = sender();
	std::string why;
	for (int i = 0; i < 5 && why.empty(); i++) {
		if (!unload(SW))
			why = "unload failed in round " + std::to_string(i);
		else if (!load(SW))
			why = "load failed in round " + std::to_string(i);
	}
	why += stop(pid);
	if (why.empty())
		why = send_case(kCases[0]);
	report("switch module reloaded 5 times while eth0 and pc send: frames flow after", why);

	pid = sender();
	why.clear();
	if (!unload(SW) || !unload(MODEL))
		why = "unload failed; ";
	if (access("/sys/class/net/pc", F_OK) == 0 || access("/sys/class/net/lan", F_OK) == 0)
		why += "pc or lan still there without the model; ";
	if (read_file("/sys/class/net/eth0/carrier") != "0")
		why += "eth0 keeps its carrier without the model; ";
	if (!load(MODEL))
		why += "loading the model failed; ";
	// The model powers on with the CPU port's link up.
	if (read_file("/sys/class/net/eth0/carrier") != "1")
		why += "eth0 has no carrier with the model loaded again; ";
	if (!load(SW))
		why += "loading the switch module failed; ";
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
	report("model unloaded and loaded again while eth0 sends: pc and lan go and come, eth0's carrier follows", why);

	why.clear();
	for (const Dev d : {PC, LAN}) {
		const long flags =
		    std::strtol(read_file(std::string("/sys/class/net/") + kName[d] + "/flags").c_str(), nullptr, 0);
		if (flags & IFF_UP)
			why += std::string(kName[d]) + " is up after its model's reload; ";
		why += open_port(d);
	}
	if (why.empty())
		why = all_up();
	if (why.empty())
		why = send_case(kCases[0]) + send_case(kCases[2]);
	report("after the model's reload: pc and lan down, then frames flow both ways again", why);
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: vm-netdev MODULE_DIR\n");
		return 2;
	}
	g_moddir = argv[1];
	signal(SIGPIPE, SIG_IGN);
	std::string why;
	for (int d = 0; d < DEVS; d++)
		if (access((std::string("/sys/class/net/") + kName[d]).c_str(), F_OK) != 0)
			why += std::string("no ") + kName[d] + "; ";
	report("eth0, pc and lan exist with the three modules loaded", why);
	if (!why.empty())
		return 1;
	check_contract();
	why.clear();
	for (int d = 0; d < DEVS; d++)
		why += open_port(static_cast<Dev>(d));
	if (why.empty())
		why = all_up();
	report("eth0, pc and lan brought up", why);
	if (!why.empty())
		return 1;

	check_carrier();
	check_cases();
	check_no_tap();
	check_counters();
	check_swapped();
	check_no_hooks();
	check_reloads();

	for (int d = 0; d < DEVS; d++) {
		close_port(g_port[d]);
		set_up(kName[d], false);
	}
	return vmt::exit_status();
}
