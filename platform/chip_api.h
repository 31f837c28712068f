/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The switch chip API as the module uses it: every call, with the records
 * the module relies on. The layouts and enumeration values are this
 * platform's own; user space implements them with the switch model (model/),
 * the kernel build with the model's stand-in module. */
#ifndef PLATFORM_CHIP_API_H
#define PLATFORM_CHIP_API_H

#include "sw_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef s32 rtk_api_ret_t; /* 0 success, any other value a chip error code */
typedef u32 rtk_port_t;    /* chip logical port number */
typedef u32 rtk_enable_t;  /* 1 on, 0 off */

/* Chip error codes. */
#define CHIP_OK               0x00000000
#define CHIP_ERR_FAILED       0x00060001 /* generic failure */
#define CHIP_ERR_INPUT        0x00060002 /* argument out of range */
#define CHIP_ERR_PORT_ID      0x00060003 /* no such port */
#define CHIP_ERR_NULL_POINTER 0x00060004 /* missing record */
#define CHIP_ERR_TABLE_FULL   0x00060005 /* no room in a table */
#define CHIP_ERR_INDEX        0x00060006 /* table index out of range */
#define CHIP_ERR_VLAN_VID     0x00060007 /* VLAN id out of range */
#define CHIP_ERR_QUEUE        0x00060008 /* queue or priority out of range */
#define CHIP_ERR_NOT_INIT     0x00060009 /* switch not initialised */
#define CHIP_ERR_L2_NOT_FOUND 0x0006000A /* no such address entry */
#define CHIP_ERR_METER        0x0006000B /* meter index out of range */
#define CHIP_ERR_PHY_REG      0x0006000C /* PHY register out of range */

/* ---- switch ---------------------------------------------------------- */
#define CHIP_PORT_MAX                     31 /* logical port numbers run 0..31 */
#define CHIP_CPU_TAG_POS_BEFORE_ETHERTYPE 0

rtk_api_ret_t rtk_switch_init(void);
rtk_api_ret_t rtk_cpu_tagPort_set(rtk_port_t port, u32 mode);
rtk_api_ret_t rtk_cpu_enable_set(rtk_enable_t enable);
rtk_api_ret_t rtk_switch_logicalPortCheck(rtk_port_t port);
rtk_api_ret_t rtk_switch_logPortMask_get(u32 *portmask);
rtk_api_ret_t rtk_switch_greenEthernet_set(rtk_enable_t enable);
rtk_api_ret_t rtk_switch_greenEthernet_get(rtk_enable_t *enable);

/* ---- port and PHY ---------------------------------------------------- */
/* External interface modes of the CPU port. */
#define EXT_MODE_DISABLE 0
#define EXT_MODE_RGMII   1
#define EXT_MODE_HSGMII  7

/* MAC force-link record. */
typedef struct rtk_port_mac_ability {
	u32 force_mode;       /* 1 forced */
	u32 speed;            /* 0 10, 1 100, 2 1000 Mbit/s */
	u32 duplex;           /* 1 full */
	u32 link;             /* 1 up */
	u32 auto_negotiation; /* 1 on */
	u32 tx_pause;
	u32 rx_pause;
} rtk_port_mac_ability_t;

#define PORT_SPEED_10    0
#define PORT_SPEED_100   1
#define PORT_SPEED_1000  2
#define PORT_HALF_DUPLEX 0
#define PORT_FULL_DUPLEX 1
#define PORT_LINKDOWN    0
#define PORT_LINKUP      1

/* Ability record: advertised abilities, or the mode to force. 32 bytes. */
typedef struct rtk_port_phy_ability {
	u32 AutoNegotiation;
	u32 Half_10;
	u32 Full_10;
	u32 Half_100;
	u32 Full_100;
	u32 Full_1000;
	u32 FC;
	u32 AsyFC;
} rtk_port_phy_ability_t;

/* MDI/MDIX mode codes. */
#define PHY_MDX_AUTO       0
#define PHY_MDX_FORCE_MDI  1
#define PHY_MDX_FORCE_MDIX 2

