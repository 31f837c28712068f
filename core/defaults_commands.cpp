/* Command records of the default settings: the early initialisation takes 4
 * bytes (offset 0 info.mdixStatus); the reset has none. */
#include "../commands/serve.h"
#include "../include/rtl8363nb_ops.h"

extern "C" s32 serve_EarlyInit(u8 *rec)
{
	return rtl8363nb_EarlyInit(get_le32(rec));
}

extern "C" s32 serve_ResetSettings(u8 *rec)
{
	(void)rec;
	return rtl8363nb_ResetSettings();
}
