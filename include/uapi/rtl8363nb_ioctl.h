/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* User-space ABI of the RTL8363NB switch module: command codes and records.
 *
 * Commands reach the module through the host Ethernet driver's control path
 * as (code, address of the record). Codes are ioctl numbers of type 'g';
 * every sized code is read-write and carries its record size, codes without
 * a record have size 0 and direction 0, and 0x30 is a bare number that still
 * takes a 16-byte record. Records are little-endian, fields at the offsets
 * given by these structures (checked below), fixed-width with explicit
 * padding.
 *
 * Every command returns 0 on success, -14 (EFAULT) when its record cannot be
 * copied in (the operation is not run) or back (the operation has run),
 * -95 (EOPNOTSUPP) for an unknown code, otherwise the operation's status:
 * -5 (EIO) after a chip failure or for most refused arguments, -22 (EINVAL)
 * for other refused arguments, and for some commands a chip code passed
 * through. Results are copied back only on success; a getter's fields that
 * the operation does not write go back as the caller sent them, and
 * return-only records are zeroed before the operation runs.
 */
#ifndef RTL8363NB_UAPI_IOCTL_H
#define RTL8363NB_UAPI_IOCTL_H

#if defined(__KERNEL__) || defined(SW_FREESTANDING)
#include "../../platform/sw_types.h"
typedef u8 rtl_u8;
typedef u16 rtl_u16;
typedef u32 rtl_u32;
typedef u64 rtl_u64;
#else
#include <stdint.h>
typedef uint8_t rtl_u8;
typedef uint16_t rtl_u16;
typedef uint32_t rtl_u32;
typedef uint64_t rtl_u64;
#endif

/* The kernel's ioctl number encoding, when <linux/ioctl.h> is not at hand. */
#ifndef _IOC
#define _IOC_NRBITS    8
#define _IOC_TYPEBITS  8
#define _IOC_SIZEBITS  14
#define _IOC_NRSHIFT   0
#define _IOC_TYPESHIFT (_IOC_NRSHIFT + _IOC_NRBITS)
#define _IOC_SIZESHIFT (_IOC_TYPESHIFT + _IOC_TYPEBITS)
#define _IOC_DIRSHIFT  (_IOC_SIZESHIFT + _IOC_SIZEBITS)
#define _IOC_NONE      0U
#define _IOC_WRITE     1U
#define _IOC_READ      2U
#define _IOC(dir, type, nr, size)                                                                                      \
	(((dir) << _IOC_DIRSHIFT) | ((type) << _IOC_TYPESHIFT) | ((nr) << _IOC_NRSHIFT) | ((size) << _IOC_SIZESHIFT))
#define _IO(type, nr)         _IOC(_IOC_NONE, (type), (nr), 0)
#define _IOWR(type, nr, size) _IOC(_IOC_READ | _IOC_WRITE, (type), (nr), sizeof(size))
#endif

#ifdef __cplusplus
#define RTL_UAPI_ASSERT(c, m)   static_assert(c, m)
#define RTL_UAPI_OFFSETOF(t, f) __builtin_offsetof(t, f)
#else
#define RTL_UAPI_ASSERT(c, m)   _Static_assert(c, m)
#define RTL_UAPI_OFFSETOF(t, f) __builtin_offsetof(t, f)
#endif

#define RTL8363NB_IOC_TYPE   'g'
#define RTL8363NB_RECORD_MAX 272 /* the largest record */

/* Selection masks used in records. */
#define RTL8363NB_PORT_PC    0x001
#define RTL8363NB_PORT_LAN   0x002
#define RTL8363NB_PORT_CPU   0x400
#define RTL8363NB_PORT_FRONT (RTL8363NB_PORT_PC | RTL8363NB_PORT_LAN)
#define RTL8363NB_PORT_ALL   (RTL8363NB_PORT_PC | RTL8363NB_PORT_LAN | RTL8363NB_PORT_CPU)

/* The chip's own port numbers, as the rule listing names them: the PC port
 * is chip port A and the LAN port chip port B, the other way round when the
 * host driver's swap_port is 1. */
#define RTL8363NB_CHIP_PORT_A   1
#define RTL8363NB_CHIP_PORT_B   3
#define RTL8363NB_CHIP_PORT_CPU 16

/* Values of record fields. */

/* linkstatus: set takes all four, get answers up or down. */
enum rtl8363nb_link_status {
	RTL8363NB_LINK_UP = 1,
	RTL8363NB_LINK_DOWN = 2,
	RTL8363NB_LINK_STP_FORWARDING = 3,
	RTL8363NB_LINK_STP_DISABLED = 4,
};

/* linkmode and actualmode (actualmode 0: link down). */
enum rtl8363nb_link_mode {
	RTL8363NB_LINK_MODE_DOWN = 0,
	RTL8363NB_LINK_MODE_AUTO = 1,
	RTL8363NB_LINK_MODE_10_HALF = 2,
	RTL8363NB_LINK_MODE_10_FULL = 3,
	RTL8363NB_LINK_MODE_100_HALF = 4,
	RTL8363NB_LINK_MODE_100_FULL = 5,
	RTL8363NB_LINK_MODE_1000_FULL = 6,
};

/* stp_state, the chip's spanning-tree state code. */
enum rtl8363nb_stp_state {
	RTL8363NB_STP_DISABLED = 0,
	RTL8363NB_STP_BLOCKING = 1,
	RTL8363NB_STP_LEARNING = 2,
	RTL8363NB_STP_FORWARDING = 3,
};

/* vlan_kind: the one kind of VLAN. */
enum rtl8363nb_vlan_kind {
	RTL8363NB_VLAN_KIND_8021Q = 0,
};

/* vlan_mode. */
enum rtl8363nb_vlan_mode {
	RTL8363NB_VLAN_MODE_PORT_BASED = 0,
	RTL8363NB_VLAN_MODE_DOT1Q = 1,
};

/* learning_mode of VLAN and address records. */
enum rtl8363nb_learning_mode {
	RTL8363NB_LEARNING_INDEPENDENT = 0,
	RTL8363NB_LEARNING_SHARED = 1,
};

