#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quorvel needs.
# Skips what is installed; runs apt-get update only when something is missing;
# uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # platform layers
  libncurses-dev
  libsdl2-dev libsdl2-ttf-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libstb-dev
  libcups2-dev
  libpoppler-glib-dev
  libzip-dev
  zlib1g-dev
  libcurl4-openssl-dev
  libssl-dev
  fonts-liberation2 fonts-dejavu-core
  # tests and benchmarks: independent readers and peers
  python3 python3-dbf libsqlite3-dev
  poppler-utils unzip zip tmux xvfb xdotool python3-pyftpdlib python3-openssl openssl
  libreoffice-calc-nogui   # reads back the workbooks the program writes
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
