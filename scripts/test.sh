#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default "$@"
# Every test again under the address and undefined-behaviour sanitizers.
cmake --preset asan >/dev/null
cmake --build --preset asan
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan "$@"
# The fuzz targets need clang's libFuzzer: a separate build, run for a bounded time.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target glass_fuzz_all
ctest --test-dir build/fuzz -L fuzz --output-on-failure -j4
