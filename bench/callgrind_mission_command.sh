#!/bin/sh
# Instructions per script command: the host's executor called directly, and
# through the plug-in's handler at the patched site (for a thread it does not
# watch, and for the watched one), counted by callgrind over a fixed number
# of commands each way. Usage: callgrind_mission_command.sh BINARY [COUNT]
set -e
binary=$1
count=${2:-100000}
. "$(dirname "$0")/callgrind_loops.sh"
callgrind_run "$binary" "$count"
direct=$(loop_cost DirectLoop)
site=$(loop_cost SiteLoop)
watched=$(loop_cost WatchedLoop)

awk -v n="$count" -v d="$direct" -v s="$site" -v w="$watched" 'BEGIN {
  printf "instructions per command over %d commands each way:\n", n
  printf "  host executor, direct:                  %8.2f\n", d / n
  printf "  through MissionCommandCall, other:      %8.2f  (+%.2f, ratio %.3f)\n", s / n, (s - d) / n, s / d
  printf "  through MissionCommandCall, watched:    %8.2f  (+%.2f, ratio %.3f)\n", w / n, (w - d) / n, w / d
}'
