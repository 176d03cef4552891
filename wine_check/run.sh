#!/bin/sh
# Loads the real plug-in with Wine into the stand-in host, once for each
# scenario, each in a fresh game folder holding the stand-in and the plug-in.
#
# Usage: run.sh BUILD_DIR PLUGIN DEFAULT_CONFIG
#   BUILD_DIR       the Windows build tree (has standin_host.exe); the Wine
#                   prefix and the game folders are made inside it
#   PLUGIN          the harlequinox.asi to load
#   DEFAULT_CONFIG  the default "config.cfg" as shipped, to compare with the
#                   file the plug-in writes
set -eu

build=$(cd "$1" && pwd)
plugin=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
default_config=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
standin=$build/standin_host.exe
work=$build/wine_check

for f in "$standin" "$plugin" "$default_config"; do
  [ -f "$f" ] || { echo "wine_check: missing $f" >&2; exit 1; }
done

# Headless and quiet; no Mono or Gecko installers in a new prefix.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$build/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
# Unix file names as UTF-8, whatever the caller's locale.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine_check: creating the Wine prefix $WINEPREFIX"
  wineboot -i >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log"; exit 1; }
  wineserver -w
fi

passed=0
failed=0
result() {  # NAME STATUS
  if [ "$2" -eq 0 ]; then
    passed=$((passed + 1))
    echo "wine_check: $1 ok"
  else
    failed=$((failed + 1))
    echo "wine_check: $1 FAILED"
  fi
}

# A fresh game folder for scenario $1; prints its path.
game_folder() {
  folder=$work/$1
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$standin" "$plugin" "$folder/"
  echo "$folder"
}

# Runs the stand-in in game folder $1 for scenario $2 and shows its checks;
# sets status to 1 when it fails.
run_standin() {
  if (cd "$1" && wine ./standin_host.exe "$2") >"$1/out.txt" 2>&1; then code=0; else code=$?; fi
  tr -d '\r' <"$1/out.txt" | sed 's/^/  /'
  status=0
  if [ "$code" -ne 0 ]; then
    echo "  (exit code $code)"
    status=1
  fi
}

# Without a data folder: nothing of the host changes, no folder appears.
folder=$(game_folder no-data)
run_standin "$folder" no-data
if [ -e "$folder/harlequinox" ]; then
  echo "  FAIL data folder created"
  status=1
fi
result "no data folder" $status

# A data folder without "config.cfg": the default file appears, byte for byte.
folder=$(game_folder default-config)
mkdir "$folder/harlequinox"
run_standin "$folder" default-config
if cmp "$folder/harlequinox/config.cfg" "$default_config"; then
  echo "  PASS default config.cfg written"
else
  echo "  FAIL default config.cfg written"
  status=1
fi
result "default configuration" $status

# A configuration file of one line: that key's hooks, the file left alone.
with_config() {  # SCENARIO NAME LINE [FOLDER]
  folder=$(game_folder "${4:-$1}")
  mkdir "$folder/harlequinox"
  printf '%s\r\n' "$3" >"$folder/harlequinox/config.cfg"
  cp "$folder/harlequinox/config.cfg" "$folder/config.before"
  run_standin "$folder" "$1"
  if ! cmp -s "$folder/harlequinox/config.cfg" "$folder/config.before"; then
    echo "  FAIL config.cfg rewritten"
    status=1
  fi
  result "$2" $status
}
with_config replays "DisableReplays" "DisableReplays = true"
with_config missions "MissionRandomizer" "MissionRandomizer = true"
with_config voice "VoiceLineRandomizer with MatchSubtitles" "VoiceLineRandomizer = true MatchSubtitles"
with_config script-vehicles-text "ScriptVehiclesRandomizer alone" "ScriptVehiclesRandomizer = true"
# A game folder whose name is not ASCII: the plug-in finds its data folder
# through the same narrow path the system gave it.
with_config replays "non-ASCII game folder" "DisableReplays = true" "$(printf 'jeu-\303\251')"

wineserver -w
echo "wine_check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
