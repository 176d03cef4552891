#!/bin/sh
# Instructions per call of the character handlers that run per frame or per
# character, through their patched sites, beside a direct call of the host
# routine behind each (cheap stand-ins, the same for both), counted by
# callgrind over a fixed number of calls. Every character model is ready.
# Usage: callgrind_character_handlers.sh BINARY [COUNT]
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
for loop in FadeDirect FadeSite RequestDirect RequestSite CivilianDirect CivilianSite \
  CivilianFixSite CopDirect CopSite SpecialDirect SpecialSite; do
  cost=$(loop_cost "$loop")
  if [ -z "$cost" ]; then
    echo "callgrind_annotate did not list $loop" >&2
    exit 1
  fi
  eval "$loop=$cost"
done

awk -v n="$count" -v fd="$FadeDirect" -v fs="$FadeSite" -v rd="$RequestDirect" \
  -v rs="$RequestSite" -v cd="$CivilianDirect" -v cs="$CivilianSite" -v cf="$CivilianFixSite" \
  -v pd="$CopDirect" -v ps="$CopSite" -v sd="$SpecialDirect" -v ss="$SpecialSite" 'BEGIN {
  printf "instructions per call over %d calls each:\n", n
  printf "  fade step 0x4A7060, direct:            %8.2f\n", fd / n
  printf "  through FadeCall, level unchanged:     %8.2f  (+%.2f)\n", fs / n, (fs - fd) / n
  printf "  model request 0x40E310, direct:        %8.2f\n", rd / n
  printf "  through ModelRequestCall, all ready:   %8.2f  (+%.2f)\n", rs / n, (rs - rd) / n
  printf "  civilian constructor 0x4EAE00, direct: %8.2f\n", cd / n
  printf "  through CivilianCall:                  %8.2f  (+%.2f)\n", cs / n, (cs - cd) / n
  printf "  through CivilianFixCall:               %8.2f  (+%.2f)\n", cf / n, (cf - cd) / n
  printf "  officer constructor 0x4ED720, direct:  %8.2f\n", pd / n
  printf "  through CopCall:                       %8.2f  (+%.2f)\n", ps / n, (ps - pd) / n
  printf "  load by name 0x40AA60, direct:         %8.2f\n", sd / n
  printf "  through SpecialModelCall, 74 names:    %8.2f  (+%.2f)\n", ss / n, (ss - sd) / n
}'