/* entry_type of address records (delete: which entries go). */
enum rtl8363nb_entry_type {
	RTL8363NB_ENTRY_STATIC = 0,
	RTL8363NB_ENTRY_DYNAMIC = 1,
	RTL8363NB_ENTRY_BOTH = 2,
};

/* mcast_dest: where unknown IP multicast from the LAN port goes. */
enum rtl8363nb_mcast_dest {
	RTL8363NB_MCAST_FLOOD = 0,
	RTL8363NB_MCAST_ROUTER_PORT = 1, /* the CPU port */
};

/* class_flags of the rule and rate commands: packet classes, the BPDU
 * classes in the low byte, the frame classes above. */
enum rtl8363nb_pkt_class {
	RTL8363NB_PKT_LLDP = 0x0001,
	RTL8363NB_PKT_STP = 0x0002,
	RTL8363NB_PKT_EAPOL = 0x0004,         /* both EAPOL destinations */
	RTL8363NB_PKT_EAPOL_UNICAST = 0x0008, /* EAPOL to an individual address */
	RTL8363NB_PKT_EAPOL_GROUP = 0x0010,   /* EAPOL to the PAE group address */
	RTL8363NB_PKT_BPDU_MASK = 0x00FF,
	RTL8363NB_PKT_CTAGGED = 0x0100,
	RTL8363NB_PKT_UNTAGGED = 0x0200,
	RTL8363NB_PKT_BROADCAST = 0x1000,
	RTL8363NB_PKT_MULTICAST = 0x2000,
	RTL8363NB_PKT_UNICAST = 0x4000,
	RTL8363NB_PKT_ALL_CLASSES = 0xFFFF, /* every class at once */
};

/* VLAN ids: 0 to RTL8363NB_VLAN_ID_MAX; RTL8363NB_VLAN_ID_ALL stands for
 * every VLAN (delete: the whole table; address delete: any VLAN). */
#define RTL8363NB_VLAN_ID_MAX 4095
#define RTL8363NB_VLAN_ID_ALL 0xFFFF

/* Answers of the capability queries. */
#define RTL8363NB_CAP_PRIORITY_QUEUES 8  /* queue count */
#define RTL8363NB_CAP_RULES           96 /* rule count */
#define RTL8363NB_CAP_SUPPORTED       1
#define RTL8363NB_CAP_LEARNING_MODES  2
#define RTL8363NB_CAP_VLAN_SEPARATION 7
#define RTL8363NB_CAP_RULE_FIELDS     3

struct rtl8363nb_early_init_rec {
	rtl_u32 mdixStatus;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_early_init_rec) == 4, "early_init record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_early_init_rec, mdixStatus) == 0, "early_init.mdixStatus");

struct rtl8363nb_link_status_rec {
	rtl_u32 port;
	rtl_u32 linkstatus;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_link_status_rec) == 8, "link_status record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_link_status_rec, port) == 0, "link_status.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_link_status_rec, linkstatus) == 4, "link_status.linkstatus");

struct rtl8363nb_mdix_rec {
	rtl_u32 port;
	rtl_u32 mdixMode;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_mdix_rec) == 8, "mdix record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mdix_rec, port) == 0, "mdix.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mdix_rec, mdixMode) == 4, "mdix.mdixMode");

struct rtl8363nb_link_mode_set_rec {
	rtl_u32 port;
	rtl_u32 linkmode;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_link_mode_set_rec) == 8, "link_mode_set record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_link_mode_set_rec, port) == 0, "link_mode_set.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_link_mode_set_rec, linkmode) == 4, "link_mode_set.linkmode");

struct rtl8363nb_link_mode_rec {
	rtl_u32 port;
	rtl_u32 linkmode;
	rtl_u32 actualmode;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_link_mode_rec) == 12, "link_mode record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_link_mode_rec, port) == 0, "link_mode.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_link_mode_rec, linkmode) == 4, "link_mode.linkmode");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_link_mode_rec, actualmode) == 8, "link_mode.actualmode");

struct rtl8363nb_mac_rec {
	rtl_u8 mac_addr[6];
	rtl_u8 pad0[2];
	rtl_u32 port_mask;
	rtl_u16 vlan_id;
	rtl_u16 pad1;
	rtl_u32 entry_type;
	rtl_u32 learning_mode;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_mac_rec) == 24, "mac record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mac_rec, mac_addr) == 0, "mac.mac_addr");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mac_rec, port_mask) == 8, "mac.port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mac_rec, vlan_id) == 12, "mac.vlan_id");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mac_rec, entry_type) == 16, "mac.entry_type");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mac_rec, learning_mode) == 20, "mac.learning_mode");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mac_rec, pad0) == 6, "mac.pad0");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mac_rec, pad1) == 14, "mac.pad1");

struct rtl8363nb_age_time_rec {
	rtl_u16 age_time;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_age_time_rec) == 2, "age_time record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_age_time_rec, age_time) == 0, "age_time.age_time");

struct rtl8363nb_qos_init_rec {
	rtl_u16 queue_num;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_qos_init_rec) == 2, "qos_init record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_qos_init_rec, queue_num) == 0, "qos_init.queue_num");

struct rtl8363nb_port_priority_rec {
	rtl_u32 port_mask;
	rtl_u16 priority;
	rtl_u16 pad;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_port_priority_rec) == 8, "port_priority record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_priority_rec, port_mask) == 0, "port_priority.port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_priority_rec, priority) == 4, "port_priority.priority");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_priority_rec, pad) == 6, "port_priority.pad");

struct rtl8363nb_priority_remap_rec {
	rtl_u16 dot1p_priority;
	rtl_u16 pad;
	rtl_u32 internal_priority;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_priority_remap_rec) == 8, "priority_remap record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_priority_remap_rec, dot1p_priority) == 0,
                "priority_remap.dot1p_priority");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_priority_remap_rec, internal_priority) == 4,
                "priority_remap.internal_priority");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_priority_remap_rec, pad) == 2, "priority_remap.pad");

