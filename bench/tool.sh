#!/usr/bin/env bash
# Times sumire-book's commands against cat and cp of the same bytes, on books the tool itself makes in a
# scratch folder: a word list imported, list and check of 20,000 questions, list and export of 2,000
# pictures, list of 1,000 small drawings, add on a full and an empty book, change. Each command and its
# yardstick run in turn, and every pair gives a ratio: the median of those ratios holds still on a machine
# shared with other work. Every line names its goal, if it has one, and whether the run met it. Builds
# nothing: give it a built tool.
#   bench/tool.sh [SUMIRE_BOOK] [PAIRS]     SUMIRE_BOOK defaults to build/rel/cli/sumire-book of this tree,
#                                           PAIRS to 7 (3 at most for the import, which takes long)
set -euo pipefail
tool="$(realpath -m "${1:-$(dirname "$0")/../build/rel/cli/sumire-book}")"
pairs="${2:-7}"
if [[ ! -x $tool ]]; then
    echo "no sumire-book at $tool: build it (ninja -C build/rel sumire-book) or give its path" >&2
    exit 2
fi
if [[ -z ${EPOCHREALTIME-} ]]; then
    echo "needs bash 5 or later, for its clock" >&2
    exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

book() { "$tool" "$@" >/dev/null; }

# The microseconds one run of the command takes, into $elapsed. The clock is read without starting a
# process, which would weigh on the short yardsticks.
timed() {
    local start=${EPOCHREALTIME/[.,]/}
    "$@" >/dev/null
    elapsed=$((${EPOCHREALTIME/[.,]/} - start))
}

# Runs the two sides in turn, each after its untimed preparation (":" for none), PAIRS times over, and
# prints the median time of each and the median of the pairs' ratios. GOAL is a ratio ("2x"), the seconds
# the command may take ("0.25s"), or "-" for none.
#   compare GOAL PAIRS LABEL PREPARE COMMAND BASELINE_LABEL BASELINE_PREPARE BASELINE
# $round counts the pairs, for a command that must differ from one run to the next.
compare() {
    local goal=$1 n=$2 label=$3 prepare=$4 command=$5 base_label=$6 base_prepare=$7 base=$8 rows="" ours
    for ((round = 1; round <= n; round++)); do
        $prepare
        timed $command
        ours=$elapsed
        $base_prepare
        timed $base
        rows+="$ours $elapsed"$'\n'
    done
    printf %s "$rows" | awk -v goal="$goal" -v label="$label" -v base="$base_label" '
        function median(a, n,    i, j, v) {
            for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j >= 1 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        { ours[NR] = $1; theirs[NR] = $2; ratio[NR] = $1 / ($2 > 0 ? $2 : 1) }
        END {
            o = median(ours, NR) / 1e3; t = median(theirs, NR) / 1e3; r = median(ratio, NR)
            if (goal == "-") verdict = "[no goal]"
            else if (goal ~ /x$/) verdict = sprintf("[goal <= %s] %s", goal, r <= goal + 0 ? "met" : "MISSED")
            else verdict = sprintf("[goal <= %s] %s", goal, o / 1e3 <= goal + 0 ? "met" : "MISSED")
            printf "%-40s %10.1f ms | %-36s %9.1f ms | ratio %7.2f %s\n", label, o, base, t, r, verdict
        }'
}

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }

# A 640 x 480 picture as a 24-bit BMP, its pixels from the awk program given, which prints each pixel's three
# bytes for x and y. No byte of the pixels may be 0, which not every awk can print.
write_bmp() {
    local size=$((640 * 480 * 3))
    {
        printf BM; le32 $((54 + size)); le32 0; le32 54
        le32 40; le32 640; le32 480; le16 1; le16 24; le32 0; le32 $size; le32 2835; le32 2835; le32 0; le32 0
        LC_ALL=C awk "BEGIN { seed = 12345; for (y = 0; y < 480; y++) for (x = 0; x < 640; x++) { $2 } }"
    } >"$1"
}

# Photograph-like: smooth shades with some grain.
photograph='seed = (seed * 1103515245 + 12345) % 2147483648; grain = int(seed / 134217728)
    printf "%c%c%c", 1 + (int(x / 3) + grain) % 255, 1 + (int(y / 2) + grain) % 255,
        1 + (int((x + y) / 5) + grain) % 255'
