/* SPDX-License-Identifier: LicenseRef-Proprietary */
// explain's representative frames: the station behind each port, whom it
// talks to, and a frame of each class as that station sends it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "backend.h"

namespace swctl
{
namespace explain_frames
{

using Mac = std::array<uint8_t, 6>;

// The ingress ports, in the matrix's order.
inline const char *const kRoles[3] = {"pc", "lan", "cpu"};

uint32_t chip_port_of(const std::string &role);
std::string role_of(uint32_t port);
// The station behind a port (the PC, a host of the network, the device's
// CPU), and whom it talks to: the PC and the CPU the network, the network
// the PC.
const Mac &station(const std::string &role);
std::string peer(const std::string &role);

// An ARP request from `src`, tagged with vid when it is 0 or more.
Bytes arp_request(const Mac &src, int vid = -1);
// A frame of class `cls` from the station behind `role`; vid: the VLAN id
// of the tagged classes.
Bytes class_frame(const std::string &cls, const std::string &role, int vid);
// The frame as it enters `port`: from the CPU port with a CPU tag that
// names no destination while CPU tagging is on there.
Bytes as_sent(uint32_t port, Bytes f);

} // namespace explain_frames
} // namespace swctl
