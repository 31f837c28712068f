// SPDX-License-Identifier: LicenseRef-Proprietary
// Counts the instructions per call of chosen functions in a qemu user-mode
// execution trace taken with one instruction per block
// (qemu-arm -singlestep -d exec,nochain): a call runs from the function's
// entry until execution is back in the caller's function, so the count is
// inclusive of everything the function calls.
// Prints per function: name, calls, instructions per call, and of those the
// ones in the function's own code (the rest ran in what it called).
// Usage: qemu_trace_count NM_OUTPUT TRACE CALLER FUNCTION...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
	if (argc < 5) {
		std::cerr << "usage: qemu_trace_count NM_OUTPUT TRACE CALLER FUNCTION...\n";
		return 2;
	}
	std::vector<std::pair<unsigned long, std::string>> syms;
	std::ifstream nm(argv[1]);
	for (std::string line; std::getline(nm, line);) {
		std::istringstream in(line);
		std::string addr, type, name;
		if (in >> addr >> type >> name && (type == "T" || type == "t"))
			syms.emplace_back(std::stoul(addr, nullptr, 16), name);
	}
	const std::string caller = argv[3];
	unsigned long lo = 0, hi = 0;
	std::map<unsigned long, std::string> entries;
	std::map<std::string, std::pair<unsigned long, unsigned long>> extent;
	for (size_t i = 0; i < syms.size(); i++) {
		if (syms[i].second == caller && i + 1 < syms.size()) {
			lo = syms[i].first;
			hi = syms[i + 1].first;
		}
		for (int a = 4; a < argc; a++)
			if (syms[i].second == argv[a]) {
				entries[syms[i].first] = argv[a];
				if (i + 1 < syms.size())
					extent[argv[a]] = {syms[i].first, syms[i + 1].first};
			}
	}
	if (!hi || entries.size() != static_cast<size_t>(argc - 4)) {
		std::cerr << "qemu_trace_count: symbols not found\n";
		return 1;
	}

	struct Count {
		unsigned long calls = 0, insns = 0, own = 0;
	};
	std::map<std::string, Count> counts;
	std::ifstream trace(argv[2]);
	const std::string *cur = nullptr;
	for (std::string line; std::getline(trace, line);) {
		// "Trace 0: 0x7f... [00000480/00011138/00000000/00000201] "
		const size_t slash = line.find('/');
		if (line.compare(0, 6, "Trace ") != 0 || slash == std::string::npos)
			continue;
		const unsigned long pc = std::strtoul(line.c_str() + slash + 1, nullptr, 16);
		if (!cur) {
			auto e = entries.find(pc);
			if (e != entries.end()) {
				cur = &e->second;
				counts[*cur].calls++;
			}
		}
		if (cur) {
			if (pc >= lo && pc < hi)
				cur = nullptr;
			else {
				Count &c = counts[*cur];
				c.insns++;
				const auto &x = extent[*cur];
				if (pc >= x.first && pc < x.second)
					c.own++;
			}
		}
	}
	// name, calls, instructions per call, of which in the function itself
	for (const auto &[name, c] : counts)
		std::printf("%s %lu %.1f %.1f\n", name.c_str(), c.calls, double(c.insns) / c.calls,
		            double(c.own) / c.calls);
	return 0;
}
