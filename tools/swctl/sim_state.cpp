// SPDX-License-Identifier: LicenseRef-Proprietary
#include "sim_state.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

#include "script_file.h"
#include "words.h"

namespace swctl
{

namespace
{

void write_all(int fd, const std::string &s, const std::string &path)
{
	size_t done = 0;
	// write() may take fewer bytes than it was given, so each pass resumes at done; an empty
	// string makes no call at all.
	while (done < s.size()) {
		const ssize_t n = write(fd, s.data() + done, s.size() - done);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			throw UsageError("cannot write " + path + ": " + strerror(errno));
		done += static_cast<size_t>(n);
	}
}

} // namespace

// The destructor does not run for a constructor that throws, so each failure after the open closes
// fd_ itself, which also drops the lock.
SimState::SimState(const std::string &path) : path_(path)
{
	fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
	if (fd_ < 0)
		throw UsageError("cannot open the state file " + path + ": " + strerror(errno));
	while (flock(fd_, LOCK_EX) != 0) {
		if (errno != EINTR) {
			// close() may change errno, so the reason the lock failed is kept first.
			const int e = errno;
			close(fd_);
			throw UsageError("cannot lock the state file " + path + ": " + strerror(e));
		}
	}
	std::vector<std::string> lines;
	try {
		// Reads through the locked descriptor instead of opening the path again, so the lines come
		// from the very file the lock is on, even if the path is renamed meanwhile.
		lines = read_script_file("/dev/fd/" + std::to_string(fd_));
	} catch (...) {
		close(fd_);
		throw;
	}
	if (lines.empty())
		return;
	// A last line without its newline was cut short by a run that died
	// while writing: it never completed, so it is not replayed.
	const off_t size = lseek(fd_, 0, SEEK_END);
	char last = '\n';
	if (size > 0 && pread(fd_, &last, 1, size - 1) == 1 && last != '\n') {
		lines.pop_back();
		// Makes the next save() write the whole file; an append would join its first line to the
		// cut one.
		rewrite_ = true;
	}
	if (lines[0] != kSimStateMagic || lines.size() < 2) {
		close(fd_);
		throw UsageError(path + " is not a swctl state file of this version (expected '" +
		                 std::string(kSimStateMagic) + "' first): remove it, or give another file");
	}
	std::istringstream b(lines[1]);
	std::string word;
	if (!(b >> word >> board_.swap_port >> board_.link_speed >> board_.rgmii_mode) || word != "board") {
		close(fd_);
		throw UsageError(path + ": bad board line " + quote_word(lines[1]));
	}
	fresh_ = false;
	lines_.assign(lines.begin() + 2, lines.end());
	// A file of five lines gives three journal lines after the magic and the board, so saved_ is
	// 3.
	saved_ = lines_.size();
}

SimState::~SimState()
{
	if (fd_ >= 0)
		close(fd_); // also releases the lock
}

// Changes memory alone; the file keeps its old journal until save().
void SimState::reset(const Board &board)
{
	board_ = board;
	lines_.clear();
	saved_ = 0;
	fresh_ = true;
	rewrite_ = true;
}

void SimState::save(const std::vector<std::string> &ran)
{
	const bool whole = fresh_ || rewrite_;
	lines_.insert(lines_.end(), ran.begin(), ran.end());
	std::string text;
	if (whole)
		text = std::string(kSimStateMagic) + "\n" + "board " + std::to_string(board_.swap_port) + " " +
		       std::to_string(board_.link_speed) + " " + std::to_string(board_.rgmii_mode) + "\n";
	// An append starts at the first line not yet in the file: with saved_ 3 and two lines added,
	// it writes indexes 3 and 4.
	for (size_t i = whole ? 0 : saved_; i < lines_.size(); i++)
		text += lines_[i] + "\n";
	if (whole && ftruncate(fd_, 0) != 0)
		throw UsageError("cannot write " + path_ + ": " + strerror(errno));
	if (lseek(fd_, 0, whole ? SEEK_SET : SEEK_END) < 0)
		throw UsageError("cannot write " + path_ + ": " + strerror(errno));
	write_all(fd_, text, path_);
	saved_ = lines_.size();
	fresh_ = false;
	rewrite_ = false;
}

} // namespace swctl
