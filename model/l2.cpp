// SPDX-License-Identifier: LicenseRef-Proprietary
/* The unicast address table of the model and its aging time.
 *
 * An entry is keyed by its address and its filtering database: the VLAN id
 * (cvid) under independent learning (ivl 1), the shared database fid under
 * shared learning (ivl 0). The same address may therefore sit once under each
 * learning kind and once per VLAN. Each entry is static or dynamic and lives
 * on one port.
 *
 * The frame path learns source addresses into it (model_l2_learn): a new
 * dynamic entry on the ingress port when the table has room, or a dynamic
 * entry of the same address and database moved to the port and refreshed;
 * a static entry is never changed by learning. Dynamic entries age on the
 * virtual clock: an entry last learned (or added) at time t goes once the
 * clock reaches t + the aging time; aging time 0 keeps them. Static
 * entries never age.
 *
 * Power-on state: the table is empty and the aging time is 300 seconds. */
#include "chip_impl.h"
#include "control.h"
#include "pipeline.h"

namespace
{

constexpr u32 L2_AGING_DEFAULT = 300;
constexpr u32 L2_AGING_MAX = 0xFFFFF; /* seconds the aging timer holds */
constexpr u32 L2_FID_MAX = 15;

struct l2_entry {
	u32 valid;
	rtk_mac_t mac;
	rtk_l2_ucastAddr_t rec;
	u64 seen_ms; /* last learned or added */
	u32 added;   /* added through the chip API and not learned since */
	u32 pad;
};

struct l2_state {
	l2_entry entry[L2_TABLE_SIZE];
	u32 aging;
};

l2_state g_l2;

bool mac_eq(const rtk_mac_t &a, const rtk_mac_t &b)
{
	for (u32 i = 0; i < 6; i++)
		if (a.octet[i] != b.octet[i])
			return false;
	return true;
}

/* The filtering database an entry belongs to. */
u32 l2_db(const rtk_l2_ucastAddr_t &r)
{
	return r.ivl ? r.cvid : r.fid;
}

l2_entry *l2_find(const rtk_mac_t &mac, const rtk_l2_ucastAddr_t &key)
{
	const u32 ivl = key.ivl ? 1 : 0;
	for (u32 i = 0; i < L2_TABLE_SIZE; i++) {
		l2_entry &e = g_l2.entry[i];
		if (e.valid && e.rec.ivl == ivl && l2_db(e.rec) == l2_db(key) && mac_eq(e.mac, mac))
			return &e;
	}
	return nullptr;
}

/* Checks common to the calls that take a key. */
s32 l2_key_check(const rtk_mac_t *mac, const rtk_l2_ucastAddr_t *entry)
{
	if (!mac || !entry)
		return CHIP_ERR_NULL_POINTER;
	if (entry->ivl > 1)
		return CHIP_ERR_INPUT;
	if (entry->cvid > VLAN_VID_MAX)
		return CHIP_ERR_VLAN_VID;
	if (entry->fid > L2_FID_MAX)
		return CHIP_ERR_INPUT;
	return CHIP_OK;
}

rtk_l2_ucastAddr_t fdb_key(model_fdb fdb)
{
	rtk_l2_ucastAddr_t k{};
	k.ivl = fdb.ivl ? 1 : 0;
	if (k.ivl)
		k.cvid = fdb.db;
	else
		k.fid = fdb.db;
	return k;
}

rtk_mac_t mac_of(const u8 *m)
{
	rtk_mac_t a;
	for (u32 i = 0; i < 6; i++)
		a.octet[i] = m[i];
	return a;
}

} // namespace

extern "C" int model_l2_learn(const u8 *mac, struct model_fdb fdb, u32 port)
{
	if (!mac || (mac[0] & 0x01))
		return 0;
	const rtk_mac_t a = mac_of(mac);
	rtk_l2_ucastAddr_t key = fdb_key(fdb);
	l2_entry *e = l2_find(a, key);
	if (e && e->rec.is_static)
		return 0;
	for (u32 i = 0; !e && i < L2_TABLE_SIZE; i++)
		if (!g_l2.entry[i].valid) {
			e = &g_l2.entry[i];
			e->valid = 1;
			e->mac = a;
			e->rec = key;
		}
	if (!e)
		return 0;
	e->rec.port = port;
	e->seen_ms = model_clock_ms();
	e->added = 0;
	return 1;
}

