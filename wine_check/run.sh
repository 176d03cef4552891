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
small=$build/small_program.exe
console_check=$build/console_check.exe
package=$(dirname "$plugin")/../harlequinox-windows.zip
work=$build/wine_check

for f in "$standin" "$small" "$console_check" "$plugin" "$default_config" "$package"; do
  [ -f "$f" ] || { echo "wine_check: missing $f" >&2; exit 1; }
done
# A real console for the tool comes from a terminal: script(1) gives Wine one.
command -v script >/dev/null || { echo "wine_check: missing script (util-linux)" >&2; exit 1; }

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

# The number of listed sites that call into the plug-in, as the stand-in
# in game folder $1 counted them.
sites_of() {
  tr -d '\r' <"$1/out.txt" | sed -n 's/^SITES //p'
}
# Sets status to 1 when the game folder $1 (whose stand-in ran scenario $2)
# has no default file, or when a long-form start patched other sites than
# the ordinary one.
check_default_config() {
  if cmp "$1/harlequinox/config.cfg" "$default_config"; then
    echo "  PASS default config.cfg written"
  else
    echo "  FAIL default config.cfg written"
    status=1
  fi
  if [ "$2" = long-form ] && [ "$(sites_of "$1")" != "$plain_sites" ]; then
    echo "  FAIL $(sites_of "$1") sites call into the plug-in, $plain_sites with the ordinary path"
    status=1
  fi
}

# A data folder without "config.cfg": the default file appears, byte for byte.
folder=$(game_folder default-config)
mkdir "$folder/harlequinox"
run_standin "$folder" default-config
plain_sites=$(sites_of "$folder")
check_default_config "$folder" default-config
result "default configuration" $status

# The same, the game started through the long form of its path
# ("\\?\Z:\..."), as some launchers start it; the stand-in rewrites its own
# loader entry, since Wine reports the ordinary form.
folder=$(game_folder long-form)
mkdir "$folder/harlequinox"
run_standin "$folder" long-form
check_default_config "$folder" long-form
result "default configuration, started through the long form" $status

# The system's names for paths of every form, as the plug-in and the tool
# open them.
folder=$(game_folder system-path)
run_standin "$folder" system-path
result "system names of paths" $status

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
with_config autosave "Autosave and ModifyCredits" "Autosave = true, ModifyCredits = true"
# The display's colour routine and explosion lights, called through their
# sites with the plug-in's own process clock behind the cycling colours.
folder=$(game_folder colours)
mkdir "$folder/harlequinox"
printf 'RandomizeHUDColours = true\r\nRandomizeExplosionColours = true\r\n' \
  >"$folder/harlequinox/config.cfg"
run_standin "$folder" colours
result "colour handlers" $status
# A configuration file of several lines: each argument after NAME is one.
with_lines() {  # SCENARIO NAME LINE...
  scenario=$1
  name=$2
  shift 2
  folder=$(game_folder "$scenario")
  mkdir "$folder/harlequinox"
  printf '%s\r\n' "$@" >"$folder/harlequinox/config.cfg"
  run_standin "$folder" "$scenario"
  result "$name" $status
}
with_lines weapons "WeaponRandomizer" "WeaponRandomizer = true" "ReduceMeleeWeapons = true"
with_lines pickups "PickupsRandomizer with drops, money and a seed" "PickupsRandomizer = true" \
  "EnableWeapons = true" "EnableHealth = true" "EnableArmour = true" "EnableAdrenaline = true" \
  "EnableBribes = true" "EnableCellphone = true" "EnableBriefcase = true" "EnableKeycard = true" \
  "RandomizePedWeaponDrops = true" "MoneyInBriefcase = true" 'PickupsCustomSeed = "wine"'
with_lines pickups-bare "PickupsRandomizer, health only, no drops or money" \
  "PickupsRandomizer = true" "EnableHealth = true" "RandomizePedWeaponDrops = false" \
  "MoneyInBriefcase = false"