struct rtl8363nb_pri_to_queue_rec {
	rtl_u16 priority;
	rtl_u16 queue_id;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_pri_to_queue_rec) == 4, "pri_to_queue record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_pri_to_queue_rec, priority) == 0, "pri_to_queue.priority");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_pri_to_queue_rec, queue_id) == 2, "pri_to_queue.queue_id");

struct rtl8363nb_flow_control_rec {
	rtl_u32 port;
	rtl_u32 flow_control;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_flow_control_rec) == 8, "flow_control record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_flow_control_rec, port) == 0, "flow_control.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_flow_control_rec, flow_control) == 4, "flow_control.flow_control");

struct rtl8363nb_rate_limit_rec {
	rtl_u32 packet_mask;
	rtl_u32 port_mask;
	rtl_u32 rate;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_rate_limit_rec) == 12, "rate_limit record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_rate_limit_rec, packet_mask) == 0, "rate_limit.packet_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_rate_limit_rec, port_mask) == 4, "rate_limit.port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_rate_limit_rec, rate) == 8, "rate_limit.rate");

struct rtl8363nb_mirror_rec {
	rtl_u32 mirrored_port;
	rtl_u32 monitor_port;
	rtl_u32 mirror_enable;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_mirror_rec) == 12, "mirror record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mirror_rec, mirrored_port) == 0, "mirror.mirrored_port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mirror_rec, monitor_port) == 4, "mirror.monitor_port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mirror_rec, mirror_enable) == 8, "mirror.mirror_enable");

struct rtl8363nb_dot1x_rules_rec {
	rtl_u32 dot1x;
	rtl_u32 dot1xstat;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_dot1x_rules_rec) == 8, "dot1x_rules record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_dot1x_rules_rec, dot1x) == 0, "dot1x_rules.dot1x");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_dot1x_rules_rec, dot1xstat) == 4, "dot1x_rules.dot1xstat");

struct rtl8363nb_rule_state_rec {
	rtl_u32 rule_state;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_rule_state_rec) == 4, "rule_state record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_rule_state_rec, rule_state) == 0, "rule_state.rule_state");

struct rtl8363nb_rules_on_port_rec {
	rtl_u32 port_mask;
	rtl_u32 rule_state;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_rules_on_port_rec) == 8, "rules_on_port record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_rules_on_port_rec, port_mask) == 0, "rules_on_port.port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_rules_on_port_rec, rule_state) == 4, "rules_on_port.rule_state");

struct rtl8363nb_forward_bpdus_rec {
	rtl_u32 src_port_mask;
	rtl_u32 dst_port_mask;
	rtl_u32 class_flags;
	rtl_u32 keep_ctag;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_forward_bpdus_rec) == 16, "forward_bpdus record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_bpdus_rec, src_port_mask) == 0,
                "forward_bpdus.src_port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_bpdus_rec, dst_port_mask) == 4,
                "forward_bpdus.dst_port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_bpdus_rec, class_flags) == 8, "forward_bpdus.class_flags");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_bpdus_rec, keep_ctag) == 12, "forward_bpdus.keep_ctag");

struct rtl8363nb_forward_all_rec {
	rtl_u32 src_port_mask;
	rtl_u32 dst_port_mask;
	rtl_u32 class_flags;
	rtl_u16 vlan_id;
	rtl_u16 pad;
	rtl_u32 keep_ctag;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_forward_all_rec) == 20, "forward_all record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_all_rec, src_port_mask) == 0, "forward_all.src_port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_all_rec, dst_port_mask) == 4, "forward_all.dst_port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_all_rec, class_flags) == 8, "forward_all.class_flags");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_all_rec, vlan_id) == 12, "forward_all.vlan_id");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_all_rec, keep_ctag) == 16, "forward_all.keep_ctag");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_all_rec, pad) == 14, "forward_all.pad");

struct rtl8363nb_forward_no_redirect_rec {
	rtl_u32 src_port_mask;
	rtl_u32 class_flags;
	rtl_u16 vlan_id;
	rtl_u16 pad;
	rtl_u32 keep_ctag;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_forward_no_redirect_rec) == 16, "forward_no_redirect record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_no_redirect_rec, src_port_mask) == 0,
                "forward_no_redirect.src_port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_no_redirect_rec, class_flags) == 4,
                "forward_no_redirect.class_flags");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_no_redirect_rec, vlan_id) == 8,
                "forward_no_redirect.vlan_id");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_no_redirect_rec, keep_ctag) == 12,
                "forward_no_redirect.keep_ctag");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_forward_no_redirect_rec, pad) == 10, "forward_no_redirect.pad");

struct rtl8363nb_drop_packets_rec {
	rtl_u32 src_port_mask;
	rtl_u32 class_flags;
	rtl_u16 vlan_id;
	rtl_u16 pad;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_drop_packets_rec) == 12, "drop_packets record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_drop_packets_rec, src_port_mask) == 0, "drop_packets.src_port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_drop_packets_rec, class_flags) == 4, "drop_packets.class_flags");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_drop_packets_rec, vlan_id) == 8, "drop_packets.vlan_id");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_drop_packets_rec, pad) == 10, "drop_packets.pad");

struct rtl8363nb_port_1g_rec {
	rtl_u32 port_mask;
	rtl_u32 supported;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_port_1g_rec) == 8, "port_1g record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_1g_rec, port_mask) == 0, "port_1g.port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_1g_rec, supported) == 4, "port_1g.supported");

struct rtl8363nb_led_test_rec {
	rtl_u32 led_test_mode;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_led_test_rec) == 4, "led_test record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_led_test_rec, led_test_mode) == 0, "led_test.led_test_mode");

struct rtl8363nb_test_mode_rec {
	rtl_u32 port;
	rtl_u32 test_mode;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_test_mode_rec) == 8, "test_mode record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_test_mode_rec, port) == 0, "test_mode.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_test_mode_rec, test_mode) == 4, "test_mode.test_mode");

