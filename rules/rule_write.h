/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Writing one rule: the field records, care tag, active ports and actions
 * of a rule, filled and handed to the chip API at the rule counter. */
#ifndef RULES_RULE_WRITE_H
#define RULES_RULE_WRITE_H

#include "../include/rtl8363nb_ops.h"

/* Match fields the builders use. */
enum rule_field_id : u8 {
	RF_STP_DA,     /* 01-80-C2-00-00-00 */
	RF_PAE_DA,     /* 01-80-C2-00-00-03, the PAE group address */
	RF_LLDP_DA,    /* 01-80-C2-00-00-0E */
	RF_UCAST_DA,   /* group bit clear */
	RF_MCAST_DA,   /* group bit set */
	RF_BCAST_DA,   /* FF-FF-FF-FF-FF-FF */
	RF_EAPOL_TYPE, /* EtherType 0x888E */
	RF_LLDP_TYPE,  /* EtherType 0x88CC */
	RF_ANY_CTAG,   /* C-tag, every member 0 */
	RF_CTAG_VID,   /* C-tag of the requested VLAN id */
};

/* Condition on the C-tag (care-tag entry 0). */
enum class rule_tag : u8 {
	any,
	tagged,
	untagged,
};

#define RULE_FIELD_RECORDS 3 /* EtherType and both EAPOL destinations */

struct rule_spec {
	u8 n_fields;
	u8 field[RULE_FIELD_RECORDS]; /* enum rule_field_id, in the order added */
	rule_tag tag;
};

/* What every rule of one builder call shares. */
struct rule_target {
	u32 src_chip_mask; /* active ports */
	u32 dst_chip_mask; /* redirect port mask */
	u32 redirect;      /* 1: add the redirect action */
	u32 keep_ctag;     /* the caller's option; only 1 adds the action */
	u16 vlan_id;       /* value of RF_CTAG_VID */
};

static inline void rule_spec_add(struct rule_spec *s, u8 field)
{
	if (s->n_fields < RULE_FIELD_RECORDS)
		s->field[s->n_fields++] = field;
}

/* Writes the rule at nextFreeRuleNum and advances the counter by the
 * entries it took. Returns 0 or the chip API's code unchanged; on failure
 * the counter stays as it was. */
s32 rule_write(const struct rule_spec *spec, const struct rule_target *t);

/* The frame-class rules of the two frame builders (class flags already
 * checked). Returns 0 or the chip API's code of the first failure. */
s32 rule_write_frame_classes(u32 class_flags, const struct rule_target *t);

#endif
