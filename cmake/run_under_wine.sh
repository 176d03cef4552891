#!/bin/sh
# Runs a Windows program of the Windows tree under Wine, headless and quiet,
# in the tree's Wine prefix (the one the Wine check uses), made on first use.
# Usage: run_under_wine.sh PROGRAM [ARGUMENT...]
set -eu
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$(cd "$(dirname "$1")" && pwd)/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
status=0
wine "$@" || status=$?
wineserver -w
exit $status