struct rtl8363nb_vlan_mode_rec {
	rtl_u32 vlan_kind;
	rtl_u32 vlan_mode;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_vlan_mode_rec) == 8, "vlan_mode record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_mode_rec, vlan_kind) == 0, "vlan_mode.vlan_kind");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_mode_rec, vlan_mode) == 4, "vlan_mode.vlan_mode");

struct rtl8363nb_vlan_create_rec {
	rtl_u16 vid;
	rtl_u16 pad;
	rtl_u32 learning_mode;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_vlan_create_rec) == 8, "vlan_create record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_create_rec, vid) == 0, "vlan_create.vid");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_create_rec, learning_mode) == 4, "vlan_create.learning_mode");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_create_rec, pad) == 2, "vlan_create.pad");

struct rtl8363nb_vlan_delete_rec {
	rtl_u16 vid;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_vlan_delete_rec) == 2, "vlan_delete record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_delete_rec, vid) == 0, "vlan_delete.vid");

struct rtl8363nb_vlan_add_port_rec {
	rtl_u16 vid;
	rtl_u16 pad;
	rtl_u32 member_mask;
	rtl_u32 untag_mask;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_vlan_add_port_rec) == 12, "vlan_add_port record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_add_port_rec, vid) == 0, "vlan_add_port.vid");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_add_port_rec, member_mask) == 4, "vlan_add_port.member_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_add_port_rec, untag_mask) == 8, "vlan_add_port.untag_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_add_port_rec, pad) == 2, "vlan_add_port.pad");

struct rtl8363nb_vlan_pvid_rec {
	rtl_u16 pvid;
	rtl_u16 pad;
	rtl_u32 port_mask;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_vlan_pvid_rec) == 8, "vlan_pvid record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_pvid_rec, pvid) == 0, "vlan_pvid.pvid");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_pvid_rec, port_mask) == 4, "vlan_pvid.port_mask");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_pvid_rec, pad) == 2, "vlan_pvid.pad");

struct rtl8363nb_vlan_no_separation_rec {
	rtl_u32 phy2Tags;
	rtl_u32 loop_count;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_vlan_no_separation_rec) == 8, "vlan_no_separation record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_no_separation_rec, phy2Tags) == 0,
                "vlan_no_separation.phy2Tags");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_no_separation_rec, loop_count) == 4,
                "vlan_no_separation.loop_count");

struct rtl8363nb_vlan_range_rec {
	rtl_u16 vlanIDStart;
	rtl_u16 vlanIDEnd;
	rtl_u32 learningMode;
	rtl_u32 portMember;
	rtl_u32 portUntagMember;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_vlan_range_rec) == 16, "vlan_range record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_range_rec, vlanIDStart) == 0, "vlan_range.vlanIDStart");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_range_rec, vlanIDEnd) == 2, "vlan_range.vlanIDEnd");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_range_rec, learningMode) == 4, "vlan_range.learningMode");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_range_rec, portMember) == 8, "vlan_range.portMember");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_vlan_range_rec, portUntagMember) == 12,
                "vlan_range.portUntagMember");

struct rtl8363nb_mcast_dest_rec {
	rtl_u32 mcast_dest;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_mcast_dest_rec) == 4, "mcast_dest record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mcast_dest_rec, mcast_dest) == 0, "mcast_dest.mcast_dest");

struct rtl8363nb_port_mask_rec {
	rtl_u32 port;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_port_mask_rec) == 4, "port_mask record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_mask_rec, port) == 0, "port_mask.port");

struct rtl8363nb_stp_state_rec {
	rtl_u32 port;
	rtl_u32 stp_state;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_stp_state_rec) == 8, "stp_state record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_stp_state_rec, port) == 0, "stp_state.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_stp_state_rec, stp_state) == 4, "stp_state.stp_state");

struct rtl8363nb_capability_count_rec {
	rtl_u16 count;
	rtl_u16 pad;
	rtl_u32 supported;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_capability_count_rec) == 8, "capability_count record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_capability_count_rec, count) == 0, "capability_count.count");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_capability_count_rec, supported) == 4, "capability_count.supported");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_capability_count_rec, pad) == 2, "capability_count.pad");

struct rtl8363nb_capability_rec {
	rtl_u32 capability_value;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_capability_rec) == 4, "capability record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_capability_rec, capability_value) == 0,
                "capability.capability_value");

struct rtl8363nb_dos_rec {
	rtl_u32 dos_type;
	rtl_u32 dos_state;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_dos_rec) == 8, "dos record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_dos_rec, dos_type) == 0, "dos.dos_type");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_dos_rec, dos_state) == 4, "dos.dos_state");

struct rtl8363nb_eee_rec {
	rtl_u32 port;
	rtl_u32 eee_state;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_eee_rec) == 8, "eee record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_eee_rec, port) == 0, "eee.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_eee_rec, eee_state) == 4, "eee.eee_state");

struct rtl8363nb_green_rec {
	rtl_u32 green_state;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_green_rec) == 4, "green record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_green_rec, green_state) == 0, "green.green_state");

struct rtl8363nb_stat_counters_rec {
	rtl_u32 port;
	rtl_u32 size;
	rtl_u8 counters[264];
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_stat_counters_rec) == 272, "stat_counters record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_stat_counters_rec, port) == 0, "stat_counters.port");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_stat_counters_rec, size) == 4, "stat_counters.size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_stat_counters_rec, counters) == 8, "stat_counters.counters");

/* The port counter block in stat_counters.counters: the switch's counters
 * of one port, 64-bit each, little-endian, at these offsets. */
