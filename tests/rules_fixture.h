/* SPDX-License-Identifier: LicenseRef-Proprietary */
// Helpers for the packet rule tests: frames through the switch model, and a
// one-line summary of each rule the table holds.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace sw_test
{

// Records of the rule commands, their padding set: padding is not read.
constexpr uint16_t kPad = 0xA5A5;

inline Bytes forward_all_rec(uint32_t src, uint32_t dst, uint32_t flags, uint16_t vid, uint32_t keep)
{
	return RECORD(rtl8363nb_forward_all_rec, src_port_mask, src, dst_port_mask, dst, class_flags, flags, vlan_id,
	              vid, pad, kPad, keep_ctag, keep);
}

inline Bytes no_redirect_rec(uint32_t src, uint32_t flags, uint16_t vid, uint32_t keep)
{
	return RECORD(rtl8363nb_forward_no_redirect_rec, src_port_mask, src, class_flags, flags, vlan_id, vid, pad,
	              kPad, keep_ctag, keep);
}

inline Bytes drop_rec(uint32_t src, uint32_t flags, uint16_t vid)
{
	return RECORD(rtl8363nb_drop_packets_rec, src_port_mask, src, class_flags, flags, vlan_id, vid, pad, kPad);
}

using Mac = std::array<uint8_t, 6>;
const Mac kStpDa = {0x01, 0x80, 0xC2, 0x00, 0x00, 0x00};
const Mac kPaeDa = {0x01, 0x80, 0xC2, 0x00, 0x00, 0x03};
const Mac kLldpDa = {0x01, 0x80, 0xC2, 0x00, 0x00, 0x0E};
const Mac kHostDa = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
const Mac kBcastDa = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const Mac kMcastDa = {0x01, 0x00, 0x5E, 0x00, 0x00, 0x01};

// A frame to da with the EtherType given, C-tagged with vid when vid >= 0.
inline Bytes frame(const Mac &da, uint16_t ethertype, int vid = -1)
{
	Bytes f(da.begin(), da.end());
	for (uint8_t b : {0x02, 0x00, 0x00, 0xAA, 0xBB, 0xCC})
		f.push_back(b);
	if (vid >= 0) {
		f.push_back(0x81);
		f.push_back(0x00);
		f.push_back(static_cast<uint8_t>(0x20 | ((vid >> 8) & 0x0F))); // priority 1
		f.push_back(static_cast<uint8_t>(vid));
	}
	f.push_back(static_cast<uint8_t>(ethertype >> 8));
	f.push_back(static_cast<uint8_t>(ethertype));
	f.resize(f.size() + 46, 0x5A);
	return f;
}

// Where a frame went: the rule that decided (-1 none) and the chip ports it
// left on.
struct Fate {
	int rule;
	std::vector<uint32_t> ports;
};

// A frame entering chip port `port`; one entering the CPU port carries a CPU
// tag that names no destination, so the rules decide.
inline Fate inject(uint32_t port, const Bytes &f)
{
	Bytes in = f;
	if (port == 16) {
		const uint8_t tag[8] = {0x88, 0x99, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
		in.insert(in.begin() + 12, tag, tag + 8);
	}
	model_frame_result res{};
	EXPECT_EQ(model_frame_inject(port, in.data(), static_cast<uint32_t>(in.size()), &res), 0);
	Fate fate{res.rule, {}};
	for (uint32_t i = 0; i < res.n_egress; i++)
		fate.ports.push_back(res.egress[i].port);
	return fate;
}

inline std::string range_text(uint32_t mask)
{
	char buf[259];
	_rtk_cleRangeOutput(buf, 0, mask);
	return buf;
}

// One rule as a line: raw field types, tag condition, active ports, the
// redirect mask ("to=none" discards), the policing index, keep-C-tag.
inline std::string rule_summary(uint32_t index)
{
	rtk_filter_cfg_raw_t raw{};
	rtk_filter_action_t act{};
	if (rtk_filter_igrAcl_cfg_get(index, &raw, &act) != 0)
		return "get failed";
	if (!raw.valid)
		return "invalid";
	std::string s;
	for (uint32_t k = 0; k < FILTER_FIELD_RAW_NUM; k++) {
		if (raw.fieldRawType[k] == FILTER_RAW_UNUSED)
			continue;
		char name[20];
		_rtl8367c_aclGetTypeName(static_cast<uint8_t>(raw.fieldRawType[k]), name);
		s += (s.empty() ? "" : ",") + std::string(name);
	}
	const auto &ct = raw.careTag.tag[CARE_TAG_CTAG];
	s += ct.mask ? (ct.value ? " tagged" : " untagged") : "";
	s += " ports=" + range_text(raw.activeport.value);
	if (act.actEnable[FILTER_ACT_REDIRECT])
		s += " to=" + range_text(act.filterPortmask);
	if (act.actEnable[FILTER_ACT_POLICING_0])
		s += " pol=" + std::to_string(act.filterPolicingIdx[0]);
	if (act.actEnable[FILTER_ACT_EGRESS_CTAG_KEEP])
		s += " keep";
	return s;
}

// Every rule below the rule counter.
inline std::vector<std::string> rule_table()
{
	std::vector<std::string> t;
	for (uint32_t i = 0; i < nextFreeRuleNum; i++)
		t.push_back(rule_summary(i));
	return t;
}

} // namespace sw_test
