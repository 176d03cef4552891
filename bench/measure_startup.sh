#!/bin/sh
# The cost of one start-up (load sequence with the default file and every
# hook installed): instructions counted by callgrind inside RunLoadSequence,
# and the heap it allocates, from memcheck's heap summary with and without
# the start-up, and the page protection changes it makes (system calls inside
# the loader lock, counted by the substitute host). Usage: measure_startup.sh BINARY
set -e
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --toggle-collect='RunLoadSequence*' \
  --callgrind-out-file="$work/out" "$binary" >/dev/null 2>"$work/log" \
  || { cat "$work/log" >&2; exit 1; }
instructions=$(sed -n 's/^summary: *//p' "$work/out")
set -- $("$binary")
changes=$1
flushes=$2

heap() {
  valgrind --tool=memcheck "$@" 2>&1 >/dev/null \
    | sed -n 's/.*total heap usage: \([0-9,]*\) allocs, [0-9,]* frees, \([0-9,]*\) bytes allocated.*/\1 \2/p' \
    | tr -d ,
}
set -- $(heap "$binary" --prepare-only) $(heap "$binary")
echo "start-up: $instructions instructions (goal: at most 1000000)"
echo "start-up heap: $(($4 - $2)) bytes in $(($3 - $1)) allocations"
echo "start-up: $changes page protection changes, $flushes instruction cache flushes"
