// SPDX-License-Identifier: LicenseRef-Proprietary
#include "ports.h"

#include "include/uapi/rtl8363nb_ioctl.h"
#include "words.h"

namespace swctl
{

// Builds the text in the fixed order pc, lan, cpu, and puts a comma before a name only when
// something already stands in front of it. Bits outside the three ports come last, as one hex
// number.
std::string port_names(uint32_t mask)
{
	if (mask == 0)
		return "none";
	std::string s;
	if (mask & RTL8363NB_PORT_PC)
		s += "pc";
	if (mask & RTL8363NB_PORT_LAN)
		s += std::string(s.empty() ? "" : ",") + "lan";
	if (mask & RTL8363NB_PORT_CPU)
		s += std::string(s.empty() ? "" : ",") + "cpu";
	if (mask & ~RTL8363NB_PORT_ALL)
		s += std::string(s.empty() ? "" : ",") + hex32(mask & ~RTL8363NB_PORT_ALL);
	return s;
}

// A port selection mask as names, for JSON.
json port_list(uint32_t mask)
{
	// Zero leaves the list empty, where port_names writes none.
	json a = json::array();
	if (mask & RTL8363NB_PORT_PC)
		a.push_back("pc");
	if (mask & RTL8363NB_PORT_LAN)
		a.push_back("lan");
	if (mask & RTL8363NB_PORT_CPU)
		a.push_back("cpu");
	if (mask & ~RTL8363NB_PORT_ALL)
		a.push_back(hex32(mask & ~RTL8363NB_PORT_ALL));
	return a;
}

} // namespace swctl