/* PHY registers (IEEE 802.3 clause 22 numbering). */
#define PHY_REG_CONTROL        0
#define PHY_REG_STATUS         1
#define PHY_REG_AN_ADVERT      4
#define PHY_REG_AN_LINKPARTNER 5
#define PHY_REG_1000T_CONTROL  9
#define PHY_REG_1000T_STATUS   10
#define PHY_REG_RESOLVED       26
#define PHY_REG_MAX            31

rtk_api_ret_t rtk_port_macForceLinkExt_set(rtk_port_t port, u32 mode, rtk_port_mac_ability_t *ability);
rtk_api_ret_t rtk_port_macForceLinkExt_get(rtk_port_t port, u32 *mode, rtk_port_mac_ability_t *ability);
rtk_api_ret_t rtk_port_phyStatus_get(rtk_port_t port, u32 *link, u32 *speed, u32 *duplex);
rtk_api_ret_t rtk_port_adminEnable_set(rtk_port_t port, rtk_enable_t enable);
rtk_api_ret_t rtk_port_adminEnable_get(rtk_port_t port, rtk_enable_t *enable);
rtk_api_ret_t rtk_port_phyAutoNegoAbility_set(rtk_port_t port, rtk_port_phy_ability_t *ability);
rtk_api_ret_t rtk_port_phyAutoNegoAbility_get(rtk_port_t port, rtk_port_phy_ability_t *ability);
rtk_api_ret_t rtk_port_phyForceModeAbility_set(rtk_port_t port, rtk_port_phy_ability_t *ability);
rtk_api_ret_t rtk_port_phyForceModeAbility_get(rtk_port_t port, rtk_port_phy_ability_t *ability);
rtk_api_ret_t rtk_port_phyMdx_set(rtk_port_t port, u32 mode);
rtk_api_ret_t rtk_port_phyMdx_get(rtk_port_t port, u32 *mode);
rtk_api_ret_t rtk_port_phyMdxStatus_get(rtk_port_t port, u32 *status);
rtk_api_ret_t rtk_port_phyReg_set(rtk_port_t port, u32 reg, u32 value);
rtk_api_ret_t rtk_port_phyReg_get(rtk_port_t port, u32 reg, u32 *value);
rtk_api_ret_t rtk_stp_mstpState_set(u32 msti, rtk_port_t port, u32 state);
rtk_api_ret_t rtk_stp_mstpState_get(u32 msti, rtk_port_t port, u32 *state);
rtk_api_ret_t rtk_led_modeForce_set(rtk_port_t port, u32 group, u32 mode);
rtk_api_ret_t rtk_eee_portEnable_set(rtk_port_t port, rtk_enable_t enable);
rtk_api_ret_t rtk_eee_portEnable_get(rtk_port_t port, rtk_enable_t *enable);

/* ---- ingress rules (ACL) -------------------------------------------- */
#define FILTER_TABLE_SIZE    96 /* entries */
#define FILTER_FIELD_RAW_NUM 8  /* raw fields per entry */

/* Field types of filter field records. */
#define FILTER_FIELD_DMAC      0
#define FILTER_FIELD_SMAC      1
#define FILTER_FIELD_ETHERTYPE 2
#define FILTER_FIELD_CTAG      3
#define FILTER_FIELD_STAG      4
#define FILTER_DATA_MASK       0 /* value with a mask */

typedef struct rtk_mac {
	u8 octet[6];
} rtk_mac_t;

typedef struct rtk_filter_u32 {
	u32 value;
	u32 mask;
} rtk_filter_u32_t;

typedef struct rtk_filter_mac {
	rtk_mac_t value;
	rtk_mac_t mask;
} rtk_filter_mac_t;

typedef struct rtk_filter_tag {
	rtk_filter_u32_t pri;
	rtk_filter_u32_t cfi;
	rtk_filter_u32_t vid;
} rtk_filter_tag_t;

/* One match field. Linked into a rule by rtk_filter_igrAcl_field_add. */
typedef struct rtk_filter_field {
	u32 fieldType;
	u32 dataType;
	rtk_filter_mac_t mac;          /* FILTER_FIELD_DMAC, _SMAC */
	rtk_filter_u32_t etherType;    /* FILTER_FIELD_ETHERTYPE */
	rtk_filter_tag_t tag;          /* FILTER_FIELD_CTAG, _STAG */
	struct rtk_filter_field *next; /* set by field_add */
} rtk_filter_field_t;

