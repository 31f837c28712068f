// Helpers of the layer-2 and VLAN tests: command records, and direct looks
// into the switch model's tables (made after the assertions on the trace).
#pragma once

#include <array>
#include <utility>

#include "harness.h"

namespace sw_test
{

using Mac = std::array<uint8_t, 6>;

// MAC record: mac_addr, port_mask, vlan_id, entry_type, learning_mode.
inline Bytes mac_rec(const Mac &mac, uint32_t port_mask, uint16_t vlan_id, uint32_t entry_type,
                     uint32_t learning_mode = 0)
{
	Bytes b(24, 0);
	for (size_t i = 0; i < 6; i++)
		b[i] = mac[i];
	put32(b, 8, port_mask);
	put16(b, 12, vlan_id);
	put32(b, 16, entry_type);
	put32(b, 20, learning_mode);
	return b;
}

// A record of a 16-bit field at offset 0 followed by 32-bit words at 4, 8.
inline Bytes vid_rec(uint16_t vid, std::initializer_list<uint32_t> rest)
{
	Bytes b(2, 0);
	put16(b, 0, vid);
	size_t off = 4;
	for (uint32_t w : rest) {
		put32(b, off, w);
		off += 4;
	}
	return b;
}

inline Bytes range_rec(uint16_t start, uint16_t end, uint32_t learning, uint32_t member, uint32_t untag)
{
	Bytes b(16, 0);
	put16(b, 0, start);
	put16(b, 2, end);
	put32(b, 4, learning);
	put32(b, 8, member);
	put32(b, 12, untag);
	return b;
}

// Whether the model holds the address under the given learning kind.
inline bool l2_present(const Mac &mac, uint32_t ivl, uint32_t vid, rtk_l2_ucastAddr_t *out = nullptr)
{
	rtk_mac_t m;
	for (size_t i = 0; i < 6; i++)
		m.octet[i] = mac[i];
	rtk_l2_ucastAddr_t e{};
	e.ivl = ivl;
	e.cvid = vid;
	const bool found = rtk_l2_addr_get(&m, &e) == 0;
	if (out)
		*out = e;
	return found;
}

inline rtk_vlan_cfg_t vlan_entry(uint32_t vid)
{
	rtk_vlan_cfg_t c{};
	EXPECT_EQ(rtk_vlan_get(vid, &c), 0);
	return c;
}

inline std::pair<uint32_t, uint32_t> pvid_of(uint32_t port)
{
	u32 pvid = 0, pri = 0;
	EXPECT_EQ(rtk_vlan_portPvid_get(port, &pvid, &pri), 0);
	return {pvid, pri};
}

// The (register, value) pairs of the rtl8367c_setAsicReg calls traced.
inline std::vector<std::pair<uint32_t, uint32_t>> reg_writes(const std::vector<nlohmann::json> &calls)
{
	std::vector<std::pair<uint32_t, uint32_t>> out;
	for (const auto &c : calls)
		if (c["call"] == "rtl8367c_setAsicReg")
			out.emplace_back(c["args"][0].get<uint32_t>(), c["args"][1].get<uint32_t>());
	return out;
}

} // namespace sw_test
