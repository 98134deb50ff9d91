#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer + UBSan (build-asan/) and with
# ThreadSanitizer (build-tsan/), runs it, and sums up the reports:
#   bash scripts/sanitize.sh [asan|tsan|all]     (default: all)
# Reports in the third-party libraries are suppressed by scripts/sanitize.supp
# where a pattern can tell them apart, and counted as theirs where their
# stacks show it (see classify); the script exits non-zero when a report is
# in our code, a sanitizer's runtime stopped a program on its own error, or
# a test failed.
# UBSan stops at a report (halt_on_error), which fails the test.
# JOBS (default 4) sets the parallelism of the build and of ctest. Not run by
# CI: a sanitizer build is a full rebuild.
set -uo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
JOBS=${JOBS:-4}
which=${1:-all}
case "$which" in
  asan | tsan | all) ;;
  *)
    echo "usage: bash scripts/sanitize.sh [asan|tsan|all]" >&2
    exit 2
    ;;
esac

# The libraries build with -O1: enough for the sanitizers to be quick,
# little enough to keep the stacks readable. The tests build -O0 as always.
configure() {
  local dir=$1 flags=$2
  [ -f "$dir/build.ninja" ] && return 0
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=/usr/bin/env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=1;ccache")
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS=$flags -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=$flags" "-DCMAKE_SHARED_LINKER_FLAGS=$flags" \
    -DQUORVANE_BUILD_BENCHMARKS=OFF "${launcher[@]}"
}

