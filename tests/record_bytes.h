/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Little-endian record bytes for tests, the fuzz seeds and the fault sweep:
// records of the ABI structs built by member (RECORD), through the one
// record accessor (include/record.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "include/record.h"

namespace sw_bytes
{

using Bytes = std::vector<uint8_t>;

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
#define RECORD(S, ...)                                                                                                 \
	((::sw_bytes::Record<struct S>() SW_REC_PICK_(                                                                 \
	      _, ##__VA_ARGS__, SW_REC_P6_, SW_REC_ODD_, SW_REC_P5_, SW_REC_ODD_, SW_REC_P4_, SW_REC_ODD_, SW_REC_P3_, \
	      SW_REC_ODD_, SW_REC_P2_, SW_REC_ODD_, SW_REC_P1_, SW_REC_ODD_, SW_REC_P0_)(S, ##__VA_ARGS__))            \
	     .b)

// One .set<field>(value) a pair; the picker counts the arguments (GNU's
// ", ##__VA_ARGS__" rather than __VA_OPT__, which cppcheck cannot read).
#define SW_REC_SET_(S, f, v) .set<REC_FIELD(S, f)>(v)
#define SW_REC_P0_(S)
#define SW_REC_P1_(S, f, v)                                                         SW_REC_SET_(S, f, v)
#define SW_REC_P2_(S, f, v, ...)                                                    SW_REC_SET_(S, f, v) SW_REC_P1_(S, __VA_ARGS__)
#define SW_REC_P3_(S, f, v, ...)                                                    SW_REC_SET_(S, f, v) SW_REC_P2_(S, __VA_ARGS__)
#define SW_REC_P4_(S, f, v, ...)                                                    SW_REC_SET_(S, f, v) SW_REC_P3_(S, __VA_ARGS__)
#define SW_REC_P5_(S, f, v, ...)                                                    SW_REC_SET_(S, f, v) SW_REC_P4_(S, __VA_ARGS__)
#define SW_REC_P6_(S, f, v, ...)                                                    SW_REC_SET_(S, f, v) SW_REC_P5_(S, __VA_ARGS__)
#define SW_REC_ODD_(S, ...)                                                         static_assert(false, "RECORD takes field, value pairs")
#define SW_REC_PICK_(_0, _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, N, ...) N
