#!/bin/sh
# Instructions per call of the give, select and pickup creation handlers
# through their patched sites, beside the host routine each site called
# before, counted by callgrind over a fixed number of calls each way.
# Usage: callgrind_weapons.sh BINARY [COUNT]
set -e
binary=$1
count=${2:-100000}
. "$(dirname "$0")/callgrind_loops.sh"
callgrind_run "$binary" "$count"
for loop in GiveDirectLoop GiveSiteLoop SelectDirectLoop SelectSiteLoop CreateDirectLoop \
  CreateSiteLoop; do
  cost=$(loop_cost "$loop")
  eval "$loop=$cost"
done

awk -v n="$count" -v gd="$GiveDirectLoop" -v gs="$GiveSiteLoop" -v sd="$SelectDirectLoop" \
  -v ss="$SelectSiteLoop" -v cd="$CreateDirectLoop" -v cs="$CreateSiteLoop" 'BEGIN {
  printf "instructions per call over %d calls each way:\n", n
  printf "  host 0x4FFA30, direct:            %8.2f\n", gd / n
  printf "  through GiveWeaponCall:           %8.2f  (+%.2f)\n", gs / n, (gs - gd) / n
  printf "  host 0x4FF900, direct:            %8.2f\n", sd / n
  printf "  through SelectWeaponCall:         %8.2f  (+%.2f)\n", ss / n, (ss - sd) / n
  printf "  host 0x4418C0, direct:            %8.2f\n", cd / n
  printf "  through PickupCreateCall:         %8.2f  (+%.2f)\n", cs / n, (cs - cd) / n
}'
