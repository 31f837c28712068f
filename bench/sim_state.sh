#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# What the simulated switch's state file and a long batch cost, measured
# from outside on a swctl binary; prints Markdown.
# Usage: bench/sim_state.sh SWCTL start|batch
#   start: `swctl --sim --sim-state S link-mode pc` after 10 to 100,000
#          earlier commands, against the same run without a state file
#          (median wall time of RUNS runs each, peak RSS).
#   batch: peak RSS of one `swctl --sim -f FILE` over 10k and 100k lines of
#          each kind.
set -euo pipefail
swctl=$(realpath "${1:?usage: sim_state.sh SWCTL start|batch}")
what=${2:?usage: sim_state.sh SWCTL start|batch}
RUNS=${RUNS:-21}
SIZES=${SIZES:-"10 1000 10000 100000"}
BATCH_SIZES=${BATCH_SIZES:-"10000 100000"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SWCTL_SIM_STATE=

# The setters a configuration is made of, in turn, each succeeding again.
earlier=("aging 300" "link-mode lan 100full" "stp lan forwarding" "qos port-priority lan 3" "flow-control pc on"
	"fdb add 02:00:00:00:00:01 lan" "link-mode lan auto" "eee pc off")

# lines N FILE: N earlier commands.
lines() {
	local n=$1 i
	for ((i = 0; i < n; i++)); do
		echo "${earlier[i % ${#earlier[@]}]}"
	done >"$2"
}

# median_us CMD...: the median wall time of RUNS runs, in microseconds.
median_us() {
	local i t0 t1
	for ((i = 0; i < RUNS; i++)); do
		t0=$EPOCHREALTIME
		"$@" >/dev/null 2>&1
		t1=$EPOCHREALTIME
		echo $(((${t1/./} - ${t0/./})))
	done | sort -n | sed -n "$(((RUNS + 1) / 2))p"
}

peak_kib() {
	/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}

start() {
	local base base_kib n state us kib
	base=$(median_us "$swctl" --sim link-mode pc)
	base_kib=$(peak_kib "$swctl" --sim link-mode pc)
	echo "| earlier commands | state file | median run | ratio to no state file | peak RSS |"
	echo "|---|---|---|---|---|"
	printf '| none | none | %d µs | 1.00 | %d KiB |\n' "$base" "$base_kib"
	for n in $SIZES; do
		state="$work/state-$n"
		lines "$n" "$work/earlier"
		"$swctl" --sim --sim-state "$state" -f "$work/earlier" >/dev/null
		us=$(median_us "$swctl" --sim --sim-state "$state" link-mode pc)
		kib=$(peak_kib "$swctl" --sim --sim-state "$state" link-mode pc)
		printf '| %d | %d bytes | %d µs | %.2f | %d KiB |\n' "$n" "$(stat -c %s "$state")" "$us" \
			"$(echo "$us / $base" | bc -l)" "$kib"
	done
	# A setter that changes the state on every run (aging 300, 301, 300,
	# ...): the file is written, flushed and renamed each time.
	state="$work/state-flip"
	"$swctl" --sim --sim-state "$state" reset >/dev/null
	local flip base_flip
	flip=$(median_flip --sim-state "$state")
	base_flip=$(median_flip)
	printf '| a setter changing the state each run | %d bytes | %d µs | %.2f (to %d µs without) | |\n' \
		"$(stat -c %s "$state")" "$flip" "$(echo "$flip / $base_flip" | bc -l)" "$base_flip"
}

# median_flip [ARGS...]: the median of RUNS runs of `aging 300|301`.
median_flip() {
	local i t0 t1
	for ((i = 0; i < RUNS; i++)); do
		t0=$EPOCHREALTIME
		"$swctl" --sim "$@" aging $((300 + i % 2)) >/dev/null 2>&1
		t1=$EPOCHREALTIME
		echo $(((${t1/./} - ${t0/./})))
	done | sort -n | sed -n "$(((RUNS + 1) / 2))p"
}

# One batch of N lines of a kind.
batch_file() {
	local kind=$1 n=$2 i
	{
		case $kind in
		rules-show) for ((i = 0; i < 96; i++)); do echo "rules drop pc broadcast vlan $((i + 1))"; done ;;
		esac
		for ((i = 0; i < n; i++)); do
			case $kind in
			setter) echo "aging $((i % 1000 + 10))" ;;
			getter) echo "link-mode pc" ;;
			model-frame) echo "model frame lan ffffffffffff 0200000000$(printf %02x $((i % 256))) 0806 0001080006040001" ;;
			rules-show) echo "rules show" ;;
			esac
		done
	} >"$work/batch"
}

batch() {
	local kind n kib t0 t1
	echo "| lines | kind | peak RSS | wall time |"
	echo "|---|---|---|---|"
	for n in $BATCH_SIZES; do
		for kind in setter getter model-frame rules-show; do
			batch_file "$kind" "$n"
			t0=$EPOCHREALTIME
			kib=$(peak_kib "$swctl" --sim --force -f "$work/batch")
			t1=$EPOCHREALTIME
			printf '| %d | %s | %.1f MiB | %.1f s |\n' "$n" "$kind" "$(echo "$kib / 1024" | bc -l)" \
				"$(echo "(${t1/./} - ${t0/./}) / 1000000" | bc -l)"
		done
	done
}

case $what in
start) start ;;
batch) batch ;;
*) echo "sim_state.sh: unknown measure $what" >&2; exit 2 ;;
esac