# Flat coloured rectangles, a drawing rather than a photograph: its JPEG is small, so the work a picture
# costs beside its bytes shows.
rectangles='printf "%c%c%c", 40 + 50 * (int(x / 160) % 4), 40 + 60 * (int(y / 120) % 4),
    230 - 45 * ((int(x / 160) + int(y / 120)) % 5)'

word_list() { awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "問題 %d の文,answer number %d\n", i, i }'; }

copy_book() { for ext in IDX Q_A FIG SND ETC; do cp "$1.$ext" "$2.$ext"; done; }

echo "making the books..."
word_list 10000 >words10k.csv
word_list 20000 >words20k.csv
book new TEXT.IDX
book import TEXT.IDX words20k.csv
copy_book TEXT FULL
book import FULL.IDX words10k.csv
book new EMPTY.IDX

# A book NAME of COUNT questions, each with the picture PIXELS draws. The picture goes in through the tool,
# which stores it as JPEG, and comes out of its export as the tool's own JPEG; COUNT questions of it then
# come in through the import of an export file.
#   picture_book NAME COUNT PIXELS
picture_book() {
    local name=$1 count=$2
    write_bmp "$name.bmp" "$3"
    book new "$name-ONE.IDX"
    book add "$name-ONE.IDX" --question 'a picture' --answer 'its answer' --question-image "$name.bmp"
    book export "$name-ONE.IDX" "$name-ONE.TXT"
    mkdir "$name-set"
    LC_ALL=C awk -v n="$count" '{ block = block $0 "\n" }
        END { for (i = 1; i <= n; i++) { b = block; sub(/[0-9]+/, i, b); printf "%s", b } }' "$name-ONE.TXT" \
        >"$name-set/SET.TXT"
    for i in $(seq "$count"); do ln "$name-ONE1Q.JPG" "$name-set/SET${i}Q.JPG"; done
    book new "$name.IDX"
    book import "$name.IDX" "$name-set/SET.TXT"
}
picture_book PICTURES 2000 "$photograph"
picture_book DRAWINGS 1000 "$rectangles"
mkdir exported
book export PICTURES.IDX exported/OUT.TXT

# One question more than counted, so that each add's preparation can take the last one back.
book add FULL.IDX --question 'added' --answer 'its answer'
book add EMPTY.IDX --question 'added' --answer 'its answer'

fresh_book() { rm -f IMPORT.*; book new IMPORT.IDX; }
import_words() { book import IMPORT.IDX words10k.csv; }
cat_words() { cat words10k.csv; }
list_text() { book list TEXT.IDX; }
check_text() { book check TEXT.IDX; }
cat_text() { cat TEXT.*; }
list_pictures() { book list PICTURES.IDX; }
cat_pictures() { cat PICTURES.{IDX,Q_A,FIG,SND,ETC}; }
list_drawings() { book list DRAWINGS.IDX; }
cat_drawings() { cat DRAWINGS.{IDX,Q_A,FIG,SND,ETC}; }
fresh_out() { rm -rf out; mkdir out; }
export_pictures() { book export PICTURES.IDX out/OUT.TXT; }
copy_exported() { cp exported/* out/; }
untake_full() { book remove FULL.IDX 30001; }
untake_empty() { book remove EMPTY.IDX 1; }
add_full() { book add FULL.IDX --question 'added' --answer 'its answer'; }
add_empty() { book add EMPTY.IDX --question 'added' --answer 'its answer'; }
change_text() { book change TEXT.IDX 1 --question "changed $round"; }
copy_text() { copy_book TEXT out/TEXT; }

echo "each line: median time of the command | of its yardstick | median ratio of the pairs ($pairs pairs)"
compare 0.25s $((pairs < 3 ? pairs : 3)) "import 10,000 pairs from a CSV" fresh_book import_words \
    "cat the CSV" : cat_words
compare 20x "$pairs" "list 20,000 text questions" : list_text "cat its five files" : cat_text
compare - "$pairs" "check 20,000 text questions" : check_text "cat its five files" : cat_text
compare 2x "$pairs" "list 2,000 questions with a picture" : list_pictures "cat its five files" : cat_pictures
compare 2x "$pairs" "list 1,000 questions with a drawing" : list_drawings "cat its five files" : cat_drawings
compare 2x "$pairs" "export 2,000 pictures" fresh_out export_pictures "cp the exported files" fresh_out copy_exported
compare 1.1x "$pairs" "add to a book of 30,000 questions" untake_full add_full "add to an empty book" untake_empty \
    add_empty
compare - "$pairs" "change question 1 of 20,000" : change_text "cp the book's five files" fresh_out copy_text