# The one suppression file has a section per sanitizer ("[tsan]" …); each
# runtime gets its own section, since each refuses the others' kinds.
section() {
  local name=$1 out=$2
  awk -v want="[$name]" '
    /^\[.*\]$/ { on = ($0 == want); next }
    on && !/^[[:space:]]*(#|$)/ { print }' scripts/sanitize.supp >"$out"
}

# Runs the suite in `dir` with the runtime options in the environment. ASan,
# LSan and TSan write their reports into dir/sanitizer-logs, one file a
# process; UBSan writes to the test's output, which ctest keeps for the tests
# that fail (a report fails its test) in dir/sanitizer-logs/ctest.txt.
run_suite() {
  local dir=$1
  rm -rf "$dir/sanitizer-logs"
  mkdir -p "$dir/sanitizer-logs"
  export QT_QPA_PLATFORM=offscreen
  # The PortAudio output's tests keep their periods only with the machine to
  # themselves: after the others, one at a time (as scripts/test.sh).
  local jack_tests='^MediaJackOutput(Loss|Rate)?\.' out="$dir/sanitizer-logs/ctest.txt"
  local ctest=(ctest --timeout 900 --output-on-failure --test-output-size-failed 100000000)
  (cd "$dir" && "${ctest[@]}" -j "$JOBS" -E "$jack_tests") >"$out" 2>&1
  (cd "$dir" && "${ctest[@]}" -R "$jack_tests") >>"$out" 2>&1
  echo "== $(basename "$dir"): tests"
  awk '/tests passed, / { print "  " $0 } /^The following tests FAILED:/ { on = 1; next }
       on && /^[[:space:]]+[0-9]+ - / { print "  " $0; next } { on = 0 }' "$out"
}

# One line per report: "<kind> ours <where>" or "<kind> theirs <library>".
# An ASan or LSan report is ours when a frame of its stacks lies in a source
# file of ours; UBSan checks only our code. A TSan report is ours when, in the
# stack of either access, the first frame below the sanitizer's own is in one
# of our programs (our code, or a header inlined into it), not in a library:
# Qt, glib and the rest synchronise inside themselves in ways the sanitizer
# cannot see, and a race between two of their own accesses is theirs, even
# when our code called them. <where> is the first frame in a source of ours.
classify() {
  awk -v root="$root/" '
    function flush() {
      if (kind == "") return
      if (kind == "ubsan") print kind, "ours", (ours != "" ? ours : where)
      else if (mine) print kind, "ours", (ours != "" ? ours : "(no source line)")
      else print kind, "theirs", (lib != "" ? lib : "unknown")
      kind = ""
    }
    function start(k) { flush(); kind = k; ours = lib = ""; mine = 0; top = 1 }
    FNR == 1 { flush() }
    /^==[0-9]+==ERROR: AddressSanitizer/ { start("asan"); look = 1; next }
    /^(Direct|Indirect) leak of/ { start("lsan"); look = 1; next }
    /^WARNING: ThreadSanitizer:/ { start("tsan"); look = 0; next }
    / runtime error: / {
      start("ubsan"); look = 1
      where = $1; sub(/:[0-9]+:$/, "", where)
      if (index(where, root) == 1) where = substr(where, length(root) + 1)
      next
    }
    kind == "tsan" && /^  [A-Z]/ { look = ($0 ~ /^  (Read|Write|Atomic|Previous)/); top = 1 }
    /^SUMMARY: / { flush(); next }
    kind != "" && look && /^ *#[0-9]+ / {
      module = $NF; sub(/^\(/, "", module); sub(/\+0x[0-9a-f]*\)$/, "", module); sub(/^.*\//, "", module)
      if (module ~ /^lib(tsan|asan|ubsan|lsan)\.so/) next
      if (lib == "" && module ~ /\.so/) lib = module
      for (i = 1; i <= NF; i++)
        if (ours == "" && index($i, root) == 1 && $i !~ /\/build-/) {
          ours = substr($i, length(root) + 1)
          if (ours ~ /:[0-9]+:[0-9]+$/) sub(/:[0-9]+$/, "", ours)
        }
      if (kind != "tsan") { if (ours != "") mine = 1 }
      else if (top) { if (module !~ /\.so/) mine = 1; top = 0 }
    }
    END { flush() }' "$@"
}

# Sums up one run; returns 1 when our code has reports, the runtime stopped
# a program or a test failed.
summarise() {
  local name=$1 dir=$2
  local logs=("$dir"/sanitizer-logs/report.* "$dir"/sanitizer-logs/ctest.txt)
  [ -e "${logs[0]}" ] || logs=("${logs[@]:1}")
  local table="$dir/sanitizer-logs/reports.txt"
  classify "${logs[@]}" >"$table"
  local ours
  ours=$(awk '$2 == "ours"' "$table" | wc -l)
  echo "== $name: reports in our code: $ours"
  awk '$2 == "ours" { n[$1]++ } END { for (k in n) printf "  %s %d\n", k, n[k] }' "$table" | sort
  awk '$2 == "ours" { print "   " $1 " " $3 }' "$table" | sort | uniq -c | sort -rn
  [ "$ours" -gt 0 ] && echo "  the reports: $dir/sanitizer-logs/ (report.<pid>; UBSan's in ctest.txt)"
  echo "== $name: reports wholly in third-party code (no frame of ours): $(awk '$2 == "theirs"' "$table" | wc -l)"
  awk '$2 == "theirs" { print "   " $1 " " $3 }' "$table" | sort | uniq -c | sort -rn
  echo "== $name: suppressed by scripts/sanitize.supp"
  # Each program lists at its exit the suppressions it used: LSan as
  # "<count> <bytes> <pattern>", TSan as "<count> <kind>:<pattern>".
  cat "${logs[@]}" | awk '
    /^(Suppressions used:|ThreadSanitizer: Matched)/ { on = 1; next }
    on && /^ *count +bytes +template/ { next }
    on && /^ *[0-9]+ +[^ ]/ { p = (NF == 3 ? "leak:" $3 : $2); sum[p] += $1; next }
    { on = 0 }
    END { for (p in sum) printf "   %6d %s\n", sum[p], p }' | sort -rn
  [ "$name" = asan ] && echo "   (UBSan does not count what it suppresses)"
  # A runtime that stops a program on its own error ("finished with ignores
  # enabled", a failed CHECK, "... Dying") exits with exitcode=0 too: its
  # test passes with the rest of its tests not run. So does a program that
  # TSan saw crash (its "ERROR: ThreadSanitizer: SEGV ..." on a deadly
  # signal): with exitcode=0 the crash reads as a pass.
  local stopped
  stopped=$(cat "${logs[@]}" | grep -cE '^(ThreadSanitizer: thread T[0-9]+ +finished with ignores|.*Sanitizer: CHECK failed|.*Sanitizer: .*Dying|==[0-9]+==ERROR: ThreadSanitizer: )')
  if [ "$stopped" -gt 0 ]; then
    echo "== $name: programs stopped by the runtime's own error or a crash: $stopped (see the logs)"
    cat "${logs[@]}" | grep -E '^==[0-9]+==ERROR: ThreadSanitizer: ' | sed -E 's/^==[0-9]+==ERROR: ThreadSanitizer: ([A-Z]+).*/   crash: \1/' | sort | uniq -c
  fi
  # A test that fails or hangs only under a sanitizer is a finding too (a
  # slow program's race with its test, a lock left held): the run is not clean.
  local failed
  failed=$(awk '/^The following tests FAILED:/ { on = 1; next }
                on && /^[[:space:]]+[0-9]+ - / { n++; next } { on = 0 } END { print n + 0 }' "$dir/sanitizer-logs/ctest.txt")
  [ "$failed" -gt 0 ] && echo "== $name: tests that failed: $failed (listed above)"
  [ "$ours" -eq 0 ] && [ "$stopped" -eq 0 ] && [ "$failed" -eq 0 ]
}

asan() {
  local dir=build-asan
  configure "$dir" "-fsanitize=address,undefined" && cmake --build "$dir" -j "$JOBS" || return 2
  section lsan "$dir/lsan.supp"
  section ubsan "$dir/ubsan.supp"
  section asan "$dir/asan.supp"
  local log="$root/$dir/sanitizer-logs/report"
  # A UBSan report stops the program (halt_on_error), and so fails its test;
  # suppressed ones do not.
  ASAN_OPTIONS="log_path=$log:detect_leaks=1:suppressions=$root/$dir/asan.supp" \
  LSAN_OPTIONS="suppressions=$root/$dir/lsan.supp:print_suppressions=1" \
  UBSAN_OPTIONS="log_path=$log:halt_on_error=1:print_stacktrace=1:suppressions=$root/$dir/ubsan.supp" \
    run_suite "$dir"
  summarise asan "$dir"
}

tsan() {
  local dir=build-tsan
  configure "$dir" "-fsanitize=thread" && cmake --build "$dir" -j "$JOBS" || return 2
  section tsan "$dir/tsan.supp"
  local log="$root/$dir/sanitizer-logs/report"
  # A race fails no test (exitcode=0): the reports are counted from the logs,
  # and the races inside the libraries would otherwise fail half the window
  # tests. The longest history keeps the other access's stack, which the
  # suppressions need to see. The programs start others through QProcess
  # (the unpacker, the test helpers) with threads running: the runtime would
  # end such a program at its next new thread (die_after_fork), and with
  # exitcode=0 its test would pass with the rest unrun; the child only execs.
  TSAN_OPTIONS="log_path=$log:suppressions=$root/$dir/tsan.supp:print_suppressions=1:second_deadlock_stack=1:history_size=7:exitcode=0:die_after_fork=0" \
    run_suite "$dir"
  summarise tsan "$dir"
}

status=0
if [ "$which" = asan ] || [ "$which" = all ]; then asan || status=1; fi
if [ "$which" = tsan ] || [ "$which" = all ]; then tsan || status=1; fi
exit $status
