/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The kernel log in user space: printk's pieces as the simulation collects
// them, and the lines they make as dmesg shows them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host
{

// ---- log ------------------------------------------------------------------
// One printk call: its level (0-7) or -1 when it carried none, and its text
// as formatted, without the level prefix.
struct LogPiece {
	int level;
	std::string text;
};

// One line of the log as the kernel assembles it: pieces without a level
// continue a line that the previous piece left without its newline.
struct LogLine {
	int level;        // -1: no level given (the kernel's default applies)
	std::string text; // without the final newline
	bool terminated;
};

void log_clear();
std::vector<LogPiece> log_pieces();
std::vector<LogLine> log_lines();
size_t log_piece_count();
// Forgets every piece after the first `count` (what a tool's scratch run printed).
void log_truncate(size_t count);
std::vector<LogPiece> log_pieces_since(size_t first);
void log_set_echo(bool on); // also write each line to stderr as dmesg -r would
// "<3>error: ..." as dmesg -r shows a line (no level: the default, 4).
std::string dmesg_r(const LogLine &line);
// Lines assembled from a range of pieces.
std::vector<LogLine> assemble(const std::vector<LogPiece> &pieces);

} // namespace host
