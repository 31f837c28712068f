// SPDX-License-Identifier: LicenseRef-Proprietary
// User memory for the command hook: mapped ranges, and copies that stop at
// the first unmapped byte and report the bytes not copied.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "host.h"

namespace
{

struct range {
	uintptr_t start;
	size_t len;
};

std::mutex g_mutex;
std::vector<range> g_ranges;

// A blocked range (its start; 0: none), the copies waiting on it, and how
// the last release ended them.
std::condition_variable g_block_cv;
uintptr_t g_block;
unsigned g_blocked;
unsigned g_release_gen;
bool g_release_fail;

// The range check's bound: the top of user space, 47 bits on 64-bit hosts,
// 3 GiB on 32-bit ones (the ARMv5 build of the tests).
constexpr uintptr_t USER_LIMIT = sizeof(uintptr_t) == 8 ? uintptr_t(1) << (sizeof(uintptr_t) * 8 - 17) : 0xC0000000u;
constexpr uintptr_t BAD_ADDRESS = 0x1000; // never mapped

const range *range_of(uintptr_t addr)
{
	for (const range &r : g_ranges)
		if (addr >= r.start && addr - r.start < r.len)
			return &r;
	return nullptr;
}

// Bytes from addr on that lie in one mapped range (0 if unmapped).
size_t mapped_run(uintptr_t addr)
{
	const range *r = range_of(addr);
	return r ? r->len - (addr - r->start) : 0;
}

template <typename Copy> u32 copy_user(uintptr_t uaddr, u32 len, Copy copy)
{
	std::unique_lock<std::mutex> lock(g_mutex);
	const range *first = len ? range_of(uaddr) : nullptr;
	if (first && g_block && first->start == g_block) {
		const unsigned gen = g_release_gen;
		g_blocked++;
		g_block_cv.notify_all();
		g_block_cv.wait(lock, [gen] { return g_release_gen != gen; });
		g_blocked--;
		if (g_release_fail)
			return len;
	}
	u32 done = 0;
	while (done < len) {
		const size_t run = mapped_run(uaddr + done);
		if (run == 0)
			break;
		const u32 n = static_cast<u32>(std::min<size_t>(run, len - done));
		copy(done, uaddr + done, n);
		done += n;
	}
	return len - done;
}

} // namespace

extern "C" {

int sw_access_ok(unsigned long uaddr, u32 len)
{
	const uintptr_t end = uaddr + len;
	return end >= uaddr && end <= USER_LIMIT;
}

u32 sw_copy_from_user(void *to, unsigned long from, u32 len)
{
	return copy_user(from, len, [to](u32 off, uintptr_t src, u32 n) {
		std::memcpy(static_cast<uint8_t *>(to) + off, reinterpret_cast<const void *>(src), n);
	});
}

u32 sw_copy_to_user(unsigned long to, const void *from, u32 len)
{
	return copy_user(to, len, [from](u32 off, uintptr_t dst, u32 n) {
		std::memcpy(reinterpret_cast<void *>(dst), static_cast<const uint8_t *>(from) + off, n);
	});
}

} // extern "C"

namespace host
{

void umem_map(const void *addr, size_t len)
{
	std::lock_guard<std::mutex> lock(g_mutex);
	g_ranges.push_back({reinterpret_cast<uintptr_t>(addr), len});
}

void umem_unmap(const void *addr)
{
	std::lock_guard<std::mutex> lock(g_mutex);
	const auto a = reinterpret_cast<uintptr_t>(addr);
	g_ranges.erase(std::remove_if(g_ranges.begin(), g_ranges.end(), [a](const range &r) { return r.start == a; }),
	               g_ranges.end());
}

void umem_clear()
{
	std::lock_guard<std::mutex> lock(g_mutex);
	g_ranges.clear();
	g_block = 0;
}

void umem_block(const void *addr)
{
	std::lock_guard<std::mutex> lock(g_mutex);
	g_block = reinterpret_cast<uintptr_t>(addr);
}

unsigned umem_blocked()
{
	std::lock_guard<std::mutex> lock(g_mutex);
	return g_blocked;
}

void umem_release(bool fail)
{
	std::lock_guard<std::mutex> lock(g_mutex);
	g_block = 0;
	g_release_fail = fail;
	g_release_gen++;
	g_block_cv.notify_all();
}

unsigned long umem_bad_address()
{
	return BAD_ADDRESS;
}

unsigned long umem_kernel_address()
{
	return USER_LIMIT;
}

} // namespace host
