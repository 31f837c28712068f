// SPDX-License-Identifier: LicenseRef-Proprietary
#include "parts.h"

namespace swctl
{

namespace
{

// Walks a list depth first, so an entry's own status comes before those of its nested "errors".
void statuses_of(const json &entries, std::vector<int> &out)
{
	if (!entries.is_array())
		return;
	for (const json &e : entries) {
		// A part that could not be read carries a null status and adds nothing here.
		if (e.contains("status") && e.at("status").is_number_integer())
			out.push_back(e.at("status").get<int>());
		if (e.contains("errors"))
			statuses_of(e.at("errors"), out);
	}
}

} // namespace

std::vector<int> part_statuses(const json &out)
{
	std::vector<int> statuses;
	for (const char *list : {"errors", "ports"})
		if (out.contains(list))
			statuses_of(out.at(list), statuses);
	// "caps" is an object keyed by name, not a list, so it needs its own walk.
	if (out.contains("caps") && out.at("caps").is_object())
		for (const auto &[k, v] : out.at("caps").items())
			if (v.contains("error") && v.at("error").is_object() && v.at("error").contains("status") &&
			    v.at("error").at("status").is_number_integer())
				statuses.push_back(v.at("error").at("status").get<int>());
	return statuses;
}

} // namespace swctl
