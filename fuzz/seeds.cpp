// SPDX-License-Identifier: LicenseRef-Proprietary
// Writes the seed corpora of the fuzz targets: for the command hook, each row
// of the command index with a few records (all zero, each port selection, a
// first chip call failing); for the hooks, tagged and untagged frames in a
// few buffer shapes. Usage: fuzz_seeds DIR (writes DIR/dispatch, DIR/hooks).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "commands/index.h"
#include "host/host.h"
#include "include/rtl8363nb_ops.h"
#include "model/model.h"
#include "tests/command_cases.h"

namespace
{

using Bytes = std::vector<uint8_t>;

void write(const std::string &path, const Bytes &b)
{
	FILE *f = fopen(path.c_str(), "wb");
	if (!f) {
		perror(path.c_str());
		exit(1);
	}
	fwrite(b.data(), 1, b.size(), f);
	fclose(f);
}

void put32(Bytes &b, size_t off, uint32_t v)
{
	for (size_t i = 0; i < 4 && off + i < b.size(); i++)
		b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string ioctl_line(uint32_t code, const Bytes &rec)
{
	char buf[16];
	snprintf(buf, sizeof(buf), "0x%08X", code);
	std::string line = std::string("ioctl ") + buf;
	for (uint8_t b : rec) {
		snprintf(buf, sizeof(buf), " %02x", b);
		line += buf;
	}
	return line + "\n";
}

const char *g_first_call;

void first_call(const model_call *call, void *)
{
	if (!g_first_call)
		g_first_call = call->fn;
}

int issue(uint32_t code, Bytes rec)
{
	rec.reserve(1);
	host::umem_map(rec.data(), rec.size());
	const int st = host::eth_ioctl(code, reinterpret_cast<unsigned long>(rec.data()));
	host::umem_unmap(rec.data());
	return st;
}

// A script per representative record: its set-up, then the command with its
// first chip call failing, then once more as it is.
unsigned case_scripts(const std::string &dir)
{
	host::log_set_echo(false);
	unsigned written = 0;
	for (const sw_cases::Case &c : sw_cases::cases()) {
		host::eth_set_board(c.swap_port, 1000, 1);
		model_power_on();
		if (rtl8363nb_init() != 0)
			continue;
		std::string script = c.swap_port ? "set swap_port 1\nunload\nload\n" : "";
		for (const auto &[code, rec] : c.setup) {
			issue(code, rec);
			script += ioctl_line(code, rec);
		}
		g_first_call = nullptr;
		model_set_trace_sink(first_call, nullptr);
		issue(c.code, c.rec);
		model_set_trace_sink(nullptr, nullptr);
		rtl8363nb_exit();
		if (g_first_call)
			script += std::string("fault ") + g_first_call + " 1 0x60001\n";
		script += ioctl_line(c.code, c.rec) + ioctl_line(c.code, c.rec);
		write(dir + "/swctl_script/case_" + c.name + ".swctl", Bytes(script.begin(), script.end()));
		written++;
	}
	return written;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: %s DIR\n", argv[0]);
		return 2;
	}
	const std::string dir = argv[1];
	mkdir(dir.c_str(), 0755);
	mkdir((dir + "/dispatch").c_str(), 0755);
	mkdir((dir + "/hooks").c_str(), 0755);
	mkdir((dir + "/swctl_script").c_str(), 0755);

	// Command hook: [count-1] then per command [row] [flags] [record] [nth] [fault code].
	u32 n = 0;
	const cmd_row *rows = rtl8363nb_command_index(&n);
	const uint32_t firsts[] = {0, 0x001, 0x002, 0x003, 0x400, 0x403};
	unsigned written = 0;
	for (u32 i = 0; i < n; i++) {
		const size_t size = rows[i].in > rows[i].out ? rows[i].in : rows[i].out;
		for (uint32_t first : firsts) {
			for (uint8_t nth : {0, 1}) {
				Bytes rec(size, 0);
				put32(rec, 0, first);
				put32(rec, 4, 1);
				Bytes in = {0, static_cast<uint8_t>(i), 0};
				in.insert(in.end(), rec.begin(), rec.end());
				in.push_back(nth);
				in.push_back(0);
				char name[64];
				snprintf(name, sizeof(name), "/dispatch/row%02x_%03x_%u", i, first, nth);
				write(dir + name, in);
				written++;
				if (size < 4)
					break;
			}
			if (size < 4)
				break;
		}
	}

	// The representative records of the fault sweep, set-up commands first
	// (the script holds at most four), then with the first chip call failing.
	unsigned representative = 0;
	for (const sw_cases::Case &c : sw_cases::cases()) {
		const cmd_row *row = rtl8363nb_command_lookup(c.code);
		if (!row || c.setup.size() > 3)
			continue;
		const u32 index = static_cast<u32>(row - rows);
		for (uint8_t nth : {0, 1}) {
			Bytes in = {static_cast<uint8_t>(c.setup.size())};
			for (const auto &[code, rec] : c.setup) {
				const cmd_row *r = rtl8363nb_command_lookup(code);
				in.push_back(static_cast<uint8_t>(r - rows));
				in.push_back(c.swap_port ? 0x08 : 0); // flags: bit 3 swap_port
				in.insert(in.end(), rec.begin(), rec.end());
				in.push_back(0);
				in.push_back(0);
			}
			in.push_back(static_cast<uint8_t>(index));
			in.push_back(c.swap_port ? 0x08 : 0);
			in.insert(in.end(), c.rec.begin(), c.rec.end());
			in.push_back(nth);
			in.push_back(0);
			char name[96];
			snprintf(name, sizeof(name), "/dispatch/case%03u_%s_%u", representative / 2, c.name.c_str(),
			         nth);
			write(dir + name, in);
			representative++;
		}
	}

	// Hooks: [flags] [headroom] [tailroom] [headlen] [info 8] [frame].
	const Bytes addrs = {1, 2, 3, 4, 5, 6, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16};
	const Bytes payload = {0x08, 0x00, 0x45, 0x00, 0xde, 0xad, 0xbe, 0xef};
	unsigned hooks = 0;
	for (uint8_t port : {0x01, 0x03, 0x00, 0xf5}) {
		for (uint8_t headlen : {0xff, 14, 0}) {
			Bytes in = {0, 32, 32, headlen, 0, 0, 0, 0, 0, 0, 0, 0};
			in.insert(in.end(), addrs.begin(), addrs.end());
			const Bytes tag = {0x88, 0x99, 0x04, 0, 0, 0, 0, port};
			in.insert(in.end(), tag.begin(), tag.end());
			in.insert(in.end(), payload.begin(), payload.end());
			write(dir + "/hooks/rx_" + std::to_string(port) + "_" + std::to_string(headlen), in);
			hooks++;
		}
	}
	for (uint8_t info4 : {0, 1, 2, 3}) {
		for (uint8_t headroom : {0, 7, 8, 64}) {
			Bytes in = {0x01, headroom, 0, 0xff, 1, 0, 0, 0, info4, 0, 0, 0};
			in.insert(in.end(), addrs.begin(), addrs.end());
			in.insert(in.end(), payload.begin(), payload.end());
			write(dir + "/hooks/tx_" + std::to_string(info4) + "_" + std::to_string(headroom), in);
			hooks++;
		}
	}
	// swctl scripts: each row as a raw ioctl line, and the other script lines.
	std::string script;
	for (u32 i = 0; i < n; i++) {
		const size_t size = rows[i].in > rows[i].out ? rows[i].in : rows[i].out;
		char line[64];
		snprintf(line, sizeof(line), "ioctl 0x%08X", rows[i].code);
		script += line;
		for (size_t b = 0; b < size && b < 16; b++)
			script += b == 0 ? " 01" : " 00";
		script += i % 7 == 0 ? " @bad\n" : "\n";
	}
	script += "fault rtk_port_phyReg_get 1 0x60001\nfault clear\nset swap_port 1\nload\nunload\n"
	          "rx 010203040506 111213141516 8899 04 000000 01 0800 nonlinear 14\n"
	          "tx 01000000 01000000 010203040506 111213141516 0800 headroom 4 cloned nomem\n"
	          "model link 1 up 2 1\nmodel phyreg 3 9 0x2000\nioctl 0x30 le16:10 le16:12 le32:0 le32:0x403 le32:1\n";
	write(dir + "/swctl_script/index.swctl", Bytes(script.begin(), script.end()));
	const unsigned scripts = 1 + case_scripts(dir);
	printf("fuzz_seeds: %u command seeds (%u from representative records), %u frame seeds, %u scripts in %s\n",
	       written + representative, representative, hooks, scripts, dir.c_str());
	return 0;
}
