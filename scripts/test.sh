#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test; at the end
# (also after a failure) prints how long each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."

PHASES=()
CURRENT=""
STARTED=$SECONDS
report() {
  local rc=$?
  stop_background
  if [ -n "$CURRENT" ]; then PHASES+=("$(printf '%-22s %6ds  (failed)' "$CURRENT" $((SECONDS - PHASE_START)))"); fi
  echo
  echo "Phase times:"
  for p in "${PHASES[@]}"; do echo "  $p"; done
  printf '  %-22s %6ds\n' "total" $((SECONDS - STARTED))
  if [ -d build ]; then
    echo "Disk used by the builds: $(du -sh build 2>/dev/null | cut -f1)" \
      "($(du -sh build/* 2>/dev/null | awk '{printf "%s%s %s", (NR > 1 ? ", " : ""), $2, $1}'))"
  fi
  exit $rc
}
trap report EXIT
# A phase run beside the others (one at a time): the tests keep only a
# third of the cores busy, so the next build runs while they do, at a lower
# priority. Its output is kept aside and printed when it is waited for; it
# is stopped when the script ends early.
BG_PID=""
stop_background() {
  # The group, or the process itself while it has not yet made its group.
  if [ -n "$BG_PID" ]; then kill -- -"$BG_PID" 2>/dev/null || kill "$BG_PID" 2>/dev/null || true; fi
}
beside() {
  BG_NAME=$1
  shift
  BG_LOG=$(mktemp "${TMPDIR:-/tmp}/glass-phase.XXXXXX")
  BG_START=$SECONDS
  # Its own process group (setsid), so that stopping it stops its compilers.
  setsid nice -n 10 "$@" >"$BG_LOG" 2>&1 &
  BG_PID=$!
}
# Waits for the phase started by beside: a failure fails the script there.
joined() {
  local rc=0
  CURRENT=$BG_NAME
  PHASE_START=$BG_START
  wait "$BG_PID" || rc=$?
  BG_PID=""
  cat "$BG_LOG"
  rm -f "$BG_LOG"
  [ "$rc" -eq 0 ] || exit "$rc"
  PHASES+=("$(printf '%-22s %6ds  (beside the phases before it)' "$CURRENT" $((SECONDS - PHASE_START)))")
  CURRENT=""
}
# phase NAME COMMAND...: runs the command as one timed phase.
phase() {
  CURRENT=$1
  shift
  PHASE_START=$SECONDS
  "$@"
  PHASES+=("$(printf '%-22s %6ds' "$CURRENT" $((SECONDS - PHASE_START)))")
  CURRENT=""
}

phase "install packages" bash scripts/install-deps.sh
# Tests run as many at once as there are cores.
JOBS=$(nproc)
# Paths relative to the clone and the build folder left out of the hash (the
# builds keep debug information), so clones in other folders share the cache.
if command -v ccache >/dev/null 2>&1; then export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1; fi
# The tree keeps one layout (.clang-format); a file that strays fails here
# (checked beside the build).
beside "layout check" bash -c 'git ls-files -z "*.cpp" "*.h" | xargs -0 clang-format --dry-run -Werror'
phase "hand-lock check" bash scripts/check-locks.sh
phase "timer check" bash scripts/check-timers.sh
phase "date check" bash scripts/check-dates.sh
phase "build" bash -c 'cmake --preset default && cmake --build --preset default'
joined
# Every test again under the address and undefined-behaviour sanitizers:
# their build runs beside the first tests and benchmarks.
beside "sanitizer build" bash -c 'cmake --preset asan >/dev/null && cmake --build --preset asan'
phase "tests" ctest --preset default -j "$JOBS" "$@"
# Each benchmark once at a small size: one that no longer builds or runs
# fails here (its figures are printed, not judged).
phase "benchmarks" bash scripts/bench-smoke.sh build/default/bench
joined
# The fuzz targets need clang's libFuzzer: a separate build of the whole tree
# with clang (every library and program, so it must build with clang too; its
# test files are compiled one by one but not made into programs, so none runs
# twice), beside the sanitizer tests; the fuzz targets then run for a bounded
# time. It builds without the precompiled headers and without the tests'
# unity objects, so a file that leans on them or on another test file for an
# include of its own fails here.
beside "clang build" bash -c 'cmake --preset fuzz >/dev/null && cmake --build --preset fuzz'
phase "sanitizer tests" env ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -j "$JOBS" "$@"
joined
phase "fuzz run" ctest --test-dir build/fuzz -L fuzz --output-on-failure -j "$JOBS"
