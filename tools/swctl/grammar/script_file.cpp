// SPDX-License-Identifier: LicenseRef-Proprietary
#include "script_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

#include "words.h"

namespace swctl
{

namespace
{

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Splits bytes into lines as they arrive, refusing what grows without bound.
// A line without words (blank, a comment) is counted and dropped.
class Lines
{
public:
	void feed(const char *p, size_t n)
	{
		total_ += n;
		if (total_ > kMaxScriptBytes)
			throw UsageError("script larger than " + std::to_string(kMaxScriptBytes) + " bytes");
		for (size_t i = 0; i < n; i++) {
			if (p[i] == '\n') {
				end_line();
				continue;
			}
			if (cur_.size() == kMaxLineBytes)
				throw UsageError("line " + std::to_string(number_ + 1) + ": longer than " +
				                 std::to_string(kMaxLineBytes) + " bytes");
			cur_ += p[i];
		}
	}

	Batch done()
	{
		if (!cur_.empty())
			end_line();
		return std::move(lines_);
	}

private:
	void end_line()
	{
		number_++;
		// A UTF-8 byte-order mark that an editor put at the start is no
		// part of the first line.
		if (number_ == 1 && cur_.rfind(kByteOrderMark, 0) == 0)
			cur_.erase(0, sizeof(kByteOrderMark) - 1);
		// A copy holds the line in just its bytes; cur_ keeps its room
		// for the next.
		if (has_words(cur_))
			lines_.push_back(BatchLine{number_, cur_});
		cur_.clear();
	}

	Batch lines_;
	std::string cur_;
	size_t number_ = 0;
	size_t total_ = 0;
};

Batch read_fd(int fd, const std::string &name)
{
	struct stat st;
	if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
		throw UsageError("cannot read " + name + ": it is a directory");
	Lines lines;
	char buf[65536];
	for (;;) {
		const ssize_t n = read(fd, buf, sizeof(buf));
		if (n == 0)
			break;
		if (n < 0) {
			if (errno == EINTR)
				continue;
			throw UsageError("cannot read " + name + ": " + strerror(errno));
		}
		lines.feed(buf, static_cast<size_t>(n));
	}
	return lines.done();
}

} // namespace

Batch read_script_file(const std::string &path)
{
	if (path == "-")
		return read_fd(STDIN_FILENO, "standard input");
	const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		throw UsageError("cannot read " + path + ": " + strerror(errno));
	try {
		Batch lines = read_fd(fd, path);
		close(fd);
		return lines;
	} catch (...) {
		close(fd);
		throw;
	}
}

Batch read_script_stream(std::istream &in)
{
	Lines lines;
	char buf[65536];
	while (in) {
		in.read(buf, sizeof(buf));
		lines.feed(buf, static_cast<size_t>(in.gcount()));
	}
	return lines.done();
}

} // namespace swctl
