/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Frames seen by the simulation into a pcapng file, readable by tshark and
// Wireshark: one interface for each hook direction and one for each chip
// port, so that a capture shows where each frame was seen.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "backend.h"
#include "exit.h"

namespace swctl
{

// Opens FILE for writing; throws CaptureError when it cannot, or later when
// a frame cannot be written. The
// interfaces, all Ethernet:
//   0 "rx-hook"  frames from the switch to the host, before and after the
//                receive hook (inbound);
//   1 "tx-hook"  frames from the host to the switch, before and after the
//                transmit hook (outbound);
//   2 "pc", 3 "lan", 4 "cpu": frames the switch model's frame path takes in
//                (inbound) and sends (outbound) on that port; the
//                description names its chip port ("PC port: switch chip
//                port 1"), as swap_port maps it. When swap_port changes
//                during the capture, two more interfaces "pc" and "lan" say
//                the new mapping and take the front ports' frames from then on.
// Each packet carries its direction and a comment: "before" or "after" the
// hook, "in" or "out" of the port, and what befell it ("in, dropped: REASON",
// "out, mirror copy"). Its timestamp is the model's virtual clock, so frames
// of the same millisecond share it, on the calendar from the capture's
// start: the clock's reading when FILE is opened stands for that time
// (SOURCE_DATE_EPOCH when set, for captures compared byte for byte; else
// now).
FrameSink open_pcap_sink(const std::string &path);

} // namespace swctl
