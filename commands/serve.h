/* Serving functions of the command index, one per command, each defined
 * beside its operation in the subsystem that owns it. */
#ifndef COMMANDS_SERVE_H
#define COMMANDS_SERVE_H

#include "index.h"

#ifdef __cplusplus
extern "C" {
#endif

/* core/ */
s32 serve_EarlyInit(u8 *rec);
/* The signature is that of cmd_serve_fn. It passes no length, so rec must have room for the
   command's whole record. The index gives this command direction NONE, and for such a row the
   dispatcher neither fills nor clears its buffer, so rec holds nothing meaningful to read. */
s32 serve_ResetSettings(u8 *rec);

/* l2vlan/ */
s32 serve_AddMacAddr(u8 *rec);
s32 serve_DelMacAddr(u8 *rec);
s32 serve_SetAgeTimer(u8 *rec);
/* An OUT command in the index: the dispatcher passes a zeroed record and copies it back only when
   the status is 0. */
s32 serve_GetAgeTimer(u8 *rec);
s32 serve_VlanInit(u8 *rec);
s32 serve_VlanSetMode(u8 *rec);
s32 serve_VlanGetMode(u8 *rec);
s32 serve_VlanCreate(u8 *rec);
s32 serve_VlanDelete(u8 *rec);
s32 serve_VlanAddPort(u8 *rec);
s32 serve_VlanSetPVID(u8 *rec);
s32 serve_VlanGetPVID(u8 *rec);
s32 serve_VLAN_no_separation(u8 *rec);
/* The index gives this command a 16-byte record. Its code is the bare 0x30, so the size cannot be
   worked out from the code. */
s32 serve_CreateVlanAndAddItToPort(u8 *rec);
s32 serve_SetUnknownMcastFwdDest(u8 *rec);
s32 serve_GetUnknownMcastFwdDest(u8 *rec);

/* port/ */
s32 serve_GetLinkStatus(u8 *rec);
s32 serve_SetLinkStatus(u8 *rec);
s32 serve_SetAutoMDIXPort(u8 *rec);
s32 serve_GetAutoMDIXPort(u8 *rec);
s32 serve_SetLinkMode(u8 *rec);
s32 serve_GetLinkMode(u8 *rec);
s32 serve_SetFlowControlMode(u8 *rec);
s32 serve_GetFlowControlMode(u8 *rec);
s32 serve_EthernetLedTest(u8 *rec);
s32 serve_SetTestMode(u8 *rec);
s32 serve_GetTestMode(u8 *rec);
s32 serve_ResetLinkOnPort(u8 *rec);
s32 serve_RestartAutoNeg(u8 *rec);
s32 serve_setStpState(u8 *rec);
s32 serve_getStpState(u8 *rec);
s32 serve_SetEEEPort(u8 *rec);
s32 serve_GetEEEPort(u8 *rec);
s32 serve_SetGreenEthernet_Mode(u8 *rec);
s32 serve_GetGreenEthernet_Mode(u8 *rec);

/* rules/ */
s32 serve_RulesInit(u8 *rec);
s32 serve_AddDefaultRules(u8 *rec);
s32 serve_AddDot1xRules(u8 *rec);
s32 serve_ShowAllRules(u8 *rec);
s32 serve_DelAllRules(u8 *rec);
s32 serve_SetRules(u8 *rec);
s32 serve_SetRulesOnPort(u8 *rec);
s32 serve_ForwardBPDUs(u8 *rec);
s32 serve_ForwardAllPackets(u8 *rec);
s32 serve_ForwardAllPacketsNoRedirect(u8 *rec);
s32 serve_DropPackets(u8 *rec);

/* traffic/ */
s32 serve_QoSInit(u8 *rec);
s32 serve_SetPortPriority(u8 *rec);
s32 serve_GetPortPriority(u8 *rec);
s32 serve_GetPriorityRemapping(u8 *rec);
s32 serve_SetPriorityRemapping(u8 *rec);
s32 serve_SetRemapToDefaults(u8 *rec);
s32 serve_SetMappingPriorityToQueue(u8 *rec);
s32 serve_GetMappingPriorityToQueue(u8 *rec);
s32 serve_RateLimit(u8 *rec);
s32 serve_SetPortMirror(u8 *rec);
s32 serve_GetPortMirror(u8 *rec);
s32 serve_IsSwitchPortSupport1G(u8 *rec);
/* The index lists no failure status for this command, yet its caller can still get -14 from the
   dispatcher when the copy back fails. */
s32 serve_IsSwitchSupportPriorityQ(u8 *rec);
s32 serve_IsSwitchSupportL2TrafficRules(u8 *rec);
s32 serve_IsSwitchSupportBPDUsRedirectRules(u8 *rec);
s32 serve_VLANLearningMode(u8 *rec);
s32 serve_SwitchSupportVlanPortBasedMode(u8 *rec);
s32 serve_SwitchSupportVlanDot1qMode(u8 *rec);
s32 serve_SetDoSProtection(u8 *rec);
s32 serve_GetDoSProtection(u8 *rec);
s32 serve_SwitchSupportEEE(u8 *rec);
s32 serve_SwitchSupportGreenEthernet(u8 *rec);
s32 serve_SwitchSupportedVlanSeparationModes(u8 *rec);
s32 serve_SwitchSupportedACLFields(u8 *rec);
/* The only command whose index row lists EPERM, the status for a counter area that is too small. */
s32 serve_GetStatCounters(u8 *rec);
s32 serve_GetPortMirrorIsolation(u8 *rec);
s32 serve_SetPortMirrorIsolation(u8 *rec);

#ifdef __cplusplus
}
#endif

#endif
