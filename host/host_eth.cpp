// The host Ethernet driver stand-in: the hook registry, the board globals,
// and the dispatch lock its control path offers.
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
std::mutex g_dispatch_mutex;
agn_rx_hook_t g_rx;
agn_tx_hook_t g_tx;
agn_ioctl_hook_t g_ioctl;
int g_flags = -1;

constexpr int ENODEV_STATUS = -19;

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
	std::lock_guard<std::mutex> lock(g_hooks_mutex);
	g_rx = nullptr;
	g_tx = nullptr;
	g_ioctl = nullptr;
	g_flags = -1;
}

void sw_dispatch_lock(void)
{
	g_dispatch_mutex.lock();
}

void sw_dispatch_unlock(void)
{
	g_dispatch_mutex.unlock();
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
	agn_rx_hook_t rx;
	{
		std::lock_guard<std::mutex> lock(g_hooks_mutex);
		rx = g_rx;
	}
	return rx ? rx(nullptr, skb, info) : ENODEV_STATUS;
}

int eth_tx(sk_buff *skb, port_tag_info *info)
{
	agn_tx_hook_t tx;
	{
		std::lock_guard<std::mutex> lock(g_hooks_mutex);
		tx = g_tx;
	}
	return tx ? tx(nullptr, skb, info) : ENODEV_STATUS;
}

int eth_ioctl(unsigned int cmd, unsigned long arg)
{
	agn_ioctl_hook_t ioctl;
	{
		std::lock_guard<std::mutex> lock(g_hooks_mutex);
		ioctl = g_ioctl;
	}
	return ioctl ? ioctl(nullptr, cmd, arg) : ENODEV_STATUS;
}

void eth_set_board(int swap, int speed, int rgmii)
{
	swap_port = swap;
	link_speed = speed;
	rgmii_mode = rgmii;
}

} // namespace host
