#!/bin/sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# A pcapng capture written by swctl: each frame on the interface of the hook
# or chip port where it was seen, with its direction, what befell it and the
# virtual clock's time on the calendar; the CPU tag read by swctl's
# dissector; and every example's frames decode in tshark without a
# malformed packet.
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
SOURCE_DATE_EPOCH=1767225600 "$swctl" --sim --pcap "$tmp/ports.pcapng" -f - >/dev/null <<SCRIPT
model frame pc ffffffffffff 020000000001 $arp
model tick 1500
model frame lan 020000000001 020000000003 0800 4500002e000000004011f6d4c0a80103c0a80101 c351c350001a0000 000000000000000000000000000000000000
SCRIPT
got=$(tshark -r "$tmp/ports.pcapng" -T fields -E separator=' ' -e frame.interface_name \
	-e frame.packet_flags_direction -e frame.comment -e frame.time_epoch 2>/dev/null | tr '\n' ';')
# The broadcast from the PC port floods to the LAN and CPU ports, and the
# CPU's copy goes on through the receive hook; 1.5 s later a unicast to the
# PC, whose address the switch learned. The clock's reading at the start is
# SOURCE_DATE_EPOCH.
t0=1767225600
want="pc 0x00000001 in $t0.000000000;lan 0x00000002 out $t0.000000000;cpu 0x00000002 out $t0.000000000;"
want="${want}rx-hook 0x00000001 before $t0.000000000;rx-hook 0x00000001 after $t0.000000000;"
want="${want}lan 0x00000001 in $((t0 + 1)).500000000;pc 0x00000002 out $((t0 + 1)).500000000;"
if [ "$got" != "$want" ]; then
	echo "swctl-pcapng-test: FAIL: tshark read"
	echo "  $got"
	echo "expected"
	echo "  $want"
	exit 1
fi
fail() {
	echo "swctl-pcapng-test: FAIL: $1"
	echo "  $2"
	echo "expected"
	echo "  $3"
	exit 1
}
# Without SOURCE_DATE_EPOCH the capture starts now, not in 1970.
"$swctl" --sim --pcap "$tmp/now.pcapng" -f - >/dev/null <<SCRIPT
model frame pc ffffffffffff 020000000001 $arp
SCRIPT
got=$(tshark -r "$tmp/now.pcapng" -c 1 -T fields -e frame.time_epoch 2>/dev/null)
[ "${got%%.*}" -ge "$(($(date +%s) - 86400))" ] 2>/dev/null || fail "a capture's times without SOURCE_DATE_EPOCH" "$got" "today"
# What befell a frame, in its comment: a mirror copy, a drop and its reason.
"$swctl" --sim --pcap "$tmp/fate.pcapng" -f - >/dev/null <<SCRIPT
mirror set pc cpu
model frame lan ffffffffffff 020000000003 $arp
model frame pc 020000000003 020000000001 $arp
vlan mode dot1q
model frame pc ffffffffffff 020000000001 8100 0fff $arp
SCRIPT
got=$(tshark -r "$tmp/fate.pcapng" -Y 'frame.interface_name != "rx-hook"' -T fields -E separator=' ' \
	-e frame.interface_name -e frame.comment 2>/dev/null | tr '\n' ';')
want="lan in;pc out;cpu out;pc in;lan out;cpu out, mirror copy;pc in, dropped: vid4095;cpu out, mirror copy;"
[ "$got" = "$want" ] || fail "comments" "$got" "$want"
# The CPU tag by swctl's dissector: the port a frame came in on, or the
# ports the host sends it to, and the frame's own protocol after the tag.
lua="$src/tools/swctl/wireshark/rtl8363nb-cputag.lua"
SOURCE_DATE_EPOCH=$t0 "$swctl" --sim --pcap "$tmp/tag.pcapng" -f - >/dev/null <<SCRIPT
model frame lan ffffffffffff 020000000003 $arp
tx 0100000003000000 ffffffffffff 020000000009 $arp
tx 0100000002000000 ffffffffffff 020000000009 $arp
tx 0000000000000000 ffffffffffff 020000000009 $arp
SCRIPT
got=$(tshark -X lua_script:"$lua" -r "$tmp/tag.pcapng" -Y rtl8363nb_cputag -T fields -E separator=, \
	-e frame.interface_name -e rtl8363nb_cputag.direction -e rtl8363nb_cputag.role -e rtl8363nb_cputag.port \
	-e rtl8363nb_cputag.dest -e arp.src.hw_mac 2>/dev/null | tr '\n' ';')
want="cpu,to the host,lan,3,,02:00:00:00:00:01;rx-hook,to the host,lan,3,,02:00:00:00:00:01;"
want="${want}tx-hook,to the switch,pc,lan,,0x0a,02:00:00:00:00:01;tx-hook,to the switch,pc,,0x02,02:00:00:00:00:01;"
want="${want}tx-hook,to the switch,none,,,02:00:00:00:00:01;"
[ "$got" = "$want" ] || fail "the CPU tag by the dissector" "$got" "$want"
bad=$(tshark -X lua_script:"$lua" -r "$tmp/tag.pcapng" -Y '_ws.malformed || _ws.expert.severity >= warning' \
	-T fields -e frame.number -e _ws.expert.message 2>/dev/null || true)
[ -z "$bad" ] || fail "the dissector's frames decode cleanly" "$bad" "nothing"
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
# The examples that send frames are the simulated switch's (NAME-sim.swctl);
# the device's examples hold commands only.
sim_examples=0
for f in "$src"/examples/*-sim.swctl; do
	[ -f "$f" ] || continue
	sim_examples=$((sim_examples + 1))
	"$swctl" --sim --pcap "$tmp/example.pcapng" -f "$f" >/dev/null
	n=$(tshark -r "$tmp/example.pcapng" 2>/dev/null | wc -l)
	bad=$(tshark -r "$tmp/example.pcapng" -Y '_ws.malformed || _ws.expert.severity >= warning' -T fields \
		-e frame.number -e _ws.expert.message 2>/dev/null || true)
	if [ "$n" -eq 0 ] || [ -n "$bad" ]; then
		echo "swctl-pcapng-test: FAIL: $(basename "$f"): $n packets; not decoded cleanly: $bad"
		exit 1
	fi
done
if [ "$sim_examples" -eq 0 ]; then
	echo "swctl-pcapng-test: FAIL: no example of the simulated switch (examples/*-sim.swctl)"
	exit 1
fi
echo "swctl-pcapng-test: ok"