with_lines pickups-none "PickupsRandomizer without any kind" "PickupsRandomizer = true" \
  "RandomizePedWeaponDrops = true" "MoneyInBriefcase = true"

# A small program of the game folder, linked away from the host's base and
# ending long before its sites: the plug-in loads there too, patches nothing
# and the program goes on, without a data folder and with the default file's
# features and "DisableReplays" on.
small_program() {  # FOLDER NAME [data]
  folder=$work/$1
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$small" "$plugin" "$folder/"
  if [ "${3:-}" = data ]; then
    mkdir "$folder/harlequinox"
    { cat "$default_config"; printf '\r\nDisableReplays = true\r\n'; } >"$folder/harlequinox/config.cfg"
  fi
  if (cd "$folder" && wine ./small_program.exe) >"$folder/out.txt" 2>&1; then code=0; else code=$?; fi
  tr -d '\r' <"$folder/out.txt" | sed 's/^/  /'
  status=0
  if [ "$code" -ne 0 ]; then
    echo "  (exit code $code)"
    status=1
  fi
  result "$2" $status
}
small_program small-no-data "small program without a data folder"
small_program small-data "small program with a data folder" data

with_config vehicles "ScriptVehiclesRandomizer" "ScriptVehiclesRandomizer = true"
with_config world-vehicles "RC, parked and traffic randomizers" "$(printf '%s\n' \
  "RandomizeRCVehicles = true" "ParkedVehiclesRandomizer = true" "TrafficRandomizer = true" \
  "RandomizeScriptedCopCars = true" "RandomizeRoadblocks = true")"
# The character handlers, with one group in "CutsceneModels.txt".
folder=$(game_folder characters)
mkdir "$folder/harlequinox"
printf 'PlayerRandomizer = true RandomizePlayerOutfits IncludeSpecialModels RandomizeOnFades\r\nPedRandomizer = true IncludePlayerModels RandomizeGenericPeds RandomizeCopPeds\r\nCutsceneRandomizer = true\r\n' \
  >"$folder/harlequinox/config.cfg"
printf 'cgona\r\ncgonb\r\n' >"$folder/harlequinox/CutsceneModels.txt"
run_standin "$folder" characters
result "character randomizers" $status
with_config voice "VoiceLineRandomizer with MatchSubtitles" "VoiceLineRandomizer = true MatchSubtitles"
with_config script-vehicles-text "ScriptVehiclesRandomizer alone" "ScriptVehiclesRandomizer = true"
# Game folders of other names and depths: one with a letter of the Western
# code page, one whose name lies outside it, one whose full path is longer
# than the 260 characters of the ordinary form. Wine cannot make so long a
# folder a program's working folder, so those stand-ins start from the short
# folder above, and find their folder by their own path as the plug-in does.
with_config replays "non-ASCII game folder" "DisableReplays = true" "$(printf 'jeu-\303\251')"
default_config_in() {  # FOLDER NAME [SCENARIO]
  rm -rf "$1"
  mkdir -p "$1/harlequinox"
  cp "$standin" "$plugin" "$1/"
  if (cd "$work" && wine "$1/standin_host.exe" "${3:-default-config}") >"$1/out.txt" 2>&1; then
    code=0
  else
    code=$?
  fi
  tr -d '\r' <"$1/out.txt" | sed 's/^/  /'
  status=0
  if [ "$code" -ne 0 ]; then
    echo "  (exit code $code)"
    status=1
  fi
  check_default_config "$1" "${3:-default-config}"
  result "$2" $status
}
default_config_in "$work/$(printf '\343\202\262\343\203\274\343\203\240')" \
  "Japanese game folder"
long=$work/long
for part in 1 2 3; do long=$long/game-folder-$part-$(printf '%080d' 0); done
default_config_in "$long" "game folder of ${#long} characters"
long_form=$work/long-form-deep
for part in 1 2 3; do long_form=$long_form/game-folder-$part-$(printf '%080d' 0); done
default_config_in "$long_form" "game folder of ${#long_form} characters, started through the long form" \
  long-form

