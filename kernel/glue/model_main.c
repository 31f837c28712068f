// SPDX-License-Identifier: LicenseRef-Proprietary
/* The switch model as a kernel module: it powers the model on at load and
 * exports the chip API (gen/chip_api_exports.c, plain exports that a
 * module of any licence may use). Its parameter `fault` makes a chip call
 * fail, for tests:
 *   echo "rtk_switch_init 1 0x60001" > /sys/module/rtl8363nb_chip_model/parameters/fault
 * makes the next call of rtk_switch_init return 0x60001 without changing
 * anything; "clear" forgets every pending fault. An unknown FUNCTION, an
 * NTH or CODE of 0 are refused with EINVAL, a full table with ENOSPC. Its
 * parameters `cpu_tag` and `cpu_link` show whether CPU tagging is on and on
 * which port, and the CPU port's interface mode and forced link; `hold`
 * stops a chip call until released. */
#include "glue/c_types.h"
#include <linux/init.h>
#include <linux/kernel.h>
#include <linux/module.h>
#include <linux/moduleparam.h>
#include <linux/sched.h>
#include <linux/string.h>
#include <linux/wait.h>

#include "glue/licence.h"
#include "glue/model_wire.h"
#include "model/model.h"

/* The model keeps the function name by address: names live here until the
 * faults are cleared. */
#define SW_FAULT_NAMES    16
#define SW_FAULT_NAME_LEN 64
static char sw_fault_names[SW_FAULT_NAMES][SW_FAULT_NAME_LEN];

static const char *sw_fault_name(const char *name)
{
	unsigned int i;

	for (i = 0; i < SW_FAULT_NAMES; i++) {
		if (sw_fault_names[i][0] == '\0') {
			strscpy(sw_fault_names[i], name, SW_FAULT_NAME_LEN);
			return sw_fault_names[i];
		}
		if (strcmp(sw_fault_names[i], name) == 0)
			return sw_fault_names[i];
	}
	return NULL;
}

static int sw_fault_set(const char *val, const struct kernel_param *kp)
{
	char name[SW_FAULT_NAME_LEN];
	const char *kept;
	unsigned int nth;
	int code;

	if (sysfs_streq(val, "clear")) {
		model_fault_clear();
		memset(sw_fault_names, 0, sizeof(sw_fault_names));
		return 0;
	}
	if (sscanf(val, "%63s %u %i", name, &nth, &code) != 3 || nth == 0 || code == 0)
		return -EINVAL;
	/* A name the model does not serve would never fire. */
	if (!model_fault_known(name))
		return -EINVAL;
	kept = sw_fault_name(name);
	if (!kept)
		return -ENOSPC;
	return model_fault_add(kept, nth, code) == 0 ? 0 : -ENOSPC;
}

static const struct kernel_param_ops sw_fault_ops = {
    .set = sw_fault_set,
};
module_param_cb(fault, &sw_fault_ops, NULL, 0200);
MODULE_PARM_DESC(fault, "\"FUNCTION NTH CODE\": the NTH next call of FUNCTION returns CODE; \"clear\"");

/* Read-only `cpu_tag`: "ENABLED PORT", CPU tagging on or off and the CPU-tag
 * port, as the switch holds them. */
static int sw_cpu_tag_get(char *buf, const struct kernel_param *kp)
{
	return sprintf(buf, "%u %u\n", model_cpu_tag_enabled(), model_cpu_tag_port());
}

static const struct kernel_param_ops sw_cpu_tag_ops = {
    .get = sw_cpu_tag_get,
};
module_param_cb(cpu_tag, &sw_cpu_tag_ops, NULL, 0444);
MODULE_PARM_DESC(cpu_tag, "CPU tagging (1 on) and the CPU-tag port");

/* Read-only `cpu_link`: "MODE SPEED DUPLEX LINK", the CPU port's interface
 * mode and forced link as the switch holds them. */
static int sw_cpu_link_get(char *buf, const struct kernel_param *kp)
{
	rtk_port_mac_ability_t link;
	u32 mode = 0;

	memset(&link, 0, sizeof(link));
	if (rtk_port_macForceLinkExt_get(16, &mode, &link) != 0)
		return sprintf(buf, "error\n");
	return sprintf(buf, "%u %u %u %u\n", mode, link.speed, link.duplex, link.link);
}

