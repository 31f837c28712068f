#include "pcap_sink.h"

#include <pcap/pcap.h>
#include <stdexcept>

namespace swctl
{

namespace
{

struct PcapFile {
	pcap_t *dead = nullptr;
	pcap_dumper_t *dumper = nullptr;
	long usec = 0;

	~PcapFile()
	{
		if (dumper)
			pcap_dump_close(dumper);
		if (dead)
			pcap_close(dead);
	}
};

} // namespace

FrameSink open_pcap_sink(const std::string &path)
{
	auto file = std::make_shared<PcapFile>();
	file->dead = pcap_open_dead(DLT_EN10MB, 65535);
	if (!file->dead)
		throw std::runtime_error("cannot start a pcap file");
	file->dumper = pcap_dump_open(file->dead, path.c_str());
	if (!file->dumper)
		throw std::runtime_error("cannot write " + path + ": " + pcap_geterr(file->dead));
	return [file](const char *, const char *, const Bytes &frame) {
		pcap_pkthdr h{};
		h.ts.tv_sec = file->usec / 1000000;
		h.ts.tv_usec = file->usec % 1000000;
		file->usec++;
		h.caplen = h.len = static_cast<bpf_u_int32>(frame.size());
		pcap_dump(reinterpret_cast<u_char *>(file->dumper), &h, frame.data());
		pcap_dump_flush(file->dumper);
	};
}

} // namespace swctl