# The Windows tool's install check: a fixture game folder whose executable
# holds the CALLs at every site (made by the Linux tool tree), and the
# stand-in's own folder, whose executable holds them only once it runs.
tool=$(dirname "$plugin")/harlequinox/harlequinox.exe
fixture_writer=$build/../tool/write_fixture_exe
folder=$(game_folder doctor)
rm -f "$folder/standin_host.exe"
cp "$tool" "$folder/"
mkdir "$folder/harlequinox"
"$fixture_writer" "$folder/Game.exe"
"$fixture_writer" "$folder/loader.dll" loader
status=0
if (cd "$folder" && wine ./harlequinox.exe doctor) >"$folder/out.txt" 2>&1; then code=0; else code=$?; fi
tr -d '\r' <"$folder/out.txt" | sed 's/^/  /'
grep -q '^ok   executable: Game.exe' "$folder/out.txt" || status=1
grep -q '^ok   plugin: harlequinox.asi is there, version' "$folder/out.txt" || status=1
grep -q '^ok   loader: loader.dll is a DLL that names .asi files' "$folder/out.txt" || status=1
# Without config.cfg the data folder is tried as the plug-in will meet it,
# and the file made for the test is gone again.
grep -q '^ok   data folder: .* (the check created and removed a file in it)' "$folder/out.txt" ||
  status=1
[ -z "$(ls -A "$folder/harlequinox")" ] || { echo "  FAIL a file left in harlequinox/"; status=1; }
grep -q '^Harlequinox will run\.' "$folder/out.txt" || status=1
[ "$code" -eq 0 ] || status=1
result "doctor in a complete game folder" $status

# A data folder without config.cfg whose attribute says writable but where no
# file can be created (the immutable flag refuses even the superuser, as
# access rights or a protected program folder refuse a player): the check
# creates a file to tell, and names what the plug-in will meet.
folder=$(game_folder doctor-unwritable)
rm -f "$folder/standin_host.exe"
cp "$tool" "$folder/"
mkdir "$folder/harlequinox"
"$fixture_writer" "$folder/Game.exe"
"$fixture_writer" "$folder/loader.dll" loader
if chattr +i "$folder/harlequinox" 2>/dev/null; then
  status=0
  if (cd "$folder" && wine ./harlequinox.exe doctor) >"$folder/out.txt" 2>&1; then code=0; else code=$?; fi
  chattr -i "$folder/harlequinox"
  tr -d '\r' <"$folder/out.txt" | sed 's/^/  /'
  grep -q '^fail data folder: harlequinox/ holds no config.cfg and no file can be created in it' \
    "$folder/out.txt" || status=1
  grep -q '^ok   config' "$folder/out.txt" && status=1
  [ "$code" -eq 1 ] || status=1
  result "doctor of a data folder where no file can be created" $status
else
  echo "wine_check: doctor of a data folder where no file can be created: skipped (chattr +i" \
    "is not available on this file system)"
fi

folder=$(game_folder doctor-standin)
cp "$tool" "$folder/"
status=0
if (cd "$folder" && wine ./harlequinox.exe doctor --json) >"$folder/out.txt" 2>&1; then code=0; else code=$?; fi
tr -d '\r' <"$folder/out.txt" | sed 's/^/  /'
grep -q 'standin_host.exe: ' "$folder/out.txt" || status=1
grep -q '"will_run": false' "$folder/out.txt" || status=1
[ "$code" -eq 1 ] || status=1
result "doctor in the stand-in's folder" $status

