#!/usr/bin/env bash
# Instructions per call of the hooks and the lower bound on the ARMv5 build,
# counted from qemu's one-instruction-per-block execution trace: from the
# function's entry to the next instruction back in the driver's main.
# Usage: arm_count.sh BINARY FRAMES
set -euo pipefail
bin=$1
n=${2:-200}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
qemu-arm -singlestep -d exec,nochain -D "$log" "$bin" "$n" >/dev/null
arm-linux-gnueabi-nm -n "$bin" | awk -v log="$log" '
	$2 ~ /^[Tt]$/ { addr[++ns] = strtonum("0x" $1); name[ns] = $3 }
	END {
		for (i = 1; i <= ns; i++) {
			if (name[i] == "main") { mlo = addr[i]; mhi = addr[i + 1] }
			if (name[i] ~ /^(rtl8363nb_rx_hook|rtl8363nb_tx_hook|lb_rx|lb_tx)$/) entry[addr[i]] = name[i]
		}
		cur = ""
		while ((getline line < log) > 0) {
			if (split(line, f, "/") < 2) continue
			pc = strtonum("0x" f[2])
			if (cur == "" && (pc in entry)) { cur = entry[pc]; calls[cur]++ }
			if (cur != "") {
				if (pc >= mlo && pc < mhi) cur = ""
				else ins[cur]++
			}
		}
		for (k in calls) printf "%s %d %.1f\n", k, calls[k], ins[k] / calls[k]
	}' | sort
