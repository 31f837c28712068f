// SPDX-License-Identifier: LicenseRef-Proprietary
// Holds the reference hooks (hook_ref.cpp) to the module's: every frame
// case of the virtual machine's table (kernel/vmtest/frames.tsv: linear,
// non-linear and cloned buffers, short headroom, both port orders) runs
// through both pairs on the user-space socket buffers, and each must give
// the table's result, port tag info, frame, head growth and untouched clone,
// and the same as the other pair. Then the common path at every frame start
// alignment. The instruction counts are taken on the kernel-built objects
// (kobj_count.cpp); this program makes sure the reference they are set
// against does the hooks' whole work.
// Usage: hook_count check [FRAMES_TSV]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/hook_ref.h"
#include "host/host.h"
#include "include/rtl8363nb_ops.h"

namespace
{

typedef int (*hook_t)(void *, struct sk_buff *, struct port_tag_info *);
using Bytes = std::vector<uint8_t>;

std::vector<std::string> split(const std::string &s, char sep)
{
	std::vector<std::string> out;
	std::string cur;
	std::istringstream in(s);
	while (std::getline(in, cur, sep))
		out.push_back(cur);
	return out;
}

bool hex(const std::string &h, Bytes &out)
{
	out.clear();
	if (h.size() % 2)
		return false;
	for (size_t i = 0; i < h.size(); i += 2) {
		const std::string b = h.substr(i, 2);
		if (b.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
			return false;
		out.push_back(static_cast<uint8_t>(std::stoul(b, nullptr, 16)));
	}
	return true;
}

struct Out {
	int ret;
	Bytes info, frame;
	long growth;
	bool sibling_intact;
	bool operator==(const Out &o) const
	{
		return ret == o.ret && info == o.info && frame == o.frame && growth == o.growth &&
		       sibling_intact == o.sibling_intact;
	}
};

Out run(hook_t h, const std::string &shape, uint32_t headroom, uint32_t headlen, const Bytes &info_in,
        const Bytes &frame)
{
	host::SkbShape s{headroom, 32, shape == "nonlinear" ? headlen : UINT32_MAX};
	sk_buff *skb = host::skb_new(frame, s);
	sk_buff *sibling = shape == "cloned" ? host::skb_clone(skb) : nullptr;
	host::skb_reset_stats();
	port_tag_info info;
	std::memcpy(info.b, info_in.data(), 8);
	Out o;
	o.ret = h(nullptr, skb, &info);
	o.info.assign(info.b, info.b + 8);
	o.frame = host::skb_bytes(skb);
	o.growth = host::skb_last_expand_growth();
	o.sibling_intact = !sibling || host::skb_bytes(sibling) == frame;
	host::skb_free(sibling);
	host::skb_free(skb);
	return o;
}

// Every row through both pairs; the failures are printed.
unsigned check_cases(const char *path)
{
	std::ifstream in(path);
	if (!in) {
		std::fprintf(stderr, "hook_count: cannot read %s\n", path);
		return 1;
	}
	unsigned bad = 0, rows = 0;
	for (std::string line; std::getline(in, line);) {
		if (line.empty() || line[0] == '#')
			continue;
		const std::vector<std::string> c = split(line, '\t');
		Bytes info, frame, want_info, want_frame;
		if (c.size() != 13 || !hex(c[6], info) || info.size() != 8 || !hex(c[7], frame)) {
			std::fprintf(stderr, "hook_count: bad row: %s\n", line.c_str());
			bad++;
			continue;
		}
		rows++;
		host::eth_set_board(std::stoi(c[5]), 1000, 1);
		const bool tx = c[1] == "tx";
		const uint32_t headroom = static_cast<uint32_t>(std::stoul(c[3]));
		const uint32_t headlen = static_cast<uint32_t>(std::stoul(c[4]));
		const Out h = run(tx ? rtl8363nb_tx_hook : rtl8363nb_rx_hook, c[2], headroom, headlen, info, frame);
		const Out r = run(tx ? ref_tx_hook : ref_rx_hook, c[2], headroom, headlen, info, frame);
		std::string why;
		if (!(h == r))
			why = "the reference differs from the hook";
		else if (h.ret != std::stoi(c[8]))
			why = "result";
		else if (c[9] != "-" && (!hex(c[9], want_info) || h.info != want_info))
			why = "port tag info";
		else if (c[10] != "-" && (!hex(c[10], want_frame) || h.frame != want_frame))
			why = "frame";
		else if (c[11] != "-" && h.growth != std::stol(c[11]))
			why = "head growth";
		else if (c[12] == "intact" && !h.sibling_intact)
			why = "the other clone changed";
		if (!why.empty()) {
			std::fprintf(stderr, "hook_count: %s: %s\n", c[0].c_str(), why.c_str());
			bad++;
		}
	}
	host::eth_set_board(0, 1000, 1);
	std::printf("frame cases: %u rows, %u wrong\n", rows, bad);
	return bad + (rows == 0);
}

// The byte moves take other routes where the frame start is not 2 bytes
// past a word boundary on targets that cannot load unaligned words.
unsigned check_alignments()
{
	unsigned bad = 0;
	Bytes tagged(64, 0x5a);
	const uint8_t hdr[20] = {1, 2, 3, 4, 5, 6, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x88, 0x99, 4, 0, 0, 0, 0, 1};
	std::memcpy(tagged.data(), hdr, 20);
	Bytes plain = tagged;
	plain.erase(plain.begin() + 12, plain.begin() + 20);
	for (uint32_t headroom = 32; headroom < 40; headroom++) {
		for (hook_t rx : {rtl8363nb_rx_hook, ref_rx_hook}) {
			const Out o = run(rx, "linear", headroom, 0, Bytes(8, 0xee), tagged);
			bad += o.ret != 0 || o.frame != plain || o.info != Bytes{1, 0, 0, 0, PTI_PC, 0, 0, 0};
		}
		for (hook_t tx : {rtl8363nb_tx_hook, ref_tx_hook}) {
			Bytes want = tagged;
			want[18] = 0x80;
			want[19] = 0x0a;
			const Out o =
			    run(tx, "linear", headroom, 0, Bytes{1, 0, 0, 0, PTI_LAN | PTI_PC, 0, 0, 0}, plain);
			bad += o.ret != 0 || o.frame != want || o.growth != -1;
		}
	}
	std::printf("frames at every alignment: %s\n", bad ? "WRONG" : "right");
	return bad;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 2 || std::strcmp(argv[1], "check") != 0) {
		std::fprintf(stderr, "usage: hook_count check [FRAMES_TSV]\n");
		return 2;
	}
	const char *cases = argc > 2 ? argv[2] : SW_FRAMES_TSV;
	const unsigned bad = check_cases(cases) + check_alignments();
	return bad ? 1 : 0;
}
