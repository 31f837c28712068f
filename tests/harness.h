/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Test fixture: the module loaded on the simulated switch, with the kernel
// log, the chip call trace and user memory at hand.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/chip_trace.h"
#include "host/host.h"
#include "include/record.h"
#include "include/rtl8363nb_ops.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "model/model.h"
#include "record_bytes.h"

// The end of a log line the module leaves open, as log() and the VM case
// tables write it: "<3>error: unknown link mode variable" NO_NEWLINE.
#define NO_NEWLINE "\\c"

namespace sw_test
{

using sw_bytes::Bytes;

// Element i of a list, or a test failure and an empty element when the list
// is shorter: a missing chip call or log line fails the test, never reads
// past the end.
template <typename T> T nth(const std::vector<T> &v, size_t i)
{
	if (i >= v.size()) {
		ADD_FAILURE() << "wanted element " << i << " of a list of " << v.size();
		return T{};
	}
	return v[i];
}

// The last element, or a test failure and an empty element for an empty list.
template <typename T> T last(const std::vector<T> &v)
{
	if (v.empty()) {
		ADD_FAILURE() << "wanted the last element of an empty list";
		return T{};
	}
	return v.back();
}

// Record fields by ABI member (include/record.h) in a test's bytes: a put
// grows the bytes to the field's end, a get from bytes too short for the
// field fails the test.
template <typename F> void field_put(Bytes &b, typename F::type v)
{
	if (b.size() < F::offset + F::width)
		b.resize(F::offset + F::width, 0);
	F::put(b.data(), v);
}

template <typename F> typename F::type field_get(const Bytes &b)
{
	if (b.size() < F::offset + F::width) {
		ADD_FAILURE() << "a record of " << b.size() << " bytes has no field at " << F::offset;
		return 0;
	}
	return F::get(b.data());
}

// A zeroed record of the ABI struct S; a field of S in bytes.
#define REC_NEW(S)                ::sw_test::Bytes(REC_SIZE(S), 0)
#define FIELD_PUT(bytes, S, f, v) (::sw_test::field_put<REC_FIELD(S, f)>(bytes, v))
#define FIELD_GET(bytes, S, f)    (::sw_test::field_get<REC_FIELD(S, f)>(bytes))

// The code the tests give a chip call they make fail.
constexpr s32 FAULT = 0x00060001;

// The calls of one chip API function in a trace, in order.
inline std::vector<nlohmann::json> calls_of(const std::vector<nlohmann::json> &calls, const std::string &fn)
{
	std::vector<nlohmann::json> out;
	for (const auto &c : calls)
		if (c["call"] == fn)
			out.push_back(c);
	return out;
}

// Name and arguments of each traced call: "rtk_x[1,2]".
inline std::vector<std::string> calls_with_args(const std::vector<nlohmann::json> &calls)
{
	std::vector<std::string> out;
	for (const auto &c : calls)
		out.push_back(c["call"].get<std::string>() + c["args"].dump());
	return out;
}

struct IoctlResult {
	int status;
	Bytes rec; // the caller's buffer after the call
};

class Sim : public ::testing::Test
{
protected:
	void SetUp() override
	{
		host::chip_trace_install();
		host::chip_trace_enable(true);
		model_fault_clear();
		host::eth_set_board(0, 1000, 1);
		host::umem_clear();
		host::skb_reset_stats();
		model_power_on();
		host::log_clear();
		ASSERT_EQ(rtl8363nb_init(), 0);
		clear();
	}

	void TearDown() override
	{
		model_fault_clear();
		rtl8363nb_exit();
		host::umem_clear();
	}

	// Forget the log and the chip trace so far.
	void clear()
	{
		host::log_clear();
		host::chip_trace_clear();
	}

	// The command through the host driver's control path, with a caller
	// buffer of exactly rec.size() bytes surrounded by unmapped memory.
	IoctlResult ioctl(uint32_t code, Bytes rec = {})
	{
		Bytes buf = rec;
		if (buf.empty())
			buf.reserve(1);
		host::umem_map(buf.data(), buf.size());
		const int st = host::eth_ioctl(code, reinterpret_cast<unsigned long>(buf.data()));
		host::umem_unmap(buf.data());
		return {st, buf};
	}

	int ioctl_bad_address(uint32_t code)
	{
		return host::eth_ioctl(code, host::umem_bad_address());
	}

	// Log lines as dmesg -r shows them ("<3>error: ..."), each compared with
	// its line end: a line the module leaves open (no newline, so that on
	// kernels before 4.9 the next piece continues it) ends in NO_NEWLINE.
	std::vector<std::string> log()
	{
		std::vector<std::string> out;
		for (const auto &l : host::log_lines())
			out.push_back(host::dmesg_r(l) + (l.terminated ? "" : NO_NEWLINE));
		return out;
	}

	std::vector<nlohmann::json> chip()
	{
		return host::chip_trace();
	}
	std::vector<std::string> chip_names()
	{
		return host::chip_trace_names(host::chip_trace());
	}

	// One chip call or log line, checked against the list's length.
	nlohmann::json call(size_t i)
	{
		return nth(chip(), i);
	}
	nlohmann::json last_call()
	{
		return last(chip());
	}
	std::string line(size_t i)
	{
		return nth(log(), i);
	}
	std::string last_line()
	{
		return last(log());
	}
};

} // namespace sw_test
