# SPDX-License-Identifier: LicenseRef-Proprietary
# Sourced by init.sh: the traffic phase. The kernel's own network stack and
# clients nobody here wrote (busybox's, and Debian's ip, ping, tcpdump,
# iperf3, hostapd and wpa_supplicant with their libraries, run.sh's
# tools.sh) send real packets through the host-driver stand-in's eth0, the
# hooks, the switch model and its PC and LAN ports, which sw-netns puts in
# namespaces of their own. Each check prints a TAP line; a missing tool or
# device is a skip that says why.
#
# phase_traffic runs the checks; traffic_under PHASE runs another phase (the
# storm, the reloads) with a ping flood and iperf3 going, and checks the
# traffic resumes after it and after each reload of the switch module.
# From /vmtest.conf: IPERF_SECONDS (each way, default 10).

# Debian's programs (tools.sh, in /usr/local/bin) stand before busybox's
# applets: first on the PATH for the programs they run, and, as busybox's
# shell runs its own applets before it searches the PATH, each a function
# of that shell; the console shell reads the functions from $ENV.
export PATH=/usr/local/bin:$PATH
for t in /usr/local/bin/*; do
	[ -x "$t" ] && echo "${t##*/}() { $t \"\$@\"; }"
done >/tmp/tools.shrc
export ENV=/tmp/tools.shrc
. $ENV
TR=/tmp/traffic
HOSTIF=${HOSTIF:-eth0}
IPERF_SECONDS=${IPERF_SECONDS:-10}
# IP sizes of the pings (bytes of the IP packet, 1500 the MTU), DF set.
PING_SIZES="60 61 64 100 512 1000 1400 1499 1500"
HAVE=" "
DEVICES_WHY=
# Frames of eth0 that reached the transmit hook with a shared header,
# counted by the stand-in.
TX_SHARED=/sys/module/agn_eth_standin/parameters/tx_shared_header

skip() { echo "ok - $1 # SKIP $2"; }
inns() {
	ns=$1
	shift
	if [ "$ns" = host ]; then "$@"; else ip netns exec "$ns" "$@"; fi
}
# need NAME TOOL...: true when the devices and the tools are there; else
# the check is skipped, with the reason.
need() {
	name=$1
	shift
	if [ -n "$DEVICES_WHY" ]; then
		skip "$name" "$DEVICES_WHY"
		return 1
	fi
	for t in "$@"; do
		case $HAVE in *" $t "*) ;; *)
			why=$(eval echo "\"\${WHY_$t:-}\"")
			[ -n "$why" ] || why=$(sed -n "s/^$t - missing: //p" /etc/traffic-tools 2>/dev/null | head -1)
			skip "$name" "${why:-no $t in this machine}"
			return 1
			;;
		esac
	done
}
# bg NS CMD...: CMD in NS in the background, $! its very process (a signal
# to $! reaches the program: the subshell execs it, and Debian's ip execs the
# command once in the namespace).
bg() {
	ns=$1 cmd=$2
	shift 2
	[ -x /usr/local/bin/$cmd ] && cmd=/usr/local/bin/$cmd
	if [ "$ns" = host ]; then (exec "$cmd" "$@") & else (exec /usr/local/bin/ip netns exec "$ns" "$cmd" "$@") & fi
}
mac_of() { inns "$1" cat /sys/class/net/$2/address; }

