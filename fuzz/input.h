/* SPDX-License-Identifier: LicenseRef-Proprietary */
// A fuzz input read from the front, byte by byte; past its end it reads
// zeros, so every input is a complete script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz
{

class Input
{
public:
	Input(const uint8_t *data, size_t size) : data_(data), size_(size)
	{
	}

	bool done() const
	{
		return pos_ >= size_;
	}

	uint8_t u8()
	{
		return pos_ < size_ ? data_[pos_++] : 0;
	}

	uint32_t le32()
	{
		uint32_t v = 0;
		for (int i = 0; i < 4; i++)
			v |= static_cast<uint32_t>(u8()) << (8 * i);
		return v;
	}

	std::vector<uint8_t> bytes(size_t n)
	{
		std::vector<uint8_t> out(n);
		for (size_t i = 0; i < n; i++)
			out[i] = u8();
		return out;
	}

	std::vector<uint8_t> rest()
	{
		std::vector<uint8_t> out(data_ + (pos_ < size_ ? pos_ : size_), data_ + size_);
		pos_ = size_;
		return out;
	}

private:
	const uint8_t *data_;
	size_t size_;
	size_t pos_ = 0;
};

// Stops the run at a broken guarantee (the fuzzer records the input).
#define FUZZ_CHECK(cond)                                                                                               \
	do {                                                                                                           \
		if (!(cond)) {                                                                                         \
			fprintf(stderr, "broken guarantee: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                  \
			abort();                                                                                       \
		}                                                                                                      \
	} while (0)

} // namespace fuzz
