// SPDX-License-Identifier: LicenseRef-Proprietary
/* The rule table of the model: 96 entries of eight raw match fields each.
 *
 * A rule record's field list is turned into raw fields when the rule is
 * added: a MAC address takes three 16-bit fields (DMAC0/SMAC0 the low word,
 * DMAC2/SMAC2 the word holding the first two octets), an EtherType one, a
 * tag one (priority in bits 13-15, CFI bit 12, VLAN id bits 0-11). A rule
 * takes one entry per eight raw fields (at least one) and stands at its
 * index; the entries after the first are its continuation entries.
 *
 * In the frame path a frame entering a port where lookup is on meets the
 * rules in index order; the first valid rule whose active ports hold the
 * port, whose fields and care tags match and which has a forwarding action
 * (redirect, drop, trap) decides. Rules that only count or re-tag do not
 * end the lookup. Fields of a MAC
 * address type are alternatives of each other (a frame has one destination
 * address, so two destination fields in one rule match either address);
 * every other field must match. */
#include "chip_impl.h"
#include "control.h"
#include "pipeline.h"

namespace
{

constexpr u32 RULE_FIELDS_MAX = 32;          /* field records followed in one rule */
constexpr u32 RAW_MAX = RULE_FIELDS_MAX * 3; /* a MAC address takes three */
constexpr u8 NO_FIELD = 0xFF;

struct acl_entry {
	u32 used;      /* holds a rule or a continuation of one */
	u32 head;      /* index of the rule's first entry */
	u32 n_entries; /* entries the rule takes (first entry only) */
	u32 data[FILTER_FIELD_RAW_NUM];
	u32 care[FILTER_FIELD_RAW_NUM];
	u32 type[FILTER_FIELD_RAW_NUM];
	u8 field_of[FILTER_FIELD_RAW_NUM]; /* the rule's field a raw field came from */
	rtk_filter_care_tag_t care_tag;
	rtk_filter_u32_t activeport;
	u32 invert;
	rtk_filter_action_t action;
};

struct acl_state {
	acl_entry table[FILTER_TABLE_SIZE];
	u8 lookup[CHIP_PORT_MAX + 1]; /* rule lookup per port */
};

acl_state g_acl;

/* A rule being converted: its raw fields in order. */
struct raw_rule {
	u32 n;
	u32 data[RAW_MAX];
	u32 care[RAW_MAX];
	u32 type[RAW_MAX];
	u8 field_of[RAW_MAX];
};

raw_rule g_conv; /* one conversion at a time: chip calls are serialised */

int field_type_known(u32 t)
{
	return t == FILTER_FIELD_DMAC || t == FILTER_FIELD_SMAC || t == FILTER_FIELD_ETHERTYPE ||
	       t == FILTER_FIELD_CTAG || t == FILTER_FIELD_STAG;
}

u32 mac_word(const rtk_mac_t &m, u32 word)
{
	const u32 hi = 4 - 2 * word; /* word 0: octets 4-5, word 2: octets 0-1 */
	return ((u32)m.octet[hi] << 8) | m.octet[hi + 1];
}

int raw_put(raw_rule &r, u32 type, u32 data, u32 care, u32 field)
{
	if (r.n >= RAW_MAX)
		return 0;
	r.type[r.n] = type;
	r.data[r.n] = data & care;
	r.care[r.n] = care;
	r.field_of[r.n] = (u8)field;
	r.n++;
	return 1;
}

int tag_word(const rtk_filter_tag_t &t, u32 *data, u32 *care)
{
	if (t.pri.value > 7 || t.pri.mask > 7 || t.cfi.value > 1 || t.cfi.mask > 1 || t.vid.value > 0xFFF ||
	    t.vid.mask > 0xFFF)
		return 0;
	*data = (t.pri.value << 13) | (t.cfi.value << 12) | t.vid.value;
	*care = (t.pri.mask << 13) | (t.cfi.mask << 12) | t.vid.mask;
	return 1;
}

/* Raw fields of one field record; 0 for a value out of range. */
int field_to_raw(raw_rule &r, const rtk_filter_field_t &f, u32 field)
{
	if (f.dataType != FILTER_DATA_MASK)
		return 0;
	switch (f.fieldType) {
	case FILTER_FIELD_DMAC:
	case FILTER_FIELD_SMAC: {
		const u32 base = f.fieldType == FILTER_FIELD_DMAC ? FILTER_RAW_DMAC0 : FILTER_RAW_SMAC0;
		for (u32 w = 0; w < 3; w++)
			if (!raw_put(r, base + w, mac_word(f.mac.value, w), mac_word(f.mac.mask, w), field))
				return 0;
		return 1;
	}
	case FILTER_FIELD_ETHERTYPE:
		if (f.etherType.value > 0xFFFF || f.etherType.mask > 0xFFFF)
			return 0;
		return raw_put(r, FILTER_RAW_ETHERTYPE, f.etherType.value, f.etherType.mask, field);
	case FILTER_FIELD_CTAG:
	case FILTER_FIELD_STAG: {
		u32 data, care;
		if (!tag_word(f.tag, &data, &care))
			return 0;
		return raw_put(r, f.fieldType == FILTER_FIELD_CTAG ? FILTER_RAW_CTAG : FILTER_RAW_STAG, data, care,
		               field);
	}
	default:
		return 0;
	}
}

void entry_clear(u32 i)
{
	g_acl.table[i] = acl_entry{};
}

/* Removes the whole rule that entry i belongs to. */
void rule_remove_at(u32 i)
{
	if (!g_acl.table[i].used)
		return;
	const u32 head = g_acl.table[i].head;
	const u32 n = g_acl.table[head].n_entries;
	for (u32 k = head; k < head + n && k < FILTER_TABLE_SIZE; k++)
		entry_clear(k);
}

void table_clear(void)
{
	for (u32 i = 0; i < FILTER_TABLE_SIZE; i++)
		entry_clear(i);
}

int care_tags_valid(const rtk_filter_care_tag_t &c)
{
	for (u32 i = 0; i < CARE_TAG_NUM; i++)
		if (c.tag[i].value > 1 || c.tag[i].mask > 1)
			return 0;
	return 1;
}

/* ---- frame matching --------------------------------------------------- */

struct frame_view {
	const u8 *f;
	u32 len;
	int stagged, ctagged;
	u32 stci, ctci;
	u32 ethertype; /* after the tags */
	u32 payload;   /* offset after the EtherType */
};

u32 be16(const u8 *p)
{
	return ((u32)p[0] << 8) | p[1];
}

void frame_parse(frame_view &v, const u8 *f, u32 len)
{
	v = frame_view{};
	v.f = f;
	v.len = len;
	u32 off = 12;
	if (off + 6 <= len && be16(f + off) == 0x88A8) {
		v.stagged = 1;
		v.stci = be16(f + off + 2);
		off += 4;
	}
	if (off + 6 <= len && be16(f + off) == 0x8100) {
		v.ctagged = 1;
		v.ctci = be16(f + off + 2);
		off += 4;
	}
	v.ethertype = off + 2 <= len ? be16(f + off) : 0;
	v.payload = off + 2;
}

int raw_value(const frame_view &v, u32 type, u32 *out)
{
	switch (type) {
	case FILTER_RAW_DMAC0:
	case FILTER_RAW_DMAC1:
	case FILTER_RAW_DMAC2:
		*out = be16(v.f + 4 - 2 * (type - FILTER_RAW_DMAC0));
		return 1;
	case FILTER_RAW_SMAC0:
	case FILTER_RAW_SMAC1:
	case FILTER_RAW_SMAC2:
		*out = be16(v.f + 10 - 2 * (type - FILTER_RAW_SMAC0));
		return 1;
	case FILTER_RAW_ETHERTYPE:
		*out = v.ethertype;
		return 1;
	case FILTER_RAW_CTAG:
		*out = v.ctci;
		return v.ctagged;
	case FILTER_RAW_STAG:
		*out = v.stci;
		return v.stagged;
	default:
		return 0;
	}
}

int care_tag_holds(const frame_view &v, u32 i)
{
	switch (i) {
	case CARE_TAG_CTAG:
		return v.ctagged;
	case CARE_TAG_STAG:
		return v.stagged;
	case CARE_TAG_PPPOE:
		return v.ethertype == 0x8863 || v.ethertype == 0x8864;
	case CARE_TAG_IPV4:
		return v.ethertype == 0x0800;
	case CARE_TAG_IPV6:
		return v.ethertype == 0x86DD;
	default:
		return 0;
	}
}

/* Every field of the rule against the frame: fields of one MAC address
 * group (destination, source) are alternatives, the others must all hold. */
int rule_fields_match(u32 head, const frame_view &v)
{
	u8 seen[RULE_FIELDS_MAX] = {};
	u8 miss[RULE_FIELDS_MAX] = {};
	u32 group[RULE_FIELDS_MAX] = {};
	const u32 n = g_acl.table[head].n_entries;
	for (u32 e = head; e < head + n; e++) {
		const acl_entry &en = g_acl.table[e];
		for (u32 k = 0; k < FILTER_FIELD_RAW_NUM; k++) {
			const u32 f = en.field_of[k];
			if (f >= RULE_FIELDS_MAX)
				continue;
			seen[f] = 1;
			group[f] = en.type[k] <= FILTER_RAW_DMAC2 ? 1 : en.type[k] <= FILTER_RAW_SMAC2 ? 2 : 0;
			u32 val;
			if (en.care[k] && (!raw_value(v, en.type[k], &val) || (val & en.care[k]) != en.data[k]))
				miss[f] = 1;
		}
	}
	int group_seen[3] = {}, group_hit[3] = {};
	for (u32 f = 0; f < RULE_FIELDS_MAX; f++) {
		if (!seen[f])
			continue;
		if (group[f] == 0 && miss[f])
			return 0;
		group_seen[group[f]] = 1;
		if (!miss[f])
			group_hit[group[f]] = 1;
	}
	for (u32 g = 1; g < 3; g++)
		if (group_seen[g] && !group_hit[g])
			return 0;
	return 1;
}

int rule_matches(u32 head, u32 port, const frame_view &v)
{
	const acl_entry &en = g_acl.table[head];
	const u32 bit = 1u << port;
	if (!(en.activeport.value & en.activeport.mask & bit))
		return 0;
	int hit = rule_fields_match(head, v);
	for (u32 i = 0; hit && i < CARE_TAG_NUM; i++)
		if (en.care_tag.tag[i].mask && care_tag_holds(v, i) != (int)en.care_tag.tag[i].value)
			hit = 0;
	return en.invert ? !hit : hit;
}

int keeps_ctag(const acl_entry &en)
{
	const u32 *act = en.action.actEnable;
	return act[FILTER_ACT_EGRESS_CTAG_KEEP] || act[FILTER_ACT_EGRESS_CTAG_KEEP_1PRMK];
}

} // namespace

