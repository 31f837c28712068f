// SPDX-License-Identifier: LicenseRef-Proprietary
// The simulation transport: the module, the switch model and the host
// platform in this process. Every line's printk calls and chip calls are
// collected for its result.
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <set>

#include "backend.h"
#include "explain.h"
#include "sim_save.h"
#include "sim_state.h"
#include "host/chip_trace.h"
#include "host/host.h"
#include "include/rtl8363nb.h"
#include "include/rtl8363nb_ops.h"
#include "model/model.h"
#include "model/traffic.h"
#include "script.h"
#include "words.h"
#include "include/port_map.h"
#include "platform/host_eth.h"
#include <cstdio>

namespace swctl
{

namespace
{

// Linux errno values, negated as the kernel returns them: the status of a load while the hooks are
// registered, and of an unload while they are not.
constexpr int kEEXIST = -17;
constexpr int kENOENT = -2;

// The role of a chip port under the current swap_port.
const char *port_role(u32 port)
{
	// The front ports are looked up on each call, so a chip port can change from "pc" to "lan"
	// after a line sets swap_port. Do not keep a role across such a line.
	if (port == CHIP_PORT_CPU)
		return "cpu";
	if (port == pc_chip_port())
		return "pc";
	if (port == lan_chip_port())
		return "lan";
	return "none";
}

json optional_growth()
{
	// Negative means that no growth was recorded and becomes null, so -1 gives null while 0 stays
	// the number 0. Read it after the hook and before the next skb_reset_stats.
	const long g = host::skb_last_expand_growth();
	return g < 0 ? json(nullptr) : json(g);
}

// The model, the module's variables and the host layer belong to the process, not to this object,
// which holds the sink, the marks, the fault names and the state put aside. Two live objects would
// drive the same switch.
class SimBackend : public Backend
{
public:
	SimBackend(const Board &board, FrameSink frames) : frames_(std::move(frames))
	{
		host::chip_trace_install();
		host::chip_trace_enable(true);
		// The destructor does not unload the module, so hooks from an earlier backend can still be
		// registered here. The module starts unloaded; a load line brings it up.
		if (host::eth_hooks_registered())
			rtl8363nb_exit();
		model_fault_clear();
		host::eth_set_board(board.swap_port, board.link_speed, board.rgmii_mode);
		host::umem_clear();
		host::skb_reset_stats();
		model_power_on();
		// Cleared last, so that what the unloading and the power-on logged or asked of the chip is
		// not taken for output of the first line.
		host::log_clear();
		host::chip_trace_clear();
	}

	~SimBackend() override
	{
		// The armed faults point into fault_names_, which is destroyed right after this body, so
		// they have to go first.
		model_fault_clear();
	}

	bool simulated() const override
	{
		return true;
	}

	// An unknown name gives null. For the "save" reads the whole string is passed on, prefix
	// included, since sim_save_read compares full names such as "save rules".
	json model_read(const std::string &what) override
	{
		model_quiet(1);
		json r;
		if (what == "vlans")
			r = read_vlans();
		else if (what == "pvids")
			r = read_pvids();
		else if (what == "fdb")
			r = read_fdb();
		else if (what == "rate")
			r = read_rate();
		else if (what.rfind("save ", 0) == 0)
			r = sim_save_read(what);
		model_quiet(0);
		return r;
	}

	int board_swap_port() override
	{
		return swap_port;
	}

	bool replay_begin() override
	{
		// Has to come first: the unload, the power-on and the resets below overwrite what is
		// captured here.
		aside_ = capture_sim_state(Board{swap_port, link_speed, rgmii_mode});
		model_quiet(1);
		if (host::eth_hooks_registered())
			rtl8363nb_exit();
		model_quiet(0);
		model_fault_clear();
		model_power_on();
		// Powering on the model does not touch the module's own variables, so they are reset by
		// hand. A rule counter left at 5 would make the replay's first rule land behind five empty
		// entries.
		nextFreeRuleNum = 0;
		memset(pri2qid, 0, sizeof(pri2qid));
		// An all-zero entry stands for no earlier request. A stale one could make the module skip
		// a link setting that the freshly powered PHY still needs.
		memset(last_requested_ability, 0, sizeof(last_requested_ability));
		host::log_clear();
		host::chip_trace_clear();
		return true;
	}

