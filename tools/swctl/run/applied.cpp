// SPDX-License-Identifier: LicenseRef-Proprietary
// The device's record of what swctl applied since the module was loaded,
// and the tables save and the show forms read from it (applied.h).
#include "applied.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "command.h"
#include "parse.h"
#include "runner.h"
#include "simulation.h"
#include "table.h"

namespace swctl
{

namespace
{

constexpr const char *kRecordEnv = "SWCTL_RECORD";
constexpr const char *kRecordDefault = "/run/swctl/applied";
constexpr const char *kMagic = "swctl-applied 1";
constexpr const char *kModule = "kelto_switch_specific_rtl8363nb";
// A record that grew this large stops growing: from then on it says that
// it no longer knows (a script that sets the same port state in a loop
// would otherwise fill /run).
constexpr size_t kMaxRecordBytes = 1024 * 1024;

std::string first_line_of(const std::string &path)
{
	std::ifstream f(path);
	std::string l;
	std::getline(f, l);
	return trim(l);
}

// The record's file, opened without following a link, only when it is a
// regular file of this user (or root). -1 with errno set otherwise.
int open_record(const std::string &path, int flags)
{
	const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644);
	if (fd < 0)
		return -1;
	struct stat st;
	if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_uid != geteuid() && st.st_uid != 0)) {
		close(fd);
		errno = EPERM;
		return -1;
	}
	return fd;
}

std::string read_all(int fd)
{
	std::string s;
	char buf[8192];
	for (;;) {
		const ssize_t n = read(fd, buf, sizeof(buf));
		if (n <= 0 || s.size() > kMaxRecordBytes * 2)
			break;
		s.append(buf, static_cast<size_t>(n));
	}
	return s;
}

bool write_all(int fd, const std::string &s)
{
	size_t at = 0;
	while (at < s.size()) {
		const ssize_t n = write(fd, s.data() + at, s.size() - at);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		at += static_cast<size_t>(n);
	}
	return true;
}

std::string header(const std::string &identity)
{
	return std::string(kMagic) + "\nidentity " + identity +
	       "\n# what swctl applied since the module was loaded: each line a command that succeeded (+), or a "
	       "change no command describes (?)\n";
}

// Appends `entry` to the record at `path`, starting it afresh when it was
// kept for another load of the module. A warning, or "".
std::string append_record(const std::string &path, const std::string &identity, const std::string &entry,
                          bool &restarted)
{
	restarted = false;
	const std::string cannot = "cannot keep the record of what was applied in " + path + ": ";
	const std::string later = "; save and the show forms will not know the switch's tables";
	if (path == kRecordDefault)
		(void)mkdir("/run/swctl", 0755);
	const int fd = open_record(path, O_RDWR | O_CREAT);
	if (fd < 0)
		return cannot + strerror(errno) + later;
	if (flock(fd, LOCK_EX) != 0) {
		const std::string e = strerror(errno);
		close(fd);
		return cannot + e + later;
	}
	const std::string now = read_all(fd);
	const std::string head = header(identity);
	bool ok = true;
	std::string add = entry + "\n";
	if (now.compare(0, head.size(), head) != 0) {
		restarted = true;
		ok = ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0;
		add = head + add;
	} else if (now.size() >= kMaxRecordBytes) {
		restarted = true; // not the entry appended: the caller reads the record afresh
		add = now.find("\n? the record reached") == std::string::npos
		          ? "? the record reached its size limit (" + std::to_string(kMaxRecordBytes) +
		                " bytes): what came after is not in it\n"
		          : "";
	}
	ok = ok && lseek(fd, 0, SEEK_END) >= 0 && write_all(fd, add);
	const std::string e = ok ? "" : strerror(errno);
	close(fd);
	return ok ? "" : cannot + e + later;
}

// What a getter reads, without the resolved link (which the cable decides,
// not the configuration).
json settings_of(const json &out)
{
	auto strip = [](json v) {
		if (v.is_object())
			for (const char *k : {"link_up", "speed", "duplex", "autoneg"})
				v.erase(k);
		return v;
	};
	if (out.contains("ports") && out.at("ports").is_array()) {
		json a = json::array();
		for (const json &p : out.at("ports"))
			a.push_back(strip(p.value("values", json())));
		return a;
	}
	return strip(out.value("values", json()));
}

