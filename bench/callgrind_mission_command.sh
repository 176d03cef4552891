#!/bin/sh
# Instructions per script command: the host's executor called directly, and
# through the plug-in's handler at the patched site (for a thread it does not
# watch, and for the watched one), counted by callgrind over a fixed number
# of commands each way. Usage: callgrind_mission_command.sh BINARY [COUNT]
set -e
binary=$1
count=${2:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/out" "$binary" "$count" >/dev/null \
  2>"$work/log" || { cat "$work/log" >&2; exit 1; }
callgrind_annotate --inclusive=yes --threshold=100 "$work/out" >"$work/inclusive"

# Inclusive instructions of one loop function of the binary.
loop_cost() {
  grep -F "::$1(" "$work/inclusive" | head -n 1 | awk '{ gsub(",", "", $1); print $1 }'
}
direct=$(loop_cost DirectLoop)
site=$(loop_cost SiteLoop)
watched=$(loop_cost WatchedLoop)
if [ -z "$direct" ] || [ -z "$site" ] || [ -z "$watched" ]; then
  echo "callgrind_annotate did not list the loops" >&2
  exit 1
fi

awk -v n="$count" -v d="$direct" -v s="$site" -v w="$watched" 'BEGIN {
  printf "instructions per command over %d commands each way:\n", n
  printf "  host executor, direct:                  %8.2f\n", d / n
  printf "  through MissionCommandCall, other:      %8.2f  (+%.2f, ratio %.3f)\n", s / n, (s - d) / n, s / d
  printf "  through MissionCommandCall, watched:    %8.2f  (+%.2f, ratio %.3f)\n", w / n, (w - d) / n, w / d
}'
