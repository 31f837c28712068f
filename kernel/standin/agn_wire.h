/* SPDX-License-Identifier: LicenseRef-Proprietary */
/* The CPU link: the cable between the host's Ethernet device (eth0, in the
 * host Ethernet driver stand-in) and the CPU port of the switch model (in
 * the model module). The model plugs itself in at its load and out at its
 * unload; while it is out, eth0 has no carrier and what it sends is
 * dropped (counted as carrier errors).
 *
 *   host -> switch  eth0's transmit (the transmit hook, then padding to 60
 *                   bytes) hands the frame to ops->to_switch;
 *   switch -> host  the model hands what leaves its CPU port to
 *                   agn_wire_to_host: the receive hook, then the stack. */
#ifndef KERNEL_STANDIN_AGN_WIRE_H
#define KERNEL_STANDIN_AGN_WIRE_H

struct sk_buff;

struct agn_wire_ops {
	/* Takes the frame (the socket buffer is the callee's). Called with
	 * bottom halves off, so it must not sleep. Returns 0, or 1 when the
	 * switch's queue for the CPU port is full after this frame: eth0 then
	 * stops its queue until agn_wire_wake, asking ops->room first. */
	int (*to_switch)(struct sk_buff *skb);
	/* 1 when the CPU port's queue takes frames again. */
	int (*room)(void);
};

/* -EBUSY when a switch is plugged in already. */
int agn_wire_attach(const struct agn_wire_ops *ops);
/* After it returns, ops->to_switch is neither running nor called again. */
void agn_wire_detach(void);
/* A frame the switch sends out of its CPU port, in process context: the
 * receive hook and the stack get it (the socket buffer is the callee's). */
void agn_wire_to_host(struct sk_buff *skb);
/* The CPU port's link: eth0's carrier. */
void agn_wire_link(int up);
/* The CPU port's queue has room again. */
void agn_wire_wake(void);

#endif