extern "C" void model_acl_reset(void)
{
	/* Entry by entry: no table-sized temporary on a kernel stack. */
	table_clear();
	for (u8 &on : g_acl.lookup)
		on = 0;
}

extern "C" int model_acl_classify(u32 port, const u8 *frame, u32 len, u32 *dest, s32 *rule, int *keep_ctag)
{
	if (keep_ctag)
		*keep_ctag = 0;
	if (!frame || !dest || !rule || port > CHIP_PORT_MAX || !g_acl.lookup[port] || len < 14)
		return 0;
	frame_view v;
	frame_parse(v, frame, len);
	for (u32 i = 0; i < FILTER_TABLE_SIZE; i++) {
		const acl_entry &en = g_acl.table[i];
		if (!en.used || en.head != i || !rule_matches(i, port, v))
			continue;
		/* Every matching rule up to the deciding one applies its
		 * keep-C-tag action; the first matching rule with a forwarding
		 * action decides, and a rule that only counts or re-tags lets the
		 * lookup go on. */
		if (keep_ctag && keeps_ctag(en))
			*keep_ctag = 1;
		const u32 *act = en.action.actEnable;
		if (act[FILTER_ACT_DROP]) {
			*dest = 0;
		} else if (act[FILTER_ACT_REDIRECT]) {
			*dest = en.action.filterPortmask & MODEL_ALL_PORTS_MASK;
		} else if (act[FILTER_ACT_TRAP_CPU]) {
			*dest = 1u << 16;
		} else {
			continue;
		}
		*rule = (s32)i;
		return 1;
	}
	return 0;
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_init(void)
{
	MODEL_BEGIN("rtk_filter_igrAcl_init", 0);
	table_clear();
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_field_add(rtk_filter_cfg_t *cfg, rtk_filter_field_t *field)
{
	MODEL_BEGIN("rtk_filter_igrAcl_field_add", 2, MODEL_ARG_P(MA_FILTER_CFG, "cfg", cfg),
	            MODEL_ARG_P(MA_FILTER_FIELD, "field", field));
	if (!cfg || !field)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (!field_type_known(field->fieldType) || field->dataType != FILTER_DATA_MASK)
		return MODEL_END(CHIP_ERR_INPUT);
	/* Append, following the list no further than a rule can hold and
	 * refusing a field that is already in it (that would close a loop). */
	rtk_filter_field_t **tail = &cfg->fieldHead;
	u32 n = 0;
	while (*tail) {
		if (*tail == field || ++n >= RULE_FIELDS_MAX)
			return MODEL_END(CHIP_ERR_INPUT);
		tail = &(*tail)->next;
	}
	field->next = nullptr;
	*tail = field;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_cfg_add(u32 filter_id, rtk_filter_cfg_t *cfg, rtk_filter_action_t *action,
                                                   u32 *ruleNum)
{
	MODEL_BEGIN("rtk_filter_igrAcl_cfg_add", 4, MODEL_ARG_U32("filter_id", filter_id),
	            MODEL_ARG_P(MA_FILTER_CFG, "cfg", cfg), MODEL_ARG_P(MA_FILTER_ACTION, "action", action),
	            MODEL_ARG_P(MA_PU32, "ruleNum", ruleNum));
	if (!cfg || !action || !ruleNum)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (filter_id >= FILTER_TABLE_SIZE)
		return MODEL_END(CHIP_ERR_INDEX);
	if (!care_tags_valid(cfg->careTag) || cfg->invert > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	if ((cfg->activeport.value | cfg->activeport.mask) & ~MODEL_ALL_PORTS_MASK)
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (action->filterPortmask & ~MODEL_ALL_PORTS_MASK)
		return MODEL_END(CHIP_ERR_PORT_ID);

	raw_rule &r = g_conv;
	r.n = 0;
	u32 fields = 0;
	for (const rtk_filter_field_t *f = cfg->fieldHead; f; f = f->next) {
		if (fields >= RULE_FIELDS_MAX || !field_to_raw(r, *f, fields))
			return MODEL_END(CHIP_ERR_INPUT);
		fields++;
	}
	u32 n_entries = (r.n + FILTER_FIELD_RAW_NUM - 1) / FILTER_FIELD_RAW_NUM;
	if (n_entries == 0)
		n_entries = 1;
	if (n_entries > FILTER_TABLE_SIZE - filter_id)
		return MODEL_END(CHIP_ERR_TABLE_FULL);

	for (u32 e = filter_id; e < filter_id + n_entries; e++)
		rule_remove_at(e);
	for (u32 k = 0; k < n_entries; k++) {
		acl_entry &en = g_acl.table[filter_id + k];
		en.used = 1;
		en.head = filter_id;
		en.n_entries = k == 0 ? n_entries : 0;
		for (u32 j = 0; j < FILTER_FIELD_RAW_NUM; j++) {
			const u32 s = k * FILTER_FIELD_RAW_NUM + j;
			en.field_of[j] = NO_FIELD;
			if (s < r.n) {
				en.data[j] = r.data[s];
				en.care[j] = r.care[s];
				en.type[j] = r.type[s];
				en.field_of[j] = r.field_of[s];
			}
		}
		en.care_tag = cfg->careTag;
		en.activeport = cfg->activeport;
		en.invert = cfg->invert;
		en.action = *action;
	}
	*ruleNum = n_entries;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_cfg_delAll(void)
{
	MODEL_BEGIN("rtk_filter_igrAcl_cfg_delAll", 0);
	table_clear();
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_state_set(rtk_port_t port, u32 state)
{
	MODEL_BEGIN("rtk_filter_igrAcl_state_set", 2, MODEL_ARG_U32("port", port), MODEL_ARG_U32("state", state));
	if (!model_port_exists(port))
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (state > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	g_acl.lookup[port] = (u8)state;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_filter_igrAcl_cfg_get(u32 filter_id, rtk_filter_cfg_raw_t *cfg,
                                                   rtk_filter_action_t *action)
{
	MODEL_BEGIN("rtk_filter_igrAcl_cfg_get", 3, MODEL_ARG_U32("filter_id", filter_id),
	            MODEL_ARG_P(MA_FILTER_RAW, "cfg", cfg), MODEL_ARG_P(MA_FILTER_ACTION, "action", action));
	if (!cfg || !action)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (filter_id >= FILTER_TABLE_SIZE)
		return MODEL_END(CHIP_ERR_INDEX);
	const acl_entry &en = g_acl.table[filter_id];
	*cfg = rtk_filter_cfg_raw_t{};
	*action = rtk_filter_action_t{};
	if (!en.used)
		return MODEL_END(CHIP_OK);
	for (u32 j = 0; j < FILTER_FIELD_RAW_NUM; j++) {
		cfg->dataFieldRaw[j] = en.data[j];
		cfg->careFieldRaw[j] = en.care[j];
		cfg->fieldRawType[j] = en.type[j];
	}
	cfg->careTag = en.care_tag;
	cfg->activeport = en.activeport;
	cfg->invert = en.invert;
	cfg->valid = 1;
	*action = en.action;
	return MODEL_END(CHIP_OK);
}

extern "C" u32 model_acl_lookup(u32 port)
{
	return port <= CHIP_PORT_MAX ? g_acl.lookup[port] : 0;
}

/* Every rule stands at its head entry and takes n_entries entries that
 * all name it; an unused entry holds nothing; every raw field is of a known
 * type and names a field of its rule; care tags, ports and actions as
 * rtk_filter_igrAcl_cfg_add takes them. */
extern "C" int model_acl_state_ok(void)
{
	for (u32 i = 0; i < FILTER_TABLE_SIZE; i++) {
		const acl_entry &en = g_acl.table[i];
		if (!en.used) {
			if (en.head || en.n_entries)
				return 0;
			continue;
		}
		if (en.used != 1 || en.head > i)
			return 0;
		const acl_entry &h = g_acl.table[en.head];
		if (!h.used || h.head != en.head || h.n_entries == 0 || h.n_entries > FILTER_TABLE_SIZE - en.head ||
		    i >= en.head + h.n_entries || (i != en.head && en.n_entries != 0))
			return 0;
		for (u32 k = 0; k < FILTER_FIELD_RAW_NUM; k++) {
			if (en.field_of[k] == NO_FIELD) {
				if (en.type[k] || en.data[k] || en.care[k])
					return 0;
				continue;
			}
			if (en.field_of[k] >= RULE_FIELDS_MAX || en.type[k] == FILTER_RAW_UNUSED ||
			    en.type[k] > FILTER_RAW_CTAG || en.care[k] > 0xFFFF || (en.data[k] & ~en.care[k]))
				return 0;
		}
		if (!care_tags_valid(en.care_tag) || en.invert > 1 ||
		    ((en.activeport.value | en.activeport.mask) & ~MODEL_ALL_PORTS_MASK) ||
		    (en.action.filterPortmask & ~MODEL_ALL_PORTS_MASK))
			return 0;
	}
	for (u8 on : g_acl.lookup)
		if (on > 1)
			return 0;
	return 1;
}

extern "C" void *model_acl_state(u32 *size)
{
	*size = sizeof(g_acl);
	return &g_acl;
}
