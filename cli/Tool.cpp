/*
 * Takes the command line without the program's name, picks the command it names out of one static
 * table and turns the outcome into an exit status. run answers what needs no command, such as the
 * version and the general help, and hands the rest to runCommand. That parses the options the
 * table lists for the command, sets the quiet flag and calls the command's function. Errors raised
 * on the way are caught there, told on standard error and mapped to a status. The command list of
 * the general help is built from the same table, so it matches what can be run.
 */
#include "cli/Tool.h"

#include "cli/AnkiExportCommand.h"
#include "cli/CheckCommand.h"
#include "cli/ContentOptions.h"
#include "cli/DeckCommands.h"
#include "cli/DueCommand.h"
#include "cli/EditCommands.h"
#include "cli/LearningCommands.h"
#include "cli/Report.h"
#include "cli/SpeechCommand.h"
#include "cli/ToolError.h"
#include "cli/TransferCommands.h"
#include "cli/ViewCommands.h"
#include "storage/Error.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>

namespace sumire::cli {

namespace {

// The help texts below spell the name out themselves, so a change to this constant alone would not
// reach them.
constexpr const char* kProgram = "sumire-book";

} // namespace

// The requests that need no table entry are answered first, then the table is searched. There is
// no handler for exceptions at this level: work that can raise an error meant for the user belongs
// in runCommand, whose handlers turn it into a message and a status.
int Tool::run(std::span<const std::string> args)
{
    // This comes first because args[0] below needs at least one argument. A bare call counts as a
    // mistake, so the text goes to standard error with kUsage; the same text asked for with --help
    // goes to standard output with status 0.
    if (args.empty()) {
        std::fputs(overview().c_str(), stderr);
        return ToolError::kUsage;
    }
    const std::string& first = args[0];
    // Recognised only as the first argument. In "list --version" the option is left to the parsing
    // of the list command's own options.
    if (first == "--version") {
        std::printf("%s %s\n", kProgram, SUMIRE_VERSION);
        return 0;
    }
    // The size test does two jobs: "help" alone prints the overview, and a "help" that gets past
    // this point is sure to have an args[1] for the lookup below.
    if (first == "--help" || first == "-h" || (first == "help" && args.size() == 1)) {
        std::fputs(overview().c_str(), stdout);
        return 0;
    }
    const bool helpCommand = first == "help";
    // For "help export" the name is args[1], for "export a b" it is args[0]. Words after the name
    // in the help form are not looked at. The reference points into the caller's strings, so
    // nothing is copied.
    const std::string& name = helpCommand ? args[1] : first;
    const Command* command = find(name);
    // Both forms come through here, so "help lisst" ends with the same message and status as
    // "lisst". After this test the pointer may be used freely.
    if (!command) {
        Report::error("不明なコマンドです: " + name + "\n使えるコマンドは " + kProgram + " --help で表示されます。");
        return ToolError::kUsage;
    }
    // "help export" prints the text without any parsing of options, whereas "export --help"
    // reaches the same text through runCommand.
    if (helpCommand) {
        std::fputs(command->help, stdout);
        return 0;
    }
    // The command's name is dropped, so "speak BOOK.IDX --all" hands on BOOK.IDX and --all, and
    // the book is the first positional argument the command sees. With nothing after the name the
    // span is empty, which is valid.
    return runCommand(*command, args.subspan(1));
}

// Parsing, running and flushing share one try block, so errors from any of the three leave through
// the handlers below. A handler's body starts only after the command's objects are destroyed. An
// OpenedBook has therefore closed, and told what it had to tell, before the final error is
// printed.
int Tool::runCommand(const Command& command, std::span<const std::string> args)
{
    try {
        // Every command understands --quiet: no line saying what was done.
        std::vector<OptionSpec> options = command.options;
        // Added to a copy, since the table is const and shared. The false says that the option
        // takes no value. Entries of the table need not list --quiet themselves.
        options.push_back({"--quiet", false});
        const Arguments arguments(args, options);
        // Set before the command runs, because commands call Report::done themselves, as speak
        // does. The flag is static state of Report and is not handed to the command by any other
        // way than its arguments.
        Report::setQuiet(arguments.has("--quiet"));
        // Asked before run is called, so "speak --help" shows its help without meeting the check
        // for a book path that speak starts with.
        if (arguments.helpRequested()) {
            std::fputs(command.help, stdout);
            return 0;
        }
        // A command can end with a status other than 0 without raising an error; its value is then
        // returned as it is, with no message added here.
        const int status = command.run(arguments);
        // Output may still sit in the buffer, and a full disk shows only when it is written.
        // Without this flush, a list sent to a file could be cut short and the tool still return
        // 0. The command has already returned here, so changes it has saved to a book stay saved.
        if (std::fflush(stdout) != 0) {
            // Raised inside the try block on purpose: the handler just below tells it, and its
            // status takes the place of the one the command returned.
            throw ToolError{"標準出力に書き込めません。"};
        }
        return status;
    } catch (const ToolError& error) {
        // The text is empty when the messages are already out, as when OpenedBook::close raises
        // after a warning. Printing it would add a line with the program's name and nothing else;
        // the status still tells of the failure.
        if (const std::string told = error.told(); !told.empty()) {
            Report::error(told);
        }
        // Only mistakes in the command line get the pointer to the help. "speak BOOK.IDX --side
        // left" prints the message from sidesNamed, then this line naming speak; a book that
        // cannot be opened prints its message alone.
        if (error.status == ToolError::kUsage) {
            std::fprintf(stderr, "使い方は %s %s --help で表示されます。\n", kProgram, command.name);
        }
        // This error brings its own status, unlike those of the handlers below, which all end in
        // kFailed.
        return error.status;
    } catch (const sumire::Error& error) {
        // An error of the core that no command turned into a ToolError arrives here. It is put
        // into one now, so that its text comes from told() like that of the errors above.
        Report::error(ToolError::in({}, error).told());
        return ToolError::kFailed;
    } catch (const std::bad_alloc&) {
        // The work stops, and the book closes as its owner unwinds.
        Report::error("メモリが不足したため、処理を続けられません。");
        // This handler has to stand before the one for std::exception, the base class of
        // std::bad_alloc. In the other order the memory message would never be printed, only the
        // general one with the text of what().
        return ToolError::kFailed;
    } catch (const std::exception& error) {
        // A fault of a library below us: its own words are all there is to tell.
        Report::error(std::string("処理を続けられません (内部エラー: ") + error.what() + ")。");
        return ToolError::kFailed;
    }
}

// Returns a pointer into the static table, or null when no command has the name, so the caller
// must test it before use. The caller does not own the entry, and the pointer stays good until the
// program ends.
const Tool::Command* Tool::find(const std::string& name)
{
    // Held by reference: with a copy, the pointer returned below would point into a vector
    // destroyed at the end of this function.
    const auto& all = commands();
    // The std::string on the left makes this a comparison of characters, not of addresses. It is
    // exact: "List" or "lis" does not find list. If two entries had the same name, the first would
    // be used and the second could not be reached.
    const auto it = std::find_if(all.begin(), all.end(), [&](const Command& c) { return name == c.name; });
    return it == all.end() ? nullptr : &*it;
}

// Builds the general help from a fixed head, one line for each entry of the table and a fixed
// tail. A new command shows up in the list as soon as it is in the table; the head and the tail
// are changed by hand. run sends the text to standard output or standard error, depending on
// whether it was asked for.
std::string Tool::overview()
{
    std::string text = "使い方: sumire-book コマンド [引数...]\n"
                       "\n"
                       "すみれ舎の問題集を作成・表示・編集・書き出し・取り込み・検査します。問題集は問題情報ファイル\n"
                       "BOOK.IDX と、同じ名前の .Q_A .FIG .SND .ETC の5つのファイルです。問題番号は 1 から数えます。\n"
                       "コマンドラインと出力の文字は UTF-8 で、問題集には cp932 で保存します。すみれ舎が開いている\n"
                       "問題集は開けません。\n"
                       "\n"
                       "コマンド:\n";
    // The lines follow the order of the table, so moving an entry there also moves it in the help.
    for (const Command& command : commands()) {
        char line[256];
        // Names are padded to 8 columns: "new" gets five more spaces, while "export-anki" with its
        // 11 letters pushes its summary three columns to the right. The buffer holds 255 bytes and
        // the final zero. With a name of up to 8 letters that leaves 243 bytes for the summary, or
        // 81 Japanese characters of three bytes each; snprintf cuts off what goes beyond, the line
        // break first.
        std::snprintf(line, sizeof line, "  %-8s %s\n", command.name, command.summary);
        text += line;
    }
    // The exit statuses in this tail are plain text. They have to agree with the constants of
    // ToolError that run and runCommand return, and a change to those has to be repeated here.
    text += "\n"
            "各コマンドの説明は sumire-book コマンド --help (または sumire-book help コマンド) で表示されます。\n"
            "\n"
            "例:\n"
            "  sumire-book new 基本.IDX\n"
            "  sumire-book add 基本.IDX --question 'りんご' --answer 'apple'\n"
            "  sumire-book list 基本.IDX\n"
            "\n"
            "終了状態: 0 成功、1 失敗 (check では誤りあり)、2 コマンドラインの誤り\n";
    return text;
}

// The one place where a command is registered: find looks names up in it, overview lists it, and
// runCommand takes options, help and function from the entry. To add a command, add an entry; none
// of the other methods needs a change.
const std::vector<Tool::Command>& Tool::commands()
{
    // Built once, on the first call, so ContentOptions::specs() runs then and not during the start
    // of the program, when the order across source files is not fixed. The values are given by
    // position: name, summary, full help, options, function. In an option, true means that a value
    // follows, as with --home DIR, and false marks a plain switch such as --json. The help repeats
    // the options in words, so both have to be changed together. It is printed with fputs, so a
    // percent sign in it needs no doubling.
    static const std::vector<Command> all = {
        {"new",
         "空の問題集を作る",
         "使い方: sumire-book new BOOK.IDX\n"
         "\n"
         "空の問題集を作ります。BOOK.IDX と、同じ名前の .Q_A .FIG .SND .ETC の5つの空のファイルを作り、\n"
         "作った問題情報ファイルのパスを表示します。拡張子は、すみれ舎と同じく大文字の .IDX になります。\n"
         "同じ名前の問題集が既にあるときは何も変えません。\n"
         "\n"
         "例:\n"
         "  sumire-book new ~/Sumire/DATA/英単語/基本.IDX\n",
         {},
         EditCommands::newBook},
        {"list",
         "問題の一覧を表示する",
         "使い方: sumire-book list BOOK.IDX [--json]\n"
         "\n"
         "問題ごとに、問題番号、正解数、出題数、問題文の始めの部分をタブで区切って1行に表示します。\n"
         "\n"
         "  --json  全ての問題の全ての項目を、show --json と同じ形の JSON の配列で出力します。\n"
         "\n"
         "例:\n"
         "  sumire-book list 基本.IDX\n"
         "  sumire-book list 基本.IDX --json | jq '.[] | select(.rightCount == 0) | .number'\n",
         {{"--json", false}},
         ViewCommands::list},
        {"show",
         "1問の内容を表示する",
         "使い方: sumire-book show BOOK.IDX N [--json]\n"
         "\n"
         "問題番号 N の問題の、問題側と答え側の内容を表示します: 文章の全体、画像の幅と高さ、\n"
         "音声の長さ (バイト数)、URL。\n"
         "\n"
         "  --json  JSON で出力します。形は次のとおりで、ない内容は null です。\n"
         "          {\"number\": N, \"rightCount\": 正解数, \"askedCount\": 出題数,\n"
         "           \"question\": 側, \"answer\": 側}\n"
         "          側 = {\"text\": 文章, \"image\": {\"width\": 幅, \"height\": 高さ},\n"
         "                \"sound\": {\"bytes\": バイト数}, \"url\": URL}\n"
         "\n"
         "例:\n"
         "  sumire-book show 基本.IDX 3\n",
         {{"--json", false}},
         ViewCommands::show},
        {"add", "問題を追加する",
         "使い方: sumire-book add BOOK.IDX --question 文章 --answer 文章 [オプション...]\n"
         "\n"
         "問題集の最後に問題を1問追加し、その問題番号を表示します (--quiet なら何も表示しません)。\n"
         "\n"
         "  --question 文章          問題文 (空の文字列なら問題文なし)\n"
         "  --answer 文章            答えの文章 (空の文字列なら文章なし)\n"
         "  --question-image FILE    問題側の画像\n"
         "  --answer-image FILE      答え側の画像\n"
         "  --question-sound FILE    問題側の音声 (WAV)\n"
         "  --answer-sound FILE      答え側の音声\n"
         "  --question-url URL       問題側の URL (250 バイトまで)\n"
         "  --answer-url URL         答え側の URL\n"
         "\n"
         "画像の形式はファイルの先頭のバイトで判別します (拡張子は問いません):\n"
         "  BMP   1・4・8・24 ビット、圧縮なし\n"
         "  PNG   全ての色の種類とビット深度。透明な部分は白の上に重ねます\n"
         "  JPEG  カラーとグレー (CMYK は不可)\n"
         "  その他 画像プラグイン (*.SPI) が読める形式 (GIF など)\n"
         "画像は展開して 256 MiB (24 ビットでおよそ 8900 万画素) までです。問題集には JPEG で保存します。\n"
         "URL に改行やタブなどの制御文字があると拒否します。http、https、またはスキームのない URL\n"
         "以外は、すみれ舎では開けないため、警告してから保存します。\n"
         "\n"
         "文章の改行はそのまま改行として保存されます。文字は1文字ずつそのまま問題集の文字コード (cp932)\n"
         "にします (神 U+FA19 のような異体字や Å U+212B も、そのままの文字として保存します)。日本語入力が\n"
         "出す 〜 − ‖ — ¢ £ ¬ ¥ Å (U+00C5) は、cp932 の ～ － ∥ ― ￠ ￡ ￢ ￥ Å として保存します。\n"
         "濁点を結合文字 (U+3099) で書いたかなのように、そのままでは表せない部分だけを NFC に正規化します。\n"
         "それでも cp932 で表せない文字があると、その文字を示して何も追加しません。\n"
         "\n"
         "例:\n"
         "  sumire-book add 基本.IDX --question 'りんご' --answer 'apple' --answer-sound apple.wav\n",
         ContentOptions::specs(), EditCommands::add},
        {"change", "問題を変更する",
         "使い方: sumire-book change BOOK.IDX N [オプション...]\n"
         "\n"
         "問題番号 N の問題の、指定した内容だけを変えます。オプションは add と同じです。\n"
         "空の値を指定すると、その内容を削除します (例: --question-image '')。\n"
         "\n"
         "例:\n"
         "  sumire-book change 基本.IDX 3 --answer 'an apple' --question-image ''\n",
         ContentOptions::specs(), EditCommands::change},
        {"remove",
         "問題を削除する",
         "使い方: sumire-book remove BOOK.IDX N\n"
         "\n"
         "問題番号 N の問題を削除します。後ろの問題の番号は1つずつ前に詰まります。\n"
         "\n"
         "例:\n"
         "  sumire-book remove 基本.IDX 3\n",
         {},
         EditCommands::remove},
        {"reset",
         "出題数と正解数を 0 にする",
         "使い方: sumire-book reset BOOK.IDX N...\n"
         "        sumire-book reset BOOK.IDX --all\n"
         "\n"
         "指定した問題 (--all なら全ての問題) の出題数と正解数を 0 にします。\n"
         "\n"
         "例:\n"
         "  sumire-book reset 基本.IDX 1 5 7\n"
         "  sumire-book reset 基本.IDX --all\n",
         {{"--all", false}},
         EditCommands::reset},
        {"export",
         "問題をテキストファイルに書き出す",
         "使い方: sumire-book export BOOK.IDX OUT.TXT [N...]\n"
         "\n"
         "指定した問題 (省略すると全ての問題) を問題番号の順に、すみれ舎の「問題をテキストで出力」と\n"
         "同じ形のテキストファイル (cp932、改行 CR LF) に書き出します。画像は OUT<番号>Q.JPG と\n"
         "OUT<番号>A.JPG に、音声は OUT<番号>Q.WAV と OUT<番号>A.WAV に、同じフォルダへ書き出します。\n"
         "既にあるファイルは上書きします。\n"
         "\n"
         "例:\n"
         "  sumire-book export 基本.IDX 復習.TXT 1 2 3\n",
         {},
         TransferCommands::exportBook},
        {"export-anki",
         "問題集を Anki のデッキ (.apkg) に書き出す",
         "使い方: sumire-book export-anki BOOK.IDX OUT.apkg [--home DIR]\n"
         "\n"
         "問題集を、Anki (2.1 以降) と AnkiDroid が取り込めるデッキのファイルに書き出します。デッキの名前は\n"
         "問題集の名前です。1問が1枚のノート (フィールドは 問題、答え、問題画像、問題音声、答え画像、答え音声、\n"
         "URL) とカードになり、答え→問題の向きで出題したことのある問題集では、どの問題にも逆向きのカードが\n"
         "付きます。画像は問題集の JPEG のまま、音声は WAV のまま入れ、学習の記録 (SUMIRE.DB) の解答は\n"
         "カードの復習の記録 (正解は Good、不正解は Again) になります。既にあるファイルは置き換えます。\n"
         "書き出しに失敗したときは、何も残しません。\n"
         "\n"
         "  --home DIR  すみれ舎のフォルダとして DIR を使います (DIR/SUMIRE.DB と DIR/DATA)。\n"
         "\n"
         "例:\n"
         "  sumire-book export-anki ~/Sumire/DATA/英単語/基本.IDX ~/基本.apkg\n",
         {{"--home", true}},
         AnkiExportCommand::run},
        {"import",
         "ファイルから問題を取り込む",
         "使い方: sumire-book import BOOK.IDX FILE [--encoding 文字コード]\n"
         "\n"
         "FILE の問題を問題集の最後に追加し、問題集の名前と追加した問題数を表示します。FILE が - なら\n"
         "標準入力から読みます。FILE は次のどちらかです。\n"
         "  - 表計算ソフトの単語リスト。1行に問題文と答えの2列を、コンマ区切り (CSV) かタブ区切り\n"
         "    (TSV) で書きます。拡張子 .csv はコンマ、.tsv はタブ、それ以外は最初の行にタブがあれば\n"
         "    タブ、なければコンマで区切ります。値は \" で囲めば、区切り文字や改行を含められます\n"
         "    (\" 自体は \"\" と書きます)。TSV では、\" で始まる値に閉じる \" (直後がタブか行末のもの) が\n"
         "    値の中のタブより前になければ、\" も文字としてそのまま読み、その行を警告で示します。\n"
         "    空行と空白だけの行は読み飛ばします。3列目以降は空にしてください。問題文か答えが空の行は\n"
         "    誤りです。\n"
         "  - export で書き出したファイル。同じフォルダの画像と音声も、書き出したときの名前\n"
         "    (REVIEW.TXT なら REVIEW1Q.JPG、REVIEW1A.WAV など、大文字小文字は問わない) で探して\n"
         "    取り込みます。その名前のファイルが読めないときは何も取り込みません。\n"
         "文字コードは UTF-8 (BOM があってもよい)、BOM 付きの UTF-16 (表計算ソフトの「Unicode テキスト」)、\n"
         "cp932 (Shift_JIS)、EUC-JP のうち、ファイル全体を読めるものを選びます。2つ以上で読めるとき\n"
         "(かなだけの EUC-JP は cp932 としても読めます) は、読める文字コードを示して何も取り込みません。\n"
         "改行は CR LF、LF、CR のどれでも読めます。\n"
         "\n"
         "  --encoding 文字コード  utf-8、utf-16、cp932、euc-jp のどれかに決めて読みます。\n"
         "\n"
         "文字は1文字ずつそのまま cp932 にします (add と同じです)。\n"
         "\n"
         "取り込めない行 (cp932 で表せない文字、長すぎる文章、3列目の文字、空の値など) があると、\n"
         "その全ての行 (20 行まで。それ以上は「ほか N 行」) を行番号と理由とともに示して、何も取り込み\n"
         "ません。問題集に入りきらない行数のファイルは、入りきらない行に達したところで読むのをやめて\n"
         "拒否します。途中で失敗したときも、それまでに追加した問題を取り消します。\n"
         "\n"
         "書き出したファイルには文章の区切りを示す印がないため、次の問題は元どおりには戻りません:\n"
         "  - 文章の中に区切り行 (＝＝…（問題番号：N）) や「【答え】」の見出しと同じ行がある問題。\n"
         "    どこが区切りか決められないため、取り込みを拒否します。\n"
         "  - 文章の最後の段落が [ ] で囲んだ1行だけの問題。その行は URL として読みます。\n"
         "  - 文章が「（問題文なし）」だけの問題。文章なしとして読みます。\n"
         "\n"
         "例:\n"
         "  sumire-book import 基本.IDX 単語.csv\n"
         "  sumire-book import 基本.IDX 単語.txt --encoding euc-jp\n"
         "  sumire-book import 新しい.IDX 復習.TXT\n",
         {{"--encoding", true}},
         TransferCommands::importFile},
        {"import-anki",
         "Anki のデッキから問題集を作る",
         "使い方: sumire-book import-anki DECK.apkg GROUP [--home DIR]\n"
         "\n"
         "Anki のデッキ (.apkg、.colpkg。新旧どちらの形式も) を読み、カードのあるデッキごとに\n"
         "デッキの名前の問題集を、グループ GROUP の中に作ります。親のデッキはグループになります。\n"
         "作った問題集ごとに「DATA/日本語/コア2000.IDX: 2,000 問 (画像 1,950、音声 2,000、記録 14,211 "
         "件)」のように1行表示します。\n"
         "\n"
         "カード1枚が1問です。表面のテンプレートが問題文、裏面のテンプレート ({{FrontSide}} の部分を\n"
         "除く) が答えになります。穴埋め (cloze) のノートは、穴の番号ごとに1問で、問題文では穴が [...]\n"
         "(ヒントがあれば [ヒント]) になります。HTML は文字だけにし、改行と段落の区切りは改行に、\n"
         "&nbsp; などの空白は半角の空白にします。cp932 で表せない文字は、アクセント付きのラテン文字なら\n"
         "アクセントを除いた文字 (café → cafe) に、それ以外は 〓 に置き換え、置き換えたカードを\n"
         "警告で示します (20 枚まで。それ以上は枚数)。各面の最初の画像 (<img>) はその面の画像に\n"
         "(BMP、PNG、JPEG、WebP と画像プラグインの形式)、最初の音声 ([sound:…]) はその面の音声 (MP3、Ogg Vorbis、\n"
         "Opus、FLAC、WAV を 16 ビットの WAV にしたもの、128 MiB まで) にします。それ以外の形式、大きすぎる\n"
         "もの、デッキにないものは警告で示し、カードはそのまま取り込みます。カードの復習の記録 (revlog)\n"
         "は、その問題の出題数と正解数 (「もう一度」以外) に、また学習の記録 (DIR の SUMIRE.DB) の解答に\n"
         "します (評価のない記録と手動の日程変更は除きます)。\n"
         "\n"
         "1冊の問題集に入りきらない (32,766 問を超える) デッキは「名前」「名前 (2)」…に分けます。\n"
         "同じ名前の問題集が既にあれば「名前 (2)」「名前 (3)」…とし、既にある問題集には足しません。\n"
         "問題集は作業用のフォルダーで作り、全て作り終えてからグループに移すため、途中で失敗したときは\n"
         "問題集を1冊も作りません。\n"
         "\n"
         "  --home DIR  すみれ舎のフォルダー (DATA のあるフォルダー)。省略すると sumire-book のある\n"
         "              フォルダーです。GROUP はその DATA の中のグループか DATA 自体です。\n"
         "\n"
         "例:\n"
         "  sumire-book import-anki コア2000.apkg ~/Sumire/DATA/日本語 --home ~/Sumire\n",
         {{"--home", true}},
         DeckCommands::importAnki},
        {"speak",
         "文章の読み上げを音声として保存する",
         "使い方: sumire-book speak BOOK.IDX [--side question|answer|both] [--all]\n"
         "\n"
         "音声のない面の文章を読み上げ、その面の音声として保存します。すみれ舎で録音した音声と同じく、\n"
         "R キーや ♪音声再生♪ で再生され、export で WAV ファイルに書き出されます。英字の文章は英語の声\n"
         "(Flite の cmu_us_slt、なければ eSpeak NG の英語) で、かなと漢字は日本語の声 (Open JTalk の声が\n"
         "/usr/share/hts-voice にあれば Open JTalk、なければ MeCab の読みを eSpeak NG の日本語) で読み、\n"
         "両方を含む文章は続けて読みます。読み上げるのは各面の始めの 2000 文字までです。\n"
         "\n"
         "  --side 面  question (問題側)、answer (答え側)、both (両方、省略時) のどれか\n"
         "  --all      音声のある面も読み上げの音声に置き換えます\n"
         "\n"
         "全ての面を読み上げてから、まとめて1回で保存します。途中で失敗したときは何も保存しません。\n"
         "記号や空白だけの面は飛ばし、その数を警告で示します。\n"
         "\n"
         "例:\n"
         "  sumire-book speak 英単語.IDX\n"
         "  sumire-book speak 英単語.IDX --side question --all\n",
         {{"--side", true}, {"--all", false}},
         SpeechCommand::speak},
        {"check",
         "問題集のファイルを検査する",
         "使い方: sumire-book check BOOK.IDX\n"
         "\n"
         "全ての問題の全ての部分を読み、4つのデータファイルの並びが問題情報ファイルと合っているか\n"
         "(部分が隙間なく続くこと、最初の位置が 0 であること、最後の部分がファイルの終わりで終わること)\n"
         "を調べます。見つけた誤りを問題番号とともに1行ずつ表示し、誤りがあれば終了状態 1 で終わります。\n"
         "\n"
         "例:\n"
         "  sumire-book check 基本.IDX && echo 正常です\n",
         {},
         CheckCommand::run},
        {"stats",
         "学習の記録の集計を表示する",
         "使い方: sumire-book stats BOOK.IDX [--json] [--home DIR]\n"
         "\n"
         "すみれ舎の「学習の記録」と同じ数字を表示します。問題数、未出題の問題数、延べ出題数、正解率、\n"
         "正解率ごとの問題数は問題集の正解数と出題数から、今日と7日間の解答数、日ごとの解答数と正解率\n"
         "(30日間) は学習の記録から数えます。苦手な問題は、2回以上出題した問題のうち正解率の低い20問です。\n"
         "復習の予定は問題を出題方向ごとに数えます: 今日の復習とそのうちの期限切れ (今日の午前4時より前が\n"
         "期日)、明日から30日間の日ごとの問題数、学習を始めた問題のいまの想起率ごとの問題数、過去30日間の\n"
         "実際の記憶率 (復習の解答のうち正解の割合。初めての解答と分単位の練習は数えません) と目標の記憶率。\n"
         "学習の記録は、このコマンドのあるフォルダ (すみれ舎のフォルダ) の SUMIRE.DB です。読むだけで、\n"
         "書き込みません。\n"
         "\n"
         "  --json      JSON で出力します。\n"
         "  --home DIR  すみれ舎のフォルダとして DIR を使います (DIR/SUMIRE.DB と DIR/DATA)。\n"
         "\n"
         "例:\n"
         "  sumire-book stats ~/Sumire/DATA/英単語/基本.IDX\n"
         "  sumire-book stats 基本.IDX --home ~/Sumire --json | jq .rightRate\n"
         "  sumire-book stats 基本.IDX --home ~/Sumire --json | jq '.forecast[0].due, .retention'\n",
         {{"--json", false}, {"--home", true}},
         LearningCommands::stats},
        {"history",
         "学習の記録を1解答ずつ表示する",
         "使い方: sumire-book history BOOK.IDX [--csv | --json] [--home DIR]\n"
         "        sumire-book history BOOK.IDX --add FILE.csv [--home DIR]\n"
         "\n"
         "すみれ舎で正解・不正解を付けた解答を、古い順に1行ずつ表示します: 日時、問題番号、出題方向、結果。\n"
         "問題番号は今の問題集での番号です。記録の後で削除された問題の解答は表示しません。\n"
         "\n"
         "--add は、--csv で書き出した形の CSV (1行目の見出し time,number,direction,right はあってもなくても\n"
         "よい) の解答を学習の記録に加えます。記録を移す、合わせる、他から持ってくるためのものです。\n"
         "各行は今の問題集のその番号の問題の解答として記録します。日時は地方時です。既に記録にある解答と\n"
         "全ての列が同じ行は飛ばすので、同じファイルを2度加えても増えません。読めない行 (問題集にない番号、\n"
         "読めない日時や夏時間の切り替えで存在しないか2度ある日時、forward/reverse 以外の方向、1/0 以外の\n"
         "結果) があれば、全てを行番号とともに示し、1件も加えません。FILE が - なら標準入力から読みます。\n"
         "\n"
         "  --csv       CSV (UTF-8、行末 CR LF) で出力します。列は time,number,direction,right です。\n"
         "  --json      JSON の配列で出力します。1解答が time、number、direction、right を持つ1つの\n"
         "              オブジェクトです。\n"
         "  --add FILE  FILE の解答を記録に加えます。\n"
         "  --home DIR  すみれ舎のフォルダとして DIR を使います (DIR/SUMIRE.DB と DIR/DATA)。\n"
         "\n"
         "例:\n"
         "  sumire-book history ~/Sumire/DATA/英単語/基本.IDX --csv > 記録.csv\n"
         "  sumire-book history 基本.IDX --add 記録.csv --home ~/Sumire\n",
         {{"--csv", false}, {"--json", false}, {"--add", true}, {"--home", true}},
         LearningCommands::history},
        {"due",
         "復習の予定を表示する",
         "使い方: sumire-book due BOOK.IDX [--at \"YYYY-MM-DD HH:MM:SS\"] [--direction forward|reverse] [--json]\n"
         "                       [--home DIR]\n"
         "\n"
         "出題条件「復習 (間隔反復)」の予定を、学習の記録から計算して表示します (記録には何も書きません)。\n"
         "問題ごとに、番号、出題方向、状態 (new 未出題、learning 学習中、review 復習、relearning 再学習)、\n"
         "安定度 (想起率が 90 % に下がるまでの日数)、難易度 (1～10)、その時点の想起率、次の期日を示し、\n"
         "最後に今すぐ復習する問題の数、今日 (午前4時まで) 復習する問題の数、今日出題できる新しい問題の数を\n"
         "示します。1日は午前4時に始まります。目標の記憶率と1日の新しい問題の数は SUMIRE.INI の設定です。\n"
         "\n"
         "  --at TIME       その地方時の時点で計算します (それより後の解答は数えません)。\n"
         "                  夏時間の切り替えで飛ばされる時刻は受け付けません。\n"
         "  --direction D   その方向の問題だけを示します。省略すると両方向です。\n"
         "  --json          JSON で出力します (questions, dueNow, dueToday, newToday)。\n"
         "  --home DIR      すみれ舎のフォルダとして DIR を使います (DIR/SUMIRE.DB と DIR/DATA)。\n"
         "\n"
         "例:\n"
         "  sumire-book due ~/Sumire/DATA/英単語/基本.IDX\n"
         "  sumire-book due 基本.IDX --at \"2027-01-10 08:00:00\" --direction reverse --json | jq .dueToday\n",
         {{"--at", true}, {"--direction", true}, {"--json", false}, {"--home", true}},
         DueCommand::run},
    };
    // Returned by reference to the static vector, which is const and never changes after it is
    // built; the pointers that find hands out rely on that.
    return all;
}

} // namespace sumire::cli
