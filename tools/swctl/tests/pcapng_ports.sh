#!/bin/sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# A pcapng capture written by swctl: each frame on the interface of the hook
# or chip port where it was seen, with its direction and the virtual clock's
# time; and every example's frames decode in tshark without a malformed
# packet.
set -eu
swctl=$1
src=$2
if ! command -v tshark >/dev/null 2>&1; then
	echo "swctl-pcapng-test: SKIP: tshark is not installed and could not be installed"
	exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
arp="0806 0001080006040001 020000000001 c0a80101 000000000000 c0a801fe 000000000000000000000000000000000000"
"$swctl" --sim --pcap "$tmp/ports.pcapng" -f - >/dev/null <<SCRIPT
model frame pc ffffffffffff 020000000001 $arp
model tick 1500
model frame lan 020000000001 020000000003 0800 4500002e000000004011f6d4c0a80103c0a80101 c351c350001a0000 000000000000000000000000000000000000
SCRIPT
got=$(tshark -r "$tmp/ports.pcapng" -T fields -E separator=' ' -e frame.interface_name \
	-e frame.packet_flags_direction -e frame.comment -e frame.time_epoch 2>/dev/null | tr '\n' ';')
# The broadcast from the PC port floods to the LAN and CPU ports, and the
# CPU's copy goes on through the receive hook; 1.5 s later a unicast to the
# PC, whose address the switch learned.
want="pc 0x00000001 in 0.000000000;lan 0x00000002 out 0.000000000;cpu 0x00000002 out 0.000000000;"
want="${want}rx-hook 0x00000001 before 0.000000000;rx-hook 0x00000001 after 0.000000000;"
want="${want}lan 0x00000001 in 1.500000000;pc 0x00000002 out 1.500000000;"
if [ "$got" != "$want" ]; then
	echo "swctl-pcapng-test: FAIL: tshark read"
	echo "  $got"
	echo "expected"
	echo "  $want"
	exit 1
fi
# The ports are named as swap_port maps them, the chip port in the
# description; a change of swap_port during the capture adds interfaces
# that say the new mapping.
"$swctl" --sim --swap-port 1 --pcap "$tmp/swap.pcapng" -f - >/dev/null <<SCRIPT
model frame pc ffffffffffff 020000000001 $arp
set swap_port 0
model frame pc ffffffffffff 020000000001 $arp
SCRIPT
got=$(tshark -r "$tmp/swap.pcapng" -T fields -E separator=, -e frame.interface_name \
	-e frame.interface_description 2>/dev/null | sort -u | tr '\n' ';')
want="cpu,CPU port: switch chip port 16;lan,LAN port: switch chip port 1;lan,LAN port: switch chip port 3;"
want="${want}pc,PC port: switch chip port 1;pc,PC port: switch chip port 3;rx-hook,receive hook: frames from the switch to the host;"
if [ "$got" != "$want" ]; then
	echo "swctl-pcapng-test: FAIL: interface names and descriptions under swap_port"
	echo "  $got"
	echo "expected"
	echo "  $want"
	exit 1
fi
for f in "$src"/examples/*.swctl; do
	"$swctl" --sim --pcap "$tmp/example.pcapng" -f "$f" >/dev/null
	n=$(tshark -r "$tmp/example.pcapng" 2>/dev/null | wc -l)
	bad=$(tshark -r "$tmp/example.pcapng" -Y '_ws.malformed || _ws.expert.severity >= warning' -T fields \
		-e frame.number -e _ws.expert.message 2>/dev/null || true)
	if [ "$n" -eq 0 ] || [ -n "$bad" ]; then
		echo "swctl-pcapng-test: FAIL: $(basename "$f"): $n packets; not decoded cleanly: $bad"
		exit 1
	fi
done
echo "swctl-pcapng-test: ok"
