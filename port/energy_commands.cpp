/* Command records of EEE and green Ethernet. */
#include "record.h"

/* 0xC0086741: offset 0 port selection mask, offset 4 eee_state. */
extern "C" s32 serve_SetEEEPort(u8 *rec)
{
	return serve_mask_value(rec, rtl8363nb_SetEEEPort);
}

/* 0xC0086742: offset 0 port selection mask, offset 4 eee_state (written). */
extern "C" s32 serve_GetEEEPort(u8 *rec)
{
	return serve_mask_result(rec, rtl8363nb_GetEEEPort);
}

/* 0xC0046744: offset 0 green_state. */
extern "C" s32 serve_SetGreenEthernet_Mode(u8 *rec)
{
	return serve_word(rec, rtl8363nb_SetGreenEthernet_Mode);
}

/* 0xC0046745: offset 0 green_state (written). */
extern "C" s32 serve_GetGreenEthernet_Mode(u8 *rec)
{
	return serve_word_result(rec, rtl8363nb_GetGreenEthernet_Mode);
}
