// The command hook under fuzzing: a short script of commands, each a code
// (an index row or any 32-bit value), a caller buffer of the row's size, one
// short or one longer, or an unmapped address, and a chip failure scheduled
// at some call. After each command the dispatcher's guarantees are checked.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/index.h"
#include "host/host.h"
#include "include/rtl8363nb_ops.h"
#include "input.h"
#include "model/model.h"

namespace
{

const s32 kFaultCodes[] = {
    CHIP_ERR_FAILED, CHIP_ERR_INPUT, CHIP_ERR_PORT_ID, CHIP_ERR_L2_NOT_FOUND, CHIP_ERR_TABLE_FULL, 1, -1, 0x7fffffff};

constexpr unsigned kMaxCommands = 4;

bool status_allowed(s32 st, s32 injected)
{
	switch (st) {
	case 0:
	case ST_EPERM_COUNTERS:
	case ST_EIO:
	case ST_EFAULT:
	case ST_EINVAL:
	case ST_EOPNOTSUPP:
		return true;
	default:
		// A chip code passed on: the one injected or one of the model's own.
		return st == injected || (st >= CHIP_ERR_FAILED && st <= 0x000600FF);
	}
}

void load()
{
	model_fault_clear();
	rtl8363nb_exit();
	host::umem_clear();
	model_power_on();
	if (rtl8363nb_init() != 0)
		abort();
	host::log_clear();
}

void one_command(fuzz::Input &in)
{
	u32 rows_n = 0;
	const cmd_row *rows = rtl8363nb_command_index(&rows_n);
	const uint8_t sel = in.u8();
	const cmd_row *row = nullptr;
	u32 code;
	if (sel < 0xF0) {
		row = &rows[sel % rows_n];
		code = row->code;
	} else {
		code = in.le32();
		row = rtl8363nb_command_lookup(code);
	}
	const uint8_t flags = in.u8();
	const bool bad = flags & 0x01;
	host::eth_set_board((flags >> 3) & 1, (flags & 0x10) ? 100 : 1000, (flags & 0x20) ? 0 : 1);

	size_t size = row ? (row->in > row->out ? row->in : row->out) : in.u8() % 32;
	const bool guard = flags & 0x04;
	const bool shorter = (flags & 0x02) && size > 0 && !guard;
	if (shorter)
		size--;
	if (guard)
		size++;
	std::vector<uint8_t> buf = in.bytes(size);
	const std::vector<uint8_t> sent = buf;

	const uint8_t nth = in.u8();
	const s32 injected = kFaultCodes[in.u8() % (sizeof(kFaultCodes) / sizeof(kFaultCodes[0]))];
	if (nth)
		model_fault_any(nth, injected);

	buf.reserve(1);
	host::umem_map(buf.data(), buf.size());
	model_call_count_clear();
	const unsigned long addr = bad ? host::umem_bad_address() : reinterpret_cast<unsigned long>(buf.data());
	const s32 st = host::eth_ioctl(code, addr);
	const u32 calls = model_call_count();
	host::umem_unmap(buf.data());
	model_fault_clear();

	FUZZ_CHECK(status_allowed(st, injected));
	if (!row) {
		FUZZ_CHECK(st == ST_EOPNOTSUPP);
		FUZZ_CHECK(calls == 0);
		FUZZ_CHECK(buf == sent);
		return;
	}
	if (row->in && (bad || shorter)) {
		FUZZ_CHECK(st == ST_EFAULT);
		FUZZ_CHECK(calls == 0);
	}
	if (st != 0 && !(st == ST_EFAULT && row->out && !row->in))
		FUZZ_CHECK(buf == sent);
	// Nothing beyond the row's record is ever written.
	const size_t rec = row->in > row->out ? row->in : row->out;
	for (size_t i = rec; i < buf.size(); i++)
		FUZZ_CHECK(buf[i] == sent[i]);
	if (!row->out && !bad)
		FUZZ_CHECK(buf == sent);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	host::log_set_echo(false);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Input in(data, size);
	load();
	const unsigned n = in.u8() % kMaxCommands + 1;
	for (unsigned i = 0; i < n && !in.done(); i++) {
		one_command(in);
		host::log_clear();
	}
	return 0;
}
