/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The one serving shape of the command index: the operation's parameters
 * are record fields, in the operation's order. A parameter taken by value
 * gets the field's value; a pointer to an integer gets a copy of the field
 * (so a field the operation does not write goes back as it came) that is
 * written back after the call; a pointer to bytes gets the field's bytes in
 * the record itself (addresses, counter blocks). */
#ifndef COMMANDS_SERVE_FIELDS_H
#define COMMANDS_SERVE_FIELDS_H

#include "../include/record.h"
#include "../platform/sw_types.h"

namespace cmd_serve
{

template <typename T> struct is_array {
	static constexpr bool value = false;
};
template <typename T, sw_size_t N> struct is_array<T[N]> {
	static constexpr bool value = true;
};

template <bool B, typename T, typename E> struct choose {
	using type = T;
};
template <typename T, typename E> struct choose<false, T, E> {
	using type = E;
};

/* What a pointer parameter points to (size 0: not a pointer). */
template <typename T> struct pointee {
	static constexpr sw_size_t size = 0;
};
template <typename T> struct pointee<T *> {
	static constexpr sw_size_t size = sizeof(T);
};
template <> struct pointee<void *> {
	static constexpr sw_size_t size = 1;
};

/* One operation parameter of type P served from the field F. */
template <typename P, typename F> struct slot {
	using field_type = typename F::type;
	static constexpr bool bytes = is_array<field_type>::value;
	static constexpr bool result = !bytes && pointee<P>::size != 0;

	static_assert(!bytes || __is_same(P, u8 *) || __is_same(P, void *), "a byte field goes to a byte pointer");
	static_assert(!result || pointee<P>::size == sizeof(field_type), "a result as wide as its field");
	static_assert(bytes || result || sizeof(P) >= sizeof(field_type), "a value at least as wide as its field");

	u8 *rec;
	typename choose<bytes, u8, field_type>::type value; /* unused for bytes */

	explicit slot(u8 *r) : rec(r), value()
	{
		load();
	}

	void load()
	{
		if constexpr (!bytes)
			value = F::get(rec);
	}
	P pass()
	{
		if constexpr (bytes)
			return F::at(rec);
		else if constexpr (result)
			return &value;
		else
			return value;
	}
	void store()
	{
		if constexpr (result)
			F::put(rec, value);
	}
};

template <typename... S> struct slots : S... {
	explicit slots(u8 *rec) : S(rec)...
	{
		(void)rec;
	}
};

template <typename... F, typename... P> s32 call(s32 (*op)(P...), u8 *rec)
{
	static_assert(sizeof...(F) == sizeof...(P), "one field per parameter");
	slots<slot<P, F>...> s(rec);
	// cppcheck-suppress uselessAssignmentPtrArg ; a pack expansion of calls, not an assignment
	const s32 status = op(static_cast<slot<P, F> &>(s).pass()...);
	(static_cast<slot<P, F> &>(s).store(), ...);
	(void)s;
	return status;
}

/* The serving function of an index row: Op over the fields F... */
template <auto Op, typename... F> s32 serve(u8 *rec)
{
	return call<F...>(Op, rec);
}

} // namespace cmd_serve

#endif