std::string output_text(const json &out)
{
	std::string t;
	for (const json &l : out.value("output", json::array()))
		t += (t.empty() ? "" : "; ") + l.get<std::string>();
	return t;
}

class RecordedDevice : public Backend
{
public:
	RecordedDevice(std::unique_ptr<Backend> transport, std::string path, std::function<std::string()> identity)
	    : dev_(std::move(transport)), path_(std::move(path)), identity_(std::move(identity))
	{
	}

	bool simulated() const override
	{
		return false;
	}
	int ioctl(uint32_t code, Bytes &rec) override
	{
		return dev_->ioctl(code, rec);
	}
	int ioctl_bad_address(uint32_t code) override
	{
		return dev_->ioctl_bad_address(code);
	}
	void mark() override
	{
		dev_->mark();
	}
	json log_since_mark() override
	{
		return dev_->log_since_mark();
	}
	json chip_since_mark() override
	{
		return dev_->chip_since_mark();
	}
	void run_sim_line(const ScriptLine &l, json &out) override
	{
		dev_->run_sim_line(l, out);
	}
	int board_swap_port() override
	{
		return dev_->board_swap_port();
	}

	std::string applied(const std::string &line) override
	{
		return keep("+ " + line);
	}
	std::string applied_unknown(const std::string &why) override
	{
		return keep("? " + why);
	}

	std::string model_source() override
	{
		return usable() ? "swctl's record" : "";
	}
	std::string model_unknown() override
	{
		usable();
		return why_;
	}

	json model_read(const std::string &what) override
	{
		if (!usable())
			return nullptr;
		json r;
		const std::string failed = replay([&](Backend &sim) { r = sim.model_read(what); });
		return failed.empty() ? r : json(nullptr);
	}

private:
	// Into the record; a record that cannot be written is said once a run.
	std::string keep(const std::string &entry)
	{
		bool restarted = false;
		const std::string warning = append_record(path_, identity_(), entry, restarted);
		// A record that held stays so with a command more (no need to
		// check it again); anything else is checked afresh when asked.
		if (checked_ && why_.empty() && warning.empty() && !restarted && entry.rfind("+ ", 0) == 0)
			record_.lines.push_back(entry.substr(2));
		else
			checked_ = false;
		if (warning.empty() || warned_)
			return "";
		warned_ = true;
		return warning;
	}

	// The record on the simulated switch, `read` asked there: "" when
	// every line ran, else why not. Reading the record back never stops a
	// command: what goes wrong there is only a reason it cannot be read.
	std::string replay(const std::function<void(Backend &)> &read)
	{
		try {
			return sim_replay(record_.lines, dev_->board_swap_port() == 1 ? 1 : 0, read, &cache_);
		} catch (const std::exception &e) {
			return std::string("swctl could not run it on the simulated switch: ") + e.what();
		}
	}

	// Whether the record describes the switch; why_ says why not.
	bool usable()
	{
		if (checked_)
			return why_.empty();
		checked_ = true;
		try {
			why_ = check();
		} catch (const std::exception &e) {
			why_ = std::string("swctl could not read its record back: ") + e.what();
		}
		return why_.empty();
	}

