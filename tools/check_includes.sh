#!/bin/sh
# The shape of the plug-in's sources: the composition (src/plugin/) sits on
# top and names every feature; each feature folder sits beneath it; the
# foundation (src/frame/, src/host/, src/platform/) sits beneath them all.
# Fails, naming FILE:LINE, when an include runs upward:
#   - a foundation file includes a feature's or the composition's header
#     (the library entry src/platform/dll_entry.cpp starts the whole plug-in
#     and may include the composition);
#   - a feature file includes the composition's header.
# Usage: check_includes.sh [SOURCE_ROOT]   (the repository, by default .)
root=${1:-.}
cd "$root/src" || exit 2

foundation="frame host platform"
is_foundation() {
  for f in $foundation; do [ "$1" = "$f" ] && return 0; done
  return 1
}

bad=0
for dir in */; do
  dir=${dir%/}
  for file in $(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort); do
    [ "$file" = platform/dll_entry.cpp ] && continue
    # Each project include as LINE:FOLDER.
    for hit in $(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_0-9]*/' "$file" |
      sed 's/^\([0-9]*\):[^"]*"\([a-z_0-9]*\)\/.*/\1:\2/'); do
      line=${hit%%:*}
      target=${hit#*:}
      [ -d "$target" ] || continue
      if is_foundation "$dir"; then
        is_foundation "$target" && continue
        echo "src/$file:$line: src/$dir/ is beneath every feature and may not include src/$target/"
        bad=1
      elif [ "$dir" != plugin ] && [ "$target" = plugin ]; then
        echo "src/$file:$line: the feature src/$dir/ may not include the composition src/plugin/"
        bad=1
      fi
    done
  done
done

[ "$bad" -eq 0 ] || exit 1
echo "includes: the foundation includes no feature, no feature includes the composition"
