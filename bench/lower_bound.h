// The least work a CPU tag hook can do on the common path: the data start
// moves by the tag length, the 12 address bytes move, and on transmit the 8
// tag bytes are written. No checks, no socket buffer calls. The hooks'
// instruction counts are set beside these.
#pragma once

#include <cstdint>

extern "C" {
// Receive: returns the new data start (data + 8) after moving the addresses.
uint8_t *lb_rx(uint8_t *data);
// Transmit: returns the new data start (data - 8) after moving the addresses
// and writing the tag 0x88 0x99 0x04 0 0 0 0x80 dest.
uint8_t *lb_tx(uint8_t *data, uint8_t dest);
}

struct sk_buff;
extern "C" {
// The same work with the data start moved through the platform's socket
// buffer calls (skb_pull / skb_push), which every hook must make.
uint8_t *lb_rx_skb(struct sk_buff *skb);
uint8_t *lb_tx_skb(struct sk_buff *skb, uint8_t dest);
}
