/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The one accessor of command records: a field of a user-space ABI record
 * (include/uapi/) is read and written by its member name, at the member's
 * offsetof and with the member's width, as little-endian bytes. The buffer
 * is never cast to the structure, so the same code is right whatever the
 * host's byte order and alignment (the 32-bit ARM target included).
 *
 *   u32 port = REC_GET(rec, rtl8363nb_mac_rec, port_mask);
 *   REC_PUT(rec, rtl8363nb_link_mode_rec, actualmode, mode);
 *   u8 *mac = REC_BYTES(rec, rtl8363nb_mac_rec, mac_addr);   (byte arrays)
 *
 * For templates, REC_FIELD(S, f) names a field as a type with get() and
 * put() (at() for a byte array); REC_SIZE(S) and REC_FIELD_END(S, f) are the record's size and the
 * end of a field, for bounds checks by callers holding shorter buffers.
 *
 * Freestanding C++: no library or kernel header, usable by the module and
 * by user-space tools, tests and fuzzers alike. */
#ifndef SW_RECORD_H
#define SW_RECORD_H

#include "uapi/rtl8363nb_ioctl.h"

namespace sw_rec
{

using byte = __UINT8_TYPE__;
using size = __SIZE_TYPE__;

/* Unsigned integers of 1, 2, 4 or 8 bytes, little-endian at p. */
template <typename T> constexpr T load(const byte *p)
{
	static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "field width");
	static_assert(T(-1) > T(0), "record fields are unsigned");
	T v = 0;
	for (size i = 0; i < sizeof(T); i++)
		v = static_cast<T>(v | (static_cast<T>(p[i]) << (8 * i)));
	return v;
}

template <typename T> constexpr void store(byte *p, T v)
{
	static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "field width");
	static_assert(T(-1) > T(0), "record fields are unsigned");
	for (size i = 0; i < sizeof(T); i++)
		p[i] = static_cast<byte>(v >> (8 * i));
}

/* A record field as a type: its record, its value type, its offset. */
template <typename Rec, typename T, size Offset> struct field {
	using record = Rec;
	using type = T;
	static constexpr size offset = Offset;
	static constexpr size width = sizeof(T);
	static_assert(Offset + sizeof(T) <= sizeof(Rec), "field inside its record");

	static constexpr T get(const byte *rec)
	{
		return load<T>(rec + Offset);
	}
	static constexpr void put(byte *rec, T v)
	{
		store<T>(rec + Offset, v);
	}
	static constexpr byte *at(byte *rec)
	{
		return rec + Offset;
	}
	static constexpr const byte *at(const byte *rec)
	{
		return rec + Offset;
	}
};

/* A byte-array field (an address, a block of counters): its bytes in place. */
template <typename Rec, typename E, size N, size Offset> struct field<Rec, E[N], Offset> {
	using record = Rec;
	using type = E[N];
	static constexpr size offset = Offset;
	static constexpr size width = sizeof(E) * N;
	static_assert(sizeof(E) == 1, "array fields are bytes");
	static_assert(Offset + width <= sizeof(Rec), "field inside its record");

	static constexpr byte *at(byte *rec)
	{
		return rec + Offset;
	}
	static constexpr const byte *at(const byte *rec)
	{
		return rec + Offset;
	}
};

} // namespace sw_rec

/* The field f of the ABI record struct S, as an sw_rec::field type. */
#define REC_FIELD(S, f) ::sw_rec::field<struct S, decltype(S::f), __builtin_offsetof(struct S, f)>
/* Read / write the integer field f of record S in the bytes at rec. */
#define REC_GET(rec, S, f)    (REC_FIELD(S, f)::get(rec))
#define REC_PUT(rec, S, f, v) (REC_FIELD(S, f)::put((rec), (v)))
/* The first byte of the array field f (e.g. an address) in the bytes at rec. */
#define REC_BYTES(rec, S, f) ((rec) + __builtin_offsetof(struct S, f))
/* Sizes: the whole record, one field, and where a field ends. */
#define REC_SIZE(S)          (sizeof(struct S))
#define REC_FIELD_SIZE(S, f) (sizeof(S::f))
#define REC_FIELD_END(S, f)  (__builtin_offsetof(struct S, f) + REC_FIELD_SIZE(S, f))

#endif