# ---- the tools: each names its package and version, and must run here ------
traffic_tools() {
	[ -f /etc/traffic-tools ] || return 0
	while read -r name pkg ver; do
		[ "$pkg" = - ] && { echo "vmtest: traffic tool $name missing: ${ver#missing: }"; continue; }
		case $name in
		ip) args=-V want=iproute2 ;;
		tcpdump) args=--version want="tcpdump version" ;;
		iperf3) args=--version want="iperf 3" ;;
		hostapd) args=-v want="hostapd v" ;;
		wpa_supplicant) args=-v want="wpa_supplicant v" ;;
		ping) args=-V want="iputils" ;;
		*) args=-h want= ;;
		esac
		out=$("$name" $args 2>&1 | head -3)
		first=$(echo "$out" | grep -m1 -F "$want")
		if [ -n "$want" ] && [ -z "$first" ]; then
			# Debian 12's armel glibc needs ARMv5TE and a kernel of 3.2 or
			# later; a binary that cannot start says so here.
			eval "WHY_$name=\"\$name (\$pkg \$ver) does not run on this kernel: \$(echo \"\$out\" | head -1)\""
			skip "traffic: $name ($pkg $ver) runs here" "$(eval echo "\$WHY_$name")"
			continue
		fi
		HAVE="$HAVE$name "
		[ -n "$want" ] && ok "traffic: $name ($pkg $ver) runs here: $first"
		echo "vmtest: traffic tool $name $pkg $ver"
	done </etc/traffic-tools
}

