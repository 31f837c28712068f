// SPDX-License-Identifier: LicenseRef-Proprietary
#include "pcap_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "include/rtl8363nb.h"
#include "model/model.h"
#include "include/port_map.h"
#include "platform/host_eth.h"

namespace swctl
{

namespace
{

constexpr uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr uint32_t kInterfaceDescription = 0x00000001;
constexpr uint32_t kEnhancedPacket = 0x00000006;
constexpr uint16_t kLinkEthernet = 1;
constexpr uint16_t kOptEnd = 0, kOptComment = 1, kOptIfName = 2, kOptIfDescription = 3, kOptIfTsresol = 9;
constexpr uint16_t kOptEpbFlags = 2;
constexpr uint32_t kInbound = 1, kOutbound = 2;

// The interfaces: the two hook directions, then the three switch ports by
// name. Which chip ports are the PC and the LAN port follows swap_port: a
// change of it during the capture adds interfaces for the two front ports
// that say so.
struct Interface {
	std::string name;
	std::string description;
};

std::vector<Interface> port_interfaces()
{
	return {{"pc", "PC port: switch chip port " + std::to_string(pc_chip_port())},
	        {"lan", "LAN port: switch chip port " + std::to_string(lan_chip_port())},
	        {"cpu", "CPU port: switch chip port " + std::to_string(CHIP_PORT_CPU)}};
}

// Little-endian block bytes (pcapng is written in the host's order; the
// section header's byte-order magic says which).
struct Block {
	std::vector<uint8_t> b;

	void u16(uint16_t v)
	{
		b.push_back(static_cast<uint8_t>(v));
		b.push_back(static_cast<uint8_t>(v >> 8));
	}
	void u32(uint32_t v)
	{
		u16(static_cast<uint16_t>(v));
		u16(static_cast<uint16_t>(v >> 16));
	}
	void bytes(const void *p, size_t n)
	{
		const uint8_t *q = static_cast<const uint8_t *>(p);
		b.insert(b.end(), q, q + n);
		while (b.size() % 4)
			b.push_back(0);
	}
	void option(uint16_t code, const void *p, size_t n)
	{
		u16(code);
		u16(static_cast<uint16_t>(n));
		bytes(p, n);
	}
	void option(uint16_t code, const std::string &s)
	{
		option(code, s.data(), s.size());
	}
	// The finished block: type, total length, body, total length.
	std::vector<uint8_t> finish(uint32_t type) const
	{
		Block out;
		const uint32_t total = static_cast<uint32_t>(b.size() + 12);
		out.u32(type);
		out.u32(total);
		out.b.insert(out.b.end(), b.begin(), b.end());
		out.u32(total);
		return out.b;
	}
};

struct PcapngFile {
	FILE *f = nullptr;
	std::string path;
	uint32_t interfaces = 0; // written so far
	uint32_t pc = 0, lan = 0, cpu = 0;
	uint32_t pc_chip = 0; // the PC port's chip port when pc and lan were written

	~PcapngFile()
	{
		if (f)
			fclose(f);
	}

	void write(const std::vector<uint8_t> &block)
	{
		if (fwrite(block.data(), 1, block.size(), f) != block.size() || fflush(f) != 0)
			throw CaptureError("cannot write the capture " + path + ": " +
			                   (ferror(f) && errno ? strerror(errno) : "short write"));
	}

	uint32_t add_interface(const Interface &i)
	{
		Block idb;
		idb.u16(kLinkEthernet);
		idb.u16(0);
		idb.u32(0); // no snapshot length limit
		idb.option(kOptIfName, i.name);
		idb.option(kOptIfDescription, i.description);
		const uint8_t tsresol = 6; // microseconds
		idb.option(kOptIfTsresol, &tsresol, 1);
		idb.option(kOptEnd, nullptr, 0);
		write(idb.finish(kInterfaceDescription));
		return interfaces++;
	}

