// SPDX-License-Identifier: LicenseRef-Proprietary
#include "fanout.h"

#include "chip_codes.h"
#include "codec.h"
#include "include/uapi/rtl8363nb_ioctl.h"
#include "send.h"
#include "summaries.h"
#include "ports.h"
#include "words.h"
#include "status.h"

#include <optional>

namespace swctl
{

namespace
{

// The command once, its port parameter narrowed to `bits`.
Parsed narrowed(const Parsed &p, size_t param, uint32_t bits)
{
	Parsed one = p;
	one.values[param].n = bits;
	one.values[param].text = port_names(bits);
	return one;
}

// A dry run of one of the commands: the record it would send, and its code.
void dry_run_part(const Parsed &one, json &part, json &codes)
{
	part["record"] = hex(encode(one));
	codes.push_back(hex32(one.def->code));
}

// A dry run's answer: the codes, and each command's object under `key`.
int dry_run_answer(json &out, json codes, const char *key, json parts)
{
	out["dry_run"] = true;
	out["codes"] = std::move(codes);
	out[key] = std::move(parts);
	return EXIT_OK;
}

} // namespace

// One part of a command sent on its own: in a dry run only its code and
// record are kept in `obj` (nothing returned); else `obj` gets the status
// and record that came back.
static std::optional<Sent> send_part(const Parsed &p, size_t param, uint32_t part, json &obj, json &codes,
                                     Backend &backend, const Options &opts)
{
	const Parsed one = narrowed(p, param, part);
	if (opts.dry_run) {
		dry_run_part(one, obj, codes);
		return std::nullopt;
	}
	Sent r = send(one, backend);
	obj["status"] = r.status;
	obj["record"] = hex(r.rec);
	return r;
}

// A getter given several ports: asked once per port, in the order pc, lan,
// cpu. Each port's object has its record, its values (null when refused),
// its status and an error per refusal; the output has a line per port.
int run_per_port(const Parsed &p, size_t param, Backend &backend, const Options &opts, json &out)
{
	const uint32_t mask = p.values[param].n;
	json ports = json::array();
	json codes = json::array();
	std::vector<std::string> lines;
	int first_failure = 0;
	for (const uint32_t bit :
	     {uint32_t(RTL8363NB_PORT_PC), uint32_t(RTL8363NB_PORT_LAN), uint32_t(RTL8363NB_PORT_CPU)}) {
		if (!(mask & bit))
			continue;
		json port = json{{"port", port_names(bit)}};
		const std::optional<Sent> sent = send_part(p, param, bit, port, codes, backend, opts);
		if (!sent) {
			ports.push_back(port);
			continue;
		}
		const Sent &r = *sent;
		json errors = json::array();
		if (r.status == 0) {
			for (const auto &[k, v] : r.values.items())
				port[k] = v;
			lines.insert(lines.end(), r.lines.begin(), r.lines.end());
		} else {
			port["status_name"] = status_name(r.status);
			for (const std::string &k : out_keys(*p.def))
				port[k] = nullptr;
			errors.push_back(json{{"part", p.def->path + " " + port_names(bit)},
			                      {"status", r.status},
			                      {"status_name", status_name(r.status)}});
			lines.push_back(port_names(bit) + ": refused: " + status_name(r.status) + " (" +
			                std::to_string(r.status) + ")");
			if (first_failure == 0)
				first_failure = r.status;
		}
		port["errors"] = errors;
		ports.push_back(port);
	}
	if (opts.dry_run)
		return dry_run_answer(out, codes, "ports", ports);
	out["status"] = first_failure;
	if (const std::string h = refusal_hint(first_failure, backend.simulated()); !h.empty())
		out["hint"] = h;
	out["ports"] = ports;
	out["output"] = lines;
	return first_failure == 0 ? EXIT_OK : EXIT_REFUSED;
}

bool front_and_cpu(uint32_t mask)
{
	return mask == (RTL8363NB_PORT_PC | RTL8363NB_PORT_CPU) || mask == (RTL8363NB_PORT_LAN | RTL8363NB_PORT_CPU);
}

// A front port and the CPU port, which the module takes only one at a time
// (vlan add): the front port, then the CPU port. Adding never removes a
// member or an untagged bit, so the two leave what one would. `sent` holds
// each command's record and status; the status is the first refusal's.
int run_split_cpu(const Parsed &p, size_t param, Backend &backend, const Options &opts, json &out)
{
	json sent = json::array();
	json codes = json::array();
	int status = 0;
	for (const uint32_t part : {p.values[param].n & ~uint32_t(RTL8363NB_PORT_CPU), uint32_t(RTL8363NB_PORT_CPU)}) {
		json s = json{{p.def->params[param].name, port_list(part)}};
		const std::optional<Sent> r = send_part(p, param, part, s, codes, backend, opts);
		sent.push_back(s);
		if (r && r->status != 0) {
			status = r->status;
			break;
		}
	}
	if (opts.dry_run)
		return dry_run_answer(out, codes, "sent", sent);
	out["status"] = status;
	if (status != 0)
		out["status_name"] = status_name(status);
	if (const std::string h = refusal_hint(status, backend.simulated()); !h.empty())
		out["hint"] = h;
	out["values"] = json::object();
	out["output"] = json::array();
	out["sent"] = sent;
	return status == 0 ? EXIT_OK : EXIT_REFUSED;
}

} // namespace swctl
