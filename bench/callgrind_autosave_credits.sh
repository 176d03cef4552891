#!/bin/sh
# Instructions per call of the command group handler (against the host's
# routine called directly, for another command and for an unarmed end) and
# per pass of the credits handler (against its 14 host lines called
# directly), counted by callgrind over a fixed number of calls each way.
# Usage: callgrind_autosave_credits.sh BINARY [COUNT]
set -e
binary=$1
count=${2:-100000}
. "$(dirname "$0")/callgrind_loops.sh"
callgrind_run "$binary" "$count"
group=$(loop_cost GroupDirectLoop)
other=$(loop_cost CheckOtherLoop)
end=$(loop_cost CheckEndLoop)
lines=$(loop_cost LinesDirectLoop)
pass=$(loop_cost CreditsPassLoop)

awk -v n="$count" -v g="$group" -v o="$other" -v e="$end" -v l="$lines" -v p="$pass" 'BEGIN {
  printf "instructions per call over %d calls each way:\n", n
  printf "  command group routine, direct:         %8.2f\n", g / n
  printf "  through AutosaveCheckCall, other:      %8.2f  (+%.2f)\n", o / n, (o - g) / n
  printf "  through AutosaveCheckCall, end:        %8.2f  (+%.2f)\n", e / n, (e - g) / n
  printf "instructions per credits pass:\n"
  printf "  14 host lines, direct:                 %8.2f\n", l / n
  printf "  through CreditsCall:                   %8.2f  (+%.2f)\n", p / n, (p - l) / n
}'
