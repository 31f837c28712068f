/* SPDX-License-Identifier: LicenseRef-Proprietary */
// User-space kernel services and the host Ethernet driver stand-in, with the
// controls that tests and the simulation use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../platform/host_eth.h"
#include "../platform/kernel.h"
#include "log.h"

namespace host
{

// ---- socket buffers -------------------------------------------------------
struct SkbShape {
	uint32_t headroom = 32;
	uint32_t tailroom = 32;
	// bytes kept in the linear part; the rest goes to page fragments.
	// UINT32_MAX: all linear.
	uint32_t headlen = UINT32_MAX;
};

sk_buff *skb_new(const std::vector<uint8_t> &frame, const SkbShape &shape = {});
// A clone sharing the header (and data) with skb.
sk_buff *skb_clone(sk_buff *skb);
// Mark skb's reference as covering only the payload (as a header release does).
void skb_header_release(sk_buff *skb);
void skb_free(sk_buff *skb);
std::vector<uint8_t> skb_bytes(const sk_buff *skb); // whole frame, linear then fragments
uint32_t skb_headroom_of(const sk_buff *skb);
bool skb_is_cloned(const sk_buff *skb);

// Failure on request: the next n calls fail (0: none).
void skb_fail_expand(unsigned n);
void skb_fail_pull_tail(unsigned n);
// Head growth of the last pskb_expand_head call the module made, or -1.
long skb_last_expand_growth();
void skb_reset_stats();
uint64_t skb_allocations(); // buffers allocated by expand or pull

// ---- user memory ----------------------------------------------------------
// Ranges of "user" memory the command hook may copy from and to; a copy
// stops at the first byte outside every mapped range.
void umem_map(const void *addr, size_t len);
void umem_unmap(const void *addr);
void umem_clear();
// An address inside no mapped range, for tests of bad record addresses.
unsigned long umem_bad_address();
// An address above user space, which the range check refuses.
unsigned long umem_kernel_address();
// A copy from or to the mapped range that starts at addr waits (as on a page
// whose fault is not served) until umem_release: then it copies, or with fail
// copies nothing, as a killed caller's copy ends.
void umem_block(const void *addr);
unsigned umem_blocked(); // copies waiting now
void umem_release(bool fail);

// ---- host Ethernet driver -------------------------------------------------
bool eth_hooks_registered();
int eth_register_flags();
// Frames through the registered hooks; -19 (ENODEV) when none is registered.
int eth_rx(sk_buff *skb, port_tag_info *info);
int eth_tx(sk_buff *skb, port_tag_info *info);
// A command through the registered command hook; -19 when none.
int eth_ioctl(unsigned int cmd, unsigned long arg);
// The three board globals.
void eth_set_board(int swap, int speed, int rgmii);

// ---- dispatch lock --------------------------------------------------------
// Callers waiting for the lock now (killable or not).
unsigned dispatch_waiters();
// Kill every caller waiting in the killable way: each gets -4 (EINTR).
void dispatch_kill_waiters();

} // namespace host
