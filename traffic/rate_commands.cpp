/* Command record of the rate limit: 12 bytes, offset 0 packet_mask, offset 4
 * port_mask, offset 8 rate. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

extern "C" s32 serve_RateLimit(u8 *rec)
{
	return rtl8363nb_RateLimit(get_le32(rec), get_le32(rec + 4), get_le32(rec + 8));
}
