/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Reading a batch: the whole script is read and split into lines before any
// line runs, with bounded lines and a bounded whole. Only the lines with
// words are kept, with their numbers: blank lines and comments cost no
// memory, whatever their number.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace swctl
{

// The longest line a script may have, in bytes without its newline.
constexpr size_t kMaxLineBytes = 64 * 1024;
// The largest script, in bytes.
constexpr size_t kMaxScriptBytes = 64 * 1024 * 1024;

// A line of a batch that has words, and its number in the file (from 1).
struct BatchLine {
	size_t number;
	std::string text;
};
using Batch = std::vector<BatchLine>;

// The lines of the file at `path` ("-": standard input). Throws UsageError
// for a file that cannot be read (missing, a directory, a read error), a
// line longer than kMaxLineBytes or a script larger than kMaxScriptBytes.
// A UTF-8 byte-order mark at the start is skipped.
Batch read_script_file(const std::string &path);
// The same for a stream (the tests' scripts).
Batch read_script_stream(std::istream &in);

} // namespace swctl
