// SPDX-License-Identifier: LicenseRef-Proprietary
// The kernel log in user space: every printk call as (level, text).
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "host.h"

namespace
{

// Each sw_printk call is formatted, stripped of its level prefixes and appended to one vector
// under a mutex. Readers get copies, so a result stays valid while other threads go on logging.
// Lines are not stored: assemble() rebuilds them from the pieces on demand. To see what one action
// logged, take log_piece_count() before it and pass that to log_pieces_since() after, without
// log_clear() in between.
std::mutex g_log_mutex;
std::vector<host::LogPiece> g_pieces;
bool g_echo;
bool g_echo_open; // the echoed line lacks its newline

// Prefixes may be stacked and the last digit wins: SOH 3 SOH c "x" gives level 3 and text "x".
host::LogPiece parse(const char *text)
{
	host::LogPiece p{-1, {}};
	// Level prefixes: SOH then '0'..'7', 'c' (continuation) or 'd' (default).
	while (text[0] == '\001' && text[1] != '\0') {
		const char c = text[1];
		if (c >= '0' && c <= '7')
			p.level = c - '0';
		else if (c != 'c' && c != 'd')
			break;
		text += 2;
	}
	p.text = text;
	return p;
}

} // namespace

extern "C" int sw_printk(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	char small[512];
	va_list ap2;
	// The first vsnprintf uses up ap, so a second pass needs its own copy.
	va_copy(ap2, ap);
	const int n = vsnprintf(small, sizeof(small), fmt, ap);
	va_end(ap);
	std::string text;
	// n leaves out the terminator: 511 characters fit, 512 take the second pass. A negative n
	// records an empty piece.
	if (n >= 0 && static_cast<size_t>(n) < sizeof(small)) {
		text = small;
	} else if (n >= 0) {
		text.resize(static_cast<size_t>(n) + 1);
		vsnprintf(text.data(), text.size(), fmt, ap2);
		text.resize(static_cast<size_t>(n));
	}
	va_end(ap2);

	host::LogPiece piece = parse(text.c_str());
	std::lock_guard<std::mutex> lock(g_log_mutex);
	if (g_echo) {
		if (piece.level >= 0 || !g_echo_open)
			fprintf(stderr, "%s<%d>", g_echo_open ? "\n" : "", piece.level >= 0 ? piece.level : 4);
		fputs(piece.text.c_str(), stderr);
		g_echo_open = piece.text.empty() ? g_echo_open : piece.text.back() != '\n';
	}
	g_pieces.push_back(std::move(piece));
	return n;
}

namespace host
{

void log_clear()
{
	std::lock_guard<std::mutex> lock(g_log_mutex);
	g_pieces.clear();
}

void log_truncate(size_t count)
{
	std::lock_guard<std::mutex> lock(g_log_mutex);
	if (g_pieces.size() > count)
		g_pieces.resize(count);
}

std::vector<LogPiece> log_pieces()
{
	std::lock_guard<std::mutex> lock(g_log_mutex);
	return g_pieces;
}

size_t log_piece_count()
{
	std::lock_guard<std::mutex> lock(g_log_mutex);
	return g_pieces.size();
}

std::vector<LogPiece> log_pieces_since(size_t first)
{
	std::lock_guard<std::mutex> lock(g_log_mutex);
	if (first >= g_pieces.size())
		return {};
	return {g_pieces.begin() + static_cast<long>(first), g_pieces.end()};
}

std::vector<LogLine> assemble(const std::vector<LogPiece> &pieces)
{
	std::vector<LogLine> lines;
	for (const LogPiece &p : pieces) {
		// Without an open line to continue, a piece with no level starts its own line at -1.
		const bool cont = p.level < 0 && !lines.empty() && !lines.back().terminated;
		if (!cont)
			lines.push_back(LogLine{p.level, {}, false});
		// A piece may hold several lines; it splits at inner newlines.
		size_t start = 0;
		for (;;) {
			const size_t nl = p.text.find('\n', start);
			if (nl == std::string::npos) {
				lines.back().text += p.text.substr(start);
				break;
			}
			lines.back().text += p.text.substr(start, nl - start);
			lines.back().terminated = true;
			start = nl + 1;
			// A final newline opens no further line: "a\nb\n" gives two lines, not three.
			if (start >= p.text.size())
				break;
			lines.push_back(LogLine{p.level, {}, false});
		}
	}
	return lines;
}

std::vector<LogLine> log_lines()
{
	return assemble(log_pieces());
}

void log_set_echo(bool on)
{
	std::lock_guard<std::mutex> lock(g_log_mutex);
	g_echo = on;
}

std::string dmesg_r(const LogLine &line)
{
	return "<" + std::to_string(line.level >= 0 ? line.level : 4) + ">" + line.text;
}

} // namespace host