/* Care-tag table entries. */
#define CARE_TAG_CTAG  0
#define CARE_TAG_STAG  1
#define CARE_TAG_PPPOE 2
#define CARE_TAG_IPV4  3
#define CARE_TAG_IPV6  4
#define CARE_TAG_NUM   8

typedef struct rtk_filter_care_tag {
	rtk_filter_u32_t tag[CARE_TAG_NUM];
} rtk_filter_care_tag_t;

/* Rule record, as given to rtk_filter_igrAcl_cfg_add. */
typedef struct rtk_filter_cfg {
	rtk_filter_field_t *fieldHead;
	rtk_filter_care_tag_t careTag;
	rtk_filter_u32_t activeport; /* chip port bit masks */
	u32 invert;
} rtk_filter_cfg_t;

/* Action numbers. */
#define FILTER_ACT_CVLAN_INGRESS          0
#define FILTER_ACT_CVLAN_EGRESS           1
#define FILTER_ACT_CVLAN_SVID             2
#define FILTER_ACT_POLICING_1             3
#define FILTER_ACT_SVLAN_INGRESS          4
#define FILTER_ACT_SVLAN_EGRESS           5
#define FILTER_ACT_SVLAN_CVID             6
#define FILTER_ACT_POLICING_2             7
#define FILTER_ACT_POLICING_0             8
#define FILTER_ACT_COPY_CPU               9
#define FILTER_ACT_DROP                   10
#define FILTER_ACT_ADD_DSTPORT            11
#define FILTER_ACT_REDIRECT               12
#define FILTER_ACT_MIRROR                 13
#define FILTER_ACT_TRAP_CPU               14
#define FILTER_ACT_ISOLATION              15
#define FILTER_ACT_PRIORITY               16
#define FILTER_ACT_DSCP_REMARK            17
#define FILTER_ACT_1P_REMARK              18
#define FILTER_ACT_POLICING_3             19
#define FILTER_ACT_INTERRUPT              20
#define FILTER_ACT_GPO                    21
#define FILTER_ACT_EGRESS_CTAG_UNTAG      22
#define FILTER_ACT_EGRESS_CTAG_TAG        23
#define FILTER_ACT_EGRESS_CTAG_KEEP       24
#define FILTER_ACT_EGRESS_CTAG_KEEP_1PRMK 25
#define FILTER_ACT_NUM                    26

/* Action record: enable flags and parameters. */
typedef struct rtk_filter_action {
	u32 actEnable[FILTER_ACT_NUM];
	u32 filterCvlanVid;
	u32 filterSvlanVid;
	u32 filterPolicingIdx[4];
	u32 filterPortmask; /* chip port bit mask (ADD_DSTPORT, REDIRECT, MIRROR, ISOLATION) */
	u32 filterPriority;
	u32 filterPin; /* GPIO pin */
} rtk_filter_action_t;

/* Raw field types as the rule table stores them. */
#define FILTER_RAW_UNUSED    0x00
#define FILTER_RAW_DMAC0     0x01
#define FILTER_RAW_DMAC1     0x02
#define FILTER_RAW_DMAC2     0x03
#define FILTER_RAW_SMAC0     0x04
#define FILTER_RAW_SMAC1     0x05
#define FILTER_RAW_SMAC2     0x06
#define FILTER_RAW_ETHERTYPE 0x07
#define FILTER_RAW_STAG      0x08
#define FILTER_RAW_CTAG      0x09

/* Raw rule record, as read back with rtk_filter_igrAcl_cfg_get. */
typedef struct rtk_filter_cfg_raw {
	u32 dataFieldRaw[FILTER_FIELD_RAW_NUM];
	u32 careFieldRaw[FILTER_FIELD_RAW_NUM];
	u32 fieldRawType[FILTER_FIELD_RAW_NUM];
	rtk_filter_care_tag_t careTag;
	rtk_filter_u32_t activeport;
	u32 invert;
	u32 valid;
} rtk_filter_cfg_raw_t;

