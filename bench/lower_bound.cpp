#include "lower_bound.h"

#include "core/cpu_tag.h"
#include "platform/kernel.h"

extern "C" __attribute__((noinline)) uint8_t *lb_rx(uint8_t *data)
{
	cpu_tag_move_addrs(data + CPU_TAG_LEN, data);
	return data + CPU_TAG_LEN;
}

extern "C" __attribute__((noinline)) uint8_t *lb_tx(uint8_t *data, uint8_t dest)
{
	uint8_t *d = data - CPU_TAG_LEN;
	cpu_tag_move_addrs(d, data);
	cpu_tag_write_tx(d + ETH_ADDRS_LEN, CPU_TAG_TX_DEST_VALID, dest);
	return d;
}

extern "C" __attribute__((noinline)) uint8_t *lb_rx_skb(struct sk_buff *skb)
{
	uint8_t *d = sw_skb_pull(skb, CPU_TAG_LEN);
	cpu_tag_move_addrs(d, d - CPU_TAG_LEN);
	return d;
}

extern "C" __attribute__((noinline)) uint8_t *lb_tx_skb(struct sk_buff *skb, uint8_t dest)
{
	uint8_t *d = sw_skb_push(skb, CPU_TAG_LEN);
	cpu_tag_move_addrs(d, d + CPU_TAG_LEN);
	cpu_tag_write_tx(d + ETH_ADDRS_LEN, CPU_TAG_TX_DEST_VALID, dest);
	return d;
}