	void replay_end() override
	{
		// Empty means that no replay is open, so a second call, or one without replay_begin,
		// changes nothing.
		if (aside_.empty())
			return;
		apply_sim_image(parse_sim_state(aside_, "the switch put aside", true));
		aside_.clear();
		// Drops what the replay and the restoring logged, so that the next line reports just its
		// own output.
		mark();
	}

	void set_frames(FrameSink frames) override
	{
		frames_ = std::move(frames);
	}

	int ioctl(uint32_t code, Bytes &rec) override
	{
		// The caller's buffer, mapped exactly: a byte before or after it is
		// outside the process's memory as far as the module can tell.
		std::unique_ptr<uint8_t[]> buf(new uint8_t[rec.size() + 1]);
		if (!rec.empty())
			memcpy(buf.get(), rec.data(), rec.size());
		// The allocation has one byte more than is mapped: for an 8-byte record, 8 of 9 bytes are
		// valid to the module.
		host::umem_map(buf.get(), rec.size());
		const int st = host::eth_ioctl(code, reinterpret_cast<unsigned long>(buf.get()));
		// Unmapped before the buffer is freed on return. The bytes are then copied back whatever
		// the status, so a failed call still shows what the module wrote; the record keeps its
		// size.
		host::umem_unmap(buf.get());
		if (!rec.empty())
			memcpy(rec.data(), buf.get(), rec.size());
		return st;
	}

	int ioctl_bad_address(uint32_t code) override
	{
		return host::eth_ioctl(code, host::umem_bad_address());
	}

	// What the last line logged and asked of the chip was written with its
	// output: dropped, so that a batch keeps one line's worth.
	void mark() override
	{
		host::log_clear();
		host::chip_trace_clear();
		// Counted after the clearing, so that the marks fit the emptied logs.
		log_mark_ = host::log_piece_count();
		chip_mark_ = host::chip_trace_count();
	}

	json log_since_mark() override
	{
		json a = json::array();
		// One element for each logged piece, not for each finished line; a piece without a level
		// gets null.
		for (const host::LogPiece &p : host::log_pieces_since(log_mark_))
			a.push_back(json{{"level", p.level < 0 ? json(nullptr) : json(p.level)}, {"text", p.text}});
		return a;
	}

	bool log_lines_since_mark(std::vector<std::string> &lines) override
	{
		lines.clear();
		// Pieces are joined into lines first. Level 7 is the kernel's debug level, left out here
		// but kept by log_since_mark.
		for (const host::LogLine &l : host::assemble(host::log_pieces_since(log_mark_)))
			if (l.level != 7)
				lines.push_back(l.text);
		return true;
	}

	json chip_since_mark() override
	{
		json a = json::array();
		for (const nlohmann::json &c : host::chip_trace_since(chip_mark_))
			a.push_back(
			    json{{"call", c.at("call")}, {"args", json(c.at("args"))}, {"result", c.at("result")}});
		return a;
	}

	void run_sim_line(const ScriptLine &l, json &out) override
	{
		// Rx and Tx report the hook's return value as "result"; the other kinds set "status".
		switch (l.kind) {
		case LineKind::Rx:
			rx(l, out);
			break;
		case LineKind::Tx:
			tx(l, out);
			break;
		// A std::set does not move its elements, so the pointer stays good as names are added, and
		// a repeated name reuses the stored string. A vector of strings could move them and leave
		// the model with a dangling pointer.
		case LineKind::Fault:
			// The model keeps the name's address: keep the name alive.
			out["status"] =
			    model_fault_add(fault_names_.insert(l.function).first->c_str(), l.nth, l.fault_code);
			break;
		case LineKind::FaultClear:
			model_fault_clear();
			out["status"] = 0;
			break;
		case LineKind::Set:
			set_global(l);
			out["status"] = 0;
			out["board"] = board();
			break;
		case LineKind::Load:
			// A second load answers -17 without running rtl8363nb_init again.
			out["status"] = host::eth_hooks_registered() ? kEEXIST : rtl8363nb_init();
			out["board"] = board();
			break;
		case LineKind::Unload:
			if (!host::eth_hooks_registered()) {
				out["status"] = kENOENT;
			} else {
				rtl8363nb_exit();
				out["status"] = 0;
			}
			break;
		case LineKind::ModelLink:
			out["status"] = model_phy_link_set(l.port, l.up, l.speed, l.duplex);
			break;
		case LineKind::ModelPhyreg:
			out["status"] = model_phy_reg_poke(l.port, l.reg, l.regval);
			break;
		case LineKind::ModelFrame:
			model_frame(l, out);
			break;
		case LineKind::Explain:
			explain(l, out);
			break;
		case LineKind::ModelTick:
			model_clock_advance(l.ms);
			out["status"] = 0;
			out["clock_ms"] = model_clock_ms();
			break;
		default:
			// Linux's EINVAL, negated, for a line kind without a case above.
			out["status"] = -22;
			break;
		}
	}

private:
	// A chip port bit mask as port names.
	static json chip_ports(u32 mask)
	{
		// The order is pc, lan, cpu whatever the bit positions, and bits of other ports are
		// dropped. With pc on chip port 1, a mask of 2 gives ["pc"].
		json a = json::array();
		for (u32 port : {pc_chip_port(), lan_chip_port(), static_cast<u32>(CHIP_PORT_CPU)})
			if (mask & (1u << port))
				a.push_back(port_role(port));
		return a;
	}