rtk_api_ret_t rtk_filter_igrAcl_init(void);
rtk_api_ret_t rtk_filter_igrAcl_field_add(rtk_filter_cfg_t *cfg, rtk_filter_field_t *field);
rtk_api_ret_t rtk_filter_igrAcl_cfg_add(u32 filter_id, rtk_filter_cfg_t *cfg, rtk_filter_action_t *action,
                                        u32 *ruleNum);
rtk_api_ret_t rtk_filter_igrAcl_cfg_delAll(void);
rtk_api_ret_t rtk_filter_igrAcl_state_set(rtk_port_t port, u32 state);
rtk_api_ret_t rtk_filter_igrAcl_cfg_get(u32 filter_id, rtk_filter_cfg_raw_t *cfg, rtk_filter_action_t *action);

/* ---- layer 2 ---------------------------------------------------------- */
#define L2_TABLE_SIZE 64 /* unicast entries the model keeps */

/* Unicast address entry; the address itself travels separately. */
typedef struct rtk_l2_ucastAddr {
	u32 ivl;  /* 1 independent learning: keyed by cvid */
	u32 cvid; /* VLAN id */
	u32 fid;  /* filtering database under shared learning */
	u32 efid;
	u32 port; /* chip port */
	u32 sa_block;
	u32 da_block;
	u32 auth;
	u32 is_static; /* 1 static */
	u32 priority;
	u32 sa_pri_en;
	u32 fwd_pri_en;
} rtk_l2_ucastAddr_t;

/* Flush request. */
typedef struct rtk_l2_flushCfg {
	u32 flushByVid;
	u32 vid;
	u32 flushByFid;
	u32 fid;
	u32 flushByPort;
	u32 port;
	u32 flushStaticAddr;
	u32 flushAddrOnAllPorts;
} rtk_l2_flushCfg_t;

rtk_api_ret_t rtk_l2_addr_add(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry);
rtk_api_ret_t rtk_l2_addr_get(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry);
rtk_api_ret_t rtk_l2_addr_del(rtk_mac_t *mac, rtk_l2_ucastAddr_t *entry);
rtk_api_ret_t rtk_l2_ucastAddr_flush(rtk_l2_flushCfg_t *cfg);
rtk_api_ret_t rtk_l2_aging_set(u32 aging_time);
rtk_api_ret_t rtk_l2_aging_get(u32 *aging_time);
rtk_api_ret_t rtk_l2_table_clear(void);

/* ---- VLAN ------------------------------------------------------------- */
#define VLAN_TABLE_SIZE 4096
#define VLAN_VID_MAX    4095

/* Egress tag modes. */
#define VLAN_TAG_MODE_ORIGINAL    0 /* the VLAN's untagged set decides */
#define VLAN_TAG_MODE_KEEP_FORMAT 3 /* frames leave as they arrived */

/* VLAN record. Member and untagged sets are chip port bit masks. */
typedef struct rtk_vlan_cfg {
	u32 mbr;
	u32 untag;
	u32 ivl_en; /* 1 independent learning */
	u32 fid_msti;
	u32 envlanpol;
	u32 meteridx;
	u32 vbpen;
	u32 vbpri;
} rtk_vlan_cfg_t;

rtk_api_ret_t rtk_vlan_init(void);
rtk_api_ret_t rtk_vlan_reset(void);
rtk_api_ret_t rtk_vlan_set(u32 vid, rtk_vlan_cfg_t *cfg);
rtk_api_ret_t rtk_vlan_get(u32 vid, rtk_vlan_cfg_t *cfg);
rtk_api_ret_t rtk_vlan_reservedVidAction_set(u32 action_vid0, u32 action_vid4095);
rtk_api_ret_t rtk_vlan_portPvid_set(rtk_port_t port, u32 pvid, u32 priority);
rtk_api_ret_t rtk_vlan_portPvid_get(rtk_port_t port, u32 *pvid, u32 *priority);
rtk_api_ret_t rtk_vlan_tagMode_set(rtk_port_t port, u32 mode);
rtk_api_ret_t rtk_vlan_portIgrFilterEnable_set(rtk_port_t port, rtk_enable_t enable);
rtk_api_ret_t rtk_vlan_egrFilterEnable_set(rtk_enable_t enable);
rtk_api_ret_t rtk_vlan_egrFilterEnable_get(rtk_enable_t *enable);

