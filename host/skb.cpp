// SPDX-License-Identifier: LicenseRef-Proprietary
// Socket buffers in user space, with the kernel's semantics for what the
// module uses: headroom, linear and paged data, clones sharing a header,
// pskb_expand_head and __pskb_pull_tail, and failure on request.
#include <cassert>
#include <cstring>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "host.h"

namespace
{

// Models a packet buffer as a small per-buffer part (pointers, lengths, flags) over a data block
// that clones share. skb_new() splits a frame into linear and paged bytes, and skb_clone() adds a
// buffer on the same block. expand_head() moves one buffer to a private, larger block;
// sw_pskb_pull_tail() brings paged bytes into the linear part and calls it when room is short or
// the header is shared. The head and data pointers point into buf, so they must be read again
// after either call. Nothing here locks.
struct shared_info {
	int refs = 1;               // references to the data
	int payload_refs = 0;       // of which cover only the payload
	std::vector<uint8_t> buf;   // head .. end
	std::vector<uint8_t> frags; // paged data
};

unsigned g_fail_expand;
unsigned g_fail_pull;
long g_last_growth = -1;
uint64_t g_allocs;

} // namespace

// The fields the module reads in place come first, laid out as
// platform/skb_host.h says; the rest is the stand-in's own.
struct skb_state {
	// Ownership of the bytes rests with this pointer; refs and payload_refs are separate counts
	// that only answer whether the header is shared.
	std::shared_ptr<shared_info> sh;
	uint32_t frag_off = 0; // first fragment byte of this buffer
	bool nohdr = false;
};

struct sk_buff {
	sw_skb_host_fields k;
	skb_state *st;
};
static_assert(std::is_standard_layout_v<sk_buff> && offsetof(sk_buff, k) == 0, "the fields at the buffer's start");

namespace
{

// memcpy that accepts an empty range at a null address (an empty vector's).
void copy_bytes(void *to, const void *from, size_t n)
{
	if (n)
		std::memcpy(to, from, n);
}

uint32_t headlen(const sk_buff *s)
{
	return s->k.len - s->k.data_len;
}

uint32_t headroom(const sk_buff *s)
{
	return static_cast<uint32_t>(s->k.data - s->k.head);
}

uint32_t tailroom(const sk_buff *s)
{
	// With 32 bytes of headroom, 60 linear and a buf of 124, this gives 124 - 32 - 60 = 32.
	return static_cast<uint32_t>(s->st->sh->buf.size()) - headroom(s) - headlen(s);
}

bool cloned(const sk_buff *s)
{
	// The flag stays set after the other buffer is freed, so it alone does not prove sharing;
	// sw_pskb_pull_tail() also asks header_shared().
	return s->k.flags & SW_SKB_CLONED_MASK;
}

bool header_shared(const sk_buff *s)
{
	// Two references of which one covers only the payload leave 2 - 1 = 1 header user: not shared.
	return (s->st->sh->refs - s->st->sh->payload_refs) != 1;
}

const uint8_t *frags(const sk_buff *s)
{
	return s->st->sh->frags.data() + s->st->frag_off;
}

int expand_head(sk_buff *s, uint32_t nhead, uint32_t ntail)
{
	auto fresh = std::make_shared<shared_info>();
	auto &old = s->st->sh;
	fresh->buf.assign(nhead + old->buf.size() + ntail, 0);
	copy_bytes(fresh->buf.data() + nhead, old->buf.data(), old->buf.size());
	// Only the paged bytes this buffer still has are copied, which is why frag_off restarts at 0
	// below.
	fresh->frags.assign(frags(s), frags(s) + s->k.data_len);
	// Measured before head and data move; the new headroom is this plus nhead.
	const uint32_t room = headroom(s);
	// The buffers left on the old block must no longer count this one, or their header would still
	// look shared.
	old->refs--;
	if (s->st->nohdr)
		old->payload_refs--;
	old = fresh;
	s->st->frag_off = 0;
	s->k.head = fresh->buf.data();
	s->k.data = s->k.head + nhead + room;
	s->k.flags &= static_cast<uint8_t>(~SW_SKB_CLONED_MASK);
	s->st->nohdr = false;
	g_allocs++;
	return 0;
}

} // namespace