	void add_front_ports()
	{
		const std::vector<Interface> ports = port_interfaces();
		pc = add_interface(ports[0]);
		lan = add_interface(ports[1]);
		pc_chip = pc_chip_port();
	}

	// The interface of a hook ("rx", "tx") or of a chip port ("port1"), or -1.
	int interface_of(const char *hook)
	{
		if (strcmp(hook, "rx") == 0 || strcmp(hook, "rx-hook") == 0)
			return 0;
		if (strcmp(hook, "tx") == 0 || strcmp(hook, "tx-hook") == 0)
			return 1;
		if (strncmp(hook, "port", 4) != 0)
			return -1;
		const unsigned long chip = strtoul(hook + 4, nullptr, 10);
		if (chip == CHIP_PORT_CPU)
			return static_cast<int>(cpu);
		if (pc_chip != pc_chip_port())
			add_front_ports();
		if (chip == pc_chip_port())
			return static_cast<int>(pc);
		if (chip == lan_chip_port())
			return static_cast<int>(lan);
		return -1;
	}
};

} // namespace

namespace
{

uint64_t capture_start_s()
{
	const char *e = getenv("SOURCE_DATE_EPOCH");
	if (e && *e) {
		char *end = nullptr;
		const unsigned long long v = strtoull(e, &end, 10);
		if (*end == 0)
			return v;
	}
	return static_cast<uint64_t>(time(nullptr));
}

} // namespace

FrameSink open_pcap_sink(const std::string &path)
{
	auto file = std::make_shared<PcapngFile>();
	file->path = path;
	file->f = fopen(path.c_str(), "wb");
	if (!file->f)
		throw CaptureError("cannot write the capture " + path + ": " + strerror(errno));

	Block shb;
	shb.u32(0x1A2B3C4D); // byte-order magic
	shb.u16(1);          // version 1.0
	shb.u16(0);
	shb.u32(0xFFFFFFFF); // section length not given
	shb.u32(0xFFFFFFFF);
	shb.option(kOptEnd, nullptr, 0);
	file->write(shb.finish(kSectionHeader));
	file->add_interface({"rx-hook", "receive hook: frames from the switch to the host"});
	file->add_interface({"tx-hook", "transmit hook: frames from the host to the switch"});
	file->add_front_ports();
	file->cpu = file->add_interface(port_interfaces()[2]);

	// The virtual clock's time on the calendar: its present reading is the
	// capture's start (SOURCE_DATE_EPOCH, for captures that compare byte
	// for byte, or now).
	const uint64_t start_us = capture_start_s() * 1000000;
	const uint64_t clock_us = model_clock_ms() * 1000;
	const uint64_t base_us = start_us > clock_us ? start_us - clock_us : 0;

	return [file, base_us](const char *hook, const char *when, const Bytes &frame) {
		const int ifc = file->interface_of(hook);
		if (ifc < 0)
			return;
		// "in", "in, dropped: ...", "out, mirror copy": the first word.
		const bool in = ifc == 0 ? true : ifc == 1 ? false : strncmp(when, "in", 2) == 0;
		const uint64_t us = base_us + model_clock_ms() * 1000;
		Block epb;
		epb.u32(static_cast<uint32_t>(ifc));
		epb.u32(static_cast<uint32_t>(us >> 32));
		epb.u32(static_cast<uint32_t>(us));
		epb.u32(static_cast<uint32_t>(frame.size()));
		epb.u32(static_cast<uint32_t>(frame.size()));
		epb.bytes(frame.data(), frame.size());
		const uint8_t flags[4] = {static_cast<uint8_t>(in ? kInbound : kOutbound), 0, 0, 0};
		epb.option(kOptEpbFlags, flags, 4);
		epb.option(kOptComment, std::string(when));
		epb.option(kOptEnd, nullptr, 0);
		file->write(epb.finish(kEnhancedPacket));
	};
}

} // namespace swctl