static const struct kernel_param_ops sw_cpu_link_ops = {
    .get = sw_cpu_link_get,
};
module_param_cb(cpu_link, &sw_cpu_link_ops, NULL, 0444);
MODULE_PARM_DESC(cpu_link, "the CPU port's interface mode, speed, duplex and link");

/* Read-only `overlaps`: chip calls begun while another was in progress, since
 * the model was loaded. The chip API is not reentrant: anything but 0 means a
 * caller did not serialise. */
static int sw_overlaps_get(char *buf, const struct kernel_param *kp)
{
	return sprintf(buf, "%u\n", model_overlap_count());
}

static const struct kernel_param_ops sw_overlaps_ops = {
    .get = sw_overlaps_get,
};
module_param_cb(overlaps, &sw_overlaps_ops, NULL, 0444);
MODULE_PARM_DESC(overlaps, "chip calls begun while another was in progress");

/* `hold`, for the test of the dispatch lock: "FUNCTION" makes the next call
 * of FUNCTION stop at its end, inside the chip call (so under whatever lock
 * its caller holds), until "release" is written or 30 s pass. Reading gives
 * "idle", "armed FUNCTION" or "held FUNCTION". An unknown FUNCTION is
 * refused with EINVAL. The held caller sleeps interruptibly. */
#define SW_HOLD_IDLE  0
#define SW_HOLD_ARMED 1
#define SW_HOLD_HELD  2
static char sw_hold_fn[SW_FAULT_NAME_LEN];
static int sw_hold_state;
static DECLARE_WAIT_QUEUE_HEAD(sw_hold_wq);

static void sw_hold_sink(const struct model_call *call, void *ctx)
{
	(void)ctx;
	if (READ_ONCE(sw_hold_state) != SW_HOLD_ARMED || strcmp(call->fn, sw_hold_fn) != 0)
		return;
	WRITE_ONCE(sw_hold_state, SW_HOLD_HELD);
	wait_event_interruptible_timeout(sw_hold_wq, READ_ONCE(sw_hold_state) != SW_HOLD_HELD, 30 * HZ);
	WRITE_ONCE(sw_hold_state, SW_HOLD_IDLE);
}

static int sw_hold_set(const char *val, const struct kernel_param *kp)
{
	char name[SW_FAULT_NAME_LEN];

	if (sysfs_streq(val, "release")) {
		WRITE_ONCE(sw_hold_state, SW_HOLD_IDLE);
		wake_up(&sw_hold_wq);
		return 0;
	}
	if (sscanf(val, "%63s", name) != 1 || !model_fault_known(name))
		return -EINVAL;
	if (READ_ONCE(sw_hold_state) != SW_HOLD_IDLE)
		return -EBUSY;
	strscpy(sw_hold_fn, name, sizeof(sw_hold_fn));
	model_set_trace_sink(sw_hold_sink, NULL);
	WRITE_ONCE(sw_hold_state, SW_HOLD_ARMED);
	return 0;
}

static int sw_hold_get(char *buf, const struct kernel_param *kp)
{
	const int st = READ_ONCE(sw_hold_state);

	if (st == SW_HOLD_IDLE)
		return sprintf(buf, "idle\n");
	return sprintf(buf, "%s %s\n", st == SW_HOLD_HELD ? "held" : "armed", sw_hold_fn);
}

static const struct kernel_param_ops sw_hold_ops = {
    .set = sw_hold_set,
    .get = sw_hold_get,
};
module_param_cb(hold, &sw_hold_ops, NULL, 0600);
MODULE_PARM_DESC(hold, "\"FUNCTION\": its next call stops inside the chip until \"release\"");

static int __init sw_model_init(void)
{
	model_power_on();
	return sw_wire_init();
}

static void __exit sw_model_exit(void)
{
	sw_wire_exit();
	model_set_trace_sink(NULL, NULL);
	model_fault_clear();
}

module_init(sw_model_init);
module_exit(sw_model_exit);

MODULE_DESCRIPTION("rtl8363nb switch model (chip API stand-in)");
MODULE_AUTHOR("Kelto switch driver team");
SW_MODULE_LICENSE("Proprietary");
