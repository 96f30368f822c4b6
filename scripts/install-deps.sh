#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running すみれ舎 need, skipping those already
# present. Recommends are not installed, so every package needed is named here, even one that another package
# only recommends (clang's sanitizer and libFuzzer runtimes).
set -euo pipefail

packages=(
  # the build
  cmake ninja-build g++ pkg-config
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev
  libsdl2-dev libsodium-dev libicu-dev libsqlite3-dev libuchardet-dev
  # the reading of Anki decks: their zip, zstd frames, protobuf messages and HTML
  libzip-dev libzstd-dev libprotobuf-dev protobuf-compiler libxml2-dev
  # the sounds of Anki decks: MP3, Ogg Vorbis, Opus, FLAC and WAV decoded; their WebP pictures
  libsndfile1-dev libogg-dev libvorbis-dev libwebp-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  # speech: Flite's English voices, eSpeak NG, and MeCab with its dictionary for the readings of Japanese
  flite1-dev libespeak-ng-dev espeak-ng-data libmecab-dev mecab-ipadic-utf8
  # the tests and the fuzz targets
  googletest libgtest-dev clang libclang-rt-14-dev clang-format git
  # the running program: its Japanese font, Qt's own Japanese texts, and the desktop's opener of URLs
  fonts-ipafont-gothic qt6-translations-l10n xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
