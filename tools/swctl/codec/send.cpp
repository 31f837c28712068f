// SPDX-License-Identifier: LicenseRef-Proprietary
#include "send.h"

#include "codec.h"
#include "output.h"

namespace swctl
{

// Runs one command end to end: the encoded record is handed to the backend, which overwrites it in
// place, and it is decoded and formatted when the status is 0.
Sent send(const Parsed &p, Backend &backend)
{
	Sent r;
	r.rec = encode(p);
	r.status = backend.ioctl(p.def->code, r.rec);
	if (r.status == 0) {
		r.values = decode(*p.def, r.rec);
		r.texts = decode_texts(*p.def, r.rec);
		r.lines = format_output(p, r.values, r.texts);
	}
	return r;
}

} // namespace swctl
