// SPDX-License-Identifier: LicenseRef-Proprietary
// The command hook under fuzzing: a short script of commands, each a code
// (an index row or any 32-bit value), a caller buffer of the row's size, one
// short or one longer, or an unmapped address, and a chip failure scheduled
// at some call. After each command the dispatcher's and the operation's
// guarantees are checked:
//   - the status is one the row can return (row_statuses.h);
//   - a chip call that fails (injected, or refused by the chip) fails the
//     command, unless it is one whose result the module does not examine;
//   - on failure the caller's record is as it was sent;
//   - a return-only record comes back the same whatever the kernel stack
//     held before: every byte written by the operation or zeroed;
//   - nothing past the row's record is written.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/index.h"
#include "host/host.h"
#include "include/rtl8363nb_ops.h"
#include "input.h"
#include "model/model.h"
#include "row_statuses.h"

namespace
{

const s32 kFaultCodes[] = {
    CHIP_ERR_FAILED, CHIP_ERR_INPUT, CHIP_ERR_PORT_ID, CHIP_ERR_L2_NOT_FOUND, CHIP_ERR_TABLE_FULL, 1, -1, 0x7fffffff};

constexpr unsigned kMaxCommands = 4;

// Chip calls whose failure is no failure of the command: results the module
// does not examine, and the port check whose refusal only skips a port.
bool unexamined(const char *fn)
{
	return std::strcmp(fn, "rtk_switch_logPortMask_get") == 0 ||
	       std::strcmp(fn, "rtk_switch_logicalPortCheck") == 0;
}

// An address lookup that finds nothing answers, it does not fail: the
// module reads it as "no such entry".
bool answer(const model_call *call)
{
	return call->result == CHIP_ERR_L2_NOT_FOUND && std::strcmp(call->fn, "rtk_l2_addr_get") == 0;
}

// What the chip said during one command: the first examined call that
// failed.
struct ChipWatch {
	const char *failed = nullptr;
	s32 code = 0;
};
ChipWatch g_watch;

void watch_sink(const model_call *call, void *)
{
	if (call->result != 0 && !g_watch.failed && !unexamined(call->fn) && !answer(call)) {
		g_watch.failed = call->fn;
		g_watch.code = call->result;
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

// Fills the stack below the caller with a byte, so that a record buffer the
// dispatcher leaves undefined shows what was there.
__attribute__((noinline)) void poison_stack(uint8_t byte)
{
	volatile uint8_t area[8192];
	for (size_t i = 0; i < sizeof(area); i++)
		area[i] = byte;
}

s32 issue(u32 code, unsigned long addr)
{
	g_watch = {};
	return host::eth_ioctl(code, addr);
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
	const s32 injected = nth ? kFaultCodes[in.u8() % (sizeof(kFaultCodes) / sizeof(kFaultCodes[0]))] : 0;
	if (nth)
		model_fault_any(nth, injected);

	buf.reserve(1);
	host::umem_map(buf.data(), buf.size());
	model_call_count_clear();
	const unsigned long addr = bad ? host::umem_bad_address() : reinterpret_cast<unsigned long>(buf.data());
	poison_stack(0xA5);
	const s32 st = issue(code, addr);
	const ChipWatch chip = g_watch;
	const u32 calls = model_call_count();
	model_fault_clear();

	if (!row) {
		FUZZ_CHECK(st == ST_EOPNOTSUPP);
		FUZZ_CHECK(calls == 0);
		FUZZ_CHECK(buf == sent);
		host::umem_unmap(buf.data());
		return;
	}
	if (!fuzz::status_allowed(row, st, injected)) {
		fprintf(stderr, "%s returned %d (0x%08x)\n", row->op, st, (unsigned)st);
		FUZZ_CHECK(!"a status the row cannot return");
	}
	if (chip.failed && st == 0) {
		fprintf(stderr, "%s: %s returned 0x%08x, the command 0\n", row->op, chip.failed, (unsigned)chip.code);
		FUZZ_CHECK(!"a chip failure turned into success");
	}
	if (row->in && (bad || shorter)) {
		FUZZ_CHECK(st == ST_EFAULT);
		FUZZ_CHECK(calls == 0);
	}
	// A return-only row that could not copy back may have written part of a
	// short buffer; every other failure leaves the record as sent.
	if (st != 0 && !(st == ST_EFAULT && row->out && !row->in))
		FUZZ_CHECK(buf == sent);
	// Nothing beyond the row's record is ever written.
	const size_t rec = row->in > row->out ? row->in : row->out;
	for (size_t i = rec; i < buf.size(); i++)
		FUZZ_CHECK(buf[i] == sent[i]);
	if (!row->out && !bad)
		FUZZ_CHECK(buf == sent);

	// A return-only getter succeeds again on another stack: the same bytes.
	if (st == 0 && !row->in && row->out && !bad && !shorter) {
		// buf is the caller's memory: the command writes it behind its address.
		const std::vector<uint8_t> first = buf; // NOLINT(performance-unnecessary-copy-initialization)
		poison_stack(0x5A);
		FUZZ_CHECK(issue(code, addr) == 0);
		FUZZ_CHECK(buf == first);
	}
	host::umem_unmap(buf.data());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	host::log_set_echo(false);
	model_set_trace_sink(watch_sink, nullptr);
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
