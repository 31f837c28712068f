// SPDX-License-Identifier: LicenseRef-Proprietary
// The state file. Version 2, after its first line "swctl-sim-state 2\n",
// is binary, every number little-endian:
//
//   u32 body size (the bytes from here to the checksum)
//   sections, in this order, each: 4-byte tag, u32 payload size, payload
//     BORD  s32 swap_port, link_speed, rgmii_mode at power-on
//     PARM  s32 swap_port, link_speed, rgmii_mode now (set lines change them)
//     HOST  u32 1 when the module is loaded
//     MODV  the module's variables by member: u32 nextFreeRuleNum,
//           u32 pri2qid[8], then last_requested_ability[2], 8 u32 each
//     MODL  u32 layout (MODEL_STATE_LAYOUT), u32 block count, u32 size of
//           each block, then the snapshot's bytes, packed
//     FALT  u32 the fault table's size, then its bytes, packed
//   u64 FNV-1a checksum of every byte before it
//
// Packed bytes are runs of (u32 zero bytes, u32 literal length, literal
// bytes) up to the unpacked size: the model's state is almost all zero.
// The model's blocks are its own memory, written as they are: the blocks'
// count and sizes and the layout number must match this build's, which
// also holds between the x86-64 and 32-bit ARM builds (both little-endian,
// fixed-width fields, 8-byte aligned 64-bit fields, no pointers).
#include "sim_state.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/chip_trace.h"
#include "host/host.h"
#include "include/rtl8363nb_ops.h"
#include "model/model.h"
#include "script.h"
#include "words.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the model's blocks are written as they lie in memory");

