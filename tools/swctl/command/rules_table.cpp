// SPDX-License-Identifier: LicenseRef-Proprietary
// rules show as people read it: the module's listing (the kernel log lines
// of the show command) read back into one row a rule, with the ports by
// name and the matched fields as the packet classes that wrote them.
#include <cstdio>
#include <algorithm>

#include "rules_table.h"
#include "words.h"
#include "include/uapi/rtl8363nb_ioctl.h"

namespace swctl
{

namespace
{

struct Field {
	std::string type;
	uint32_t value = 0, mask = 0;
};

struct Rule {
	int index = -1;
	bool valid = true;
	std::string active;                           // range text of chip ports
	bool ctag_pattern = false, ctag_mask = false; // care tag entry 0
	std::vector<std::pair<std::string, std::string>> actions;
	std::vector<Field> fields;
};

std::string trim_blanks(const std::string &s)
{
	const size_t b = s.find_first_not_of(" \t");
	if (b == std::string::npos)
		return "";
	const size_t e = s.find_last_not_of(" \t");
	return s.substr(b, e - b + 1);
}

std::string after_colon(const std::string &line)
{
	const size_t c = line.find(':');
	return c == std::string::npos ? "" : trim_blanks(line.substr(c + 1));
}

// A decimal number of at most nine digits, whole: false for anything else
// (a piece of a line the kernel log split, say).
bool decimal(const std::string &text, unsigned &v)
{
	if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
		return false;
	v = static_cast<unsigned>(std::stoul(text));
	return true;
}

// "1,3-4,16" -> chip port numbers; "none" -> none; false for text that is
// no range.
bool range_ports(const std::string &text, std::vector<unsigned> &ports)
{
	ports.clear();
	if (text == "none")
		return true;
	size_t i = 0;
	while (i <= text.size()) {
		size_t j = text.find(',', i);
		if (j == std::string::npos)
			j = text.size();
		const std::string part = text.substr(i, j - i);
		const size_t dash = part.find('-');
		unsigned a = 0, b = 0;
		if (!decimal(part.substr(0, dash), a) ||
		    !(dash == std::string::npos ? (b = a, true) : decimal(part.substr(dash + 1), b)))
			return false;
		for (unsigned p = a; p <= b && p < 32; p++)
			ports.push_back(p);
		i = j + 1;
	}
	return true;
}

// A chip port by its role under swap_port (unknown: -1, the chip number).
std::string port_name(unsigned chip_port, int swap)
{
	if (chip_port == RTL8363NB_CHIP_PORT_CPU)
		return "cpu";
	if (swap >= 0 && (chip_port == RTL8363NB_CHIP_PORT_A || chip_port == RTL8363NB_CHIP_PORT_B))
		return (chip_port == RTL8363NB_CHIP_PORT_A) == (swap != 1) ? "pc" : "lan";
	return "port" + std::to_string(chip_port);
}

json port_names_of(const std::string &range, int swap)
{
	json a = json::array();
	// In the order pc, lan, cpu, then any other port.
	std::vector<unsigned> ports;
	(void)range_ports(range, ports); // read when the listing was
	for (const char *want : {"pc", "lan", "cpu"})
		for (unsigned p : ports)
			if (port_name(p, swap) == want)
				a.push_back(want);
	for (unsigned p : ports) {
		const std::string n = port_name(p, swap);
		if (n != "pc" && n != "lan" && n != "cpu")
			a.push_back(n);
	}
	return a;
}

std::string joined(const json &a, const char *none)
{
	std::string s;
	for (const json &x : a)
		s += (s.empty() ? "" : ",") + x.get<std::string>();
	return s.empty() ? none : s;
}

// An action's name as the listing prints it ("POLICING_0",
// "EGRESS_CTAG[KEEP]", "1P_REMARK"): capitals, digits, _ - [ ], a capital
// among them.
bool action_name(const std::string &w)
{
	return w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-[]") == std::string::npos &&
	       w.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos;
}

// The rules of the listing; false, with the line it could not read, for a
// listing not as the module prints it (lines the kernel log split apart).
bool parse_listing(const std::vector<std::string> &lines, std::vector<Rule> &rules, std::string &unread)
{
	bool in_actions = false;
	for (const std::string &raw : lines) {
		const std::string l = trim_blanks(raw);
		unread = raw;
		if (l == "Invalid ACL rule") {
			Rule r;
			r.index = static_cast<int>(rules.size()); // the listing goes from index 0 up
			r.valid = false;
			rules.push_back(r);
			in_actions = false;
			continue;
		}
		if (l.rfind("ACL Rule Index:", 0) == 0) {
			Rule r;
			unsigned index = 0;
			if (!decimal(after_colon(l), index))
				return false;
			r.index = static_cast<int>(index);
			rules.push_back(r);
			in_actions = false;
			continue;
		}
		// Lines before the first rule, or after an index without one, are
		// none of the listing's.
		if (rules.empty() || !rules.back().valid)
			continue;
		Rule &r = rules.back();
		std::vector<unsigned> ports;
		if (l.rfind("Active Ports:", 0) == 0) {
			r.active = after_colon(l);
			if (!range_ports(r.active, ports))
				return false;
		} else if (l.rfind("Ports Care Mask:", 0) == 0) {
			if (!range_ports(after_colon(l), ports))
				return false;
		} else if (l.rfind("Care Tag Pattern:", 0) == 0) {
			r.ctag_pattern = after_colon(l).rfind("Ctag", 0) == 0;
		} else if (l.rfind("Care Tag Mask", 0) == 0 && l.find(':') != std::string::npos) {
			r.ctag_mask = after_colon(l).rfind("Ctag", 0) == 0;
		} else if (l.rfind("ACL Rule State:", 0) == 0 || l.rfind("Not State:", 0) == 0) {
		} else if (l == "Action:") {
			in_actions = true;
		} else if (l.empty() || l.rfind("Field ", 0) == 0) {
			in_actions = false;
		} else if (in_actions) {
			const size_t sp = l.find(' ');
			const std::string name = l.substr(0, sp);
			const std::string param = sp == std::string::npos ? "" : trim_blanks(l.substr(sp));
			unsigned n = 0;
			if (!action_name(name) || (name == "POLICING_0" && !decimal(param, n)) ||
			    (name == "REDIRECT" && !range_ports(param, ports)))
				return false;
			r.actions.emplace_back(name, param);
		} else if (l.rfind("field-", 0) == 0) {
			char type[32] = {}, rest = 0;
			unsigned idx = 0, value = 0, mask = 0;
			if (sscanf(l.c_str(), "field-%u %31s 0x%x 0x%x %c", &idx, type, &value, &mask, &rest) != 4)
				return false;
			if (std::string(type) != "unknown")
				r.fields.push_back(Field{type, value, mask});
		} else {
			return false;
		}
	}
	unread.clear();
	return true;
}

std::string hex4(uint32_t v)
{
	char s[12];
	snprintf(s, sizeof(s), "0x%04x", v);
	return s;
}

// The words of a rule's fields and care tag: the packet classes of the
// rule builders where the fields are theirs, the fields otherwise.
std::vector<std::string> match_words(const Rule &r)
{
	std::vector<std::string> words;
	bool eapol = false, lldp_type = false, lldp_dst = false, pae = false, uni = false;
	for (size_t i = 0; i < r.fields.size(); i++) {
		const Field &f = r.fields[i];
		if (f.type == "DMAC0" && i + 2 < r.fields.size() && r.fields[i + 1].type == "DMAC1" &&
		    r.fields[i + 2].type == "DMAC2") {
			const uint64_t v = uint64_t(r.fields[i + 2].value & 0xFFFF) << 32 |
			                   uint64_t(r.fields[i + 1].value & 0xFFFF) << 16 | (f.value & 0xFFFF);
			const uint64_t m = uint64_t(r.fields[i + 2].mask & 0xFFFF) << 32 |
			                   uint64_t(r.fields[i + 1].mask & 0xFFFF) << 16 | (f.mask & 0xFFFF);
			i += 2;
			const uint64_t all = 0xFFFFFFFFFFFFull, group = 0x010000000000ull;
			if (m == all && v == 0x0180C2000000ull)
				words.push_back("stp");
			else if (m == all && v == 0x0180C2000003ull)
				pae = true;
			else if (m == all && v == 0x0180C200000Eull)
				lldp_dst = true;
			else if (m == all && v == all)
				words.push_back("broadcast");
			else if (m == group && v == group)
				words.push_back("multicast");
			else if (m == group && v == 0)
				uni = true;
			else {
				char s[64];
				snprintf(s, sizeof(s), "dst %012llx/%012llx", static_cast<unsigned long long>(v),
				         static_cast<unsigned long long>(m));
				words.push_back(s);
			}
		} else if (f.type == "ETHERTYPE" && f.mask == 0xFFFF && f.value == 0x888E) {
			eapol = true;
		} else if (f.type == "ETHERTYPE" && f.mask == 0xFFFF && f.value == 0x88CC) {
			lldp_type = true;
		} else if (f.type == "CTAG" && f.mask == 0) {
			// any C-tag: the care tag says tagged or untagged
		} else if (f.type == "CTAG" && f.mask == 0x0FFF) {
			words.push_back("vlan " + std::to_string(f.value & 0x0FFF));
		} else {
			words.push_back(f.type + " " + hex4(f.value) + "/" + hex4(f.mask));
		}
	}
	std::vector<std::string> front;
	if (eapol)
		front.push_back(uni && pae ? "eapol"
		                : uni      ? "eapol-unicast"
		                : pae      ? "eapol-group"
		                           : "ethertype 0x888e");
	else {
		if (pae)
			front.push_back("dst 01:80:c2:00:00:03");
		if (uni)
			front.push_back("unicast");
	}
	if (lldp_type && lldp_dst)
		front.push_back("lldp");
	else if (lldp_type)
		front.push_back("ethertype 0x88cc");
	else if (lldp_dst)
		front.push_back("dst 01:80:c2:00:00:0e");
	words.insert(words.begin(), front.begin(), front.end());
	// The care tag: after the address classes, before a VLAN id.
	const char *tag = r.ctag_mask ? (r.ctag_pattern ? "tagged" : "untagged") : nullptr;
	if (tag) {
		auto at = words.begin();
		while (at != words.end() && at->rfind("vlan ", 0) != 0)
			++at;
		words.insert(at, tag);
	}
	return words;
}

std::string pad(std::string s, size_t w)
{
	if (s.size() < w)
		s.append(w - s.size(), ' ');
	return s + "  ";
}

} // namespace

std::vector<std::string> rules_table(const std::vector<std::string> &listing, int swap, json &rows)
{
	std::vector<Rule> rules;
	std::string unread;
	if (!parse_listing(listing, rules, unread)) {
		// Shown as it came, said so; no rows.
		rows = nullptr;
		std::vector<std::string> lines = {"(the listing cannot be read as a table at " +
		                                  quote_word(unread, 80) + ": shown as the kernel log gave it)"};
		lines.insert(lines.end(), listing.begin(), listing.end());
		return lines;
	}
	rows = json::array();
	std::vector<std::vector<std::string>> cells;
	for (const Rule &r : rules) {
		json row = json::object();
		if (!r.valid) {
			row["index"] = r.index;
			row["valid"] = false;
			rows.push_back(row);
			cells.push_back({std::to_string(r.index), "(no rule at this index)"});
			continue;
		}
		std::string action = "count", to = "-";
		json dst = nullptr;
		bool keep = false;
		json counter = nullptr;
		std::vector<std::string> other;
		for (const auto &[name, param] : r.actions) {
			if (name == "REDIRECT") {
				dst = port_names_of(param, swap);
				action = dst.empty() ? "drop" : "redirect";
				to = joined(dst, "-");
			} else if (name == "EGRESS_CTAG[KEEP]") {
				keep = true;
			} else if (name == "POLICING_0") {
				counter = std::stoul(param); // a number: the listing was read
			} else {
				other.push_back(param.empty() ? name : name + " " + param);
			}
		}
		const json src = port_names_of(r.active, swap);
		std::string classes;
		json words = json::array();
		for (const std::string &w : match_words(r)) {
			classes += (classes.empty() ? "" : ",") + w;
			words.push_back(w);
		}
		row["index"] = r.index;
		row["valid"] = true;
		row["action"] = action;
		row["from"] = src;
		row["to"] = dst;
		row["match"] = words;
		row["keep_ctag"] = keep;
		row["counter"] = counter;
		if (!other.empty())
			row["other_actions"] = other;
		rows.push_back(row);
		std::string more;
		for (const std::string &o : other)
			more += (more.empty() ? " (also " : ", ") + o;
		if (!more.empty())
			more += ")";
		cells.push_back({std::to_string(r.index), action + more, joined(src, "none"), to,
		                 classes.empty() ? "every frame" : classes, keep ? "yes" : "no",
		                 counter.is_null() ? "-" : counter.dump()});
	}
	std::vector<std::string> lines;
	if (cells.empty()) {
		lines.push_back("no rules (the rule counter is 0)");
		return lines;
	}
	const std::vector<std::string> head = {"rule", "action", "from", "to", "match", "keep-ctag", "counter"};
	std::vector<size_t> w(head.size(), 0);
	for (size_t i = 0; i < head.size(); i++)
		w[i] = head[i].size();
	for (const auto &c : cells)
		if (c.size() == head.size())
			for (size_t i = 0; i < c.size(); i++)
				w[i] = std::max(w[i], c[i].size());
	auto row_text = [&](const std::vector<std::string> &c) {
		std::string s;
		for (size_t i = 0; i < c.size(); i++)
			s += i + 1 == c.size() ? c[i] : pad(c[i], w[i]);
		return s;
	};
	lines.push_back(row_text(head));
	for (const auto &c : cells)
		lines.push_back(c.size() == head.size() ? row_text(c) : pad(c[0], w[0]) + c[1]);
	if (swap < 0)
		lines.push_back("(swap_port unknown: ports by chip port number)");
	return lines;
}

} // namespace swctl
