#!/bin/sh
# The host-facts check: first on a small tree that types facts twice (it
# must fail and name each FILE:LINE as expected), then on the repository.
# Usage: run.sh [SOURCE_ROOT]   (the repository, by default .)
root=${1:-.}
check="$root/tools/check_host_facts.py"
fixture="$root/tests/facts/typed_twice"
bad=0

out=$(/usr/bin/python3 "$check" "$fixture")
rc=$?
if [ "$rc" -ne 1 ] || [ "$out" != "$(cat "$fixture.expected")" ]; then
  echo "host facts check: on $fixture it said (exit $rc):"
  echo "$out"
  echo "but tests/facts/typed_twice.expected and exit 1 were expected"
  bad=1
fi

/usr/bin/python3 "$check" "$root" "$root" >/dev/null 2>&1
rc=$?
if [ "$rc" -ne 2 ]; then
  echo "host facts check: two roots gave exit $rc, not 2 (a bad command line)"
  bad=1
fi

/usr/bin/python3 "$check" "$root" || bad=1
exit $bad
