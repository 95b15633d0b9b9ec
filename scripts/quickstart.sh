#!/usr/bin/env bash
# Installs what is needed, builds the programs and the setup tool (not the
# tests) and starts the full edition on a demo data folder.
#   bash scripts/quickstart.sh            starts corvanglass
#   bash scripts/quickstart.sh vitrasel   starts the AS 1288 edition instead
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-corvanglass}"
case "$program" in
  corvanglass | vitrasel) ;;
  *) echo "quickstart: the programs are corvanglass and vitrasel" >&2; exit 2 ;;
esac
say() { echo "quickstart: $*"; }

say "checking the Debian packages"
bash scripts/install-deps.sh
if command -v ccache >/dev/null 2>&1; then export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1; fi
say "configuring the build (build/default)"
cmake --preset default >/dev/null
say "building corvanglass, vitrasel and glass-setup (the tests are built by scripts/test.sh)"
cmake --build --preset default --target corvanglass vitrasel glass-setup
# The demo: the tables in demo/data, made once by the setup tool with the
# example report layouts registered, and the paths file demo/glass.ini
# naming them; the program starts in demo/ and finds glass.ini there.
if ! compgen -G "demo/data/[Gg][Cc][Pp].*" >/dev/null; then
  say "making the demo data folder demo/data"
  mkdir -p demo
  build/default/tools/setup/glass-setup --ini demo/glass.ini --examples platform/report/examples \
    --company "Demo Glass Co" demo/data
  build/default/tools/setup/glass-setup --examples didodevo/layouts demo/data
fi
say "starting $program in demo/ (close it with Window > Exit Application)"
cd demo
exec "../build/default/didodevo/app/$program"
