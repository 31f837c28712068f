// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl explain's matrix as a table for people.
#include <algorithm>
#include <vector>

#include "explain.h"
#include "explain_frames.h"
#include "explain_label.h"

namespace swctl
{

namespace
{

using explain_frames::kRoles;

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
// (where no VLAN of the class's kind exists, the id sent in its place and

} // namespace

std::string explain_text(const json &m)
{
	const size_t nc = m.at("classes").size();
	std::vector<std::string> labels;
	size_t lw = 5;
	for (size_t k = 0; k < nc; k++) {
		labels.push_back(explain_row_label(m, k));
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

} // namespace swctl
