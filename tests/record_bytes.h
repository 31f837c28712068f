/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Little-endian record bytes for tests, the fuzz seeds and the fault sweep:
// records of the ABI structs built by member (RECORD), and builders and
// readers of plain words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "include/record.h"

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

// A zeroed record of the ABI struct S whose fields are set by member through
// include/record.h; a byte-array field takes bytes (as many as fit).
template <typename S> struct Record {
	Bytes b = Bytes(sizeof(S), 0);

	template <typename F, typename V> Record &set(const V &v)
	{
		static_assert(std::is_same_v<typename F::record, S>, "a field of this record");
		if constexpr (std::is_array_v<typename F::type>)
			std::copy_n(v.begin(), std::min<size_t>(v.size(), F::width), F::at(b.data()));
		else
			F::put(b.data(), static_cast<typename F::type>(v));
		return *this;
	}
	// Every byte of a byte-array field set to v.
	template <typename F> Record &fill(uint8_t v)
	{
		std::fill_n(F::at(b.data()), F::width, v);
		return *this;
	}
};

} // namespace sw_bytes

// RECORD(S, field, value, ...): the bytes of a record of the ABI struct S
// with the named fields set, the others zero.
//   RECORD(rtl8363nb_link_status_rec, port, 0x400, linkstatus, 1)
#define RECORD(S, ...) ((::sw_bytes::Record<struct S>() __VA_OPT__(SW_REC_PAIRS_(S, __VA_ARGS__))).b)

#define SW_REC_SET_(S, f, v)                                                    .template set<REC_FIELD(S, f)>(v)
#define SW_REC_P1_(S, f, v)                                                     SW_REC_SET_(S, f, v)
#define SW_REC_P2_(S, f, v, ...)                                                SW_REC_SET_(S, f, v) SW_REC_P1_(S, __VA_ARGS__)
#define SW_REC_P3_(S, f, v, ...)                                                SW_REC_SET_(S, f, v) SW_REC_P2_(S, __VA_ARGS__)
#define SW_REC_P4_(S, f, v, ...)                                                SW_REC_SET_(S, f, v) SW_REC_P3_(S, __VA_ARGS__)
#define SW_REC_P5_(S, f, v, ...)                                                SW_REC_SET_(S, f, v) SW_REC_P4_(S, __VA_ARGS__)
#define SW_REC_P6_(S, f, v, ...)                                                SW_REC_SET_(S, f, v) SW_REC_P5_(S, __VA_ARGS__)
#define SW_REC_ODD_(S, ...)                                                     static_assert(false, "RECORD takes field, value pairs")
#define SW_REC_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, N, ...) N
#define SW_REC_PAIRS_(S, ...)                                                                                          \
	SW_REC_PICK_(__VA_ARGS__, SW_REC_P6_, SW_REC_ODD_, SW_REC_P5_, SW_REC_ODD_, SW_REC_P4_, SW_REC_ODD_,           \
	             SW_REC_P3_, SW_REC_ODD_, SW_REC_P2_, SW_REC_ODD_, SW_REC_P1_, SW_REC_ODD_)                        \
	(S, __VA_ARGS__)
