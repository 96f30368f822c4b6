#!/usr/bin/env bash
# Registers すみれ舎, installed in the folder given, with the desktop's application menu.
set -euo pipefail
home="$1"
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
cat > "$applications/sumire.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=すみれ舎
Comment=電子単語帳
Exec="$home/sumire"
Path=$home
Icon=$home/sumire.png
Terminal=false
Categories=Education;
ENTRY