/* Table-access registers of the VLAN table. */
#define ASIC_REG_TABLE_CMD        0x0500
#define ASIC_REG_TABLE_ADDR       0x0501
#define ASIC_REG_TABLE_WDATA0     0x0510
#define ASIC_REG_TABLE_WDATA1     0x0511
#define ASIC_REG_TABLE_WDATA2     0x0512
#define ASIC_REG_TABLE_WDATA3     0x0513
#define ASIC_TABLE_CMD_VLAN_WRITE 0x000B
#define ASIC_VLAN_WORD1_IVL       0x4000

rtk_api_ret_t rtl8367c_setAsicReg(u32 reg, u32 value);

/* ---- multicast -------------------------------------------------------- */
#define MCAST_TYPE_IPV4          1
#define MCAST_TYPE_IPV6          2
#define MCAST_ACTION_FORWARD     0
#define MCAST_ACTION_ROUTER_PORT 3

rtk_api_ret_t rtk_trap_unknownMcastPktAction_set(rtk_port_t port, u32 type, u32 action);
rtk_api_ret_t rtk_trap_unknownMcastPktAction_get(rtk_port_t port, u32 type, u32 *action);
rtk_api_ret_t rtk_igmp_static_router_port_set(u32 portmask);

/* ---- QoS -------------------------------------------------------------- */
#define QOS_PRI_NUM   8
#define QOS_QUEUE_MAX 8

/* Priority selection table: the weight of each priority source. */
typedef struct rtk_priority_select {
	u32 port_pri;
	u32 dot1q_pri;
	u32 acl_pri;
	u32 dscp_pri;
	u32 cvlan_pri;
	u32 svlan_pri;
	u32 dmac_pri;
	u32 smac_pri;
} rtk_priority_select_t;

rtk_api_ret_t rtk_qos_init(u32 queueNum);
rtk_api_ret_t rtk_qos_1pPriRemap_set(u32 dot1p_pri, u32 int_pri);
rtk_api_ret_t rtk_qos_1pPriRemap_get(u32 dot1p_pri, u32 *int_pri);
/* pri2qid: QOS_PRI_NUM entries, the queue of each internal priority. */
rtk_api_ret_t rtk_qos_priMap_set(u32 queue_num, u32 *pri2qid);
rtk_api_ret_t rtk_qos_priMap_get(u32 queue_num, u32 *pri2qid);
rtk_api_ret_t rtk_qos_priSel_get(u32 index, rtk_priority_select_t *sel);

/* ---- rates ------------------------------------------------------------ */
#define METER_NUM                 32
#define METER_TYPE_BPS            0
#define METER_TYPE_PPS            1
#define METER_RATE_MAX            0x3FFFF8
#define STORM_GROUP_UNKNOWN_MCAST 1
#define STORM_GROUP_MULTICAST     2
#define STORM_GROUP_BROADCAST     3
#define STORM_GROUP_NUM           4

rtk_api_ret_t rtk_rate_shareMeter_set(u32 index, u32 type, u32 rate, rtk_enable_t ifg_include);
rtk_api_ret_t rtk_rate_egrQueueBwCtrlRate_set(rtk_port_t port, u32 queue, u32 meter_index);
rtk_api_ret_t rtk_rate_egrQueueBwCtrlEnable_set(rtk_port_t port, u32 queue, rtk_enable_t enable);
rtk_api_ret_t rtk_rate_stormControlPortEnable_set(rtk_port_t port, u32 storm_type, rtk_enable_t enable);
rtk_api_ret_t rtk_rate_stormControlMeterIdx_set(rtk_port_t port, u32 storm_type, u32 index);

/* ---- mirroring -------------------------------------------------------- */
rtk_api_ret_t rtk_mirror_portBased_set(rtk_port_t mirroring_port, u32 rx_portmask, u32 tx_portmask);
rtk_api_ret_t rtk_mirror_portBased_get(rtk_port_t *mirroring_port, u32 *rx_portmask, u32 *tx_portmask);
rtk_api_ret_t rtk_mirror_portIso_set(rtk_enable_t enable);
rtk_api_ret_t rtk_mirror_portIso_get(rtk_enable_t *enable);
rtk_api_ret_t rtl8367c_getAsicPortMirrorRxFunction(u32 *enabled);
rtk_api_ret_t rtl8367c_getAsicPortMirrorTxFunction(u32 *enabled);

