#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Idempotent.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git mold
  libgtest-dev libgmock-dev libbenchmark-dev librapidcheck-dev
  gsoap libgsoap-dev libssl-dev zlib1g-dev uuid-dev
  libxerces-c-dev libarchive-dev libexpat1-dev
  libmupdf-dev libopenjp2-7-dev libjbig2dec0-dev libgumbo-dev libmujs-dev
  libharfbuzz-dev libfreetype-dev libjpeg-dev libpng-dev
  libgraphicsmagick++1-dev libfmt-dev libutfcpp-dev nlohmann-json3-dev libgs-dev ghostscript
  juce-modules-source libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxft-dev libxtst-dev
  libfontconfig1-dev libcurl4-openssl-dev libasound2-dev libgl-dev
  xvfb xdotool x11-utils x11-apps gettext mupdf-tools libspdlog-dev libxml2-utils openssl curl locales
  # pdftotext and pdffonts: the tests read the words and the fonts of the PDFs the host makes
  poppler-utils
  fonts-dejavu-core fonts-urw-base35 graphicsmagick
  # hyphenation by the text's language (libhyphen and its pattern dictionaries), and a face for
  # the Chinese, Japanese and Korean characters the documents' fonts lack
  libhyphen-dev hyphen-en-us hyphen-en-gb hyphen-de hyphen-fr hyphen-it hyphen-es fonts-droid-fallback
  # a minimal window manager, for the tests of the host's dialogs under a managing window manager
  evilwm
  # the CPU hog of the load test (scripts/stress-test.sh)
  stress-ng
  # clang 16, the compiler of the builds, with its ThreadSanitizer runtime; the default clang with
  # libFuzzer for the fuzz stage (scripts/fuzz.sh)
  clang-16 libclang-rt-16-dev clang libclang-rt-dev
)

# One question to dpkg for all of them: a second run, with everything there, takes a moment.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number helpers are also tested while the process runs under a Spanish locale.
if ! locale -a | grep -qix 'es_ES.utf8'; then
  $SUDO localedef -i es_ES -f UTF-8 es_ES.UTF-8
fi
