// SPDX-License-Identifier: LicenseRef-Proprietary
/* The early initialisation: MDI/MDIX of the PC port, the aging time, the
 * rate limit of the CPU port's egress queues and the auto-negotiation
 * abilities of the LAN and PC ports. Stops at the first failure. */
#include "../include/rtl8363nb_ops.h"
#include "../include/port_map.h"
#include "../include/chip_log.h"
#include "../platform/kernel.h"

namespace
{

constexpr u32 CPU_EGRESS_METER_TYPE = METER_TYPE_PPS;
constexpr u32 CPU_EGRESS_RATE = 5000;
constexpr u32 ALL_QUEUES = 0xFF;

/* Every speed advertised with auto-negotiation; pause only when asked. */
void all_speeds(rtk_port_phy_ability_t *a, u32 fc)
{
	__builtin_memset(a, 0, sizeof(*a));
	a->AutoNegotiation = 1;
	a->Half_10 = 1;
	a->Full_10 = 1;
	a->Half_100 = 1;
	a->Full_100 = 1;
	a->Full_1000 = 1;
	a->FC = fc;
	a->AsyFC = 0;
}

} // namespace

extern "C" s32 rtl8363nb_EarlyInit(u32 mdixStatus)
{
	const u32 mode = mdixStatus == 0 ? PHY_MDX_FORCE_MDIX : PHY_MDX_AUTO;
	s32 ret = kelto_port_phyMdx_set(pc_chip_port(), mode);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: kelto_port_phyMdx_set()\t\t\t\treturned 0x%08x\n", ret);

	ret = rtk_l2_aging_set(AGING_TIME_DEFAULT);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: rtk_l2_aging_set()\t\t\treturned 0x%08x\n", ret);

	ret = rtk_rate_shareMeter_set(METER_CPU_EGRESS, CPU_EGRESS_METER_TYPE, CPU_EGRESS_RATE, 1);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_rate_shareMeter_set()\t\t\treturned 0x%08x\n", ret);

	for (u32 q = 0; q < QOS_QUEUE_MAX; q++) {
		ret = rtk_rate_egrQueueBwCtrlRate_set(CHIP_PORT_CPU, q, METER_CPU_EGRESS);
		if (ret != 0)
			return chip_failed_at(
			    KERN_ERR "error:rtk_rate_egrQueueBwCtrlRate_set()\t\t\t\tfor Queue-%d returned 0x%08x\n", q,
			    ret);
	}

	ret = rtk_rate_egrQueueBwCtrlEnable_set(CHIP_PORT_CPU, ALL_QUEUES, 1);
	if (ret != 0)
		return chip_failed(KERN_ERR "error:rtk_rate_egrQueueBwCtrlEnable_set()\t\t\treturned 0x%08x\n", ret);

	rtk_port_phy_ability_t ability;
	all_speeds(&ability, 0);
	ret = kelto_port_phyAutoNegoAbility_set(lan_chip_port(), &ability);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: kelto_port_phyAutoNegoAbility_set()\t\t\treturned 0x%08x\n", ret);

	all_speeds(&ability, 1);
	ret = kelto_port_phyAutoNegoAbility_set(pc_chip_port(), &ability);
	if (ret != 0)
		return chip_failed(KERN_ERR "error: kelto_port_phyAutoNegoAbility_set()\t\treturned 0x%08x\n", ret);
	return 0;
}
