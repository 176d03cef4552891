#!/bin/sh
# Instructions per call of the RC character handlers (on a character without
# a vehicle and in an ordinary car) beside the host routine each one ends in,
# and of the traffic model choice over a loaded list with one acceptable
# entry and with none (21 draws: over a list of one model, which the draw
# returns without drawing, and over a list of twelve), counted by callgrind
# over a fixed number of calls each. Usage: callgrind_world_vehicles.sh BINARY [COUNT]
set -e
binary=$1
count=${2:-100000}
. "$(dirname "$0")/callgrind_loops.sh"
callgrind_run "$binary" "$count"

echo "instructions per call over $count calls each:"
for routine in State Driver Leave; do
  direct=$(loop_cost "${routine}Direct")
  on_foot=$(loop_cost "${routine}OnFoot")
  in_car=$(loop_cost "${routine}InCar")
  awk -v n="$count" -v r="$routine" -v d="$direct" -v f="$on_foot" -v c="$in_car" 'BEGIN {
    printf "  %-36s %8.2f\n", "host routine of RC" r "Call, direct:", d / n
    printf "  %-36s %8.2f  (+%.2f)\n", "RC" r "Call, no vehicle:", f / n, (f - d) / n
    printf "  %-36s %8.2f  (+%.2f)\n", "RC" r "Call, in an ordinary car:", c / n, (c - d) / n
  }'
done
one=$(loop_cost ChoiceOne)
none=$(loop_cost ChoiceNone)
twelve=$(loop_cost ChoiceNoneOfTwelve)
awk -v n="$count" -v o="$one" -v z="$none" -v t="$twelve" 'BEGIN {
  printf "  %-36s %8.2f\n", "TrafficModelChoice, one acceptable:", o / n
  printf "  %-36s %8.2f\n", "TrafficModelChoice, none (21 draws):", z / n
  printf "  %-36s %8.2f\n", "  the same, none of twelve:", t / n
}'
