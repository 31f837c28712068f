/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The median of a benchmark's rounds (a round slowed by the host is an
// outlier).
#pragma once

#include <algorithm>
#include <vector>

namespace vmt
{

inline double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace vmt