	static json read_vlans()
	{
		json a = json::array();
		for (u32 vid = 0; vid <= VLAN_VID_MAX; vid++) {
			rtk_vlan_cfg_t c;
			memset(&c, 0, sizeof(c));
			// An entry counts as unused when these four fields are zero, so a VLAN without members
			// but with a fid is still listed.
			if (rtk_vlan_get(vid, &c) != 0 ||
			    (c.mbr == 0 && c.untag == 0 && c.ivl_en == 0 && c.fid_msti == 0))
				continue;
			a.push_back(json{{"vid", vid},
			                 {"members", chip_ports(c.mbr)},
			                 {"untagged", chip_ports(c.untag)},
			                 {"learning", c.ivl_en ? "independent" : "shared"},
			                 {"fid", c.fid_msti}});
		}
		return a;
	}

	static json read_pvids()
	{
		json a = json::array();
		for (u32 port : {pc_chip_port(), lan_chip_port(), static_cast<u32>(CHIP_PORT_CPU)}) {
			u32 pvid = 0, pri = 0;
			// A port whose read fails is left out, so callers should match on "port" and not on
			// position.
			if (rtk_vlan_portPvid_get(port, &pvid, &pri) == 0)
				a.push_back(json{{"port", port_role(port)}, {"pvid", pvid}, {"priority", pri}});
		}
		return a;
	}

	static json read_fdb()
	{
		json a = json::array();
		for (u32 i = 0; i < L2_TABLE_SIZE; i++) {
			rtk_mac_t mac;
			rtk_l2_ucastAddr_t e;
			if (!model_l2_entry(i, &mac, &e))
				continue;
			// Six pairs of digits, five colons and the terminating zero: 12 + 5 + 1 = 18.
			char text[18];
			snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", mac.octet[0], mac.octet[1],
			         mac.octet[2], mac.octet[3], mac.octet[4], mac.octet[5]);
			a.push_back(json{{"mac", text},
			                 {"vid", e.cvid},
			                 {"fid", e.fid},
			                 {"learning", e.ivl ? "independent" : "shared"},
			                 {"port", port_role(e.port)},
			                 {"static", e.is_static != 0},
			                 {"added", model_l2_entry_added(i) != 0}});
		}
		return a;
	}

	static json read_rate()
	{
		json a = json::array();
		for (u32 port : {pc_chip_port(), lan_chip_port()})
			for (const auto &[name, group] :
			     {std::pair<const char *, u32>{"broadcast", STORM_GROUP_BROADCAST},
			      {"multicast", STORM_GROUP_MULTICAST}}) {
				u32 meter = 0, enable = 0;
				model_meter m{};
				// Starts as a disabled row, so the result has a row for both classes on both front
				// ports even when a read fails. An enabled class whose meter cannot be read keeps
				// a null rate.
				json j{{"port", port_role(port)},
				       {"class", name},
				       {"enabled", false},
				       {"rate_kbit", nullptr}};
				if (model_storm_get(port, group, &meter, &enable) == 0 && enable) {
					j["enabled"] = true;
					if (model_meter_get(meter, &m) == 0)
						j["rate_kbit"] = m.rate;
				}
				a.push_back(j);
			}
		return a;
	}

	void emit(const char *hook, const char *when, const Bytes &frame)
	{
		if (frames_)
			frames_(hook, when, frame);
	}

