/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Helpers of the traffic and default-settings tests: chip calls as compact
// text, log pieces with their levels.
#pragma once

#include <string>
#include <vector>

#include "harness.h"

namespace sw_test
{

// "rtk_rate_shareMeter_set(9, 0, 1000, 1)": scalar arguments as numbers,
// records as their JSON text.
inline std::string call_text(const nlohmann::json &c)
{
	std::string s = c.at("call").get<std::string>() + "(";
	bool first = true;
	for (const auto &a : c.at("args")) {
		if (!first)
			s += ", ";
		first = false;
		s += a.dump();
	}
	return s + ")";
}

inline std::vector<std::string> call_texts(const std::vector<nlohmann::json> &calls)
{
	std::vector<std::string> out;
	for (const auto &c : calls)
		out.push_back(call_text(c));
	return out;
}

// Calls of the trace whose name is fn.
inline std::vector<std::string> calls_named(const std::vector<nlohmann::json> &calls, const std::string &fn)
{
	std::vector<std::string> out;
	for (const auto &c : calls)
		if (c.at("call") == fn)
			out.push_back(call_text(c));
	return out;
}

// Every printk call as "<level>text" exactly as formatted.
inline std::vector<std::string> pieces()
{
	std::vector<std::string> out;
	for (const auto &p : host::log_pieces())
		out.push_back("<" + std::to_string(p.level) + ">" + p.text);
	return out;
}

} // namespace sw_test
