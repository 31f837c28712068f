// Frames at the hooks into a pcap file, readable by tshark and Wireshark.
#pragma once

#include <memory>
#include <string>

#include "backend.h"

namespace swctl
{

// Opens FILE for writing (Ethernet link type); throws std::runtime_error
// when it cannot. The returned sink writes each frame as one packet, in
// order, a microsecond apart.
FrameSink open_pcap_sink(const std::string &path);

} // namespace swctl
