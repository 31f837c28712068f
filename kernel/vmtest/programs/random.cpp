// SPDX-License-Identifier: LicenseRef-Proprietary
// vm-random: exits 0 when the kernel's random pool is initialised (a
// getrandom() of 16 bytes would not block), 1 with the reason when it is not.
// The emulated boards have no entropy source: on Linux 4.4 the pool is still
// not initialised minutes after boot, and a client that asks getrandom() for
// its keys (wpa_supplicant's crypto library does) waits until it is.
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main()
{
	unsigned char buf[16];
	if (getrandom(buf, sizeof buf, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof buf))
		return 0;
	printf("getrandom() would block: %s\n", errno == EAGAIN ? "the pool is not initialised" : strerror(errno));
	return 1;
}
