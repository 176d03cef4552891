#!/bin/sh
# The companion tool on a large file: peak memory and time of
# "cutscene-models" on a 32 MiB CutsceneModels.txt of known and unknown
# names and blank lines (a wrong file given, say), from /usr/bin/time.
# Usage: measure_tool_memory.sh TOOL
set -e
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
  srand(7); split("cgona cgonb igken PLAYER bga PLAY10", known, " ");
  letters = "abcdefghijklmnopqrstuvwxyz";
  while (size < 33554432) {
    r = rand();
    if (r < 0.3) name = known[int(rand() * 6) + 1];
    else if (r < 0.4) name = "";
    else { name = ""; n = 3 + int(rand() * 8);
           for (i = 0; i < n; i++) name = name substr(letters, int(rand() * 26) + 1, 1) }
    print name; size += length(name) + 1
  } }' >"$work/CutsceneModels.txt"

/usr/bin/time -f "%M %e" -o "$work/time" "$tool" cutscene-models "$work/CutsceneModels.txt" \
  >/dev/null 2>"$work/warnings" || { cat "$work/warnings" >&2; exit 1; }
set -- $(cat "$work/time")
echo "cutscene-models on 32 MiB: peak $(($1 / 1024)) MiB resident, $2 s," \
  "$(wc -l <"$work/warnings") warnings (goal: tens of MiB)"
