#!/bin/sh
# Instructions per call of the character handlers that run per frame or per
# character, through their patched sites, beside a direct call of the host
# routine behind each (cheap stand-ins, the same for both), counted by
# callgrind over a fixed number of calls. Every character model is ready.
# Usage: callgrind_character_handlers.sh BINARY [COUNT]
set -e
binary=$1
count=${2:-100000}
. "$(dirname "$0")/callgrind_loops.sh"
callgrind_run "$binary" "$count"
for loop in FadeDirect FadeSite RequestDirect RequestSite CivilianDirect CivilianSite \
  CivilianFixSite CopDirect CopSite SpecialDirect SpecialSite; do
  cost=$(loop_cost "$loop")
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
