#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on a demo data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
# The program's windows are not there yet: run the engine's smoke check instead.
ctest --preset default -L smoke
