#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on a demo data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
# The demo: the tables in demo/data, made once by the setup tool, and the
# paths file demo/glass.ini naming them; the program starts in demo/ and
# finds glass.ini there.
if ! compgen -G "demo/data/[Gg][Cc][Pp].*" >/dev/null; then
  mkdir -p demo
  build/default/tools/setup/glass-setup --ini demo/glass.ini demo/data
fi
cd demo
exec ../build/default/didodevo/app/vitrasel