struct rtl8363nb_port_counters {
	rtl_u64 ifInOctets;                       /*   0: octets received, FCS included */
	rtl_u64 ifOutOctets;                      /*   8: octets sent, FCS included */
	rtl_u64 etherStatsOctets;                 /*  16: octets received, FCS included (RMON) */
	rtl_u64 dot3StatsFCSErrors;               /*  24: frames received with a bad FCS */
	rtl_u64 dot3StatsSymbolErrors;            /*  32: frames received with a symbol error */
	rtl_u64 dot3InPauseFrames;                /*  40: PAUSE frames received */
	rtl_u64 dot3ControlInUnknownOpcodes;      /*  48: MAC control frames received with another opcode */
	rtl_u64 etherStatsFragments;              /*  56: short frames received with a bad FCS */
	rtl_u64 etherStatsJabbers;                /*  64: long frames received with a bad FCS */
	rtl_u64 ifInUcastPkts;                    /*  72: unicast frames received */
	rtl_u64 etherStatsDropEvents;             /*  80: received frames dropped for want of resources */
	rtl_u64 etherStatsUndersizePkts;          /*  88: frames received below 64 octets */
	rtl_u64 etherStatsOversizePkts;           /*  96: frames received above 1518 octets */
	rtl_u64 etherStatsPkts64Octets;           /* 104: frames received of 64 octets */
	rtl_u64 etherStatsPkts65to127Octets;      /* 112: frames received of 65 to 127 octets */
	rtl_u64 etherStatsPkts128to255Octets;     /* 120: frames received of 128 to 255 octets */
	rtl_u64 etherStatsPkts256to511Octets;     /* 128: frames received of 256 to 511 octets */
	rtl_u64 etherStatsPkts512to1023Octets;    /* 136: frames received of 512 to 1023 octets */
	rtl_u64 etherStatsPkts1024to1518Octets;   /* 144: frames received of 1024 to 1518 octets */
	rtl_u64 etherStatsMcastPkts;              /* 152: multicast frames received (not broadcast) */
	rtl_u64 etherStatsBcastPkts;              /* 160: broadcast frames received */
	rtl_u64 dot3StatsSingleCollisionFrames;   /* 168: frames sent after one collision */
	rtl_u64 dot3StatsMultipleCollisionFrames; /* 176: frames sent after several collisions */
	rtl_u64 dot3StatsDeferredTransmissions;   /* 184: frames whose sending was deferred */
	rtl_u64 dot3StatsLateCollisions;          /* 192: late collisions */
	rtl_u64 etherStatsCollisions;             /* 200: collisions */
	rtl_u64 dot3StatsExcessiveCollisions;     /* 208: frames not sent for excessive collisions */
	rtl_u64 dot3OutPauseFrames;               /* 216: PAUSE frames sent */
	rtl_u64 ifOutUcastPkts;                   /* 224: unicast frames sent */
	rtl_u64 ifOutMulticastPkts;               /* 232: multicast frames sent (not broadcast) */
	rtl_u64 ifOutBrocastPkts;                 /* 240: broadcast frames sent */
	rtl_u64 inOampduPkts;                     /* 248: OAM PDUs received */
	rtl_u64 outOampduPkts;                    /* 256: OAM PDUs sent */
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_port_counters) == 264, "port_counters size");
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_port_counters) == sizeof(((struct rtl8363nb_stat_counters_rec *)0)->counters),
                "port_counters fill stat_counters.counters");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, ifInOctets) == 0, "port_counters.ifInOctets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, ifOutOctets) == 8, "port_counters.ifOutOctets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsOctets) == 16,
                "port_counters.etherStatsOctets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3StatsFCSErrors) == 24,
                "port_counters.dot3StatsFCSErrors");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3StatsSymbolErrors) == 32,
                "port_counters.dot3StatsSymbolErrors");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3InPauseFrames) == 40,
                "port_counters.dot3InPauseFrames");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3ControlInUnknownOpcodes) == 48,
                "port_counters.dot3ControlInUnknownOpcodes");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsFragments) == 56,
                "port_counters.etherStatsFragments");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsJabbers) == 64,
                "port_counters.etherStatsJabbers");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, ifInUcastPkts) == 72, "port_counters.ifInUcastPkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsDropEvents) == 80,
                "port_counters.etherStatsDropEvents");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsUndersizePkts) == 88,
                "port_counters.etherStatsUndersizePkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsOversizePkts) == 96,
                "port_counters.etherStatsOversizePkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsPkts64Octets) == 104,
                "port_counters.etherStatsPkts64Octets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsPkts65to127Octets) == 112,
                "port_counters.etherStatsPkts65to127Octets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsPkts128to255Octets) == 120,
                "port_counters.etherStatsPkts128to255Octets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsPkts256to511Octets) == 128,
                "port_counters.etherStatsPkts256to511Octets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsPkts512to1023Octets) == 136,
                "port_counters.etherStatsPkts512to1023Octets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsPkts1024to1518Octets) == 144,
                "port_counters.etherStatsPkts1024to1518Octets");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsMcastPkts) == 152,
                "port_counters.etherStatsMcastPkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsBcastPkts) == 160,
                "port_counters.etherStatsBcastPkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3StatsSingleCollisionFrames) == 168,
                "port_counters.dot3StatsSingleCollisionFrames");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3StatsMultipleCollisionFrames) == 176,
                "port_counters.dot3StatsMultipleCollisionFrames");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3StatsDeferredTransmissions) == 184,
                "port_counters.dot3StatsDeferredTransmissions");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3StatsLateCollisions) == 192,
                "port_counters.dot3StatsLateCollisions");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, etherStatsCollisions) == 200,
                "port_counters.etherStatsCollisions");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3StatsExcessiveCollisions) == 208,
                "port_counters.dot3StatsExcessiveCollisions");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, dot3OutPauseFrames) == 216,
                "port_counters.dot3OutPauseFrames");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, ifOutUcastPkts) == 224,
                "port_counters.ifOutUcastPkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, ifOutMulticastPkts) == 232,
                "port_counters.ifOutMulticastPkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, ifOutBrocastPkts) == 240,
                "port_counters.ifOutBrocastPkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, inOampduPkts) == 248, "port_counters.inOampduPkts");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_port_counters, outOampduPkts) == 256, "port_counters.outOampduPkts");

struct rtl8363nb_mirror_isolation_rec {
	rtl_u32 mirror_isolation;
};
RTL_UAPI_ASSERT(sizeof(struct rtl8363nb_mirror_isolation_rec) == 4, "mirror_isolation record size");
RTL_UAPI_ASSERT(RTL_UAPI_OFFSETOF(struct rtl8363nb_mirror_isolation_rec, mirror_isolation) == 0,
                "mirror_isolation.mirror_isolation");