namespace swctl
{

namespace
{

using Buf = std::vector<unsigned char>;

constexpr const char *kV1Magic = "swctl-sim-state 1";
constexpr const char *kV2Magic = "swctl-sim-state 2\n";
constexpr size_t kV2MagicLen = 18;
constexpr size_t kModuleVarsBytes = 4 + 4 * QOS_PRI_NUM + 2 * 8 * 4;
constexpr u32 kMaxBlocks = 64;

const SimState *g_open; // the state file of this run, for the output check

// ---- encoding -----------------------------------------------------------

void put32(Buf &b, u32 v)
{
	for (int i = 0; i < 4; i++)
		b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void put64(Buf &b, uint64_t v)
{
	for (int i = 0; i < 8; i++)
		b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

uint64_t fnv1a(const unsigned char *p, size_t n)
{
	uint64_t h = 0xcbf29ce484222325ull;
	for (size_t i = 0; i < n; i++)
		h = (h ^ p[i]) * 0x100000001b3ull;
	return h;
}

uint64_t load_word(const unsigned char *p)
{
	uint64_t w;
	memcpy(&w, p, sizeof(w));
	return w;
}

void pack(Buf &out, const unsigned char *p, size_t n)
{
	size_t i = 0;
	while (i < n) {
		const size_t from = i;
		while (i + 8 <= n && load_word(p + i) == 0)
			i += 8;
		while (i < n && p[i] == 0)
			i++;
		const size_t zeros = i - from;
		// A literal run ends where four zero bytes in a row begin, or where
		// only zeros follow.
		size_t j = i;
		while (j < n) {
			if (p[j] != 0) {
				j++;
				continue;
			}
			size_t z = 0;
			while (z < 4 && j + z < n && p[j + z] == 0)
				z++;
			if (z == 4 || j + z == n)
				break;
			j += z;
		}
		put32(out, static_cast<u32>(zeros));
		put32(out, static_cast<u32>(j - i));
		out.insert(out.end(), p + i, p + j);
		i = j;
	}
}

struct Section {
	const char *tag;
	Buf payload;
};

Buf encode(const std::vector<Section> &sections)
{
	Buf body;
	for (const Section &s : sections) {
		body.insert(body.end(), s.tag, s.tag + 4);
		put32(body, static_cast<u32>(s.payload.size()));
		body.insert(body.end(), s.payload.begin(), s.payload.end());
	}
	Buf b(kV2Magic, kV2Magic + kV2MagicLen);
	put32(b, static_cast<u32>(body.size()));
	b.insert(b.end(), body.begin(), body.end());
	put64(b, fnv1a(b.data(), b.size()));
	return b;
}

Buf board_bytes(int swap, int speed, int rgmii)
{
	Buf b;
	put32(b, static_cast<u32>(swap));
	put32(b, static_cast<u32>(speed));
	put32(b, static_cast<u32>(rgmii));
	return b;
}

void put_ability(Buf &b, const rtk_port_phy_ability_t &a)
{
	for (u32 v : {a.AutoNegotiation, a.Half_10, a.Full_10, a.Half_100, a.Full_100, a.Full_1000, a.FC, a.AsyFC})
		put32(b, v);
}

// ---- decoding -----------------------------------------------------------

std::string reset_hint(const std::string &path)
{
	return "swctl --sim --sim-state " + quote_word(path, 200) + " reset starts it again";
}

// Reads a buffer front to back; any read past its end is a refusal.
class Reader
{
public:
	Reader(const unsigned char *p, size_t n, const std::string &path) : p_(p), n_(n), path_(path)
	{
	}
	u32 u32_()
	{
		need(4);
		u32 v = 0;
		for (int i = 0; i < 4; i++)
			v |= static_cast<u32>(p_[at_ + i]) << (8 * i);
		at_ += 4;
		return v;
	}
	const unsigned char *bytes(size_t n)
	{
		need(n);
		const unsigned char *q = p_ + at_;
		at_ += n;
		return q;
	}
	size_t left() const
	{
		return n_ - at_;
	}
	[[noreturn]] void fail(const std::string &why) const
	{
		throw UsageError("the state file " + path_ + ": " + why + " (" + reset_hint(path_) + ")");
	}

private:
	void need(size_t n) const
	{
		if (n > n_ - at_)
			fail("cut short: not a whole state file");
	}
	const unsigned char *p_;
	size_t n_;
	size_t at_ = 0;
	const std::string &path_;
};

Buf unpack(Reader &r, size_t size)
{
	Buf out;
	out.reserve(size);
	while (out.size() < size) {
		const u32 zeros = r.u32_();
		const u32 lit = r.u32_();
		if (zeros > size - out.size() || lit > size - out.size() - zeros || (zeros == 0 && lit == 0))
			r.fail("its packed model state does not add up");
		out.insert(out.end(), zeros, 0);
		const unsigned char *q = r.bytes(lit);
		out.insert(out.end(), q, q + lit);
	}
	if (r.left() != 0)
		r.fail("its packed model state does not add up");
	return out;
}

bool board_valid(const Board &b)
{
	return (b.swap_port == 0 || b.swap_port == 1) &&
	       (b.link_speed == 10 || b.link_speed == 100 || b.link_speed == 1000) &&
	       (b.rgmii_mode == 0 || b.rgmii_mode == 1);
}

std::string board_text(const Board &b)
{
	return "swap_port " + std::to_string(b.swap_port) + ", link_speed " + std::to_string(b.link_speed) +
	       ", rgmii_mode " + std::to_string(b.rgmii_mode);
}

Board board_of(Reader &r)
{
	Board b;
	b.swap_port = static_cast<int>(r.u32_());
	b.link_speed = static_cast<int>(r.u32_());
	b.rgmii_mode = static_cast<int>(r.u32_());
	return b;
}

// "board S L R" of a version 1 file, or false.
bool parse_v1_board(const std::string &line, Board &b)
{
	char word[8];
	int s = 0, l = 0, g = 0, end = 0;
	if (sscanf(line.c_str(), "%5s %d %d %d%n", word, &s, &l, &g, &end) != 4 ||
	    static_cast<size_t>(end) != line.size() || strcmp(word, "board") != 0)
		return false;
	b = Board{s, l, g};
	return board_valid(b);
}

std::string type_name(mode_t m)
{
	if (S_ISDIR(m))
		return "a directory";
	if (S_ISFIFO(m))
		return "a FIFO";
	if (S_ISCHR(m) || S_ISBLK(m))
		return "a device";
	if (S_ISSOCK(m))
		return "a socket";
	if (S_ISLNK(m))
		return "a symbolic link (not followed)";
	return "not a regular file";
}

std::string user_name(uid_t uid)
{
	const passwd *pw = getpwuid(uid);
	return (pw ? std::string(pw->pw_name) + ", " : std::string()) + "uid " + std::to_string(uid);
}

void write_all(int fd, const Buf &b)
{
	size_t done = 0;
	while (done < b.size()) {
		const ssize_t n = write(fd, b.data() + done, b.size() - done);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0) {
			if (n == 0)
				errno = EIO;
			throw std::system_error(errno, std::generic_category());
		}
		done += static_cast<size_t>(n);
	}
}

// The module's variables as the module can hold them: a rule counter within
// the rule table, queues of 16 bits (the setter keeps any), the remembered
// abilities' flags 0 or 1.
bool module_vars_valid(const unsigned char *v)
{
	Reader r(v, kModuleVarsBytes, "");
	if (r.u32_() > FILTER_TABLE_SIZE)
		return false;
	for (u32 i = 0; i < QOS_PRI_NUM; i++)
		if (r.u32_() > 0xFFFF)
			return false;
	while (r.left())
		if (r.u32_() > 1)
			return false;
	return true;
}

// A state block from a file is used only when the model could have left
// it: it is put into the model to be checked, and the model's own state
// put back.
const char *model_image_check(const Buf &model)
{
	Buf live(model_state_size());
	model_state_save(live.data());
	model_state_restore(model.data());
	const char *bad = model_state_check();
	model_state_restore(live.data());
	return bad;
}

bool fault_image_valid(const Buf &faults)
{
	u32 size = 0;
	unsigned char *table = static_cast<unsigned char *>(model_fault_state(&size));
	const Buf live(table, table + size);
	memcpy(table, faults.data(), size);
	const bool ok = model_fault_state_ok() != 0;
	memcpy(table, live.data(), size);
	return ok;
}

} // namespace

// ---- the state of this process's simulated switch -----------------------

Buf capture_sim_state(const Board &power_on)
{
	std::vector<Section> s;
	s.push_back({"BORD", board_bytes(power_on.swap_port, power_on.link_speed, power_on.rgmii_mode)});
	s.push_back({"PARM", board_bytes(swap_port, link_speed, rgmii_mode)});
	Buf host;
	put32(host, host::eth_hooks_registered() ? 1 : 0);
	s.push_back({"HOST", host});
	Buf vars;
	put32(vars, nextFreeRuleNum);
	for (u32 q : pri2qid)
		put32(vars, q);
	for (const rtk_port_phy_ability_t &a : last_requested_ability)
		put_ability(vars, a);
	s.push_back({"MODV", vars});

	Buf model;
	u32 sizes[kMaxBlocks];
	const u32 n = model_state_blocks(sizes, kMaxBlocks);
	put32(model, MODEL_STATE_LAYOUT);
	put32(model, n);
	for (u32 i = 0; i < n && i < kMaxBlocks; i++)
		put32(model, sizes[i]);
	Buf raw(model_state_size());
	model_state_save(raw.data());
	put32(model, static_cast<u32>(raw.size()));
	pack(model, raw.data(), raw.size());
	s.push_back({"MODL", model});

	Buf faults;
	u32 fsize = 0;
	const unsigned char *ft = static_cast<const unsigned char *>(model_fault_state(&fsize));
	put32(faults, fsize);
	pack(faults, ft, fsize);
	s.push_back({"FALT", faults});
	return encode(s);
}

SimImage parse_sim_state(const Buf &bytes, const std::string &path, bool own)
{
	Reader r(bytes.data(), bytes.size(), path);
	if (bytes.size() < kV2MagicLen || memcmp(bytes.data(), kV2Magic, kV2MagicLen) != 0)
		r.fail("not a state file of version 2");
	r.bytes(kV2MagicLen);
	const u32 body = r.u32_();
	if (body != r.left() - 8 || r.left() < 8)
		r.fail(r.left() < static_cast<size_t>(body) + 8 ? "cut short: not a whole state file"
		                                                : "longer than its sections: not a whole state file");
	uint64_t sum = 0;
	for (int i = 0; i < 8; i++)
		sum |= static_cast<uint64_t>(bytes[bytes.size() - 8 + i]) << (8 * i);
	if (sum != fnv1a(bytes.data(), bytes.size() - 8))
		r.fail("its checksum does not match: the file was changed or damaged");

	Reader b(bytes.data() + kV2MagicLen + 4, body, path);
	auto section = [&](const char *tag) {
		const unsigned char *t = b.bytes(4);
		if (memcmp(t, tag, 4) != 0)
			b.fail("section '" + std::string(reinterpret_cast<const char *>(t), 4) + "' where '" + tag +
			       "' belongs");
		const u32 n = b.u32_();
		return Reader(b.bytes(n), n, path);
	};
	SimImage img;
	Reader bord = section("BORD");
	img.board = board_of(bord);
	if (!board_valid(img.board) || bord.left())
		bord.fail("bad board options (" + board_text(img.board) + ")");
	Reader parm = section("PARM");
	img.globals = board_of(parm);
	if (parm.left())
		parm.fail("bad module parameters");
	Reader hostr = section("HOST");
	const u32 loaded = hostr.u32_();
	if (loaded > 1 || hostr.left())
		hostr.fail("bad load state");
	img.loaded = loaded == 1;
	Reader vars = section("MODV");
	if (vars.left() != kModuleVarsBytes)
		vars.fail("the module's variables take " + std::to_string(vars.left()) + " bytes, not " +
		          std::to_string(kModuleVarsBytes));
	const unsigned char *v = vars.bytes(kModuleVarsBytes);
	if (!own && !module_vars_valid(v))
		vars.fail("the module's variables hold what the module cannot (a rule counter past the rule table, a "
		          "queue above 16 bits or an ability flag other than 0 or 1)");
	img.module.assign(v, v + kModuleVarsBytes);

	Reader model = section("MODL");
	const u32 layout = model.u32_();
	const u32 n = model.u32_();
	u32 want[kMaxBlocks];
	const u32 have = model_state_blocks(want, kMaxBlocks);
	if (layout != MODEL_STATE_LAYOUT || n != have)
		model.fail("written by a swctl whose switch model keeps its state differently (layout " +
		           std::to_string(layout) + " of " + std::to_string(n) + " blocks; this swctl's: " +
		           std::to_string(MODEL_STATE_LAYOUT) + " of " + std::to_string(have) + ")");
	for (u32 i = 0; i < n; i++) {
		const u32 size = model.u32_();
		if (size != want[i])
			model.fail("written by a swctl whose switch model keeps its state differently (block " +
			           std::to_string(i) + ": " + std::to_string(size) +
			           " bytes; this swctl's: " + std::to_string(want[i]) + ")");
	}
	if (model.u32_() != model_state_size())
		model.fail("its model state has the wrong size");
	img.model = unpack(model, model_state_size());
	if (const char *bad = own ? nullptr : model_image_check(img.model))
		model.fail(std::string("its switch model state holds what the switch cannot (in its ") + bad +
		           " state)");

	Reader faults = section("FALT");
	u32 fsize = 0;
	model_fault_state(&fsize);
	if (faults.u32_() != fsize)
		faults.fail("its fault table has the wrong size");
	img.faults = unpack(faults, fsize);
	if (!own && !fault_image_valid(img.faults))
		faults.fail("a pending fault names no chip call or returns 0");
	if (b.left())
		b.fail("an unknown section after the last");
	return img;
}

void apply_sim_image(const SimImage &img)
{
	host::eth_set_board(img.globals.swap_port, img.globals.link_speed, img.globals.rgmii_mode);
	if (!img.loaded && host::eth_hooks_registered()) {
		model_quiet(1);
		rtl8363nb_exit();
		model_quiet(0);
	}
	if (img.loaded && !host::eth_hooks_registered()) {
		// Registered as a load registers them; what the load set up on the
		// switch and in the module is overwritten below.
		model_quiet(1);
		(void)rtl8363nb_init();
		model_quiet(0);
		host::log_clear();
		host::chip_trace_clear();
	}
	model_state_restore(img.model.data());
	Reader v(img.module.data(), img.module.size(), "");
	nextFreeRuleNum = v.u32_();
	for (u32 &q : pri2qid)
		q = v.u32_();
	for (rtk_port_phy_ability_t &a : last_requested_ability)
		for (u32 *f : {&a.AutoNegotiation, &a.Half_10, &a.Full_10, &a.Half_100, &a.Full_100, &a.Full_1000,
		               &a.FC, &a.AsyFC})
			*f = v.u32_();
	u32 fsize = 0;
	void *ft = model_fault_state(&fsize);
	memcpy(ft, img.faults.data(), fsize);
}

// ---- the file -----------------------------------------------------------

void SimState::refuse(const std::string &why) const
{
	if (fd_ >= 0)
		close(fd_);
	// "the state file F is a FIFO ...", "the state file F: bad board line ..."
	bool verb = false;
	for (const char *v : {"is ", "belongs ", "ends ", "cannot ", "replaced "})
		verb = verb || why.rfind(v, 0) == 0;
	throw UsageError("the state file " + path_ + (verb ? " " : ": ") + why);
}

SimState::SimState(const std::string &path, Open how) : path_(path)
{
	struct stat st;
	for (int tries = 0;; tries++) {
		if (tries == 100)
			refuse("replaced by other runs all the time: not used");
		if (lstat(path.c_str(), &st) != 0) {
			if (errno != ENOENT)
				refuse(std::string("cannot be looked at: ") + strerror(errno));
			fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
			if (fd_ < 0 && errno == EEXIST)
				continue; // another run created it meanwhile
			if (fd_ < 0)
				refuse(std::string("cannot be created: ") + strerror(errno));
		} else {
			if (!S_ISREG(st.st_mode))
				refuse("is " + type_name(st.st_mode) + ": a state file is a regular file");
			fd_ = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
			if (fd_ < 0 && (errno == ENOENT || errno == ELOOP))
				continue; // replaced between the look and the open
			if (fd_ < 0)
				refuse(std::string("cannot be opened: ") + strerror(errno));
		}
		if (fstat(fd_, &st) != 0)
			refuse(std::string("cannot be looked at: ") + strerror(errno));
		if (!S_ISREG(st.st_mode))
			refuse("is " + type_name(st.st_mode) + ": a state file is a regular file");
		if (st.st_uid != geteuid() && st.st_uid != 0)
			refuse("belongs to " + user_name(st.st_uid) +
			       ": a state file is used only when it is the caller's own or root's");
		while (flock(fd_, LOCK_EX) != 0)
			if (errno != EINTR)
				refuse(std::string("cannot be locked: ") + strerror(errno));
		// The lock is on this file; a run that held it before (even one that
		// took it on the file this run just created) may have replaced it
		// by a new one, whose lock is the one to take.
		struct stat now;
		if (lstat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
			close(fd_);
			fd_ = -1;
			continue;
		}
		break;
	}
	remove_leftovers();
	dev_ = st.st_dev;
	ino_ = st.st_ino;
	mode_ = st.st_mode & 07777;
	// Read-only: without its owner's write permission (which root would
	// override), or not writable by this process.
	read_only_ = !(st.st_mode & S_IWUSR) || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
	if (static_cast<uintmax_t>(st.st_size) > kMaxStateFileBytes)
		refuse("is larger than " + std::to_string(kMaxStateFileBytes >> 20) +
		       " MiB: not a state file of swctl's");
	// Reset looks at the first line (and the board options) only.
	const size_t want = how == Open::Reset ? std::min<size_t>(static_cast<size_t>(st.st_size), 4096)
	                                       : static_cast<size_t>(st.st_size);
	std::vector<char> bytes(want);
	size_t got = 0;
	while (got < want) {
		const ssize_t n = pread(fd_, bytes.data() + got, want - got, static_cast<off_t>(got));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			refuse(std::string("cannot be read: ") + strerror(errno));
		if (n == 0)
			break;
		got += static_cast<size_t>(n);
	}
	bytes.resize(got);
	if (how == Open::Reset)
		read_reset(bytes);
	else
		read_run(bytes);
	g_open = this;
}

// The new files of runs that died before renaming theirs over the state
// file (".NAME.XXXXXX" beside it). A run writes its new file only while it
// holds the lock on the state file as it stands, and this run holds that
// lock now: every such file left is no live run's. Only regular files of
// this user are removed, never through a link.
void SimState::remove_leftovers() const
{
	const size_t slash = path_.rfind('/');
	const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
	const std::string prefix = "." + (slash == std::string::npos ? path_ : path_.substr(slash + 1)) + ".";
	DIR *d = opendir(dir.c_str());
	if (!d)
		return;
	while (const dirent *e = readdir(d)) {
		const std::string name = e->d_name;
		if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
			continue;
		bool random = true;
		for (size_t i = prefix.size(); i < name.size(); i++)
			random = random && isalnum(static_cast<unsigned char>(name[i]));
		struct stat st;
		if (random && fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
		    st.st_uid == geteuid())
			(void)unlinkat(dirfd(d), name.c_str(), 0);
	}
	closedir(d);
}

SimState::~SimState()
{
	if (g_open == this)
		g_open = nullptr;
	if (fd_ >= 0)
		close(fd_); // also releases the lock
}

namespace
{

// The first line's version N of "swctl-sim-state N" and its newline; 0 when
// the file ends within that line, -1 when it is no state file's first line.
int first_line_version(const std::vector<char> &b, size_t &line_end)
{
	const size_t plen = strlen(kSimStateMagicPrefix);
	if (memcmp(b.data(), kSimStateMagicPrefix, std::min(plen, b.size())) != 0)
		return -1;
	if (b.size() <= plen)
		return 0; // cut within "swctl-sim-state "
	size_t i = plen;
	long v = 0;
	while (i < b.size() && i < plen + 6 && b[i] >= '0' && b[i] <= '9')
		v = v * 10 + (b[i++] - '0');
	if (i == plen)
		return -1;
	line_end = i;
	if (i == b.size())
		return 0;
	return b[i] == '\n' && v > 0 ? static_cast<int>(v) : -1;
}

} // namespace

void SimState::read_reset(const std::vector<char> &bytes)
{
	if (bytes.empty())
		return;
	size_t end = 0;
	const int v = first_line_version(bytes, end);
	if (v < 0)
		refuse("is not a swctl state file (its first line is not 'swctl-sim-state N'): not touched");
	// The board options are kept when they can be read.
	if (v == 1) {
		const size_t from = end + 1;
		const auto nl = std::find(bytes.begin() + static_cast<long>(from), bytes.end(), '\n');
		Board b;
		if (nl != bytes.end() && parse_v1_board(std::string(bytes.begin() + static_cast<long>(from), nl), b)) {
			board_ = b;
			board_known_ = true;
		}
	} else if (v == kSimStateVersion && bytes.size() >= kV2MagicLen + 4 + 8 + 12 &&
	           memcmp(bytes.data() + kV2MagicLen + 4, "BORD", 4) == 0) {
		const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data()) + kV2MagicLen + 4;
		Reader r(p, 8 + 12, path_);
		r.bytes(4);
		if (r.u32_() == 12) {
			const Board b = board_of(r);
			if (board_valid(b)) {
				board_ = b;
				board_known_ = true;
			}
		}
	}
	version_ = v; // replaced by reset()
}

void SimState::read_run(const std::vector<char> &bytes)
{
	if (bytes.empty())
		return; // a new or emptied file
	size_t end = 0;
	const int v = first_line_version(bytes, end);
	if (v < 0)
		refuse("is not a swctl state file (its first line is not 'swctl-sim-state N'): remove it, or give "
		       "another file");
	if (v == 0)
		refuse("ends within its first line: not a whole state file (" + reset_hint(path_) + ")");
	if (v == kSimStateVersion) {
		image_.assign(bytes.begin(), bytes.end());
		parsed_ = std::make_unique<SimImage>(parse_sim_state(image_, path_));
		board_ = parsed_->board;
		board_known_ = true;
		version_ = 2;
		return;
	}
	if (v != 1)
		refuse("is of version " + std::to_string(v) + ", which this swctl does not read (it reads 1 and " +
		       std::to_string(kSimStateVersion) + "); " + reset_hint(path_));

	// Version 1: the board, then the journal. A last line without its
	// newline was cut short by a run that died while writing: it never
	// completed, so it is not run again.
	std::vector<std::string> lines;
	size_t at = 0;
	while (at < bytes.size()) {
		const auto nl = std::find(bytes.begin() + static_cast<long>(at), bytes.end(), '\n');
		if (nl == bytes.end())
			break;
		lines.emplace_back(bytes.begin() + static_cast<long>(at), nl);
		at = static_cast<size_t>(nl - bytes.begin()) + 1;
	}
	if (lines.size() < 2)
		refuse("its board line is cut short: not a whole state file (" + reset_hint(path_) + ")");
	if (lines[0] != kV1Magic || !parse_v1_board(lines[1], board_))
		refuse("bad board line " + quote_word(lines[1], 80) +
		       " (expected 'board SWAP_PORT LINK_SPEED RGMII_MODE': 0 or 1, 10, 100 or 1000, 0 or 1; " +
		       reset_hint(path_) + ")");
	board_known_ = true;
	version_ = 1;
	// Only the lines version 1 journaled: every line that ran, never an
	// explain (it changes nothing, and a picture's path is no state).
	for (size_t i = 2; i < lines.size(); i++) {
		try {
			const ScriptLine l = parse_script_line(lines[i]);
			if (l.kind != LineKind::Explain)
				journal_.push_back(lines[i]);
		} catch (const UsageError &) {
			// version 1 journaled no line that does not parse
		}
	}
}

void SimState::restore() const
{
	if (version_ == 2)
		apply_sim_image(*parsed_);
}

void SimState::use_board(const Board &board)
{
	board_ = board;
	board_known_ = true;
}

void SimState::reset(const Board &board)
{
	reset_ = true;
	board_ = board;
	board_known_ = true;
	version_ = 0;
	journal_.clear();
	image_.clear();
	parsed_.reset();
}

void SimState::started()
{
	// A restored state is the file's, byte for byte.
	started_ = version_ == 2 && parsed_ ? image_ : capture_sim_state(board_);
}

void SimState::save()
{
	const Buf now = capture_sim_state(board_);
	const bool changed = now != started_;
	// A version 2 file that holds this state already is left as it is.
	if (!changed && !reset_ && version_ == 2 && image_ == now)
		return;
	const std::string kept = ": the commands of this run ran, and " + path_ + " keeps the state from before them";
	if (read_only_) {
		// Reads are served; a journal stays one until a run can write it.
		if (!changed && !reset_)
			return;
		throw StateNotSaved("the state file " + path_ + " is read-only" + kept);
	}
	// Never a file that cannot be read back.
	try {
		(void)parse_sim_state(now, path_);
	} catch (const UsageError &e) {
		throw StateNotSaved(std::string("the state of this run does not read back (") + e.what() + ")" + kept);
	}
	const size_t slash = path_.rfind('/');
	const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
	const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
	std::string tmp = dir + "/." + base + ".XXXXXX";
	std::string step = "cannot create a new file in " + dir;
	int fd = -1;
	try {
		fd = mkostemp(tmp.data(), O_CLOEXEC);
		if (fd < 0)
			throw std::system_error(errno, std::generic_category());
		step = "cannot write " + tmp;
		if (fchmod(fd, mode_) != 0)
			throw std::system_error(errno, std::generic_category());
		write_all(fd, now);
		if (fsync(fd) != 0)
			throw std::system_error(errno, std::generic_category());
		if (close(fd) != 0) {
			fd = -1;
			throw std::system_error(errno, std::generic_category());
		}
		fd = -1;
		step = "cannot rename " + tmp + " over it";
		if (rename(tmp.c_str(), path_.c_str()) != 0)
			throw std::system_error(errno, std::generic_category());
	} catch (const std::system_error &e) {
		if (fd >= 0)
			close(fd);
		if (step.rfind("cannot create", 0) != 0)
			unlink(tmp.c_str());
		throw StateNotSaved("cannot save the state in " + path_ + ": " + step + ": " +
		                    strerror(e.code().value()) + kept);
	}
	// The directory is not flushed: after a crash it names the old file
	// or the new one, each of them whole.
	struct stat st;
	if (stat(path_.c_str(), &st) == 0) {
		dev_ = st.st_dev;
		ino_ = st.st_ino;
	}
	image_ = now;
	started_ = now;
	version_ = 2;
	reset_ = false;
}

bool SimState::is_this_file(const std::string &path) const
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

void refuse_state_file_as_output(const std::string &path, const std::string &what)
{
	if (g_open && g_open->is_this_file(path))
		throw UsageError(quote_word(path) + " is the state file " + g_open->path() + ": " + what +
		                 " would overwrite it; give another file");
}

} // namespace swctl
