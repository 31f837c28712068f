/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Little-endian record bytes for tests, the fuzz seeds and the fault sweep:
// builders and readers at byte offsets, as the command records are laid out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sw_bytes
{

using Bytes = std::vector<uint8_t>;

// Little-endian record builders and readers.
inline void put32(Bytes &b, size_t off, uint32_t v)
{
	if (b.size() < off + 4)
		b.resize(off + 4);
	for (int i = 0; i < 4; i++)
		b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void put16(Bytes &b, size_t off, uint16_t v)
{
	if (b.size() < off + 2)
		b.resize(off + 2);
	b[off] = static_cast<uint8_t>(v);
	b[off + 1] = static_cast<uint8_t>(v >> 8);
}

inline uint32_t get32(const Bytes &b, size_t off)
{
	return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
}

inline uint16_t get16(const Bytes &b, size_t off)
{
	return static_cast<uint16_t>(b[off] | (b[off + 1] << 8));
}

// A record of consecutive 32-bit little-endian words.
inline Bytes words(std::initializer_list<uint32_t> ws)
{
	Bytes b;
	size_t off = 0;
	for (uint32_t w : ws) {
		put32(b, off, w);
		off += 4;
	}
	return b;
}

} // namespace sw_bytes