# On a console the tool writes UTF-16, so a folder's name outside ASCII (and
# outside the console's code page, 850 here) shows as its characters: the
# screen, read back, holds the lines the same command writes to a file as
# UTF-8 bytes. The console reader runs the tool from the package's place.
console_doctor() {  # FOLDER NAME
  folder=$1
  rm -rf "$folder"
  mkdir -p "$folder/harlequinox"
  cp "$plugin" "$folder/"
  cp "$tool" "$folder/harlequinox/"
  "$fixture_writer" "$folder/Game.exe"
  "$fixture_writer" "$folder/loader.dll" loader
  status=0
  if (cd "$folder" && script -qec \
    "wine '$console_check' screen.txt 850 harlequinox\\\\harlequinox.exe doctor" /dev/null) \
    </dev/null >/dev/null 2>&1; then code=0; else code=$?; fi
  sed 's/^/  /' "$folder/screen.txt"
  (cd "$folder" && wine harlequinox/harlequinox.exe doctor) >"$folder/out.txt" 2>&1 || true
  tr -d '\r' <"$folder/out.txt" >"$folder/out.lf"
  if ! cmp -s "$folder/screen.txt" "$folder/out.lf"; then
    echo "  FAIL the screen differs from the output written to a file:"
    diff "$folder/out.lf" "$folder/screen.txt" | head -n 6 | sed 's/^/    /'
    status=1
  fi
  grep -qF "ok   game folder: " "$folder/screen.txt" || status=1
  grep -qF "$(basename "$folder")" "$folder/screen.txt" || status=1
  [ "$code" -eq 0 ] || { echo "  (exit code $code)"; status=1; }
  result "$2" $status
}
console_doctor "$work/$(printf 'Jeux vid\303\251o')" "doctor on a console, code page 850: Jeux vid\303\251o"
console_doctor "$work/console-$(printf '\343\202\262\343\203\274\343\203\240')" \
  "doctor on a console, code page 850: a Japanese folder"

# Double-clicked: the tool in the package's place, started in a console of its
# own ("start" gives it one), checks the folder above and waits for Enter (the
# end of the input here). Wine's console takes none of the report, so the
# exit status tells: the usage would give 2, the check of the folder 0, or 1
# when writing the report failed. Started from a console, it prints the usage.
folder=$(game_folder doctor-double-click)
rm -f "$folder/standin_host.exe"
mkdir "$folder/harlequinox"
cp "$tool" "$folder/harlequinox/"
"$fixture_writer" "$folder/Game.exe"
"$fixture_writer" "$folder/loader.dll" loader
status=0
if (cd "$folder" && wine start /wait /unix "$folder/harlequinox/harlequinox.exe") </dev/null \
  >"$folder/out.txt" 2>&1; then code=0; else code=$?; fi
echo "  started by itself: exit code $code"
[ "$code" -eq 0 ] || [ "$code" -eq 1 ] || status=1
if (cd "$folder" && wine ./harlequinox/harlequinox.exe) </dev/null >"$folder/out.txt" 2>&1; then
  code=0
else
  code=$?
fi
echo "  started from a console: exit code $code"
grep -q '^usage: harlequinox COMMAND' "$folder/out.txt" || status=1
[ "$code" -eq 2 ] || status=1
result "doctor by double click" $status

