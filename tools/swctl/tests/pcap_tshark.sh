#!/bin/sh
# SPDX-License-Identifier: LicenseRef-Proprietary
# Writes frames through both hooks to a capture with swctl --pcap and reads
# it back with tshark: four packets, each hook's frame before and after.
set -eu
swctl=$1
if ! command -v tshark >/dev/null 2>&1; then
	echo "swctl-pcap-test: SKIP: tshark is not installed and could not be installed"
	exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
addrs="01005e000001 020000000002"
ipv4="45000014000000004001f97ec0a80001e0000001"
"$swctl" --sim --pcap "$tmp/hooks.pcap" -f - >/dev/null <<SCRIPT
rx $addrs 8899040000000001 0800 $ipv4
tx 0100000002000000 $addrs 0800 $ipv4
SCRIPT
fields() {
	tshark -r "$tmp/hooks.pcap" -T fields -E separator=' ' -e frame.number -e eth.type "$@" 2>/dev/null
}
got=$(fields | tr '\n' ';')
# Before and after the receive hook, then before and after the transmit hook.
want="1 0x8899;2 0x0800;3 0x0800;4 0x8899;"
if [ "$got" != "$want" ]; then
	echo "swctl-pcap-test: FAIL: tshark read '$got', expected '$want'"
	exit 1
fi
# The untagged frames are whole IPv4 packets to 224.0.0.1.
dst=$(tshark -r "$tmp/hooks.pcap" -Y 'frame.number==2' -T fields -e ip.dst 2>/dev/null)
if [ "$dst" != "224.0.0.1" ]; then
	echo "swctl-pcap-test: FAIL: frame 2 reads as '$dst', expected IPv4 to 224.0.0.1"
	exit 1
fi
echo "swctl-pcap-test: ok"
