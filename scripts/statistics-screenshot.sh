#!/usr/bin/env bash
# Takes the README's screenshot of the statistics window: starts the program under Xvfb in a scratch folder
# with a book of ten words whose counts and learning record stand for six weeks of practice, opens the book,
# and photographs 学習の記録 into docs/statistics.png.
#   scripts/statistics-screenshot.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "$tool がありません: apt-get install xvfb xdotool imagemagick python3" >&2; exit 1; }
done
cmake --build "$build" --target sumire sumire-book >/dev/null

home="$(mktemp -d)"
display=":$((RANDOM % 400 + 100))"
cleanup() {
    [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
    [ -n "${server:-}" ] && kill "$server" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

cp "$build/app/sumire" "$build/app/sumire-sound.so" "$build/app/sumire-statistics.so" "$build/cli/sumire-book" "$home/"
mkdir -p "$home/DATA/英単語"
book="$home/DATA/英単語/基本.IDX"
"$home/sumire-book" new "$book" >/dev/null
words=(りんご:apple みかん:orange いぬ:dog ねこ:cat とり:bird さかな:fish やま:mountain かわ:river そら:sky うみ:sea)
for pair in "${words[@]}"; do
    "$home/sumire-book" add "$book" --question "${pair%%:*}" --answer "${pair##*:}" >/dev/null
done
# The record as the program writes it (the table of learning/LearningRecord), with the digests of the texts in
# cp932, and the book's counts to match.
python3 - "$home" "${words[@]}" <<'PY'
import datetime, random, sqlite3, struct, sys, time
home, words = sys.argv[1], [w.split(':') for w in sys.argv[2:]]
def digest(q, a):
    h = 0xcbf29ce484222325
    for b in q.encode('cp932') + b'\0' + a.encode('cp932'):
        h = ((h ^ b) * 0x100000001b3) & 0xffffffffffffffff
    return h - (1 << 64) if h >= 1 << 63 else h
db = sqlite3.connect(home + '/SUMIRE.DB')
db.executescript('''PRAGMA journal_mode=WAL;
CREATE TABLE answers(time INTEGER NOT NULL, day INTEGER NOT NULL, book TEXT NOT NULL, question INTEGER NOT NULL,
 digest INTEGER NOT NULL, reverse INTEGER NOT NULL, right INTEGER NOT NULL);
CREATE INDEX answers_by_book ON answers(book, question, digest, day, right);
PRAGMA user_version = 1;''')
random.seed(7)
counts = [[0, 0] for _ in words]
now = int(time.time())
for back in range(41, -1, -1):
    if random.random() < 0.25:
        continue
    for _ in range(random.randint(5, 25)):
        # The last two words are never asked, so that the quiz has questions to open with.
        i = random.randrange(len(words) - 2)
        t = now - back * 86400 - random.randint(0, 3600)
        right = random.random() < min(0.9, 0.35 + (41 - back) / 60 + i / 40)
        day = (datetime.date.fromtimestamp(t) - datetime.date(1970, 1, 1)).days
        db.execute('INSERT INTO answers VALUES(?,?,?,?,?,?,?)',
                   (t, day, '英単語/基本.IDX', i, digest(*words[i]), 0, int(right)))
        counts[i][0] += int(right)
        counts[i][1] += 1
db.commit()
with open(home + '/DATA/英単語/基本.IDX', 'r+b') as index:
    for i, (right, asked) in enumerate(counts):
        index.seek(i * 40)
        index.write(struct.pack('<II', right, asked))
PY

Xvfb "$display" -screen 0 1024x900x24 >/dev/null 2>&1 & server=$!
sleep 1
export DISPLAY="$display"
(cd "$home" && SDL_AUDIODRIVER=dummy exec ./sumire) >"$home/sumire.log" 2>&1 & program=$!
sleep 5
# The book selection: → opens the group, → steps to its book, Enter chooses it; Enter takes the range.
for key in Right Right Return; do xdotool key "$key"; sleep 0.5; done
sleep 0.5
xdotool key Return; sleep 1
window="$(xdotool search --name 'すみれ舎' | head -1)"
xdotool windowfocus --sync "$window"
xdotool key alt+f; sleep 0.5
xdotool key r; sleep 2
statistics="$(xdotool search --name '学習の記録' | head -1)"
import -window "$statistics" docs/statistics.png
cat "$home/sumire.log" >&2
echo "docs/statistics.png"
