#!/bin/sh
# Runs the compiler command given and succeeds when the compiler refuses the
# source for a reason of the source's own: an error, but no missing file.
# Usage: refused.sh COMPILER ARGUMENTS...
out=$("$@" 2>&1) && { echo "it built"; exit 1; }
echo "$out"
! echo "$out" | grep -q "fatal error"
