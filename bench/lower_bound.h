/* SPDX-License-Identifier: LicenseRef-Proprietary */
// The byte work alone of a CPU tag hook's common path: the data start moves
// by the tag length, the 12 address bytes move, and on transmit the 8 tag
// bytes are written. No checks, no socket buffer calls: no hook can come
// near it, but it shows what the byte moves cost by themselves.
#pragma once

#include "platform/sw_types.h"

#ifdef __cplusplus
extern "C" {
#endif
// Receive: returns the new data start (data + 8) after moving the addresses.
u8 *lb_rx(u8 *data);
// Transmit: returns the new data start (data - 8) after moving the addresses
// and writing the tag 0x88 0x99 0x04 0 0 0, then bytes 6 and 7 of dest67.
u8 *lb_tx(u8 *data, u16 dest67);
#ifdef __cplusplus
}
#endif
