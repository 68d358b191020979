#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Idempotent.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  libgtest-dev libgmock-dev libbenchmark-dev
  gsoap libgsoap-dev libssl-dev zlib1g-dev uuid-dev
  libxerces-c-dev libarchive-dev
  libmupdf-dev libopenjp2-7-dev libjbig2dec0-dev libgumbo-dev libmujs-dev
  libharfbuzz-dev libfreetype-dev libjpeg-dev libpng-dev
  libgraphicsmagick++1-dev libfmt-dev libutfcpp-dev nlohmann-json3-dev libgs-dev ghostscript
  juce-modules-source libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libfontconfig1-dev libcurl4-openssl-dev libasound2-dev libgl-dev
  xvfb gettext mupdf-tools libspdlog-dev libxml2-utils openssl curl
  fonts-dejavu-core fonts-urw-base35
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