	// A frame seen on a chip port by the frame path ("port1", "in").
	void emit_port(u32 port, const std::string &dir, const Bytes &frame)
	{
		// A line can name a port by number that the model lacks; its frame is not captured. The
		// temporary name lives just for the call, so a sink has to copy it to keep it.
		if (frames_ && model_port_exists(port))
			frames_(("port" + std::to_string(port)).c_str(), dir.c_str(), frame);
	}

	static u32 chip_port_of_role(const std::string &role)
	{
		// Any role other than "pc" or "lan" means the CPU port, so an empty role must be handled
		// by the caller.
		return role == "pc" ? pc_chip_port() : role == "lan" ? lan_chip_port() : CHIP_PORT_CPU;
	}

	// A frame from the switch through the receive hook.
	json rx_frame(const Bytes &bytes, const host::SkbShape &shape, bool nomem, bool count = true)
	{
		host::skb_reset_stats();
		host::skb_fail_pull_tail(nomem ? 1 : 0);
		sk_buff *skb = host::skb_new(bytes, shape);
		port_tag_info info;
		// Zeroed, so that bytes the hook leaves alone show as 00 in "info".
		memset(&info, 0, sizeof(info));
		emit("rx", "before", bytes);
		// The switch sent this frame on its CPU port: the port counts it
		// (a frame of the switch's own frame path was counted there).
		if (count) {
			// Counted as the switch counts: without its CPU tag.
			Bytes counted = bytes;
			// The tag follows the two 6-byte MAC addresses, hence offset 12. The size is tested
			// first, so a short frame is not indexed past its end and is counted as it is.
			if (counted.size() >= 12 + MODEL_CPU_TAG_LEN && counted[12] == 0x88 && counted[13] == 0x99)
				counted.erase(counted.begin() + 12, counted.begin() + 12 + MODEL_CPU_TAG_LEN);
			model_stat_count(CHIP_PORT_CPU, 0, counted.data(), static_cast<u32>(counted.size()));
		}
		const int res = host::eth_rx(skb, &info);
		const Bytes after = host::skb_bytes(skb);
		emit("rx", "after", after);
		host::skb_free(skb);
		// Disarmed even if the hook never pulled, or the failure would hit a later frame.
		host::skb_fail_pull_tail(0);
		return json{{"result", res},
		            {"frame", hex(after)},
		            {"info", hex(Bytes(info.b, info.b + PTI_SIZE))},
		            {"grew", optional_growth()}};
	}

	void rx(const ScriptLine &l, json &out)
	{
		host::SkbShape shape;
		if (l.headlen)
			shape.headlen = *l.headlen;
		out.update(rx_frame(l.bytes, shape, l.nomem));
	}

	void tx(const ScriptLine &l, json &out)
	{
		host::skb_reset_stats();
		host::SkbShape shape;
		if (l.headroom)
			shape.headroom = *l.headroom;
		sk_buff *skb = host::skb_new(l.bytes, shape);
		// Made before the hook runs and kept until after it, so that the module meets a buffer
		// whose data is shared.
		sk_buff *clone = l.cloned ? host::skb_clone(skb) : nullptr;
		host::skb_fail_expand(l.nomem ? 1 : 0);
		port_tag_info info;
		// Copies exactly PTI_SIZE bytes, so the line's info must hold at least that many.
		memcpy(info.b, l.info.data(), PTI_SIZE);
		emit("tx", "before", l.bytes);
		const int res = host::eth_tx(skb, &info);
		const Bytes after = host::skb_bytes(skb);
		emit("tx", "after", after);
		host::skb_fail_expand(0);
		if (res == 0) {
			// The tagged frame enters the switch on its CPU port and goes
			// where its tag sends it, counted on the way; the host's
			// Ethernet MAC pads a short frame to 60 bytes first.
			Bytes wire = after;
			// Padding is done on a copy, so "frame" still shows the hook's own output: a 46-byte
			// frame goes on the wire with 14 zero bytes added.
			if (wire.size() < MODEL_FRAME_MIN)
				wire.resize(MODEL_FRAME_MIN, 0);
			// Needed by the call but not reported: a tx line tells what the hook did, while the
			// model's counters and learned addresses still change.
			model_frame_result through{};
			model_frame_inject(CHIP_PORT_CPU, wire.data(), static_cast<u32>(wire.size()), &through);
		}
		out["result"] = res;
		out["frame"] = hex(after);
		out["info"] = hex(Bytes(info.b, info.b + PTI_SIZE));
		out["grew"] = optional_growth();
		if (clone)
			host::skb_free(clone);
		host::skb_free(skb);
	}

