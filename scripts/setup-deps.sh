#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the client need. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ gcc pkg-config ccache clang clang-format
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libmojoshader-dev
  libfreetype-dev libfontconfig-dev libcurl4-openssl-dev libssl-dev
  libjpeg62-turbo-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgl1 fonts-noto-cjk fonts-dejavu-core
  xvfb libx11-dev libxtst-dev
  openssl python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
