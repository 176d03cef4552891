#!/bin/sh
# Fails unless the product DLL has no export directory and imports from
# system DLLs only (no C++ run-time, libgcc or winpthreads DLL beside it).
# Usage: check_product_dll.sh OBJDUMP DLL
set -u
headers=$("$1" -p "$2") || exit 1
status=0
exports=$(echo "$headers" | awk '$1 == "Entry" && $2 == "0" { print $3 $4 }')
if [ "$exports" != "0000000000000000" ]; then
  echo "$2: has an export directory ($exports)"
  status=1
fi
imports=$(echo "$headers" | awk '$1 == "DLL" && $2 == "Name:" { print $3 }' | sort -u)
for dll in $imports; do
  case $dll in
    KERNEL32.dll | msvcrt.dll) ;;
    *) echo "$2: imports from $dll"; status=1 ;;
  esac
done
[ $status -eq 0 ] && echo "$2: no exports; imports from" $imports
exit $status
