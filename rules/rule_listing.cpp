// SPDX-License-Identifier: LicenseRef-Proprietary
/* The rule listing: every rule below the rule counter, read back from the
 * chip and printed at the kernel's default level. */
#include "../include/rtl8363nb_ops.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

// Ample for a 32-bit mask: even the eleven pairs 0-1,3-4 and so on up to 30-31 take 58 characters
// and a terminator.
constexpr u32 RANGE_TEXT_LEN = 259;
constexpr u32 RANGE_BASE = 0; /* bit 0 is numbered 0 */

/* What each action prints after its name. */
enum act_param : u8 {
	AP_NONE,
	AP_CVID,
	AP_SVID,
	// The four policing values must stay consecutive and in this order, because the display
	// subtracts AP_POLICING_0 to get the index into filterPolicingIdx.
	AP_POLICING_0,
	AP_POLICING_1,
	AP_POLICING_2,
	AP_POLICING_3,
	AP_PORTMASK,
	AP_PRIORITY,
	AP_PIN,
};

// Indexed directly by action number, so the position of a row is its only link to the action. Rows
// must keep the order of the chip API's action numbers, and a new action needs its row at the
// matching place.
const struct {
	const char *name;
	u8 param;
} g_actions[FILTER_ACT_NUM] = {
    {"CVLAN_INGRESS", AP_CVID},
    {"CVLAN_EGRESS", AP_CVID},
    {"CVLAN_SVID", AP_NONE},
    {"POLICING_1", AP_POLICING_1},
    {"SVLAN_INGRESS", AP_SVID},
    {"SVLAN_EGRESS", AP_SVID},
    {"SVLAN_CVID", AP_NONE},
    {"POLICING_2", AP_POLICING_2},
    {"POLICING_0", AP_POLICING_0},
    {"COPY_CPU", AP_NONE},
    {"DROP", AP_NONE},
    {"ADD_DSTPOR", AP_PORTMASK},
    {"REDIRECT", AP_PORTMASK},
    {"MIRROR", AP_PORTMASK},
    {"TRAP_CPU", AP_NONE},
    {"ISOLATION", AP_PORTMASK},
    {"PRIORITY", AP_PRIORITY},
    {"DSCP_REMARK", AP_PRIORITY},
    {"1P_REMARK", AP_PRIORITY},
    {"POLICING_3", AP_POLICING_3},
    {"INTERRUPT", AP_NONE},
    {"GPO", AP_PIN},
    {"EGRESS_CTAG[UN-TAGGING]", AP_NONE},
    {"EGRESS_CTAG[TAGGING]", AP_NONE},
    {"EGRESS_CTAG[KEEP]", AP_NONE},
    {"EGRESS_CTAG[KEEP_1PREMARK]", AP_NONE},
};

// fmt must contain exactly one %s, which receives the range text.
void print_range(const char *fmt, u32 mask)
{
	char text[RANGE_TEXT_LEN];
	_rtk_cleRangeOutput(text, RANGE_BASE, mask);
	sw_printk(fmt, text);
}

/* One care-tag line: the five names, each chosen by a nonzero word. */
void print_care_tags(const char *title, const rtk_filter_care_tag_t *c, bool by_mask)
{
	// The names follow the order of the care-tag entries, with the C-tag as entry 0.
	const char *names[5] = {"Ctag", "Stag", "PPPoE", "IPv4", "IPv6"};
	const char *shown[5];
	for (u32 i = 0; i < 5; i++) {
		const u32 word = by_mask ? c->tag[i].mask : c->tag[i].value;
		// A word of zero prints as an empty string, which the field widths below pad with blanks.
		// The remaining names so keep their columns, and the pattern line and the mask line can be
		// compared by eye.
		shown[i] = word ? names[i] : "";
	}
	sw_printk("%s", title);
	sw_printk("%-5s%-5s%-6s%-5s%-5s\n", shown[0], shown[1], shown[2], shown[3], shown[4]);
}

} // namespace