extern "C" {

int sw_skb_shared_header(const struct sk_buff *skb)
{
	return header_shared(skb) ? 1 : 0;
}

void *skb_push(struct sk_buff *skb, unsigned int len)
{
	skb->k.data -= len;
	skb->k.len += len;
	assert(skb->k.data >= skb->k.head && "skb_push under the head");
	return skb->k.data;
}

void *skb_pull(struct sk_buff *skb, unsigned int len)
{
	// Beyond the whole frame the call returns null and changes nothing; beyond the linear part
	// alone it asserts.
	if (len > skb->k.len)
		return nullptr;
	assert(len <= headlen(skb) && "skb_pull into the fragments");
	skb->k.len -= len;
	skb->k.data += len;
	return skb->k.data;
}

int sw_pskb_expand_head_atomic(struct sk_buff *skb, u32 nhead, u32 ntail)
{
	// Recorded before the failure check, so a refused request shows too. Growth made by
	// sw_pskb_pull_tail() bypasses both.
	g_last_growth = nhead;
	if (g_fail_expand) {
		g_fail_expand--;
		return -12; // ENOMEM
	}
	return expand_head(skb, nhead, ntail);
}

int sw_pskb_pull_tail(struct sk_buff *skb, u32 delta)
{
	if (g_fail_pull) {
		g_fail_pull--;
		return 0;
	}
	if (delta > skb->k.data_len)
		return 0;
	// The copy writes behind the linear bytes, so it needs delta bytes of room there and a block
	// whose header no clone uses.
	if (tailroom(skb) < delta || (cloned(skb) && header_shared(skb)))
		expand_head(skb, 0, delta + 128);
	// Copy first, since headlen() grows as data_len shrinks. With len 100, data_len 40 and delta
	// 10, the bytes land at data + 60; then headlen is 70 and len is still 100.
	copy_bytes(skb->k.data + headlen(skb), frags(skb), delta);
	skb->st->frag_off += delta;
	skb->k.data_len -= delta;
	return 1;
}

} // extern "C"

namespace host
{

sk_buff *skb_new(const std::vector<uint8_t> &frame, const SkbShape &shape)
{
	auto *s = new sk_buff{};
	s->st = new skb_state;
	auto &sh = s->st->sh;
	sh = std::make_shared<shared_info>();
	const uint32_t total = static_cast<uint32_t>(frame.size());
	const uint32_t lin = shape.headlen < total ? shape.headlen : total;
	sh->buf.assign(shape.headroom + lin + shape.tailroom, 0);
	copy_bytes(sh->buf.data() + shape.headroom, frame.data(), lin);
	sh->frags.assign(frame.begin() + lin, frame.end());
	s->k.head = sh->buf.data();
	s->k.data = s->k.head + shape.headroom;
	s->k.len = total;
	s->k.data_len = total - lin;
	return s;
}

sk_buff *skb_clone(sk_buff *skb)
{
	auto *c = new sk_buff(*skb);
	c->st = new skb_state(*skb->st);
	skb->st->sh->refs++;
	skb->k.flags |= SW_SKB_CLONED_MASK;
	c->k.flags |= SW_SKB_CLONED_MASK;
	// The clone's reference counts as a full one. An inherited true would make skb_free() lower
	// payload_refs twice for one release.
	c->st->nohdr = false;
	return c;
}

void skb_header_release(sk_buff *skb)
{
	// Repeated releases count once, matching the single decrement in skb_free() or expand_head().
	if (!skb->st->nohdr) {
		skb->st->nohdr = true;
		skb->st->sh->payload_refs++;
	}
}

void skb_free(sk_buff *skb)
{
	if (!skb)
		return;
	skb->st->sh->refs--;
	if (skb->st->nohdr)
		skb->st->sh->payload_refs--;
	delete skb->st;
	delete skb;
}

std::vector<uint8_t> skb_bytes(const sk_buff *skb)
{
	std::vector<uint8_t> out(skb->k.data, skb->k.data + headlen(skb));
	out.insert(out.end(), frags(skb), frags(skb) + skb->k.data_len);
	return out;
}

uint32_t skb_headroom_of(const sk_buff *skb)
{
	return headroom(skb);
}

bool skb_is_cloned(const sk_buff *skb)
{
	return cloned(skb);
}

void skb_fail_expand(unsigned n)
{
	g_fail_expand = n;
}

void skb_fail_pull_tail(unsigned n)
{
	g_fail_pull = n;
}

long skb_last_expand_growth()
{
	return g_last_growth;
}

void skb_reset_stats()
{
	// Also cancels requested failures that have not been used up.
	g_last_growth = -1;
	g_allocs = 0;
	g_fail_expand = 0;
	g_fail_pull = 0;
}

uint64_t skb_allocations()
{
	return g_allocs;
}

} // namespace host
