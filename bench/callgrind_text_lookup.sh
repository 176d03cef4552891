#!/bin/sh
# Instructions per text lookup: a routine of the same form that returns at
# once, and the plug-in's handler at the patched site for a plain hit, a hit
# through the subtitle map and a miss asked for before, counted by callgrind
# over a fixed number of lookups each way; and the instructions and heap of
# the one fill. Usage: callgrind_text_lookup.sh BINARY [COUNT]
set -e
binary=$1
count=${2:-100000}
. "$(dirname "$0")/callgrind_loops.sh"
callgrind_run "$binary" "$count"

fill=$(loop_cost FillOnce)
bare=$(loop_cost BareLoop)
hit=$(loop_cost HitLoop)
mapped=$(loop_cost MappedLoop)
miss=$(loop_cost MissLoop)

awk -v n="$count" -v f="$fill" -v b="$bare" -v h="$hit" -v m="$mapped" -v x="$miss" 'BEGIN {
  printf "instructions per lookup over %d lookups each way (goal: about 300 at most):\n", n
  printf "  routine that returns at once:           %8.2f\n", b / n
  printf "  TextLookupCall, plain hit:              %8.2f  (+%.2f)\n", h / n, (h - b) / n
  printf "  TextLookupCall, through the map:        %8.2f  (+%.2f)\n", m / n, (m - b) / n
  printf "  TextLookupCall, miss asked before:      %8.2f  (+%.2f)\n", x / n, (x - b) / n
  printf "fill of 2000 + 77 x 40 entries: %d instructions\n", f
}'
cat "$work/stdout"
