#!/usr/bin/env bash
# SPDX-License-Identifier: LicenseRef-Proprietary
# What the simulated switch's state file and a long batch cost, measured
# from outside on a swctl binary; prints Markdown.
# Usage: bench/sim_state.sh SWCTL start|batch
#   start: `swctl --sim --sim-state S link-mode pc` after 10 to 100,000
#          earlier commands, against the same run without a state file
#          (median wall time of RUNS runs each in turn, mean CPU time of RUNS
#          runs, peak RSS).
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

# pair_us BASE_ARGS -- ARGS: RUNS runs of `swctl BASE_ARGS` and of `swctl
# ARGS` in turn (so that both see the same load on a shared machine);
# prints the two medians in microseconds. A word @ is replaced by 300 or
# 301 in turn.
pair_us() {
	local a=() b=() i t0 t1
	while [ "$1" != -- ]; do a+=("$1"); shift; done
	shift
	b=("$@")
	for ((i = 0; i < RUNS; i++)); do
		t0=$EPOCHREALTIME
		"$swctl" "${a[@]/#@/$((300 + i % 2))}" >/dev/null 2>&1
		t1=$EPOCHREALTIME
		echo "a $(((${t1/./} - ${t0/./})))"
		t0=$EPOCHREALTIME
		"$swctl" "${b[@]/#@/$((300 + i % 2))}" >/dev/null 2>&1
		t1=$EPOCHREALTIME
		echo "b $(((${t1/./} - ${t0/./})))"
	done >"$work/times"
	local m
	for m in a b; do
		grep "^$m " "$work/times" | cut -d' ' -f2 | sort -n | sed -n "$(((RUNS + 1) / 2))p"
	done | tr '\n' ' '
	echo
}

# The peak RSS of one run, in KiB, whatever the run's exit status.
peak_kib() {
	{ /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1
}

# cpu_ms ARGS: the mean CPU time of RUNS runs of `swctl ARGS` (perf stat's
# task-clock, steadier than wall time on a loaded machine), or "-".
cpu_ms() {
	command -v perf >/dev/null || { echo -; return; }
	perf stat -x, -e task-clock -r "$RUNS" "$swctl" "$@" 2>&1 >/dev/null | awk -F, '$3 == "task-clock" { print $1 }'
}

row() {
	local label=$1 state=$2 base us cb cs
	shift 2
	read -r base us < <(pair_us --sim "$@" -- --sim --sim-state "$state" "$@")
	cb=- cs=-
	# (perf repeats one command line: no CPU time for the alternating setter)
	if [[ " $* " != *" @ "* ]]; then
		cb=$(cpu_ms --sim "$@")
		cs=$(cpu_ms --sim --sim-state "$state" "$@")
	fi
	printf '| %s | %d bytes | %d µs | %d µs | %.2f | %s ms | %s ms | %s | %d KiB |\n' "$label" \
		"$(stat -c %s "$state")" "$base" "$us" "$(echo "$us / $base" | bc -l)" "$cb" "$cs" \
		"$( [ "$cb" = - ] && echo - || printf %.2f "$(echo "$cs / $cb" | bc -l)")" \
		"$(peak_kib "$swctl" --sim --sim-state "$state" "${@/#@/300}")"
}

start() {
	local n state
	echo "| earlier commands | state file | wall, without a state file | with it | ratio | CPU, without | with | ratio | peak RSS with it |"
	echo "|---|---|---|---|---|---|---|---|---|"
	for n in $SIZES; do
		state="$work/state-$n"
		lines "$n" "$work/earlier"
		"$swctl" --sim --sim-state "$state" -f "$work/earlier" >/dev/null
		row "$n" "$state" link-mode pc
	done
	# A setter that changes the state on every run (aging 300, 301, 300,
	# ...): the file is written, flushed and renamed each time.
	state="$work/state-flip"
	"$swctl" --sim --sim-state "$state" reset >/dev/null
	row "$n, then \`aging 300\` and \`aging 301\` in turn" "$state" aging @
	printf '\n(peak RSS without a state file: %d KiB)\n' "$(peak_kib "$swctl" --sim link-mode pc)"
}

# One batch of N lines of a kind (a frame padded to the 60 bytes of the
# shortest the switch takes).
batch_file() {
	local kind=$1 n=$2 i pad
	pad=$(printf '%076d' 0)
	{
		case $kind in
		rules-show) for ((i = 0; i < 96; i++)); do echo "rules drop pc tagged vlan $((i + 1))"; done ;;
		esac
		for ((i = 0; i < n; i++)); do
			case $kind in
			setter) echo "aging $((i % 1000 + 10))" ;;
			getter) echo "link-mode pc" ;;
			model-frame) echo "model frame lan ffffffffffff 0200000000$(printf %02x $((i % 256))) 0806 0001080006040001 $pad" ;;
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
