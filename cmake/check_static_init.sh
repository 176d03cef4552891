#!/bin/sh
# Fails when a plug-in object has dynamic initialisation.
#
# GCC (MinGW, optimised) puts a translation unit's start-up function in
# .text.startup and lists it in .ctors. A start-up function that only
# registers destructors refers to its destructor thunks (.text) and atexit;
# anything else it refers to is code run or data written at load.
# Usage: check_static_init.sh OBJDUMP OBJECT...
set -u
objdump=$1
shift
status=0
for object in "$@"; do
  sections=$("$objdump" -h "$object") || { echo "$object: unreadable"; status=1; continue; }
  echo "$sections" | grep -qE ' \.(ctors|init_array)' || continue
  if ! echo "$sections" | grep -q ' \.text\.startup'; then
    echo "$object: start-up code outside .text.startup (unoptimised build?), cannot tell"
    status=1
    continue
  fi
  refs=$("$objdump" -r -j .text.startup "$object" |
    awk 'NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $2 " " $3 }' |
    grep -vxE 'DISP32 _atexit|dir32 \.text')
  if [ -n "$refs" ]; then
    echo "$object: dynamic initialisation at load, refers to:"
    echo "$refs" | sort -u | sed 's/^/  /'
    status=1
  fi
done
[ $status -eq 0 ] && echo "no dynamic initialisation in $# objects"
exit $status
