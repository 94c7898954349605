#!/usr/bin/env bash
# Installs what the build needs, builds tambrix and runs its main job with defaults:
# the plug-in bundle loaded by our host (aaxhost render), which plays the host transport
# through it and writes the clock signal to clock.wav, and a snapshot of the plug-in's
# editor in editor.png, both in the current folder. Arguments go to aaxhost render (the
# options of tambrix-render); with --out - the WAV goes to standard output and this
# script's own lines to standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

# The file the render writes: the last --out among the arguments, as aaxhost takes it.
out=clock.wav
help=
previous=
for arg in "$@"; do
  case "$previous:$arg" in
    --out:*) out=$arg ;;
    *:--out=*) out=${arg#--out=} ;;
    *:-h | *:--help) help=yes ;;
  esac
  previous=$arg
done
[ "$out" = - ] && exec 3>&2 || exec 3>&1

"$root/scripts/deps.sh" >&3

# Paths inside the checkout are hashed relative to it, so that clones share ccache hits.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
build=$root/${TAMBRIX_BUILD_DIR:-build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target tambrix_bundle aaxhost tambrix-render tambrix-editor-snapshot >&3

"$build/bin/aaxhost" render "$build/tambrix.aaxplugin" --out clock.wav "$@"
[ -z "$help" ] || exit 0
"$build/bin/tambrix-editor-snapshot" --out editor.png >&3

echo "bundle: $build/tambrix.aaxplugin" >&3
if [ "$out" = - ]; then echo "clock:  standard output" >&3; else echo "clock:  $(realpath -m -- "$out")" >&3; fi
echo "editor: $(pwd)/editor.png" >&3
