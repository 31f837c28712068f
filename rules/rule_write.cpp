// SPDX-License-Identifier: LicenseRef-Proprietary
/* Writing one rule with the chip API's field, rule and action records. */
#include "rule_write.h"

namespace
{

// Ties each rule to a policing index of its own: the rule at index 3 uses 35.
constexpr u32 POLICING_INDEX_BASE = 32; /* policing index 0 = rule index + 32 */
constexpr u16 VID_MASK = 0xFFF;

void mac_set(rtk_mac_t *m, u8 a, u8 b, u8 c, u8 d, u8 e, u8 f)
{
	m->octet[0] = a;
	m->octet[1] = b;
	m->octet[2] = c;
	m->octet[3] = d;
	m->octet[4] = e;
	m->octet[5] = f;
}

// The full mask compares all 48 bits. The three group addresses built here differ only in their
// last octet.
void mac_exact(rtk_filter_field_t *f, u8 last)
{
	f->fieldType = FILTER_FIELD_DMAC;
	mac_set(&f->mac.value, 0x01, 0x80, 0xC2, 0x00, 0x00, last);
	mac_set(&f->mac.mask, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
}

// Expects a zeroed record and sets only what differs from zero. RF_UCAST_DA relies on this: its
// mask picks the group bit, and the untouched value of 0 demands that the bit is clear.
void field_fill(rtk_filter_field_t *f, u8 id, u16 vlan_id)
{
	f->dataType = FILTER_DATA_MASK;
	switch (id) {
	case RF_STP_DA:
		mac_exact(f, 0x00);
		break;
	case RF_PAE_DA:
		mac_exact(f, 0x03);
		break;
	case RF_LLDP_DA:
		mac_exact(f, 0x0E);
		break;
	case RF_UCAST_DA:
		f->fieldType = FILTER_FIELD_DMAC;
		mac_set(&f->mac.mask, 0x01, 0, 0, 0, 0, 0);
		break;
	case RF_MCAST_DA:
		f->fieldType = FILTER_FIELD_DMAC;
		mac_set(&f->mac.value, 0x01, 0, 0, 0, 0, 0);
		mac_set(&f->mac.mask, 0x01, 0, 0, 0, 0, 0);
		break;
	case RF_BCAST_DA:
		f->fieldType = FILTER_FIELD_DMAC;
		mac_set(&f->mac.value, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
		mac_set(&f->mac.mask, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
		break;
	case RF_EAPOL_TYPE:
		f->fieldType = FILTER_FIELD_ETHERTYPE;
		f->etherType.value = 0x888E;
		f->etherType.mask = 0xFFFF;
		break;
	case RF_LLDP_TYPE:
		f->fieldType = FILTER_FIELD_ETHERTYPE;
		f->etherType.value = 0x88CC;
		f->etherType.mask = 0xFFFF;
		break;
	case RF_ANY_CTAG:
		// Value and mask stay 0, so the tag's contents are not compared. Whether a tag must be
		// present is decided by the care tag in rule_write.
		f->fieldType = FILTER_FIELD_CTAG;
		break;
	case RF_CTAG_VID:
		f->fieldType = FILTER_FIELD_CTAG;
		f->tag.vid.value = vlan_id;
		// Covers the 12 bits of the VLAN id.
		f->tag.vid.mask = VID_MASK;
		break;
	}
}

} // namespace

s32 rule_write(const struct rule_spec *spec, const struct rule_target *t)
{
	/* Each field keeps a record of its own until the rule is added. */
	rtk_filter_cfg_t cfg = {};
	rtk_filter_action_t action = {};
	rtk_filter_field_t field[RULE_FIELD_RECORDS] = {};

	for (u32 i = 0; i < spec->n_fields && i < RULE_FIELD_RECORDS; i++) {
		field_fill(&field[i], spec->field[i], t->vlan_id);
		const s32 st = rtk_filter_igrAcl_field_add(&cfg, &field[i]);
		if (st != 0)
			return st;
	}

	// The mask says whether the C-tag matters and the value which state is wanted. Untagged
	// therefore needs mask 1 with value 0, while rule_tag::any leaves the mask at 0.
	if (spec->tag == rule_tag::tagged) {
		cfg.careTag.tag[CARE_TAG_CTAG].value = 1;
		cfg.careTag.tag[CARE_TAG_CTAG].mask = 1;
	} else if (spec->tag == rule_tag::untagged) {
		cfg.careTag.tag[CARE_TAG_CTAG].value = 0;
		cfg.careTag.tag[CARE_TAG_CTAG].mask = 1;
	}

	cfg.activeport.value = t->src_chip_mask;
	(void)rtk_switch_logPortMask_get(&cfg.activeport.mask); /* its result is not examined */

	// With redirect set and an empty port mask the action is still enabled, which is how
	// DropPackets discards frames. With redirect 0 the policing action remains.
	if (t->redirect) {
		action.actEnable[FILTER_ACT_REDIRECT] = 1;
		action.filterPortmask = t->dst_chip_mask;
	}
	action.actEnable[FILTER_ACT_POLICING_0] = 1;
	// Uses the counter before it moves, so it agrees with the index passed to cfg_add below.
	action.filterPolicingIdx[0] = nextFreeRuleNum + POLICING_INDEX_BASE;
	if (t->keep_ctag == 1)
		action.actEnable[FILTER_ACT_EGRESS_CTAG_KEEP] = 1;

	u32 count = 0;
	const s32 st = rtk_filter_igrAcl_cfg_add(nextFreeRuleNum, &cfg, &action, &count);
	if (st != 0)
		return st;
	// With the counter at 4 and a rule that took two entries, the next rule goes to 6. Adding a
	// fixed 1 would make it overlap the second entry.
	nextFreeRuleNum += count;
	return 0;
}