# pings FROM DEST [SIZES]: the IP sizes that got no answer (DF set).
pings() {
	from=$1 dest=$2
	shift 2
	bad=
	for size in ${*:-$PING_SIZES}; do
		inns "$from" ping -n -q -c 1 -W 3 -M do -s $((size - 28)) "$dest" >/dev/null 2>&1 || bad="$bad $size"
	done
	echo "${bad# }"
}
# ping_check NAME [FROM DEST]... : each pair pinged at every size.
ping_check() {
	name=$1
	shift
	failed=
	while [ $# -ge 2 ]; do
		bad=$(pings "$1" "$2" $PING_LIST)
		[ -z "$bad" ] || failed="$failed; $1 to $2 unanswered at IP sizes $bad"
		shift 2
	done
	if [ -z "$failed" ]; then ok "$name"; else notok "$name" "${failed#; }"; fi
}

# capture_start NS IFACE FILE: tcpdump on IFACE in NS writing FILE, once it
# listens. capture_stop: every capture ended, its frames written.
CAPTURES=
capture_start() {
	rm -f "$3" "$3.err"
	bg "$1" tcpdump -Z root -U -i "$2" -w "$3" 2>"$3.err"
	CAPTURES="$CAPTURES $!"
	n=0
	while ! grep -q 'listening on' "$3.err" 2>/dev/null && [ $n -lt 100 ]; do
		sleep 0.1
		n=$((n + 1))
	done
	grep -q 'listening on' "$3.err"
}
capture_stop() {
	[ -n "$CAPTURES" ] || return 0
	sleep 0.5
	kill $CAPTURES 2>/dev/null
	for p in $CAPTURES; do wait "$p" 2>/dev/null; done
	CAPTURES=
}
# frames FILE: the capture decoded, one frame a line, link headers shown.
frames() { tcpdump -Z root -r "$1" -e -nn 2>/dev/null; }

# ---- IP and ARP on one subnet, no VLANs ----------------------------------------
traffic_ip() {
	need "traffic: ARP resolves through the switch" ip ping || return 0
	ip neigh flush dev $HOSTIF 2>/dev/null
	ip -n pc neigh flush dev pc 2>/dev/null
	ip -n lan neigh flush dev lan 2>/dev/null
	pings host 10.0.0.2 60 >/dev/null
	pings pc 10.0.0.3 60 >/dev/null
	pings lan 10.0.0.1 60 >/dev/null
	want="host:10.0.0.2:$HOSTIF:$(mac_of pc pc) pc:10.0.0.3:pc:$(mac_of lan lan) lan:10.0.0.1:lan:$(mac_of host $HOSTIF) pc:10.0.0.1:pc:$(mac_of host $HOSTIF)"
	wrong=
	for w in $want; do
		ns=${w%%:*} rest=${w#*:}
		addr=${rest%%:*} rest=${rest#*:}
		dev=${rest%%:*} mac=${rest#*:}
		got=$(inns "$ns" ip neigh show "$addr" dev "$dev" | sed -n 's/.*lladdr \([0-9a-f:]*\).*/\1/p')
		[ "$got" = "$mac" ] || wrong="$wrong; $ns: $addr at '$got', not $mac"
	done
	if [ -z "$wrong" ]; then ok "traffic: ARP resolves through the switch (host, pc and lan learn each other's MAC)"; else notok "traffic: ARP resolves through the switch" "${wrong#; }"; fi
	need "traffic: ping host and PC" ip ping &&
		ping_check "traffic: ping host to PC and PC to host, IP sizes $PING_SIZES, DF" host 10.0.0.2 pc 10.0.0.1
	need "traffic: ping host and LAN" ip ping &&
		ping_check "traffic: ping host to LAN and LAN to host, IP sizes $PING_SIZES, DF" host 10.0.0.3 lan 10.0.0.1
	need "traffic: ping PC and LAN" ip ping &&
		ping_check "traffic: ping PC to LAN and LAN to PC, IP sizes $PING_SIZES, DF" pc 10.0.0.3 lan 10.0.0.2
}

# ---- VLANs, DHCP and captures ------------------------------------------------
# The switch by swctl's own commands: the PC untagged in VLAN 10, the LAN a
# trunk tagged for 10 and 20, the CPU port tagged in both. The host on
# eth0.10 and eth0.20, the LAN on lan.10 and lan.20; the PC also holds an
# address of VLAN 20's subnet, which it must not reach.
VLAN_SETUP="vlan init
vlan mode dot1q
vlan create 10
vlan create 20
vlan add 10 pc untagged pc
vlan add 10 lan untagged none
vlan add 10 cpu untagged none
vlan add 20 lan untagged none
vlan add 20 cpu untagged none
vlan pvid pc 10"
vlan_up() {
	echo "$VLAN_SETUP" | while read -r line; do
		# shellcheck disable=SC2086
		swctl $line >/dev/null || { echo "swctl $line failed"; return 1; }
	done || return 1
	for v in 10 20; do
		ip link add link $HOSTIF name $HOSTIF.$v type vlan id $v &&
			ip addr add 10.0.$v.1/24 dev $HOSTIF.$v && ip link set $HOSTIF.$v up || return 1
		ip -n lan link add link lan name lan.$v type vlan id $v &&
			ip -n lan addr add 10.0.$v.3/24 dev lan.$v && ip -n lan link set lan.$v up || return 1
		ip -n pc addr add 10.0.$v.2/24 dev pc || return 1
	done
	# Each address answers ARP only on its own device: the PC's question for
	# a VLAN 20 address, arriving in VLAN 10, gets no answer from lan.10.
	for ns in host pc lan; do
		inns $ns sh -c 'echo 1 >/proc/sys/net/ipv4/conf/all/arp_ignore'
	done
}
vlan_down() {
	for v in 10 20; do
		ip link del $HOSTIF.$v 2>/dev/null
		ip -n lan link del lan.$v 2>/dev/null
		ip -n pc addr del 10.0.$v.2/24 dev pc 2>/dev/null
	done
	for ns in host pc lan; do
		inns $ns sh -c 'echo 0 >/proc/sys/net/ipv4/conf/all/arp_ignore'
	done
	swctl vlan init >/dev/null
	swctl vlan mode "$VLAN_MODE0" >/dev/null
	swctl vlan pvid pc "$PVID_PC0" >/dev/null
}

traffic_vlan() {
	need "traffic: VLANs set with swctl, VLAN devices on the host and the LAN" ip ping vlan || return 0
	VLAN_MODE0=$(swctl vlan mode | sed -n 's/^vlan mode //p')
	PVID_PC0=$(swctl vlan pvid pc | sed -n 's/^pc: pvid //p')
	if ! out=$(vlan_up 2>&1); then
		notok "traffic: VLANs set with swctl, VLAN devices on the host and the LAN" "$out"
		vlan_down
		return 0
	fi
	ok "traffic: VLANs set with swctl, VLAN devices on the host and the LAN"
	PING_LIST="60 1500"
	# The captures run through the pings. The host's takes a clone of each
	# frame eth0 sends; a clone still held when eth0 transmits sends the
	# frame through the transmit hook's shared-header path (traffic_shared).
	capturing=0
	shared0=$(cat $TX_SHARED 2>/dev/null)
	if need "traffic: captures on the host's $HOSTIF and on lan" tcpdump; then
		capture_start host $HOSTIF $TR-host.pcap && capture_start lan lan $TR-lan.pcap && capturing=1
		[ $capturing = 1 ] || notok "traffic: captures on the host's $HOSTIF and on lan" "tcpdump did not start: $(cat $TR-host.pcap.err $TR-lan.pcap.err 2>/dev/null | head -3)"
	fi
	ping_check "traffic: VLAN 10: host (eth0.10) and PC (untagged), IP sizes $PING_LIST, DF" host 10.0.10.2 pc 10.0.10.1
	ping_check "traffic: VLAN 10: host and LAN (lan.10, the trunk)" host 10.0.10.3 lan 10.0.10.1
	ping_check "traffic: VLAN 10: PC and LAN" pc 10.0.10.3 lan 10.0.10.2
	ping_check "traffic: VLAN 20: host (eth0.20) and LAN (lan.20)" host 10.0.20.3 lan 10.0.20.1
	# Isolation: the PC's pings to VLAN 20's addresses go unanswered.
	pc_mac=$(mac_of pc pc)
	bad=
	for dest in 10.0.20.3 10.0.20.1; do
		inns pc ping -n -q -c 2 -W 1 $dest >/dev/null 2>&1 && bad="$bad $dest"
	done
	if [ -z "$bad" ]; then ok "traffic: VLAN 20: the PC's pings to it get no answer"; else notok "traffic: VLAN 20: the PC's pings to it get no answer" "answered by$bad"; fi
	[ $capturing = 1 ] && capture_stop && traffic_captures "$pc_mac" "$(mac_of host $HOSTIF)"
	[ $capturing = 1 ] && traffic_shared "$shared0"
	traffic_dhcp
	vlan_down
	PING_LIST=
}

# traffic_captures PC_MAC HOST_MAC: what the two captures saw.
traffic_captures() {
	pc_mac=$1 host_mac=$2
	frames $TR-lan.pcap >$TR-lan.txt
	frames $TR-host.pcap >$TR-host.txt
	# A CPU tag is EtherType 0x8899; tcpdump names the EtherType of every
	# header it decodes.
	for side in lan host; do
		n=$(grep -c . $TR-$side.txt)
		tagged=$(grep -c '0x8899' $TR-$side.txt)
		if [ "$n" -gt 0 ] && [ "$tagged" = 0 ]; then
			ok "traffic: capture on $side: $n frames, none with a CPU tag"
		else
			notok "traffic: capture on $side: frames, none with a CPU tag" "$n frames, $tagged with EtherType 0x8899: $(grep -m2 0x8899 $TR-$side.txt)"
		fi
	done
	# On lan: the host's and the PC's frames carry exactly one tag, of the
	# VLAN of their subnet; the PC's none of VLAN 20.
	bad=$(awk -v host="$host_mac" -v pc="$pc_mac" '
		{ src = $2 }
		src != host && src != pc { next }
		{
			seen[src]++
			tags = gsub(/ vlan [0-9]+,/, "&")
			vid = ""; if (match($0, / vlan [0-9]+,/)) vid = substr($0, RSTART + 6, RLENGTH - 7)
			net = ""; if (match($0, /10\.0\.[0-9]+\./)) { split(substr($0, RSTART, RLENGTH), a, "."); net = a[3] }
			if (tags != 1 || (src == pc && vid != 10) || (src == host && net != "" && net != vid)) { print; bad++ }
		}
		END { if (!seen[host]) print "no frame from the host (" host ")"; if (!seen[pc]) print "no frame from the PC (" pc ")" }' $TR-lan.txt | head -3)
	if [ -z "$bad" ]; then
		ok "traffic: capture on lan: the host's frames tagged 10 or 20 as their subnet, the PC's 10, one tag each"
	else
		notok "traffic: capture on lan: frames tagged as configured" "$bad"
	fi
	# The host's capture: its VLAN devices' frames both ways, and nothing of
	# the PC in VLAN 20.
	bad=$(awk -v pc="$pc_mac" '
		/ vlan 10,/ { v10++ } / vlan 20,/ { v20++ }
		$2 == pc && / vlan 20,/ { print }
		END { if (!v10) print "no frame of VLAN 10"; if (!v20) print "no frame of VLAN 20" }' $TR-host.txt | head -3)
	if [ -z "$bad" ]; then ok "traffic: capture on the host: VLAN 10 and 20 frames, none of the PC in VLAN 20"; else notok "traffic: capture on the host: VLAN 10 and 20 frames, none of the PC in VLAN 20" "$bad"; fi
	# Isolation seen on the wire: nothing of the PC in VLAN 20 on lan.
	bad=$(awk -v pc="$pc_mac" '$2 == pc && / vlan 20,/' $TR-lan.txt | head -2)
	if [ -z "$bad" ]; then ok "traffic: VLAN 20: the capture on lan sees nothing of the PC"; else notok "traffic: VLAN 20: the capture on lan sees nothing of the PC" "$bad"; fi
}

# traffic_shared BEFORE: the frames eth0 sent while the host's capture ran
# that reached the transmit hook with a shared header, by the stand-in's
# count. None is a skip: tcpdump's ring copies its clone and frees it before
# eth0 transmits, so the capture holds no header by then.
traffic_shared() {
	name="traffic: capture on the host: frames reach the transmit hook with a shared header"
	if [ -z "$1" ]; then
		skip "$name" "the stand-in has no $TX_SHARED"
		return 0
	fi
	n=$(($(cat $TX_SHARED) - $1))
	if [ $n -gt 0 ]; then
		ok "$name ($n frames)"
	else
		skip "$name" "none did ($(grep -c . $TR-host.txt) frames captured): the capture's ring copied and freed each clone before $HOSTIF transmitted"
	fi
}

# busybox udhcpd in lan on VLAN 20 leases to busybox udhcpc on eth0.20.
traffic_dhcp() {
	name="traffic: DHCP: udhcpd in lan on lan.20 leases to udhcpc on the host's eth0.20"
	printf '%s\n' "start 10.0.20.100" "end 10.0.20.110" "interface lan.20" "lease_file $TR-leases" \
		"pidfile $TR-udhcpd.pid" "option subnet 255.255.255.0" "option lease 600" >$TR-udhcpd.conf
	: >$TR-leases
	printf '#!/bin/sh\necho "$1 $ip" >>%s\n' $TR-udhcpc.out >$TR-udhcpc.sh
	chmod +x $TR-udhcpc.sh
	rm -f $TR-udhcpc.out
	bg lan udhcpd -f $TR-udhcpd.conf >$TR-udhcpd.log 2>&1
	server=$!
	sleep 1
	out=$(udhcpc -f -q -n -t 5 -T 2 -i $HOSTIF.20 -s $TR-udhcpc.sh 2>&1)
	kill $server 2>/dev/null
	wait $server 2>/dev/null
	lease=$(sed -n 's/^bound \(10\.0\.20\.1[01][0-9]\)$/\1/p' $TR-udhcpc.out 2>/dev/null)
	if [ -n "$lease" ]; then ok "$name ($lease)"; else notok "$name" "udhcpc: $(echo "$out" | tail -2 | tr '\n' ' ')"; fi
}

# ---- 802.1X with real clients ------------------------------------------------
# hostapd (wired, its own EAP server, EAP-MD5) in lan; wpa_supplicant
# (wired) in pc and on the host. auth RULES...: the rule set (swctl rules
# commands, one a word with dashes for spaces), then both supplicants run
# until each reports success or WAIT seconds pass; prints the supplicants
# that succeeded.
dot1x_run() {
	wait_s=$1
	shift
	swctl rules init >/dev/null
	for r in "$@"; do
		# shellcheck disable=SC2046
		swctl $(echo "$r" | tr - ' ') >/dev/null || echo "swctl $r failed" >&2
	done
	swctl rules on >/dev/null
	printf '%s\n' "interface=lan" "driver=wired" "ieee8021x=1" "eap_server=1" "eap_user_file=$TR-eap_users" \
		"eap_reauth_period=0" "use_pae_group_addr=0" "logger_stdout=-1" "logger_stdout_level=1" >$TR-hostapd.conf
	printf '"%s" MD5 "%s"\n' pc-user pc-secret host-user host-secret >$TR-eap_users
	for who in pc host; do
		printf '%s\n' "ap_scan=0" "network={" "	key_mgmt=IEEE8021X" "	eap=MD5" "	identity=\"$who-user\"" \
			"	password=\"$who-secret\"" "	eapol_flags=0" "}" >$TR-wpa-$who.conf
	done
	bg lan hostapd $TR-hostapd.conf >$TR-hostapd.log 2>&1
	hp=$!
	sleep 1
	bg pc wpa_supplicant -D wired -i pc -c $TR-wpa-pc.conf >$TR-wpa-pc.log 2>&1
	wp=$!
	bg host wpa_supplicant -D wired -i $HOSTIF -c $TR-wpa-host.conf >$TR-wpa-host.log 2>&1
	wh=$!
	n=0
	while [ $n -lt $((wait_s * 10)) ]; do
		grep -q CTRL-EVENT-EAP-SUCCESS $TR-wpa-pc.log && grep -q CTRL-EVENT-EAP-SUCCESS $TR-wpa-host.log && break
		sleep 0.1
		n=$((n + 1))
	done
	kill $wp $wh $hp 2>/dev/null
	wait $wp $wh $hp 2>/dev/null
	for who in pc host; do grep -q CTRL-EVENT-EAP-SUCCESS $TR-wpa-$who.log && echo $who; done
	swctl rules init >/dev/null
	swctl rules off >/dev/null
}
traffic_dot1x() {
	name="traffic: 802.1X: with rules dot1x 0 2 (EAPOL passed through) the PC and the host authenticate to hostapd on the LAN"
	name2="traffic: 802.1X: with rules dot1x 2 0 (group EAPOL dropped) neither authenticates"
	need "$name" ip hostapd wpa_supplicant || { need "$name2" ip hostapd wpa_supplicant; return 0; }
	# wpa_supplicant's crypto library takes its keys from getrandom(), which
	# waits until the kernel's random pool is initialised: never, within the
	# run, on a board with no entropy source (the ARM926 under Linux 4.4).
	if [ -x /bin/vm-random ] && ! why=$(vm-random); then
		skip "$name" "wpa_supplicant would wait: $why (no entropy source on this board)"
		skip "$name2" "wpa_supplicant would wait: $why (no entropy source on this board)"
		return 0
	fi
	got=$(dot1x_run 30 rules-dot1x-0-2 2>&1 | tr '\n' ' ')
	if [ "$got" = "pc host " ]; then
		ok "$name (CTRL-EVENT-EAP-SUCCESS)"
	else
		notok "$name" "succeeded: '$got'; pc: $(tail -3 $TR-wpa-pc.log | tr '\n' ' '); host: $(tail -3 $TR-wpa-host.log | tr '\n' ' '); hostapd: $(tail -3 $TR-hostapd.log | tr '\n' ' ')"
		for f in $TR-wpa-pc.log $TR-wpa-host.log $TR-hostapd.log; do sed "s|^|${f##*/}: |" $f | tail -15; done
	fi
	passed=$got
	# 2 0: one rule that drops EAPOL to the PAE group address on every port;
	# the supplicants' EAPOL-Start never reaches hostapd.
	name=$name2
	got=$(dot1x_run 8 rules-dot1x-2-0 2>&1 | tr '\n' ' ')
	# (only where the same clients authenticate when passed through)
	if [ "$passed" != "pc host " ]; then
		notok "$name" "cannot tell: the clients did not authenticate with EAPOL passed through either"
	elif [ -z "$got" ]; then
		ok "$name"
	else
		notok "$name" "authenticated: $got"
	fi
}

# ---- TCP: iperf3, through the hooks and with no hook registered ----------------
# iperf_mbits ARGS...: the receiver's Mbit/s of a client run on the host
# against the server in pc.
iperf_mbits() {
	iperf3 -c 10.0.0.2 -t "$IPERF_SECONDS" -f m "$@" 2>&1 | tee $TR-iperf.log |
		awk '/receiver/ { for (i = 1; i < NF; i++) if ($(i + 1) == "Mbits/sec") v = $i } END { print v }'
}
traffic_tcp() {
	name="traffic: TCP: iperf3 between the PC and the host, ${IPERF_SECONDS} s each way, with the hooks and without"
	need "$name" ip iperf3 || return 0
	bg pc iperf3 -s >$TR-iperf-server.log 2>&1
	server=$!
	sleep 1
	h_tx=$(iperf_mbits)
	h_rx=$(iperf_mbits -R)
	rmmod $SW
	p_tx=$(iperf_mbits)
	p_rx=$(iperf_mbits -R)
	insmod $M/$SW.ko
	kill $server 2>/dev/null
	wait $server 2>/dev/null
	cpu=$(sed -nE 's/^(Processor|model name)[[:space:]]*: //p' /proc/cpuinfo | head -1)
	load=$(cut -d' ' -f1-3 /proc/loadavg)
	if [ -n "$h_tx" ] && [ -n "$h_rx" ] && [ -n "$p_tx" ] && [ -n "$p_rx" ]; then
		ok "$name"
		ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
		echo "vmtest: traffic iperf3 host to pc: hooks $h_tx Mbit/s, no hook $p_tx Mbit/s, ratio $(ratio "$h_tx" "$p_tx")"
		echo "vmtest: traffic iperf3 pc to host: hooks $h_rx Mbit/s, no hook $p_rx Mbit/s, ratio $(ratio "$h_rx" "$p_rx")"
		echo "vmtest: traffic iperf3 machine: $MACHINE, $cpu, load average $load"
	else
		notok "$name" "hooks: host to pc '$h_tx', pc to host '$h_rx'; no hook: '$p_tx', '$p_rx' Mbit/s; $(tail -2 $TR-iperf.log | tr '\n' ' ')"
	fi
}

phase_traffic() {
	TRAFFIC_RAN=1
	t0=$(cut -d' ' -f1 /proc/uptime)
	mkdir -p /run/netns
	traffic_tools
	# 802.1Q VLAN devices: built in, or the kernel's module (run.sh copies it).
	[ -d /proc/net/vlan ] || modprobe 8021q 2>/dev/null
	[ -d /proc/net/vlan ] || WHY_vlan="no 802.1Q VLAN devices in this kernel (no /proc/net/vlan, no 8021q module)"
	[ -n "${WHY_vlan:-}" ] || HAVE="${HAVE}vlan "
	if DEVICES_WHY=$(sw-netns check 2>&1); then
		if out=$(sw-netns up 2>&1); then
			ok "traffic: namespaces pc and lan hold the PC and LAN port devices, the host on $HOSTIF"
		else
			DEVICES_WHY="the namespaces could not be made: $out"
			notok "traffic: namespaces pc and lan hold the PC and LAN port devices" "$out"
		fi
	fi
	traffic_ip
	traffic_vlan
	traffic_dot1x
	traffic_tcp
	echo "vmtest: traffic phase $(awk -v a="$t0" -v b="$(cut -d' ' -f1 /proc/uptime)" 'BEGIN { printf "%.0f", b - a }') s"
}

# ---- under load -------------------------------------------------------------
# traffic_under PHASE: a ping flood from the host to the PC and iperf3 from
# the PC to the host go on while the phase runs; then three reloads of the
# switch module under the same load. After the phase and after each reload
# the host and the PC answer each other again (the load resumes); the kernel
# reports nothing meanwhile.
traffic_under() {
	phase=$1
	name="traffic: under load ($phase, then reloads)"
	if [ -n "$DEVICES_WHY" ] || [ ! -e /run/netns/pc ]; then
		"phase_$phase"
		skip "$name" "${DEVICES_WHY:-the traffic phase did not run}"
		return 0
	fi
	case $HAVE in *" iperf3 "*) ;; *) "phase_$phase"; skip "$name" "no iperf3 here"; return 0 ;; esac
	echo "vmtest: traffic load starts" >/dev/kmsg
	bg host ping -f -q 10.0.0.2 >$TR-flood.log 2>&1
	flood=$!
	bg host iperf3 -s >$TR-iperf-load-server.log 2>&1
	server=$!
	sleep 1
	bg pc iperf3 -c 10.0.0.1 -t 100000 -f m >$TR-iperf-load.log 2>&1
	client=$!
	"phase_$phase"
	# The storm leaves the switch as its last commands set it: back to what
	# traffic needs.
	resumed=
	if ! grep -q "^$MODEL " /proc/modules; then
		# The phase unloaded the stand-ins, and the devices with them.
		kill -INT $client $flood 2>/dev/null
		wait $client $flood 2>/dev/null
		kill $server 2>/dev/null
		wait $server 2>/dev/null
		traffic_reports "traffic: under load ($phase, which unloads the devices)"
		return 0
	fi
	grep -q "^$SW " /proc/modules || insmod $M/$SW.ko
	swctl vlan init >/dev/null 2>&1
	swctl rules init >/dev/null 2>&1
	swctl rules off >/dev/null 2>&1
	swctl reset-defaults >/dev/null 2>&1
	[ -z "$(pings host 10.0.0.2 60 1500)" ] || resumed="$resumed after $phase,"
	for i in 1 2 3; do
		rmmod $SW
		[ -z "$(pings host 10.0.0.2 60 1500)" ] || resumed="$resumed with no hook ($i),"
		insmod $M/$SW.ko
		[ -z "$(pings host 10.0.0.2 60 1500)" ] || resumed="$resumed after reload $i,"
	done
	kill -INT $client $flood 2>/dev/null
	wait $client $flood 2>/dev/null
	kill $server 2>/dev/null
	wait $server 2>/dev/null
	echo "vmtest: traffic under load: flood $(grep -m1 'packets transmitted' $TR-flood.log); iperf3's last second: $(grep -E 'Mbits/sec' $TR-iperf-load.log | tail -1 | tr -s ' ')"
	if [ -z "$resumed" ]; then ok "$name: host and PC answer after it and after each reload"; else notok "$name: traffic resumes" "no answer${resumed%,}"; fi
	traffic_reports "$name"
}
# traffic_reports NAME: the kernel reported nothing since the load started.
traffic_reports() {
	# (from the mark on; where the storm's records pushed it out of the
	# ring, the whole log)
	if dmesg -r | grep -q 'vmtest: traffic load starts'; then
		traffic_log() { dmesg -r | sed -n '/vmtest: traffic load starts/,$p'; }
	else
		traffic_log() { dmesg -r; }
	fi
	reports=$(traffic_log | grep -E '^<[0-4]>' |
		grep -E 'BUG|WARNING|Oops|general protection|Unable to handle|Alignment trap|scheduling while atomic|Poison overwritten|Redzone|INFO: |leak' | head -3)
	if [ -z "$reports" ]; then ok "$1: no kernel report"; else notok "$1: no kernel report" "$reports"; fi
}

# traffic_wraps PHASE: the phase runs under traffic_under (the traffic
# phase has run on this boot).
TRAFFIC_RAN=0
traffic_wraps() {
	[ "$TRAFFIC_RAN" = 1 ] || return 1
	case $1 in storm | reload) return 0 ;; esac
	return 1
}
