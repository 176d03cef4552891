#!/bin/sh
# Instructions per call of the per-frame colour handlers, each beside the
# host's own routine of the same form, counted by callgrind over a fixed
# number of calls, with the pickup glows having seen IDENTIFIERS identifiers.
# Usage: callgrind_colours.sh BINARY [COUNT [IDENTIFIERS]]
set -e
binary=$1
count=${2:-100000}
identifiers=${3:-10000}
. "$(dirname "$0")/callgrind_loops.sh"
callgrind_run "$binary" "$count" "$identifiers"
host_build=$(loop_cost HostBuildLoop)
routine=$(loop_cost RoutineLoop)
rainbow=$(loop_cost RainbowLoop)
host_light=$(loop_cost HostLightLoop)
pickup=$(loop_cost PickupLoop)

awk -v n="$count" -v hb="$host_build" -v r="$routine" -v rb="$rainbow" -v hl="$host_light" \
  -v p="$pickup" -v ids="$identifiers" 'BEGIN {
  printf "instructions per call over %d calls each:\n", n
  printf "  colour builder (host fake), direct:         %8.2f\n", hb / n
  printf "  HudColourRoutine, known key, static:        %8.2f  (+%.2f)\n", r / n, (r - hb) / n
  printf "  RainbowColour:                              %8.2f\n", rb / n
  printf "  light routine 0x5427A0 (host fake), direct: %8.2f\n", hl / n
  printf "  PickupGlowCall, known id of %-6d          %8.2f  (+%.2f)\n", ids, p / n, (p - hl) / n
}'
