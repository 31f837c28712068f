/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The kernel log as the VM programs read it: the records of /dev/kmsg from
// the kernel itself (facility 0) since a point, as `dmesg -r` shows them:
// "<level>text", one entry a line of a record.
#pragma once

#include <fcntl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/vmtest/case_table.h"

namespace vmt
{

// Records of /dev/kmsg from the kernel itself (facility 0), as `dmesg -r`
// shows them: "<level>text", one entry per line of a record.
class Kmsg
{
public:
	Kmsg()
	{
		rd_ = open("/dev/kmsg", O_RDONLY | O_NONBLOCK);
		wr_ = open("/dev/kmsg", O_WRONLY);
	}

	bool ok() const
	{
		return rd_ >= 0 && wr_ >= 0;
	}

	// Forget what is in the log so far.
	void skip()
	{
		lseek(rd_, 0, SEEK_END);
	}

	// Lines logged since the last skip or collect. A marker record closes a
	// line that a piece left without its newline, as the next message
	// would.
	std::vector<std::string> collect()
	{
		const std::string mark = "vmtest-mark-" + std::to_string(++marks_);
		const std::string rec = "<7>" + mark + "\n";
		if (!write_marker(rec))
			return {"(cannot write /dev/kmsg)"};
		std::vector<std::string> lines;
		char buf[8192];
		for (int tries = 0; tries < 100000; tries++) {
			const ssize_t n = read(rd_, buf, sizeof(buf) - 1);
			if (n < 0) {
				if (errno == EPIPE)
					continue; // overwritten records: go on with the next
				break;
			}
			buf[n] = '\0';
			std::string r(buf, static_cast<size_t>(n));
			const size_t semi = r.find(';');
			if (semi == std::string::npos)
				continue;
			const long pri = std::strtol(r.c_str(), nullptr, 10);
			std::string text = r.substr(semi + 1);
			const size_t nl = text.find('\n'); // dictionary lines follow
			if (nl != std::string::npos)
				text.resize(nl);
			text = unescape(text);
			if (text == mark)
				return lines;
			if ((pri >> 3) != 0)
				continue;
			for (const std::string &line : vmcase::split(text, '\n'))
				lines.push_back("<" + std::to_string(pri & 7) + ">" + line);
		}
		lines.push_back("(marker not found in /dev/kmsg)");
		return lines;
	}

private:
	// Before 4.9 a record written to /dev/kmsg continues a line that the
	// writing task left without its newline, so there the marker comes
	// from another process. VMTEST_KMSG_CHILD=1 takes that way on any
	// kernel.
	static bool own_lines_continued()
	{
		if (const char *e = std::getenv("VMTEST_KMSG_CHILD"))
			return std::strcmp(e, "1") == 0;
		utsname u{};
		unsigned major = 0, minor = 0;
		if (uname(&u) != 0 || std::sscanf(u.release, "%u.%u", &major, &minor) != 2)
			return false;
		return major < 4 || (major == 4 && minor < 9);
	}

	bool write_marker(const std::string &rec) const
	{
		if (!child_marker_)
			return write(wr_, rec.data(), rec.size()) == static_cast<ssize_t>(rec.size());
		const pid_t pid = fork();
		if (pid == 0)
			_exit(write(wr_, rec.data(), rec.size()) == static_cast<ssize_t>(rec.size()) ? 0 : 1);
		int st = 0;
		return pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0;
	}

	static std::string unescape(const std::string &s)
	{
		std::string out;
		for (size_t i = 0; i < s.size(); i++) {
			if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
				out += static_cast<char>(std::strtoul(s.substr(i + 2, 2).c_str(), nullptr, 16));
				i += 3;
			} else {
				out += s[i];
			}
		}
		return out;
	}

	int rd_ = -1;
	int wr_ = -1;
	bool child_marker_ = own_lines_continued();
	unsigned marks_ = 0;
};

// Log lines for a message: " | " between them, tabs as \t.
inline std::string join_lines(const std::vector<std::string> &lines)
{
	std::string s;
	for (const std::string &l : lines) {
		if (!s.empty())
			s += " | ";
		for (char c : l)
			s += c == '\t' ? std::string("\\t") : std::string(1, c);
	}
	return s.empty() ? "(nothing)" : s;
}

} // namespace vmt