/* ---- DoS and counters ------------------------------------------------- */
#define DOS_CHECK_NUM 10

/* Port counter record: every counter of one port, 264 bytes: 33 64-bit
 * counters in native byte order, each at the byte offset shown. Frame
 * lengths count from the destination address to the FCS. */
typedef struct rtk_stat_port_cntr {
	u64 ifInOctets;                       /*   0: octets received, FCS included */
	u64 ifOutOctets;                      /*   8: octets sent, FCS included */
	u64 etherStatsOctets;                 /*  16: octets received, FCS included (RMON) */
	u64 dot3StatsFCSErrors;               /*  24: frames received with a bad FCS */
	u64 dot3StatsSymbolErrors;            /*  32: frames received with a symbol error */
	u64 dot3InPauseFrames;                /*  40: PAUSE frames received */
	u64 dot3ControlInUnknownOpcodes;      /*  48: MAC control frames received with another opcode */
	u64 etherStatsFragments;              /*  56: short frames received with a bad FCS */
	u64 etherStatsJabbers;                /*  64: long frames received with a bad FCS */
	u64 ifInUcastPkts;                    /*  72: unicast frames received */
	u64 etherStatsDropEvents;             /*  80: received frames dropped for want of resources */
	u64 etherStatsUndersizePkts;          /*  88: frames received below 64 octets */
	u64 etherStatsOversizePkts;           /*  96: frames received above 1518 octets */
	u64 etherStatsPkts64Octets;           /* 104: frames received of 64 octets */
	u64 etherStatsPkts65to127Octets;      /* 112: frames received of 65 to 127 octets */
	u64 etherStatsPkts128to255Octets;     /* 120: frames received of 128 to 255 octets */
	u64 etherStatsPkts256to511Octets;     /* 128: frames received of 256 to 511 octets */
	u64 etherStatsPkts512to1023Octets;    /* 136: frames received of 512 to 1023 octets */
	u64 etherStatsPkts1024to1518Octets;   /* 144: frames received of 1024 to 1518 octets */
	u64 etherStatsMcastPkts;              /* 152: multicast frames received (not broadcast) */
	u64 etherStatsBcastPkts;              /* 160: broadcast frames received */
	u64 dot3StatsSingleCollisionFrames;   /* 168: frames sent after one collision */
	u64 dot3StatsMultipleCollisionFrames; /* 176: frames sent after several collisions */
	u64 dot3StatsDeferredTransmissions;   /* 184: frames whose sending was deferred */
	u64 dot3StatsLateCollisions;          /* 192: late collisions */
	u64 etherStatsCollisions;             /* 200: collisions */
	u64 dot3StatsExcessiveCollisions;     /* 208: frames not sent for excessive collisions */
	u64 dot3OutPauseFrames;               /* 216: PAUSE frames sent */
	u64 ifOutUcastPkts;                   /* 224: unicast frames sent */
	u64 ifOutMulticastPkts;               /* 232: multicast frames sent (not broadcast) */
	u64 ifOutBrocastPkts;                 /* 240: broadcast frames sent */
	u64 inOampduPkts;                     /* 248: OAM PDUs received */
	u64 outOampduPkts;                    /* 256: OAM PDUs sent */
} rtk_stat_port_cntr_t;

#define STAT_PORT_CNTR_SIZE 264

rtk_api_ret_t rtl8367c_setAsicPortDos(u32 type, u32 enable);
rtk_api_ret_t rtl8367c_getAsicPortDos(u32 type, u32 *enable);
rtk_api_ret_t rtk_stat_port_getAll(rtk_port_t port, rtk_stat_port_cntr_t *cntrs);

#ifdef __cplusplus
}

static_assert(sizeof(rtk_port_mac_ability_t) == 28, "MAC force-link record");
static_assert(sizeof(rtk_port_phy_ability_t) == 32, "ability record");
static_assert(sizeof(rtk_stat_port_cntr_t) == STAT_PORT_CNTR_SIZE, "port counter record");
static_assert(sizeof(rtk_mac_t) == 6, "MAC address");
#endif

#endif
