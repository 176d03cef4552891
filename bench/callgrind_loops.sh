# Sourced by the callgrind_*.sh scripts: runs a *_once program under
# callgrind and reads the inclusive instructions of its loop functions.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# callgrind_run PROGRAM ARGUMENTS...: the program's standard output goes to
# "$work/stdout"; a failed run prints valgrind's log and stops the script.
callgrind_run() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >"$work/stdout" \
    2>"$work/log" || { cat "$work/log" >&2; exit 1; }
  callgrind_annotate --inclusive=yes --threshold=100 "$work/out" >"$work/inclusive"
}

# loop_cost NAME: the inclusive instructions of the program's function NAME.
# Fails, so that `x=$(loop_cost NAME)` stops the script, when
# callgrind_annotate does not list it.
loop_cost() {
  cost=$(grep -F "::$1(" "$work/inclusive" | head -n 1 | awk '{ gsub(",", "", $1); print $1 }')
  if [ -z "$cost" ]; then
    echo "callgrind_annotate did not list $1" >&2
    exit 1
  fi
  echo "$cost"
}
