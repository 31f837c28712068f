// SPDX-License-Identifier: LicenseRef-Proprietary
// A row's label in explain's table and picture.
#include "explain_label.h"

namespace swctl
{

std::string explain_row_label(const json &m, size_t k)
{
	const json &cls = m.at("classes")[k];
	std::string label = cls.at("label");
	if (!cls.contains("vid"))
		return label;
	// Without last_vid the run is the single id vid, so the range form below is not used.
	const int vid = cls.at("vid").get<int>(), last = cls.value("last_vid", vid);
	if (cls.value("none", false))
		return "tagged, VLAN " + std::to_string(vid) +
		       (cls.at("name") == "tagged-vlan" ? " (no VLAN configured)" : " (every VLAN configured)");
	// The label takes a plural s, so ids 10 to 12 read "tagged, configured VLANs 10-12".
	if (last > vid)
		return label + "s " + std::to_string(vid) + "-" + std::to_string(last);
	return label + " " + std::to_string(vid);
}

} // namespace swctl
