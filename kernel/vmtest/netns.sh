#!/bin/sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# The test machine as a device with a PC and a LAN plugged in: the far ends
# of the PC and LAN cables (the host-driver stand-in's `pc` and `lan`
# network devices) each in a network namespace of that name, the host on
# its interface to the switch's CPU port (eth0), all on one subnet.
#
#   sw-netns up      namespaces made, devices moved and addressed, links up
#   sw-netns down    namespaces removed (the devices come back to the host)
#   sw-netns help    how to use them
#   sw-netns check   fails, saying why, when the devices are not there
#
# Addresses: host 10.0.0.1, pc 10.0.0.2, lan 10.0.0.3 (/24).
# Debian's ip, not busybox's (traffic.sh writes the functions to $ENV).
[ -n "${ENV:-}" ] && [ -f "$ENV" ] && . "$ENV"
HOSTIF=${HOSTIF:-eth0}
HOST_IP=10.0.0.1
PC_IP=10.0.0.2
LAN_IP=10.0.0.3

# The stand-in's devices: the host's in the host's namespace, pc and lan in
# theirs or not yet moved.
devices_there() {
	command -v ip >/dev/null && ip -V 2>&1 | grep -q iproute2 || { echo "no iproute2 ip in this machine"; return 1; }
	[ -d /sys/class/net/$HOSTIF ] || { echo "no network device $HOSTIF (the host-driver stand-in registers none)"; return 1; }
	for d in pc lan; do
		[ -d /sys/class/net/$d ] || in_ns_has $d || { echo "no network device $d (the host-driver stand-in registers none)"; return 1; }
	done
}
in_ns_has() { [ -e /run/netns/$1 ] && ip netns exec "$1" test -d /sys/class/net/$1 2>/dev/null; }

up() {
	why=$(devices_there) || { echo "sw-netns: $why" >&2; return 1; }
	ip link set lo up
	for ns in pc lan; do
		[ -e /run/netns/$ns ] || ip netns add $ns || return 1
		if [ -d /sys/class/net/$ns ]; then ip link set $ns netns $ns || return 1; fi
		ip -n $ns link set lo up
		ip -n $ns link set $ns up
	done
	ip addr flush dev $HOSTIF
	ip addr add $HOST_IP/24 dev $HOSTIF
	ip link set $HOSTIF up
	ip -n pc addr flush dev pc
	ip -n pc addr add $PC_IP/24 dev pc
	ip -n lan addr flush dev lan
	ip -n lan addr add $LAN_IP/24 dev lan
}

down() {
	for ns in pc lan; do
		[ -e /run/netns/$ns ] && ip netns del $ns
	done
	ip addr flush dev $HOSTIF 2>/dev/null
	true
}

help() {
	cat <<EOF
sw-netns: a PC on the switch's PC port (namespace pc, $PC_IP), the LAN on its LAN port (namespace lan, $LAN_IP);
sw-netns: this host on $HOSTIF, the CPU port ($HOST_IP). Try:
sw-netns:   ping -c 3 $PC_IP                        the host to the PC, through the hooks and the switch
sw-netns:   ip netns exec pc ping -c 3 $LAN_IP     the PC to the LAN, the switch alone
sw-netns:   ip netns exec lan tcpdump -Z root -e -n -i lan &   what the LAN sees (Ctrl-C; kill %1)
sw-netns:   swctl vlan show; swctl vlan create 10; swctl vlan add 10 pc untagged pc; ...
sw-netns:   ip link add link $HOSTIF name $HOSTIF.10 type vlan id 10   the host in VLAN 10
EOF
}

case ${1:-} in
up) up ;;
down) down ;;
help) help ;;
check) devices_there ;;
*)
	echo "usage: sw-netns up|down|help|check" >&2
	exit 2
	;;
esac
