#!/bin/sh
# Instructions per call of the hot script vehicle handlers through their
# sites, each beside its host routine's fake called directly, and of the
# selection for a fallback and for a seat row, counted by callgrind over a
# fixed number of calls. Usage: callgrind_vehicle_handlers.sh BINARY [COUNT]
set -e
binary=$1
count=${2:-10000}
. "$(dirname "$0")/callgrind_loops.sh"
callgrind_run "$binary" "$count"
show() {  # LABEL LOOP [BASE_LOOP]
  c=$(loop_cost "$2")
  if [ -n "${3:-}" ]; then
    b=$(loop_cost "$3")
    awk -v n="$count" -v c="$c" -v b="$b" -v l="$1" \
      'BEGIN { printf "  %-40s %8.2f  (+%.2f)\n", l, c / n, (c - b) / n }'
  else
    awk -v n="$count" -v c="$c" -v l="$1" 'BEGIN { printf "  %-40s %8.2f\n", l, c / n }'
  fi
}

echo "instructions per call over $count calls each:"
show "host 0x5C2C80, direct" GridDirectLoop
show "GridGuardCall, inside the grid" GridSiteLoop GridDirectLoop
show "GridGuardCall, outside" GridOutsideLoop
show "host 0x463F00, direct" ConditionDirectLoop
show "ConditionFlagCall" ConditionSiteLoop ConditionDirectLoop
show "host 0x585E60, direct" ObjectDirectLoop
show "ObjectGuardCall, field set" ObjectSiteLoop ObjectDirectLoop
show "host 0x451010, direct" CollectDirectLoop
show "VehicleModelCheckCall, no rule holds" ModelCheckNoRuleLoop CollectDirectLoop
show "VehicleModelCheckCall, rule 1 holds" ModelCheckRuleLoop CollectDirectLoop
show "SelectScriptVehicle, fallback row" SelectFallbackLoop
show "SelectScriptVehicle, seat row 16" SelectSeatRowLoop
