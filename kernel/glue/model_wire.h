/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The switch model's cables (model_wire.c): pc, lan and the CPU port's
 * cable to eth0, and the frame worker between them. */
#ifndef KERNEL_GLUE_MODEL_WIRE_H
#define KERNEL_GLUE_MODEL_WIRE_H

/* After the model's power-on; 0 or a negative errno. */
int sw_wire_init(void);
void sw_wire_exit(void);

#endif
