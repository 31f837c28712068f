/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The frames the hook benchmarks and instruction counts send: a CPU-tagged
// header (the addresses, the 8-byte tag naming port 1) or an untagged IPv4
// start, the rest filled with 0x5a.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_frames
{

inline const uint8_t kTaggedHdr[20] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x14,
                                       0x15, 0x16, 0x88, 0x99, 0x04, 0x00, 0x00, 0x00, 0x00, 0x01};

inline std::vector<uint8_t> frame(size_t len, bool tagged)
{
	std::vector<uint8_t> f(len, 0x5a);
	std::memcpy(f.data(), kTaggedHdr, tagged ? 20 : 12);
	if (!tagged) {
		f[12] = 0x08;
		f[13] = 0x00;
	}
	return f;
}

} // namespace bench_frames
