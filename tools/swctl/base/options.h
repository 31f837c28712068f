/* SPDX-License-Identifier: LicenseRef-Proprietary */
// What the caller asked of a run, as every stage reads it.
#pragma once

#include <cstddef>

namespace swctl
{

struct Parsed;

struct Options {
	bool json = false;
	bool dry_run = false;
	bool force = false;   // a batch goes on after a failed line
	bool verbose = false; // the transcript shows the chip calls too
	bool trace = false;   // named commands' JSON carries their log and chip calls
	bool pretty = false;  // indented JSON
	bool echo = true;     // the transcript repeats each line (off for one command)
	// In a batch: the lines after this one, parsed (no def: not a command).
	const Parsed *later = nullptr;
	size_t later_count = 0;
};

} // namespace swctl
