// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl's state file under fuzzing, its checksum fixed up: a state file is
// stored input, and a file whose checksum matches may still hold any byte.
// Each input takes one of a few whole states (powered on; the 802.1X rules
// with VLANs, addresses and a pending fault; the default rules, mirroring,
// storm control and a few frames on the clock), changes bytes of the
// switch model's state (then written out as a state file is) and bytes of
// the file itself (then its body size and checksum fixed up), and reads it
// back. Checks:
//   - a file that is refused is refused by name, as a damaged file is
//     ("the state file NAME: ..."), and no other exception escapes;
//   - a file that is read puts a switch in place on which frames from every
//     port, explain, the listings and save run without a fault of memory;
//   - what the switch holds after them reads back again (the check of a
//     state file takes every state the switch can reach from one it took).
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "input.h"
#include "model/model.h"
#include "runner.h"
#include "sim_state.h"
#include "words.h"

namespace
{

using Buf = std::vector<unsigned char>;
const std::string kName = "fuzz.state";
constexpr size_t kMagicLen = 18; // "swctl-sim-state 2\n"

struct Base {
	swctl::Board board;
	Buf file;
};

const std::vector<swctl::Board> kBoards = {{0, 1000, 1}, {1, 100, 0}, {0, 10, 1}};

const std::string kConfigs[] = {
    std::string(),
    std::string(
        "early-init\nreset-defaults\nrules init\nrules dot1x 0 2\nrules on\nvlan mode dot1q\nvlan create 100\n"
        "vlan add 100 pc,lan untagged pc\nvlan pvid pc 100\nfdb add 02:00:00:00:00:03 lan vlan 100 type static\n"
        "qos init 4\nqos port-priority pc 5\nfault rtk_vlan_set 3 0x60001\n"),
    std::string("early-init\nrules default\nrules no-redirect lan tagged keep-ctag\nrules on\nmirror set pc cpu\n"
                "rate-limit broadcast lan 1mbit\n"),
};

std::string pad_hex(size_t bytes)
{
	return std::string(2 * bytes, '0');
}

std::vector<std::string> lines_of(const std::string &text)
{
	std::vector<std::string> out;
	std::istringstream in(text);
	std::string l;
	while (std::getline(in, l))
		if (!l.empty())
			out.push_back(l);
	return out;
}

// Runs lines on the simulated switch, JSON out, a failed line not stopping
// the rest.
void run_lines(swctl::Backend &backend, const std::vector<std::string> &lines)
{
	std::ostringstream out, err;
	swctl::Options o;
	o.json = true;
	o.force = true;
	swctl::Runner runner(backend, o, out, err);
	for (const std::string &l : lines) {
		out.str("");
		runner.run_line(l);
	}
}

const std::vector<Base> &bases()
{
	static std::vector<Base> b;
	if (!b.empty())
		return b;
	const std::string bcast = "ffffffffffff 020000000003 0806 " + pad_hex(46);
	for (size_t i = 0; i < std::size(kConfigs); i++) {
		auto backend = swctl::make_sim_backend(kBoards[i]);
		std::vector<std::string> lines = {"load"};
		for (const std::string &l : lines_of(kConfigs[i]))
			lines.push_back(l);
		if (i == 2)
			lines.insert(lines.end(),
			             {"model frame pc " + bcast, "model tick 40", "model frame lan " + bcast});
		run_lines(*backend, lines);
		b.push_back({kBoards[i], swctl::capture_sim_state(kBoards[i])});
	}
	return b;
}

uint64_t fnv1a(const unsigned char *p, size_t n)
{
	uint64_t h = 0xcbf29ce484222325ull;
	for (size_t i = 0; i < n; i++)
		h = (h ^ p[i]) * 0x100000001b3ull;
	return h;
}

// The body size and the checksum made to fit the bytes.
void fix_up(Buf &f)
{
	if (f.size() < kMagicLen + 4 + 8)
		return;
	const uint32_t body = static_cast<uint32_t>(f.size() - kMagicLen - 4 - 8);
	for (int i = 0; i < 4; i++)
		f[kMagicLen + i] = static_cast<unsigned char>(body >> (8 * i));
	const uint64_t sum = fnv1a(f.data(), f.size() - 8);
	for (int i = 0; i < 8; i++)
		f[f.size() - 8 + i] = static_cast<unsigned char>(sum >> (8 * i));
}

std::string frame_line(const char *port, const std::string &dst, const std::string &src, int vid)
{
	std::string l = std::string("model frame ") + port + " " + dst + " " + src;
	if (std::string(port) == "cpu")
		l += " 8899040000000000";
	if (vid >= 0) {
		char tag[16];
		snprintf(tag, sizeof(tag), " 8100%04x", vid & 0xffff);
		l += tag;
	}
	return l + " 0800 " + pad_hex(46);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Input in(data, size);
	const std::vector<Base> &all = bases();
	const Base &base = all[in.u8() % all.size()];

	// The base state in the model, its bytes changed, written out.
	Buf file;
	{
		auto backend = swctl::make_sim_backend(base.board);
		swctl::apply_sim_image(swctl::parse_sim_state(base.file, kName));
		Buf m(model_state_size());
		model_state_save(m.data());
		const unsigned pokes = in.u8() % 12;
		for (unsigned k = 0; k < pokes; k++) {
			const uint32_t at = in.le32() % static_cast<uint32_t>(m.size());
			if (in.u8() & 1) {
				m[at] = in.u8();
			} else { // a whole little-endian word at a 4-byte boundary
				const uint32_t w = (at & ~3u) + 4 <= m.size() ? at & ~3u : 0;
				const uint32_t v = in.le32();
				for (int i = 0; i < 4; i++)
					m[w + i] = static_cast<unsigned char>(v >> (8 * i));
			}
		}
		model_state_restore(m.data());
		file = swctl::capture_sim_state(base.board);
	}
	// Bytes of the file itself, and bytes added before its checksum.
	const unsigned file_pokes = in.u8() % 6;
	for (unsigned k = 0; k < file_pokes; k++) {
		const size_t at = kMagicLen + in.le32() % (file.size() - kMagicLen);
		file[at] = in.u8();
	}
	const unsigned extra = in.u8() % 4;
	for (unsigned k = 0; k < extra; k++)
		file.insert(file.end() - 8, in.u8());
	fix_up(file);

	swctl::SimImage img;
	try {
		img = swctl::parse_sim_state(file, kName);
	} catch (const swctl::UsageError &e) {
		FUZZ_CHECK(std::string(e.what()).rfind("the state file " + kName + ": ", 0) == 0);
		return 0;
	}

	// The switch the file holds, driven.
	auto backend = swctl::make_sim_backend(img.board);
	swctl::apply_sim_image(img);
	const int vid = static_cast<int>(in.le32() % 4097);
	const char *const src[3] = {"020000000001", "020000000003", "020000000010"};
	std::vector<std::string> lines;
	const char *const ports[3] = {"pc", "lan", "cpu"};
	for (int p = 0; p < 3; p++) {
		lines.push_back(frame_line(ports[p], "ffffffffffff", src[p], -1));
		lines.push_back(frame_line(ports[p], "020000000003", src[p], vid));
		lines.push_back(frame_line(ports[p], "0180c2000003", src[p], -1));
	}
	// The heavier readers on some inputs only: explain (a frame of each
	// class from each port), the listings, save (which rebuilds the rules
	// on a scratch switch).
	const uint8_t which = in.u8();
	if (which & 1)
		lines.push_back("explain");
	if (which & 2)
		lines.insert(lines.end(), {"rules show", "fdb show", "vlan show", "qos show", "rate-limit show",
		                           "mirror show", "stats"});
	if (which & 4)
		lines.push_back("save");
	lines.push_back("model tick " + std::to_string(in.le32() % 400000));
	run_lines(*backend, lines);

	// What the switch holds now reads back.
	const Buf after = swctl::capture_sim_state(img.board);
	try {
		(void)swctl::parse_sim_state(after, kName);
	} catch (const swctl::UsageError &e) {
		fprintf(stderr, "%s\n", e.what());
		FUZZ_CHECK(!"a state the switch reached from an accepted one is refused");
	}
	return 0;
}