extern "C" void _rtl8367c_igr_action_display(rtk_filter_action_t *action)
{
	sw_printk("Action:\n");
	for (u32 i = 0; i < FILTER_ACT_NUM; i++) {
		if (!action->actEnable[i])
			continue;
		// The name is printed without a line end. Each case below finishes the line, the default
		// included, so a new case must print its own newline.
		sw_printk("%s ", g_actions[i].name);
		switch (g_actions[i].param) {
		case AP_CVID:
			sw_printk("%d\n", (int)action->filterCvlanVid);
			break;
		case AP_SVID:
			sw_printk("%d\n", (int)action->filterSvlanVid);
			break;
		case AP_POLICING_0:
		case AP_POLICING_1:
		case AP_POLICING_2:
		case AP_POLICING_3:
			// For AP_POLICING_2 the subtraction gives 2, so the third policing index is shown.
			sw_printk("%d\n", (int)action->filterPolicingIdx[g_actions[i].param - AP_POLICING_0]);
			break;
		case AP_PORTMASK:
			print_range("%s\n", action->filterPortmask);
			break;
		case AP_PRIORITY:
			sw_printk("%d\n", (int)action->filterPriority);
			break;
		case AP_PIN:
			sw_printk("%d\n", (int)action->filterPin);
			break;
		default:
			sw_printk("\n");
			break;
		}
	}
}

extern "C" void rtl8363nb_igr_getField_display(u32 index, rtk_filter_cfg_raw_t *raw, rtk_filter_action_t *action)
{
	// An entry that is not valid gets a single line and its action is not looked at. ShowAllRules
	// then carries on with the next index.
	if (!raw->valid) {
		sw_printk("Invalid ACL rule\n");
		return;
	}
	sw_printk("\nACL Rule Index: %d\n", (int)index);
	sw_printk("ACL Rule State: %s\n", "Valid");
	print_range("Active Ports:\t\t%s\n", raw->activeport.value);
	print_range("Ports Care Mask:\t%s\n", raw->activeport.mask);
	print_care_tags("Care Tag Pattern: ", &raw->careTag, false);
	print_care_tags("Care Tag Mask   : ", &raw->careTag, true);
	sw_printk("Not State: %s\n", raw->invert ? "Enabled" : "Disabled");
	_rtl8367c_igr_action_display(action);
	sw_printk("\nField       Format         Pattern    Mask\n");
	for (u32 k = 0; k < FILTER_FIELD_RAW_NUM; k++) {
		// Must hold RULE_TYPE_NAME_LEN characters, the limit to which the name lookup writes.
		char name[RULE_TYPE_NAME_LEN];
		_rtl8367c_aclGetTypeName((u8)raw->fieldRawType[k], name);
		sw_printk("field-%-6d", (int)k);
		sw_printk("%-15s", name);
		sw_printk("0x%04x     0x%04x\n", raw->dataFieldRaw[k], raw->careFieldRaw[k]);
	}
}

// The counter advances by table entries and not by rule_write calls, so a rule that took two
// entries is listed under two indexes. The first failed read ends the listing, with the earlier
// entries already printed.
extern "C" s32 rtl8363nb_ShowAllRules(void)
{
	for (u32 index = 0; index < nextFreeRuleNum; index++) {
		// Both records are zeroed anew for each index, so nothing from the previous entry can show
		// up in this one.
		rtk_filter_cfg_raw_t raw = {};
		rtk_filter_action_t action = {};
		const s32 st = rtk_filter_igrAcl_cfg_get(index, &raw, &action);
		if (st != 0)
			return chip_failed(KERN_ERR "error:\t\t\trtk_filter_igrAcl_cfg_get() returned 0x%08x\n", st);
		rtl8363nb_igr_getField_display(index, &raw, &action);
	}
	return 0;
}