	static json board()
	{
		return json{{"swap_port", swap_port}, {"link_speed", link_speed}, {"rgmii_mode", rgmii_mode}};
	}

	void set_global(const ScriptLine &l)
	{
		// eth_set_board takes all three values, so the two that the line does not name are passed
		// as they stand. Any name other than the first two sets rgmii_mode.
		int swap = swap_port, speed = link_speed, rgmii = rgmii_mode;
		if (l.global == "swap_port")
			swap = l.value;
		else if (l.global == "link_speed")
			speed = l.value;
		else
			rgmii = l.value;
		host::eth_set_board(swap, speed, rgmii);
	}

	// A frame entering a switch port: where it goes, and which rule sent it.
	// A copy for the CPU port goes on through the receive hook, as the host
	// would see it.
	void model_frame(const ScriptLine &l, json &out)
	{
		static model_frame_result res; // large; one line at a time
		// A role wins over a number and is resolved under the swap_port of this moment.
		const u32 port = l.port_role.empty() ? l.port : chip_port_of_role(l.port_role);
		const s32 st = model_frame_inject(port, l.bytes.data(), static_cast<u32>(l.bytes.size()), &res);
		// Taken in, then what left: the capture's comment says a drop and
		// its reason.
		std::string why = res.reason ? res.reason : "";
		// Reason "rule" with rule 5 reads "in, dropped: rule 5" in the capture, while the result
		// keeps "rule" and 5 in separate fields.
		if (why == "rule" && res.rule >= 0)
			why += " " + std::to_string(res.rule);
		emit_port(port, res.dropped ? "in, dropped: " + why : "in", l.bytes);
		out["status"] = st;
		out["ingress"] = port_role(port);
		out["ingress_port"] = port;
		out["rule"] = res.rule < 0 ? json(nullptr) : json(res.rule);
		out["dropped"] = res.dropped != 0;
		out["reason"] = res.reason ? res.reason : "";
		json egress = json::array();
		for (u32 i = 0; i < res.n_egress && i < 3; i++) {
			const model_egress &e = res.egress[i];
			const Bytes frame(e.data, e.data + e.len);
			json j{{"port", e.port}, {"role", port_role(e.port)}, {"frame", hex(frame)}};
			emit_port(e.port, e.mirror ? "out, mirror copy" : "out", frame);
			// The frame path has already counted this copy on the CPU port, hence count is false;
			// true would count it twice. With a sink set, the capture shows it leaving the port,
			// then before and after the hook.
			if (e.port == CHIP_PORT_CPU)
				j["host"] = rx_frame(frame, host::SkbShape{}, false, false);
			j["tagged"] = e.tagged != 0;
			j["mirror"] = e.mirror != 0;
			egress.push_back(j);
		}
		out["egress"] = egress;
		out["vid"] = res.vid;
		out["learned"] = res.learned != 0;
		out["priority"] = res.priority;
		out["queue"] = res.queue;
		out["clock_ms"] = model_clock_ms();
	}

	void explain(const ScriptLine &l, json &out)
	{
		out["status"] = 0;
		out["explain"] = explain_matrix(ExplainOptions{l.live, l.vlans});
		if (!l.svg.empty()) {
			// Checked before the stream is opened, because opening it empties an existing file.
			refuse_state_file_as_output(l.svg, "the picture");
			std::ofstream f(l.svg);
			f << explain_svg(out["explain"]);
			if (!f)
				throw UsageError("cannot write the picture to '" + l.svg + "'");
			out["svg"] = l.svg;
		}
	}

	FrameSink frames_;
	std::vector<unsigned char> aside_; // the switch replay_begin put aside
	std::set<std::string> fault_names_;
	size_t log_mark_ = 0;
	size_t chip_mark_ = 0;
};

} // namespace

// The caller owns the object, but constructing it powers the shared model on anew and unloads the
// module, so anything set up earlier in the process is lost.
std::unique_ptr<Backend> make_sim_backend(const Board &board, FrameSink frames)
{
	return std::make_unique<SimBackend>(board, std::move(frames));
}

} // namespace swctl
