/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* Fault injection: a chip API call of the model made to fail, by name or
 * by count, before it changes anything. */
#ifndef MODEL_FAULTS_H
#define MODEL_FAULTS_H

#include "../platform/sw_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- fault injection -------------------------------------------------- */
/* The nth next call of fn (1 = the very next) returns code, changing nothing.
 * Returns 0, or -1 when nothing was armed: fn is no chip call of the model,
 * nth or code is 0, or the table's MODEL_FAULT_MAX entries are all pending. */
#define MODEL_FAULT_MAX 16
int model_fault_add(const char *fn, u32 nth, s32 code);
/* 1 when fn names a chip call of the model. */
int model_fault_known(const char *fn);
/* The i-th chip call name, or null past the last. */
const char *model_chip_call_name(u32 i);
/* The nth next chip call of any function returns code. */
int model_fault_any(u32 nth, s32 code);
void model_fault_clear(void);
/* The fault table (pending faults with their countdowns), one block. */
void *model_fault_state(u32 *size);
/* 1 when every pending fault of the table as it stands is one
 * model_fault_add or model_fault_any can arm: a chip call's name (or none),
 * a nonzero code. */
int model_fault_state_ok(void);

#ifdef __cplusplus
}
#endif

#endif
