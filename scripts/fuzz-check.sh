#!/usr/bin/env bash
# Builds the fuzz programs with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs each one briefly: over the inputs that once broke its reader, then a
# short run from a fixed seed, so the same inputs are tried on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
RUNS=${FUZZ_RUNS:-3000}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=/usr/bin/env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1;ccache")
  fi
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_FUZZ=ON -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCHMARKS=OFF "${launcher[@]}"
fi

# Each fuzz program, the folder of reproducers it starts from ("-" for none)
# and, for a reader whose every input is a whole song or whose check rebuilds a damaged file
# (the song database: each rebuilt file is synced to disk), fewer runs than the rest.
targets=(
  smf:smf mp3tags:- mediafacts:media media:media playlist:playlist savedref:savedref
  text:text binarystream:- numbertext:- prefs:prefs eventfiles:-
  lightshow:lightshow scene:scene chase:- device:- lightconfig:-
  hotkeytext:- hotkeyevent:- hotkeysequence:hotkeysequence
  rtf:- rtfpaste:- midievent:- midisequence:midisequence miditracks:smf
  midirow:midirow lrc:lrc lyricfile:- midilyrics:midilyrics:300
  versiondesc:versiondesc updatezip:updatezip pedal:- buttongrid:buttongrid prefspages:prefs songdb:songdb:1000
)
programs=()
for entry in "${targets[@]}"; do programs+=("fuzz_${entry%%:*}"); done
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${programs[@]}"
bin="$(cd "$BUILD_DIR" && pwd)/fuzz"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
for entry in "${targets[@]}"; do
  IFS=: read -r name seeds runs <<< "$entry"
  # FUZZ_ONLY="lrc pedal" runs only those programs.
  if [ -n "${FUZZ_ONLY:-}" ] && [[ " $FUZZ_ONLY " != *" $name "* ]]; then continue; fi
  runs=${runs:-$RUNS}
  if [ "$runs" -gt "$RUNS" ]; then runs=$RUNS; fi
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ "$seeds" != "-" ]; then cp tests/fixtures/reproducers/"$seeds"/* "$corpus"/; fi
  echo "fuzz_$name: $runs runs"
  (cd "$work" && "$bin/fuzz_$name" -seed=1 -runs="$runs" -rss_limit_mb=2048 -timeout=30 \
     -artifact_prefix="$work/$name-" "$corpus" > "$work/$name.log" 2>&1) || {
    tail -40 "$work/$name.log"
    echo "fuzz_$name found an input that breaks its reader; it is in $work (kept)" >&2
    trap - EXIT
    exit 1
  }
done
echo "fuzz programs: every promise held"