extern "C" int model_l2_lookup(const u8 *mac, struct model_fdb fdb, u32 *port)
{
	if (!mac || (mac[0] & 0x01))
		return 0;
	const l2_entry *e = l2_find(mac_of(mac), fdb_key(fdb));
	if (!e)
		return 0;
	*port = e->rec.port;
	return 1;
}

extern "C" void model_l2_age(void)
{
	if (!g_l2.aging)
		return;
	const u64 now = model_clock_ms();
	const u64 life = (u64)g_l2.aging * 1000u;
	for (u32 i = 0; i < L2_TABLE_SIZE; i++) {
		l2_entry &e = g_l2.entry[i];
		if (e.valid && !e.rec.is_static && now - e.seen_ms >= life)
			e = l2_entry{};
	}
}

extern "C" void model_l2_forget_dynamic(void)
{
	for (u32 i = 0; i < L2_TABLE_SIZE; i++)
		if (g_l2.entry[i].valid && !g_l2.entry[i].rec.is_static)
			g_l2.entry[i] = l2_entry{};
}

extern "C" void model_l2_reset(void)
{
	g_l2 = l2_state{};
	g_l2.aging = L2_AGING_DEFAULT;
}

extern "C" rtk_api_ret_t rtk_l2_addr_add(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry)
{
	MODEL_BEGIN("rtk_l2_addr_add", 2, MODEL_ARG_P(MA_MAC, "mac", mac), MODEL_ARG_P(MA_L2_UCAST, "entry", entry));
	const s32 st = l2_key_check(mac, entry);
	if (st)
		return MODEL_END(st);
	if (!model_port_exists(entry->port))
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (entry->is_static > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	if (mac->octet[0] & 0x01)
		return MODEL_END(CHIP_ERR_INPUT); /* group addresses are not unicast entries */

	l2_entry *e = l2_find(*mac, *entry);
	for (u32 i = 0; !e && i < L2_TABLE_SIZE; i++)
		if (!g_l2.entry[i].valid)
			e = &g_l2.entry[i];
	if (!e)
		return MODEL_END(CHIP_ERR_TABLE_FULL);
	e->valid = 1;
	e->mac = *mac;
	e->rec = *entry;
	e->seen_ms = model_clock_ms();
	e->added = 1;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_l2_addr_get(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry)
{
	MODEL_BEGIN("rtk_l2_addr_get", 2, MODEL_ARG_P(MA_MAC, "mac", mac), MODEL_ARG_P(MA_L2_UCAST, "entry", entry));
	const s32 st = l2_key_check(mac, entry);
	if (st)
		return MODEL_END(st);
	const l2_entry *e = l2_find(*mac, *entry);
	if (!e)
		return MODEL_END(CHIP_ERR_L2_NOT_FOUND);
	*entry = e->rec;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_l2_addr_del(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry)
{
	MODEL_BEGIN("rtk_l2_addr_del", 2, MODEL_ARG_P(MA_MAC, "mac", mac), MODEL_ARG_P(MA_L2_UCAST, "entry", entry));
	const s32 st = l2_key_check(mac, entry);
	if (st)
		return MODEL_END(st);
	l2_entry *e = l2_find(*mac, *entry);
	if (!e)
		return MODEL_END(CHIP_ERR_L2_NOT_FOUND);
	*e = l2_entry{};
	return MODEL_END(CHIP_OK);
}

/* Exactly one of the by-VLAN, by-database and by-port forms, on one port,
 * or the all-ports form; static entries go only with flushStaticAddr. */
extern "C" rtk_api_ret_t rtk_l2_ucastAddr_flush(rtk_l2_flushCfg_t *cfg)
{
	MODEL_BEGIN("rtk_l2_ucastAddr_flush", 1, MODEL_ARG_P(MA_L2_FLUSH, "cfg", cfg));
	if (!cfg)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	if (cfg->flushByVid > 1 || cfg->flushByFid > 1 || cfg->flushByPort > 1 || cfg->flushStaticAddr > 1 ||
	    cfg->flushAddrOnAllPorts > 1)
		return MODEL_END(CHIP_ERR_INPUT);
	if (cfg->flushByVid + cfg->flushByFid + cfg->flushByPort + cfg->flushAddrOnAllPorts != 1)
		return MODEL_END(CHIP_ERR_INPUT);
	if (!cfg->flushAddrOnAllPorts && !model_port_exists(cfg->port))
		return MODEL_END(CHIP_ERR_PORT_ID);
	if (cfg->flushByVid && cfg->vid > VLAN_VID_MAX)
		return MODEL_END(CHIP_ERR_VLAN_VID);
	if (cfg->flushByFid && cfg->fid > L2_FID_MAX)
		return MODEL_END(CHIP_ERR_INPUT);

	for (u32 i = 0; i < L2_TABLE_SIZE; i++) {
		l2_entry &e = g_l2.entry[i];
		if (!e.valid || (e.rec.is_static && !cfg->flushStaticAddr))
			continue;
		if (!cfg->flushAddrOnAllPorts && e.rec.port != cfg->port)
			continue;
		if (cfg->flushByVid && e.rec.cvid != cfg->vid)
			continue;
		if (cfg->flushByFid && (e.rec.ivl || e.rec.fid != cfg->fid))
			continue;
		e = l2_entry{};
	}
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_l2_aging_set(u32 aging_time)
{
	MODEL_BEGIN("rtk_l2_aging_set", 1, MODEL_ARG_U32("aging_time", aging_time));
	if (aging_time > L2_AGING_MAX)
		return MODEL_END(CHIP_ERR_INPUT);
	g_l2.aging = aging_time;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_l2_aging_get(u32 *aging_time)
{
	MODEL_BEGIN("rtk_l2_aging_get", 1, MODEL_ARG_P(MA_PU32, "aging_time", aging_time));
	if (!aging_time)
		return MODEL_END(CHIP_ERR_NULL_POINTER);
	*aging_time = g_l2.aging;
	return MODEL_END(CHIP_OK);
}

extern "C" rtk_api_ret_t rtk_l2_table_clear(void)
{
	MODEL_BEGIN("rtk_l2_table_clear", 0);
	for (u32 i = 0; i < L2_TABLE_SIZE; i++)
		g_l2.entry[i] = l2_entry{};
	return MODEL_END(CHIP_OK);
}

extern "C" int model_l2_entry(u32 i, rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry)
{
	if (i >= L2_TABLE_SIZE || !g_l2.entry[i].valid)
		return 0;
	*mac = g_l2.entry[i].mac;
	*entry = g_l2.entry[i].rec;
	return 1;
}

extern "C" int model_l2_entry_added(u32 i)
{
	return i < L2_TABLE_SIZE && g_l2.entry[i].valid && g_l2.entry[i].added ? 1 : 0;
}

/* Entries as rtk_l2_addr_add and learning make them: a unicast address on
 * a port of the switch, in a database of the table's range, seen no later
 * than now; the aging time within the timer's range. */
extern "C" int model_l2_state_ok(void)
{
	for (const l2_entry &e : g_l2.entry) {
		if (e.valid > 1 || e.added > 1)
			return 0;
		if (!e.valid)
			continue;
		const rtk_l2_ucastAddr_t &r = e.rec;
		if ((e.mac.octet[0] & 0x01) || r.ivl > 1 || r.cvid > VLAN_VID_MAX || r.fid > L2_FID_MAX ||
		    !model_port_exists(r.port) || r.is_static > 1 || e.seen_ms > model_clock_ms())
			return 0;
	}
	return g_l2.aging <= L2_AGING_MAX;
}

extern "C" void *model_l2_state(u32 *size)
{
	*size = sizeof(g_l2);
	return &g_l2;
}
