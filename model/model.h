/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The switch model: implements the chip API over fixed-size state.
 * Freestanding, like the module, so that it also builds as a kernel module.
 *
 * Every chip API call is traced (name, arguments, result) to a sink that the
 * embedding program installs, and can be made to fail by fault injection
 * before it changes anything. Each family of calls keeps its own state in its
 * own file and offers a reset to the power-on state. */
#ifndef MODEL_MODEL_H
#define MODEL_MODEL_H

/* The whole of it, for a program that embeds the model; each part has its
 * own header:
 *   call.h       the record of a traced chip call
 *   chip_impl.h  the model's implementation of the chip API
 *   control.h    tools and tests: trace sink, snapshot, clock, link
 *                partners, frames through the switch
 *   faults.h     fault injection
 *   stages.h     the frame path's stages (pipeline.h: the pipeline's own) */
#include "call.h"
#include "chip_impl.h"
#include "control.h"
#include "faults.h"
#include "stages.h"

#endif