# The Windows tool takes its command line in UTF-16 and gives the Linux
# tool's answers, output and messages: the seed of a non-ASCII seed text, and
# a file in the Japanese-named folder, opened and named by its characters.
linux_tool=$build/../tool/harlequinox
# A sed script for what both tools show but spell each in its own way (the
# folder's absolute path); by default nothing.
shown_as_same=
same_as_linux() {  # NAME ARGUMENT...
  name=$1
  shift
  status=0
  if (cd "$work" && wine "$tool" "$@") >"$work/windows.out" 2>"$work/windows.err"; then
    windows_code=0
  else
    windows_code=$?
  fi
  if (cd "$work" && "$linux_tool" "$@") >"$work/linux.out" 2>"$work/linux.err"; then
    linux_code=0
  else
    linux_code=$?
  fi
  for stream in out err; do
    tr -d '\r' <"$work/windows.$stream" | sed "$shown_as_same" >"$work/windows.$stream.lf"
    sed "$shown_as_same" "$work/linux.$stream" >"$work/linux.$stream.tmp"
    mv "$work/linux.$stream.tmp" "$work/linux.$stream"
    if ! cmp -s "$work/windows.$stream.lf" "$work/linux.$stream"; then
      echo "  FAIL standard $stream differs from the Linux tool's:"
      diff "$work/linux.$stream" "$work/windows.$stream.lf" | head -n 10 | sed 's/^/    /'
      status=1
    fi
  done
  if [ "$windows_code" -ne "$linux_code" ]; then
    echo "  FAIL exit code $windows_code, the Linux tool's $linux_code"
    status=1
  fi
  sed 's/^/  /' "$work/linux.err"
  result "$name" $status
}
japanese=$(printf '\343\202\262\343\203\274\343\203\240')
cafe=$(printf 'caf\303\251')
same_as_linux "Windows tool: missions --seed-text $cafe" missions --seed-text "$cafe"
printf 'MissionCustomSeed = "%s"\r\n# ForcedMission = 5\r\n' "$cafe" \
  >"$work/$japanese/harlequinox/race.cfg"
same_as_linux "Windows tool: config in $japanese/" config "$japanese/harlequinox/race.cfg" --json
same_as_linux "Windows tool: missions --config in $japanese/" missions --config \
  "$japanese/harlequinox/race.cfg"
# The folder whose path is over 260 characters, given relative to the current
# folder (still over 260): its files open in the long form.
short_long=${long#"$work"/}
same_as_linux "Windows tool: config in the folder of ${#long} characters" config \
  "$short_long/harlequinox/config.cfg"
shown_as_same='s/^\(ok   game folder\): .*/\1/'
same_as_linux "Windows tool: doctor of the folder of ${#long} characters" doctor "$short_long"
shown_as_same=

# Every config.cfg the Windows tool writes has the bytes of the shipped file
# (which the plug-in writes too, checked above) for the same settings:
# default-config, and unshare of the shipped file's code, printed and written.
folder=$work/written-configs
rm -rf "$folder"
mkdir -p "$folder"
status=0
code=$("$linux_tool" share "$default_config" | head -n 1)
(cd "$folder" && wine "$tool" default-config) >"$folder/default-config.cfg" || status=1
(cd "$folder" && wine "$tool" unshare "$code") >"$folder/unshare.cfg" || status=1
(cd "$folder" && wine "$tool" unshare "$code" --output unshare-output.cfg) || status=1
for written in default-config.cfg unshare.cfg unshare-output.cfg; do
  if cmp -s "$folder/$written" "$default_config"; then
    echo "  PASS $written is the shipped config.cfg"
  else
    echo "  FAIL $written differs from the shipped config.cfg"
    status=1
  fi
done
result "Windows tool: the config.cfg it writes" $status

# The players' README.txt as the package holds it: each command of its
# examples, run as written in a command prompt in a game folder made from the
# package, succeeds.
folder=$work/readme-examples
rm -rf "$folder"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$package")
"$fixture_writer" "$folder/Game.exe"
"$fixture_writer" "$folder/loader.dll" loader
tr -d '\r' <"$folder/harlequinox/README.txt" | sed -n 's/^    \(harlequinox\\harlequinox .*\)$/\1/p' \
  >"$folder/examples.txt"
status=0
[ -s "$folder/examples.txt" ] || { echo "  FAIL no examples in README.txt"; status=1; }
while IFS= read -r example; do
  if (cd "$folder" && wine cmd /c "$example") </dev/null >"$folder/out.txt" 2>&1; then
    printf '  PASS %s\n' "$example"
  else
    printf '  FAIL %s:\n' "$example"
    tr -d '\r' <"$folder/out.txt" | head -n 5 | sed 's/^/    /'
    status=1
  fi
done <"$folder/examples.txt"
result "the examples of README.txt" $status

wineserver -w
echo "wine_check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
