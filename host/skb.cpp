// Socket buffers in user space, with the kernel's semantics for what the
// module uses: headroom, linear and paged data, clones sharing a header,
// pskb_expand_head and __pskb_pull_tail, and failure on request.
#include <cassert>
#include <cstring>
#include <memory>

#include "host.h"

namespace
{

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

struct sk_buff {
	std::shared_ptr<shared_info> sh;
	uint32_t data = 0;     // offset of the data start in sh->buf
	uint32_t len = 0;      // whole frame
	uint32_t data_len = 0; // bytes in fragments
	uint32_t frag_off = 0; // first fragment byte of this buffer
	bool cloned = false;
	bool nohdr = false;
};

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
	return s->len - s->data_len;
}

uint32_t tailroom(const sk_buff *s)
{
	return static_cast<uint32_t>(s->sh->buf.size()) - s->data - headlen(s);
}

bool header_cloned(const sk_buff *s)
{
	return s->cloned && (s->sh->refs - s->sh->payload_refs) != 1;
}

int expand_head(sk_buff *s, uint32_t nhead, uint32_t ntail)
{
	auto fresh = std::make_shared<shared_info>();
	fresh->buf.assign(nhead + s->sh->buf.size() + ntail, 0);
	copy_bytes(fresh->buf.data() + nhead, s->sh->buf.data(), s->sh->buf.size());
	fresh->frags.assign(s->sh->frags.begin() + s->frag_off, s->sh->frags.begin() + s->frag_off + s->data_len);
	s->sh->refs--;
	if (s->nohdr)
		s->sh->payload_refs--;
	s->sh = fresh;
	s->frag_off = 0;
	s->data += nhead;
	s->cloned = false;
	s->nohdr = false;
	g_allocs++;
	return 0;
}

} // namespace

extern "C" {

u8 *sw_skb_data(struct sk_buff *skb)
{
	return skb->sh->buf.data() + skb->data;
}

u32 sw_skb_len(const struct sk_buff *skb)
{
	return skb->len;
}

u32 sw_skb_headlen(const struct sk_buff *skb)
{
	return headlen(skb);
}

u32 sw_skb_headroom(const struct sk_buff *skb)
{
	return skb->data;
}

int sw_skb_header_cloned(const struct sk_buff *skb)
{
	return header_cloned(skb) ? 1 : 0;
}

u8 *sw_skb_push(struct sk_buff *skb, u32 len)
{
	assert(len <= skb->data && "skb_push under the head");
	skb->data -= len;
	skb->len += len;
	return sw_skb_data(skb);
}

u8 *sw_skb_pull(struct sk_buff *skb, u32 len)
{
	if (len > skb->len)
		return nullptr;
	assert(len <= headlen(skb) && "skb_pull into the fragments");
	skb->data += len;
	skb->len -= len;
	return sw_skb_data(skb);
}

int sw_pskb_expand_head_atomic(struct sk_buff *skb, u32 nhead, u32 ntail)
{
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
	if (delta > skb->data_len)
		return 0;
	if (tailroom(skb) < delta || header_cloned(skb))
		expand_head(skb, 0, delta + 128);
	copy_bytes(sw_skb_data(skb) + headlen(skb), skb->sh->frags.data() + skb->frag_off, delta);
	skb->frag_off += delta;
	skb->data_len -= delta;
	return 1;
}

} // extern "C"

namespace host
{

sk_buff *skb_new(const std::vector<uint8_t> &frame, const SkbShape &shape)
{
	auto *s = new sk_buff;
	s->sh = std::make_shared<shared_info>();
	const uint32_t total = static_cast<uint32_t>(frame.size());
	const uint32_t lin = shape.headlen < total ? shape.headlen : total;
	s->sh->buf.assign(shape.headroom + lin + shape.tailroom, 0);
	copy_bytes(s->sh->buf.data() + shape.headroom, frame.data(), lin);
	s->sh->frags.assign(frame.begin() + lin, frame.end());
	s->data = shape.headroom;
	s->len = total;
	s->data_len = total - lin;
	return s;
}

sk_buff *skb_clone(sk_buff *skb)
{
	auto *c = new sk_buff(*skb);
	skb->sh->refs++;
	skb->cloned = true;
	c->cloned = true;
	c->nohdr = false;
	return c;
}

void skb_header_release(sk_buff *skb)
{
	if (!skb->nohdr) {
		skb->nohdr = true;
		skb->sh->payload_refs++;
	}
}

void skb_free(sk_buff *skb)
{
	if (!skb)
		return;
	skb->sh->refs--;
	if (skb->nohdr)
		skb->sh->payload_refs--;
	delete skb;
}

std::vector<uint8_t> skb_bytes(const sk_buff *skb)
{
	const uint8_t *d = skb->sh->buf.data() + skb->data;
	std::vector<uint8_t> out(d, d + headlen(skb));
	out.insert(out.end(), skb->sh->frags.begin() + skb->frag_off,
	           skb->sh->frags.begin() + skb->frag_off + skb->data_len);
	return out;
}

uint32_t skb_headroom_of(const sk_buff *skb)
{
	return skb->data;
}

bool skb_is_cloned(const sk_buff *skb)
{
	return skb->cloned;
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
