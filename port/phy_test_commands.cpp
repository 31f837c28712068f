/* Command records of PHY reset, test modes and the LED test. */
#include "record.h"

/* 0xC0046733: offset 0 port selection mask. */
extern "C" s32 serve_ResetLinkOnPort(u8 *rec)
{
	return serve_word(rec, rtl8363nb_ResetLinkOnPort);
}

/* 0xC0046734: offset 0 port selection mask. */
extern "C" s32 serve_RestartAutoNeg(u8 *rec)
{
	return serve_word(rec, rtl8363nb_RestartAutoNeg);
}

/* 0xC0086725: offset 0 port selection mask, offset 4 test_mode. */
extern "C" s32 serve_SetTestMode(u8 *rec)
{
	return serve_mask_value(rec, rtl8363nb_SetTestMode);
}

/* 0xC0086726: offset 0 port selection mask, offset 4 test_mode (written). */
extern "C" s32 serve_GetTestMode(u8 *rec)
{
	return serve_mask_result(rec, rtl8363nb_GetTestMode);
}

/* 0xC0046724: offset 0 led_test_mode. */
extern "C" s32 serve_EthernetLedTest(u8 *rec)
{
	return serve_word(rec, rtl8363nb_EthernetLedTest);
}