	std::string check()
	{
		const std::vector<std::string> known = record_.lines;
		record_ = read_applied_record(path_);
		// The switch the cache holds is that of the record's first lines,
		// while the file still begins with them.
		if (cache_.lines > known.size() || cache_.lines > record_.lines.size() ||
		    !std::equal(known.begin(), known.begin() + static_cast<long>(cache_.lines), record_.lines.begin()))
			cache_ = SimReplayCache{};
		const std::string since = "since the module was loaded";
		if (!record_.exists)
			return "swctl has no record of what was applied " + since + " (" + path_ +
			       " is missing: nothing was applied through swctl, or the record is kept elsewhere)";
		if (record_.identity.empty())
			return path_ + " is no record swctl reads";
		const std::string now = identity_();
		if (record_.identity != now)
			return "the record " + path_ + " was kept for an earlier load of the module (the machine " +
			       (record_.identity.substr(0, record_.identity.find(" module")) ==
			                now.substr(0, now.find(" module"))
			            ? "was not rebooted, but the module was loaded again"
			            : "was rebooted") +
			       " since): what was applied " + since + " is not known";
		if (!record_.unknown.empty())
			return "the record " + path_ + " does not know everything applied " + since + ": " +
			       record_.unknown.front();
		// What the module can read back must be what the record leads to.
		std::vector<std::vector<std::string>> getters;
		std::vector<std::string> seen;
		for (const std::string &l : record_.lines) {
			std::vector<std::string> w = split_words(l);
			if (w.size() < 2)
				continue;
			try {
				const Parsed set = parse_command(w);
				w.pop_back();
				const Parsed get = parse_command(w);
				if (get.def->path != set.def->path || get.def->outs.empty() ||
				    get.def->path == "link-status")
					continue;
			} catch (const UsageError &) {
				continue;
			}
			std::string key;
			for (const std::string &x : w)
				key += x + " ";
			if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
				seen.push_back(key);
				getters.push_back(w);
			}
		}
		Options quiet;
		quiet.json = true;
		std::vector<json> want;
		const std::string failed = replay([&](Backend &sim) {
			for (const auto &g : getters) {
				json out;
				run_command(g, sim, quiet, out);
				want.push_back(out);
			}
		});
		if (!failed.empty())
			return "the record " + path_ + " cannot be read back: " + failed;
		for (size_t i = 0; i < getters.size(); i++) {
			json out;
			if (run_command(getters[i], *dev_, quiet, out) != EXIT_OK)
				continue;
			if (settings_of(out) != settings_of(want[i])) {
				std::string g;
				for (const std::string &x : getters[i])
					g += (g.empty() ? "" : " ") + x;
				return "the switch does not hold what the record " + path_ + " leads to (" + g + ": " +
				       output_text(out) + " on the switch, " + output_text(want[i]) +
				       " by the record): the module was loaded again, or another program changed the "
				       "switch";
			}
		}
		return "";
	}

	std::unique_ptr<Backend> dev_;
	std::string path_;
	std::function<std::string()> identity_;
	bool checked_ = false;
	bool warned_ = false;
	SimReplayCache cache_;
	std::string why_;
	AppliedRecord record_;
};

} // namespace

std::string default_record_path()
{
	const char *env = getenv(kRecordEnv);
	return env && *env ? env : kRecordDefault;
}

std::string module_load_identity()
{
	std::string boot = first_line_of("/proc/sys/kernel/random/boot_id");
	if (boot.empty())
		boot = "-";
	std::string module = "-";
	std::ifstream mods("/proc/modules");
	std::string l;
	while (std::getline(mods, l)) {
		std::istringstream w(l);
		std::string name, size, refs, deps, state, address;
		if (w >> name >> size >> refs >> deps >> state >> address && name == kModule) {
			module = size + "@" + address;
			break;
		}
	}
	std::string sysfs = "-";
	struct stat st;
	if (stat((std::string("/sys/module/") + kModule).c_str(), &st) == 0)
		sysfs = std::to_string(st.st_ino);
	return "boot " + boot + " module " + module + " sysfs " + sysfs;
}

AppliedRecord read_applied_record(const std::string &path)
{
	AppliedRecord r;
	const int fd = open_record(path, O_RDONLY);
	if (fd < 0)
		return r;
	r.exists = true;
	(void)flock(fd, LOCK_SH);
	std::istringstream in(read_all(fd));
	close(fd);
	std::string l;
	if (!std::getline(in, l) || l != kMagic)
		return r;
	if (!std::getline(in, l) || l.rfind("identity ", 0) != 0)
		return r;
	r.identity = l.substr(9);
	while (std::getline(in, l)) {
		if (l.rfind("+ ", 0) == 0)
			r.lines.push_back(l.substr(2));
		else if (l.rfind("? ", 0) == 0)
			r.unknown.push_back(l.substr(2));
		else if (!l.empty() && l[0] != '#')
			r.unknown.push_back("a line it cannot read: " + quote_word(l, 80));
	}
	return r;
}

std::unique_ptr<Backend> make_recorded_device(std::unique_ptr<Backend> transport, const std::string &path,
                                              std::function<std::string()> identity)
{
	return std::make_unique<RecordedDevice>(std::move(transport), path, std::move(identity));
}

} // namespace swctl
