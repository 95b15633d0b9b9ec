#!/usr/bin/env bash
# Runs every benchmark of DIR once at a small size (GLASS_BENCH_SMALL), so
# that a benchmark that no longer runs is seen; non-zero when one fails or
# one of its cases stops with an error.
set -uo pipefail
dir=${1:-build/default/bench}
failed=()
shopt -s nullglob
for bench in "$dir"/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  out=$(GLASS_BENCH_SMALL=1 QT_QPA_PLATFORM=offscreen "$bench" --benchmark_min_time=0.01 2>&1)
  rc=$?
  echo "$out"
  # A case that skips with an error did not run what it measures.
  if [ $rc -ne 0 ] || grep -q "ERROR OCCURRED" <<<"$out"; then failed+=("$(basename "$bench")"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench-smoke: failed: ${failed[*]}" >&2
  exit 1
fi
