#!/bin/sh
# Replays one handler target's corpus in a tree built with clang's
# source-based coverage and prints the line and branch coverage of the
# given source folders; appends the target's totals to TREE/summary.txt.
#   handler_coverage.sh TREE NAME FOLDER...
set -e
tree=$1
name=$2
shift 2
program=$tree/${name}_handlers_replay
inputs=fuzz/handlers/${name}_corpus
grown=build/fuzz-handlers/fuzz-$name-corpus
if [ -d "$grown" ] && [ -n "$(ls -A "$grown")" ]; then inputs="$inputs $grown"; fi
rm -f "$tree/$name.profraw"
LLVM_PROFILE_FILE="$tree/$name.profraw" "$program" $inputs >/dev/null
llvm-profdata merge -sparse -o "$tree/$name.profdata" "$tree/$name.profraw"
echo "== $name: $(find $inputs -type f | wc -l) inputs ($inputs) over $*"
llvm-cov report "$program" -instr-profile="$tree/$name.profdata" "$@" | tee "$tree/$name.txt"
# The TOTAL row: regions, missed, cover, functions, missed, executed,
# lines, missed, cover, branches, missed, cover.
awk -v name="$name" -v folders="$*" '$1 == "TOTAL" {
  printf "%-18s lines %6s of %6s (%7s)  branches %5s of %5s (%7s)  %s\n",
    name, $8 - $9, $8, $10, $11 - $12, $11, $13, folders }' "$tree/$name.txt" >>"$tree/summary.txt"
