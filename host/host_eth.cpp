// SPDX-License-Identifier: LicenseRef-Proprietary
// The host Ethernet driver stand-in: the hook registry, the board globals,
// and the dispatch lock of the kernel services. As in the kernel, removing
// the hooks waits for the hook calls in flight, and a process waiting for the
// lock in the killable way gives up when it is killed.
#include <condition_variable>
#include <mutex>

#include "host.h"

extern "C" {

int swap_port = 0;
int link_speed = 1000;
int rgmii_mode = 1;

} // extern "C"

namespace
{

std::mutex g_hooks_mutex;
std::condition_variable g_hooks_idle;
unsigned g_in_flight; // hook calls running
agn_rx_hook_t g_rx;
agn_tx_hook_t g_tx;
agn_ioctl_hook_t g_ioctl;
int g_flags = -1;

constexpr int ENODEV_STATUS = -19;
constexpr int EINTR_STATUS = -4;

// The dispatch lock: held or free, with its waiters. A kill ends the waits
// begun before it.
std::mutex g_lock_mutex;
std::condition_variable g_lock_cv;
bool g_held;
unsigned g_kill_gen;
unsigned g_waiters;

// The hook in slot, counted in flight until leave(); null when none.
template <typename Hook> Hook enter(const Hook &slot)
{
	std::lock_guard<std::mutex> lock(g_hooks_mutex);
	Hook h = slot;
	if (h)
		g_in_flight++;
	return h;
}

void leave()
{
	std::lock_guard<std::mutex> lock(g_hooks_mutex);
	if (--g_in_flight == 0)
		g_hooks_idle.notify_all();
}

template <typename Hook, typename... Args> int call(const Hook &slot, Args... args)
{
	const Hook h = enter(slot);
	if (!h)
		return ENODEV_STATUS;
	const int ret = h(nullptr, args...);
	leave();
	return ret;
}

} // namespace

extern "C" {

void agn_set_eth_sw_dep_hooks(agn_rx_hook_t rx, agn_tx_hook_t tx, agn_ioctl_hook_t ioctl, int flags)
{
	std::lock_guard<std::mutex> lock(g_hooks_mutex);
	g_rx = rx;
	g_tx = tx;
	g_ioctl = ioctl;
	g_flags = flags;
}

void agn_remove_eth_sw_dep_hooks(void)
{
	std::unique_lock<std::mutex> lock(g_hooks_mutex);
	g_rx = nullptr;
	g_tx = nullptr;
	g_ioctl = nullptr;
	g_flags = -1;
	g_hooks_idle.wait(lock, [] { return g_in_flight == 0; });
}

int sw_dispatch_lock_killable(void)
{
	std::unique_lock<std::mutex> lock(g_lock_mutex);
	const unsigned gen = g_kill_gen;
	g_waiters++;
	g_lock_cv.notify_all();
	g_lock_cv.wait(lock, [gen] { return !g_held || g_kill_gen != gen; });
	g_waiters--;
	if (g_held)
		return EINTR_STATUS;
	g_held = true;
	return 0;
}

void sw_dispatch_lock(void)
{
	std::unique_lock<std::mutex> lock(g_lock_mutex);
	g_waiters++;
	g_lock_cv.notify_all();
	g_lock_cv.wait(lock, [] { return !g_held; });
	g_waiters--;
	g_held = true;
}

void sw_dispatch_unlock(void)
{
	std::lock_guard<std::mutex> lock(g_lock_mutex);
	g_held = false;
	g_lock_cv.notify_all();
}

} // extern "C"

namespace host
{

bool eth_hooks_registered()
{
	std::lock_guard<std::mutex> lock(g_hooks_mutex);
	return g_rx && g_tx && g_ioctl;
}

int eth_register_flags()
{
	std::lock_guard<std::mutex> lock(g_hooks_mutex);
	return g_flags;
}

int eth_rx(sk_buff *skb, port_tag_info *info)
{
	return call(g_rx, skb, info);
}

int eth_tx(sk_buff *skb, port_tag_info *info)
{
	return call(g_tx, skb, info);
}

int eth_ioctl(unsigned int cmd, unsigned long arg)
{
	return call(g_ioctl, cmd, arg);
}

unsigned dispatch_waiters()
{
	std::lock_guard<std::mutex> lock(g_lock_mutex);
	return g_waiters;
}

void dispatch_kill_waiters()
{
	std::lock_guard<std::mutex> lock(g_lock_mutex);
	g_kill_gen++;
	g_lock_cv.notify_all();
}

void eth_set_board(int swap, int speed, int rgmii)
{
	swap_port = swap;
	link_speed = speed;
	rgmii_mode = rgmii;
}

} // namespace host
