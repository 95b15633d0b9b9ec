#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the program need,
# and makes the decimal-comma locale de_DE.UTF-8 that the locale tests run
# under. Safe to run again: when every package is present it installs nothing
# and does not update the package lists, and a locale already made is left.
# Only real package names belong in the list (a virtual name such as
# libqt6charts6-dev is never reported installed, so it would send every run
# to apt-get update).
set -euo pipefail

PACKAGES=(
  # build
  build-essential g++ clang lld cmake ninja-build pkg-config git ccache clang-format
  # libraries
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev  # Qt Charts needs Qt OpenGL's CMake files
  libcurl4-openssl-dev libxlsxwriter-dev libsodium-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  poppler-utils lighttpd lighttpd-mod-openssl python3 python3-aiosmtpd openssl
  haproxy  # the portal's front
  curl  # CI asks the README's portal for its log-on page
  chromium chromium-driver python3-selenium  # the portal in a real browser
  python3-dbf libdbd-xbase-perl
  zbar-tools  # labels' bar codes read back as a scanner reads them
  unrtf fonts-dejavu-extra  # our RTF read back; the italic faces letters print in
  gdb  # the stacks of a test that dies by a signal (tests/support/crash_stack.cpp)
  # a display for the GUI tests and screenshots without a desktop
  xvfb
  # fonts for offscreen rendering and PDF output
  fonts-dejavu-core
  locales  # locale-gen, for the decimal-comma locale below
)
LOCALE="de_DE.UTF-8"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: run as root or install sudo" >&2; exit 1; fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locale as Debian's locales package makes one: its line in
# /etc/locale.gen uncommented (added when the file lacks it), then locale-gen.
# "locale -a" spells it de_DE.utf8.
if locale -a 2>/dev/null | grep -qix "${LOCALE%%.*}.utf-\?8"; then
  echo "install-deps: locale $LOCALE present"
else
  echo "install-deps: making locale $LOCALE"
  if grep -qE "^[# ]*$LOCALE UTF-8" /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i -E "s/^[# ]*($LOCALE UTF-8)/\1/" /etc/locale.gen
  else
    echo "$LOCALE UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
