#!/usr/bin/env bash
# Takes the README's screenshot of a quiz in progress: builds the program, starts it under Xvfb and openbox in
# a scratch folder with one book (a question with a picture, an answer with a sound and a URL), chooses the
# book, takes the range, checks the answer and photographs the window into docs/quiz.png. The program runs
# under another file name, so that a すみれ舎 already running does not stop it as a second copy.
#   scripts/screenshot.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
for tool in Xvfb openbox xdotool convert import; do
    command -v "$tool" >/dev/null ||
        { echo "$tool がありません: apt-get install xvfb openbox xdotool imagemagick" >&2; exit 1; }
done
cmake --build "$build" --target sumire sumire-book sumire_gif_plugin >/dev/null

home="$(mktemp -d)"
display=":$((RANDOM % 400 + 100))"
cleanup() {
    [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
    [ -n "${manager:-}" ] && kill "$manager" 2>/dev/null || true
    [ -n "${server:-}" ] && kill "$server" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

cp "$build/app/sumire" "$home/sumire-screenshot"
cp "$build/app/sumire.html" "$home/sumire-screenshot.html"
cp "$build/app/sumire-sound.so" "$build/app/sumire-statistics.so" "$build/cli/sumire-book" "$home/"
mkdir -p "$home/DATA/英単語"
convert -size 640x480 gradient:skyblue-white -fill red -draw "circle 320,240 320,120" \
        -fill darkgreen -draw "rectangle 300,100 340,130" "$home/apple.jpg"
python3 -c "
import math, wave
w = wave.open('$home/apple.wav', 'wb'); w.setnchannels(1); w.setsampwidth(1); w.setframerate(8000)
w.writeframes(bytes(int(128 + 60 * math.sin(i * 2 * math.pi * 440 / 8000)) for i in range(4000))); w.close()"
book="$home/DATA/英単語/果物.IDX"
"$home/sumire-book" new "$book" >/dev/null
"$home/sumire-book" add "$book" --question 'りんご' --question-image "$home/apple.jpg" \
    --answer $'apple\n赤くて丸い果物。' --answer-sound "$home/apple.wav" \
    --answer-url 'https://ja.wikipedia.org/wiki/リンゴ' >/dev/null

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 & server=$!
sleep 1
export DISPLAY="$display"
openbox >/dev/null 2>&1 & manager=$!
sleep 1
(cd "$home" && SDL_AUDIODRIVER=dummy exec ./sumire-screenshot) >"$home/sumire.log" 2>&1 & program=$!
# Waits until the active window has the title $1, as the window manager gives it the focus (xdotool's search
# does not match Japanese titles).
await() {
    for _ in $(seq 120); do
        [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ] && return
        sleep 0.5
    done
    echo "「$1」が開きません" >&2
    cat "$home/sumire.log" >&2
    exit 1
}
# The book selection opens with the tree in the focus and the group 英単語 current: → opens it, → steps to
# its book, Enter chooses it; Enter takes the range as offered; Space checks the answer.
await 問題集選択
for key in Right Right Return; do xdotool key "$key"; sleep 0.5; done
await 出題範囲選択
xdotool key Return
await すみれ舎：果物
window="$(xdotool getactivewindow)"
xdotool key space; sleep 1
import -window "$window" docs/quiz.png
cat "$home/sumire.log" >&2
echo "docs/quiz.png"