/* Command codes. in: record copied in; out: copied back on success;
 * io: both. */
/* Early initialisation: PC port MDI/MDIX, aging, CPU egress limit, front-port abilities. (in) */
#define RTL8363NB_IOC_EARLY_INIT _IOWR(RTL8363NB_IOC_TYPE, 0x00, struct rtl8363nb_early_init_rec)
/* Link status of the selected port: 1 up, 2 down. (io) */
#define RTL8363NB_IOC_GET_LINK_STATUS _IOWR(RTL8363NB_IOC_TYPE, 0x01, struct rtl8363nb_link_status_rec)
/* Link status (enum rtl8363nb_link_status). (in) */
#define RTL8363NB_IOC_SET_LINK_STATUS _IOWR(RTL8363NB_IOC_TYPE, 0x02, struct rtl8363nb_link_status_rec)
/* Automatic MDI/MDIX crossover: 0 off, other on. (in) */
#define RTL8363NB_IOC_SET_AUTO_MDIX _IOWR(RTL8363NB_IOC_TYPE, 0x03, struct rtl8363nb_mdix_rec)
/* Automatic MDI/MDIX crossover status: 1 on, 0 off. (io) */
#define RTL8363NB_IOC_GET_AUTO_MDIX _IOWR(RTL8363NB_IOC_TYPE, 0x04, struct rtl8363nb_mdix_rec)
/* Link mode (enum rtl8363nb_link_mode). (in) */
#define RTL8363NB_IOC_SET_LINK_MODE _IOWR(RTL8363NB_IOC_TYPE, 0x05, struct rtl8363nb_link_mode_set_rec)
/* Configured and resolved link mode (actualmode 0: link down). (io) */
#define RTL8363NB_IOC_GET_LINK_MODE _IOWR(RTL8363NB_IOC_TYPE, 0x06, struct rtl8363nb_link_mode_rec)
/* Add a unicast address on one port. (in) */
#define RTL8363NB_IOC_ADD_MAC _IOWR(RTL8363NB_IOC_TYPE, 0x07, struct rtl8363nb_mac_rec)
/* Delete an address; all-zero address flushes the port (or VLAN on the port). (in) */
#define RTL8363NB_IOC_DEL_MAC _IOWR(RTL8363NB_IOC_TYPE, 0x08, struct rtl8363nb_mac_rec)
/* Aging time in seconds. (in) */
#define RTL8363NB_IOC_SET_AGE_TIMER _IOWR(RTL8363NB_IOC_TYPE, 0x09, struct rtl8363nb_age_time_rec)
/* Aging time in seconds. (out) */
#define RTL8363NB_IOC_GET_AGE_TIMER _IOWR(RTL8363NB_IOC_TYPE, 0x0A, struct rtl8363nb_age_time_rec)
/* QoS initialisation with the number of output queues. (in) */
#define RTL8363NB_IOC_QOS_INIT _IOWR(RTL8363NB_IOC_TYPE, 0x0B, struct rtl8363nb_qos_init_rec)
/* Port-based priority of the selected ports. (in) */
#define RTL8363NB_IOC_SET_PORT_PRIORITY _IOWR(RTL8363NB_IOC_TYPE, 0x0C, struct rtl8363nb_port_priority_rec)
/* Port-based priority of one port. (io) */
#define RTL8363NB_IOC_GET_PORT_PRIORITY _IOWR(RTL8363NB_IOC_TYPE, 0x0D, struct rtl8363nb_port_priority_rec)
/* 802.1p priority to internal priority. (io) */
#define RTL8363NB_IOC_GET_PRIORITY_REMAP _IOWR(RTL8363NB_IOC_TYPE, 0x0E, struct rtl8363nb_priority_remap_rec)
/* 802.1p priority to internal priority. (in) */
#define RTL8363NB_IOC_SET_PRIORITY_REMAP _IOWR(RTL8363NB_IOC_TYPE, 0x0F, struct rtl8363nb_priority_remap_rec)
/* 802.1p priority i to internal priority i, for all eight. (no record) */
#define RTL8363NB_IOC_SET_REMAP_TO_DEFAULTS _IO(RTL8363NB_IOC_TYPE, 0x10)
/* Output queue of an internal priority (0 to 7). (in) */
#define RTL8363NB_IOC_SET_PRI_TO_QUEUE _IOWR(RTL8363NB_IOC_TYPE, 0x11, struct rtl8363nb_pri_to_queue_rec)
/* Output queue of an internal priority (0 to 7). (io) */
#define RTL8363NB_IOC_GET_PRI_TO_QUEUE _IOWR(RTL8363NB_IOC_TYPE, 0x12, struct rtl8363nb_pri_to_queue_rec)
/* Flow control of the front ports: 1 on, 0 off. (in) */
#define RTL8363NB_IOC_SET_FLOW_CONTROL _IOWR(RTL8363NB_IOC_TYPE, 0x13, struct rtl8363nb_flow_control_rec)
/* Flow control of one front port. (io) */
#define RTL8363NB_IOC_GET_FLOW_CONTROL _IOWR(RTL8363NB_IOC_TYPE, 0x14, struct rtl8363nb_flow_control_rec)
/* Broadcast (0x1000) or multicast (0x2000) ingress limit; rate 0 off. (in) */
#define RTL8363NB_IOC_RATE_LIMIT _IOWR(RTL8363NB_IOC_TYPE, 0x15, struct rtl8363nb_rate_limit_rec)
/* Port-based mirroring. (in) */
#define RTL8363NB_IOC_SET_PORT_MIRROR _IOWR(RTL8363NB_IOC_TYPE, 0x16, struct rtl8363nb_mirror_rec)
/* Port-based mirroring. (out) */
#define RTL8363NB_IOC_GET_PORT_MIRROR _IOWR(RTL8363NB_IOC_TYPE, 0x17, struct rtl8363nb_mirror_rec)
/* Empty the rule table, rule counter 0. (no record) */
#define RTL8363NB_IOC_RULES_INIT _IO(RTL8363NB_IOC_TYPE, 0x18)
/* The default BPDU rule set. (no record) */
#define RTL8363NB_IOC_ADD_DEFAULT_RULES _IO(RTL8363NB_IOC_TYPE, 0x19)
/* The 802.1X rule set for dot1x and dot1xstat (0 to 2 each). (in) */
#define RTL8363NB_IOC_ADD_DOT1X_RULES _IOWR(RTL8363NB_IOC_TYPE, 0x1A, struct rtl8363nb_dot1x_rules_rec)
/* Print the rules in use to the kernel log. (no record) */
#define RTL8363NB_IOC_SHOW_ALL_RULES _IO(RTL8363NB_IOC_TYPE, 0x1B)
/* Delete all rules, rule counter 0. (no record) */
#define RTL8363NB_IOC_DEL_ALL_RULES _IO(RTL8363NB_IOC_TYPE, 0x1C)
/* Rule lookup on all three ports: 1 on, 0 off. (in) */
#define RTL8363NB_IOC_SET_RULES _IOWR(RTL8363NB_IOC_TYPE, 0x1D, struct rtl8363nb_rule_state_rec)
/* Rule lookup on the selected ports. (in) */
#define RTL8363NB_IOC_SET_RULES_ON_PORT _IOWR(RTL8363NB_IOC_TYPE, 0x1E, struct rtl8363nb_rules_on_port_rec)
/* Redirect BPDU classes (0x01 LLDP, 0x02 STP, 0x04/0x08/0x10 EAPOL). (in) */
#define RTL8363NB_IOC_FORWARD_BPDUS _IOWR(RTL8363NB_IOC_TYPE, 0x1F, struct rtl8363nb_forward_bpdus_rec)
/* Redirect frame classes (0x0100 tagged ... 0x4000 unicast). (in) */
#define RTL8363NB_IOC_FORWARD_ALL_PACKETS _IOWR(RTL8363NB_IOC_TYPE, 0x20, struct rtl8363nb_forward_all_rec)
/* Count frame classes without redirecting them. (in) */
#define RTL8363NB_IOC_FORWARD_ALL_NO_REDIRECT _IOWR(RTL8363NB_IOC_TYPE, 0x21, struct rtl8363nb_forward_no_redirect_rec)
/* Discard a packet class. (in) */
#define RTL8363NB_IOC_DROP_PACKETS _IOWR(RTL8363NB_IOC_TYPE, 0x22, struct rtl8363nb_drop_packets_rec)
/* Whether one port supports 1000 Mbit/s. (io) */
#define RTL8363NB_IOC_IS_PORT_SUPPORT_1G _IOWR(RTL8363NB_IOC_TYPE, 0x23, struct rtl8363nb_port_1g_rec)
/* Force the LAN port's LED: mode 1, 2 or 3. (in) */
#define RTL8363NB_IOC_ETHERNET_LED_TEST _IOWR(RTL8363NB_IOC_TYPE, 0x24, struct rtl8363nb_led_test_rec)
/* 1000BASE-T test mode 0 to 4. (in) */
#define RTL8363NB_IOC_SET_TEST_MODE _IOWR(RTL8363NB_IOC_TYPE, 0x25, struct rtl8363nb_test_mode_rec)
/* 1000BASE-T test mode of one port. (io) */
#define RTL8363NB_IOC_GET_TEST_MODE _IOWR(RTL8363NB_IOC_TYPE, 0x26, struct rtl8363nb_test_mode_rec)
/* VLAN set-up to its initial state. (no record) */
#define RTL8363NB_IOC_VLAN_INIT _IO(RTL8363NB_IOC_TYPE, 0x27)
/* VLAN mode (enum rtl8363nb_vlan_mode). (in) */
#define RTL8363NB_IOC_VLAN_SET_MODE _IOWR(RTL8363NB_IOC_TYPE, 0x28, struct rtl8363nb_vlan_mode_rec)
/* VLAN mode. (io) */
#define RTL8363NB_IOC_VLAN_GET_MODE _IOWR(RTL8363NB_IOC_TYPE, 0x29, struct rtl8363nb_vlan_mode_rec)
/* Create an empty VLAN (enum rtl8363nb_learning_mode). (in) */
#define RTL8363NB_IOC_VLAN_CREATE _IOWR(RTL8363NB_IOC_TYPE, 0x2A, struct rtl8363nb_vlan_create_rec)
/* Empty a VLAN's ports; 0xFFFF resets the VLAN table. (in) */
#define RTL8363NB_IOC_VLAN_DELETE _IOWR(RTL8363NB_IOC_TYPE, 0x2B, struct rtl8363nb_vlan_delete_rec)
/* Add ports to a VLAN. (in) */
#define RTL8363NB_IOC_VLAN_ADD_PORT _IOWR(RTL8363NB_IOC_TYPE, 0x2C, struct rtl8363nb_vlan_add_port_rec)
/* Port VLAN id of the selected ports. (in) */
#define RTL8363NB_IOC_VLAN_SET_PVID _IOWR(RTL8363NB_IOC_TYPE, 0x2D, struct rtl8363nb_vlan_pvid_rec)
/* Port VLAN id of one port. (io) */
#define RTL8363NB_IOC_VLAN_GET_PVID _IOWR(RTL8363NB_IOC_TYPE, 0x2E, struct rtl8363nb_vlan_pvid_rec)
/* VLANs 1 to loop_count with all three ports. (in) */
#define RTL8363NB_IOC_VLAN_NO_SEPARATION _IOWR(RTL8363NB_IOC_TYPE, 0x2F, struct rtl8363nb_vlan_no_separation_rec)
/* One VLAN entry over a range of VLAN ids (bare code 0x30). (in) */
#define RTL8363NB_IOC_CREATE_VLAN_RANGE 0x30
/* Unknown IP multicast from the LAN port: 0 flood, 1 router port (CPU). (in) */
#define RTL8363NB_IOC_SET_UNKNOWN_MCAST_DEST _IOWR(RTL8363NB_IOC_TYPE, 0x31, struct rtl8363nb_mcast_dest_rec)
/* Unknown IP multicast destination. (io) */
#define RTL8363NB_IOC_GET_UNKNOWN_MCAST_DEST _IOWR(RTL8363NB_IOC_TYPE, 0x32, struct rtl8363nb_mcast_dest_rec)
/* PHY reset of the selected front ports. (in) */
#define RTL8363NB_IOC_RESET_LINK_ON_PORT _IOWR(RTL8363NB_IOC_TYPE, 0x33, struct rtl8363nb_port_mask_rec)
/* Restart auto-negotiation on the selected front ports. (in) */
#define RTL8363NB_IOC_RESTART_AUTONEG _IOWR(RTL8363NB_IOC_TYPE, 0x34, struct rtl8363nb_port_mask_rec)
/* Reset the switch to the module's defaults. (no record) */
#define RTL8363NB_IOC_RESET_SETTINGS _IO(RTL8363NB_IOC_TYPE, 0x35)
/* Spanning-tree state in instance 0. (in) */
#define RTL8363NB_IOC_SET_STP_STATE _IOWR(RTL8363NB_IOC_TYPE, 0x36, struct rtl8363nb_stp_state_rec)
/* Spanning-tree state in instance 0. (io) */
#define RTL8363NB_IOC_GET_STP_STATE _IOWR(RTL8363NB_IOC_TYPE, 0x37, struct rtl8363nb_stp_state_rec)
/* Priority queues: count 8. (out) */
#define RTL8363NB_IOC_IS_SUPPORT_PRIORITY_Q _IOWR(RTL8363NB_IOC_TYPE, 0x38, struct rtl8363nb_capability_count_rec)
/* Packet rules: count 96. (out) */
#define RTL8363NB_IOC_IS_SUPPORT_L2_RULES _IOWR(RTL8363NB_IOC_TYPE, 0x39, struct rtl8363nb_capability_count_rec)
/* BPDU redirect rules. (out) */
#define RTL8363NB_IOC_IS_SUPPORT_BPDU_REDIRECT _IOWR(RTL8363NB_IOC_TYPE, 0x3A, struct rtl8363nb_capability_rec)
/* VLAN learning modes. (out) */
#define RTL8363NB_IOC_VLAN_LEARNING_MODE _IOWR(RTL8363NB_IOC_TYPE, 0x3B, struct rtl8363nb_capability_rec)
/* Port-based VLAN mode. (out) */
#define RTL8363NB_IOC_SUPPORT_VLAN_PORT_BASED _IOWR(RTL8363NB_IOC_TYPE, 0x3C, struct rtl8363nb_capability_rec)
/* 802.1Q VLAN mode. (out) */
#define RTL8363NB_IOC_SUPPORT_VLAN_DOT1Q _IOWR(RTL8363NB_IOC_TYPE, 0x3D, struct rtl8363nb_capability_rec)
/* DoS check of type 0 to 5 on or off. (in) */
#define RTL8363NB_IOC_SET_DOS _IOWR(RTL8363NB_IOC_TYPE, 0x3E, struct rtl8363nb_dos_rec)
/* DoS check state. (io) */
#define RTL8363NB_IOC_GET_DOS _IOWR(RTL8363NB_IOC_TYPE, 0x3F, struct rtl8363nb_dos_rec)
/* Energy Efficient Ethernet. (out) */
#define RTL8363NB_IOC_SUPPORT_EEE _IOWR(RTL8363NB_IOC_TYPE, 0x40, struct rtl8363nb_capability_rec)
/* EEE of the selected front ports. (in) */
#define RTL8363NB_IOC_SET_EEE _IOWR(RTL8363NB_IOC_TYPE, 0x41, struct rtl8363nb_eee_rec)
/* EEE of the front ports (LAN port wins with both). (io) */
#define RTL8363NB_IOC_GET_EEE _IOWR(RTL8363NB_IOC_TYPE, 0x42, struct rtl8363nb_eee_rec)
/* Green Ethernet. (out) */
#define RTL8363NB_IOC_SUPPORT_GREEN_ETHERNET _IOWR(RTL8363NB_IOC_TYPE, 0x43, struct rtl8363nb_capability_rec)
/* Switch-wide green Ethernet. (in) */
#define RTL8363NB_IOC_SET_GREEN_ETHERNET _IOWR(RTL8363NB_IOC_TYPE, 0x44, struct rtl8363nb_green_rec)
/* Switch-wide green Ethernet. (io) */
#define RTL8363NB_IOC_GET_GREEN_ETHERNET _IOWR(RTL8363NB_IOC_TYPE, 0x45, struct rtl8363nb_green_rec)
/* VLAN separation modes. (out) */
#define RTL8363NB_IOC_SUPPORTED_VLAN_SEPARATION _IOWR(RTL8363NB_IOC_TYPE, 0x46, struct rtl8363nb_capability_rec)
/* Rule fields. (out) */
#define RTL8363NB_IOC_SUPPORTED_ACL_FIELDS _IOWR(RTL8363NB_IOC_TYPE, 0x47, struct rtl8363nb_capability_rec)
/* All counters of one port. (io) */
#define RTL8363NB_IOC_GET_STAT_COUNTERS _IOWR(RTL8363NB_IOC_TYPE, 0x48, struct rtl8363nb_stat_counters_rec)
/* Mirror isolation. (out) */
#define RTL8363NB_IOC_GET_MIRROR_ISOLATION _IOWR(RTL8363NB_IOC_TYPE, 0x49, struct rtl8363nb_mirror_isolation_rec)
/* Mirror isolation. (in) */
#define RTL8363NB_IOC_SET_MIRROR_ISOLATION _IOWR(RTL8363NB_IOC_TYPE, 0x4A, struct rtl8363nb_mirror_isolation_rec)

#define RTL8363NB_COMMAND_COUNT 75

#endif
