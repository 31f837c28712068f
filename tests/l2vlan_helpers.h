/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Helpers of the layer-2 and VLAN tests: command records, and direct looks
// into the switch model's tables (made after the assertions on the trace).
#pragma once

#include <array>
#include <utility>

#include "harness.h"

namespace sw_test
{

using Mac = std::array<uint8_t, 6>;

// The VLAN commands' failure line: "<3>error: <what> failed with error 0x%08x".
inline std::string vlan_err(const char *what, uint32_t status)
{
	char b[128];
	snprintf(b, sizeof(b), "<3>error: %s failed with error 0x%08x", what, status);
	return b;
}

// MAC record: mac_addr, port_mask, vlan_id, entry_type, learning_mode.
inline Bytes mac_rec(const Mac &mac, uint32_t port_mask, uint16_t vlan_id, uint32_t entry_type,
                     uint32_t learning_mode = 0)
{
	Bytes b = REC_NEW(rtl8363nb_mac_rec);
	for (size_t i = 0; i < 6; i++)
		REC_BYTES(b.data(), rtl8363nb_mac_rec, mac_addr)[i] = mac[i];
	FIELD_PUT(b, rtl8363nb_mac_rec, port_mask, port_mask);
	FIELD_PUT(b, rtl8363nb_mac_rec, vlan_id, vlan_id);
	FIELD_PUT(b, rtl8363nb_mac_rec, entry_type, entry_type);
	FIELD_PUT(b, rtl8363nb_mac_rec, learning_mode, learning_mode);
	return b;
}

// The VLAN records that start with a 16-bit VLAN id and go on with 32-bit
// words (create, add port, PVID), written as the widest of them: the id and
// then as many words as given.
inline Bytes vid_rec(uint16_t vid, std::initializer_list<uint32_t> rest)
{
	static_assert(REC_FIELD(rtl8363nb_vlan_create_rec, learning_mode)::offset ==
	              REC_FIELD(rtl8363nb_vlan_add_port_rec, member_mask)::offset);
	static_assert(REC_FIELD(rtl8363nb_vlan_pvid_rec, port_mask)::offset ==
	              REC_FIELD(rtl8363nb_vlan_add_port_rec, member_mask)::offset);
	static_assert(REC_FIELD(rtl8363nb_vlan_pvid_rec, pvid)::offset ==
	              REC_FIELD(rtl8363nb_vlan_add_port_rec, vid)::offset);
	Bytes b;
	FIELD_PUT(b, rtl8363nb_vlan_add_port_rec, vid, vid);
	const uint32_t *w = rest.begin();
	if (rest.size() > 0)
		FIELD_PUT(b, rtl8363nb_vlan_add_port_rec, member_mask, w[0]);
	if (rest.size() > 1)
		FIELD_PUT(b, rtl8363nb_vlan_add_port_rec, untag_mask, w[1]);
	return b;
}

inline Bytes range_rec(uint16_t start, uint16_t end, uint32_t learning, uint32_t member, uint32_t untag)
{
	Bytes b = REC_NEW(rtl8363nb_vlan_range_rec);
	FIELD_PUT(b, rtl8363nb_vlan_range_rec, vlanIDStart, start);
	FIELD_PUT(b, rtl8363nb_vlan_range_rec, vlanIDEnd, end);
	FIELD_PUT(b, rtl8363nb_vlan_range_rec, learningMode, learning);
	FIELD_PUT(b, rtl8363nb_vlan_range_rec, portMember, member);
	FIELD_PUT(b, rtl8363nb_vlan_range_rec, portUntagMember, untag);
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
