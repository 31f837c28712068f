/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Words of a command line or script line: splitting, numbers, byte tokens
// and hex text. A word that does not parse raises UsageError, whose message
// names the word and what is allowed there.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "bytes.h"

namespace swctl
{

// A word the grammar refuses (exit status 2).
class UsageError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

// A word for a message: in quotes, control bytes escaped (\0, \x01), and
// cut after 40 bytes with its length, so that a huge word stays readable.
std::string quote_word(const std::string &word, size_t shown = 40);
// " (did you mean 'x'?)" for the nearest of `choices` by edit distance when
// it is close enough to be a likely typo; "" otherwise.
std::string did_you_mean(const std::string &word, const std::vector<std::string> &choices);
// The line without leading and trailing blanks.
std::string trim(const std::string &line);
// Splits at blanks (spaces and tabs); '#' outside a word starts a comment.
// A newline or carriage return at the line's end is not part of it; every
// other control character is part of its word.
std::vector<std::string> split_words(const std::string &line);
// Whether split_words(line) has a word, without building them.
bool has_words(const std::string &line);

// Unsigned number, decimal or 0x hex, at most `max`.
uint32_t parse_uint(const std::string &word, const std::string &what, uint64_t max = UINT32_MAX);
// Signed 32-bit value: decimal (may be negative) or 0x hex up to 0xFFFFFFFF.
int32_t parse_s32(const std::string &word, const std::string &what);

// One byte token: hex bytes ("01", "01000000") or a typed little-endian
// value ("u8:V", "le16:V", "le32:V"). Returns false when the word is none.
bool parse_byte_token(const std::string &word, Bytes &out);
// Every word from `first` on as byte tokens; `what` names them in errors.
Bytes parse_bytes(const std::vector<std::string> &words, size_t first, size_t last, const std::string &what);

// Lower-case hex without separators ("0100ff").
std::string hex(const Bytes &b);
// Hex in groups of four bytes ("08000000 01000000"), for people.
std::string hex_grouped(const Bytes &b);
std::string hex32(uint32_t v); // "0xC0086705"
// A rate in kbit/s as the grammar takes it: "1gbit", "10mbit", "500kbit".
std::string rate_word(uint32_t kbit);

} // namespace swctl
