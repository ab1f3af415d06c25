#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing,
# and any further packages named as arguments (a script's own tools).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  clang libclang-rt-14-dev
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  libquazip1-qt6-dev libzint-dev libqrencode-dev libdeflate-dev libssl-dev zlib1g-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev libzbar-dev libpng-dev qpdf
  fonts-dejavu-core xdg-utils qt6-translations-l10n qt6-image-formats-plugins
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
