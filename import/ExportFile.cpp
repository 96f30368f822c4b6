/*
 * Turns the cp932 text of an export into questions, in two passes over its lines. The first pass
 * finds every separator and checks its number, so the bounds of all sections are known before any
 * is read; the second cuts each section at its answer heading and hands the two blocks to one
 * routine for both sides. The folder beside the file is listed once, and each question's pictures
 * and sounds are looked up in that list. Lines are views into the caller's text, which must
 * outlive the parse. The first fault ends it with an Error, so no partial list is returned.
 */
#include "import/ExportFile.h"

#include "book/TextExport.h"
#include "content/AsciiCase.h"
#include "content/Cp932.h"
#include "content/UrlRule.h"
#include "platform/posix/File.h"

#include <cerrno>
#include <filesystem>

namespace sumire {

namespace {

// The fixed pieces of the export, in the file's code page.
const std::string& separatorPrefix()
{
    // Converted once, at the first call, then shared: lines are compared byte for byte in cp932
    // and never decoded.
    static const std::string prefix =
        Cp932::fromUtf8("＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝（問題番号：");
    return prefix;
}

const std::string& separatorSuffix()
{
    static const std::string suffix = Cp932::fromUtf8("）");
    return suffix;
}

const std::string& questionHeading()
{
    static const std::string heading = Cp932::fromUtf8("【問題】");
    return heading;
}

const std::string& answerHeading()
{
    static const std::string heading = Cp932::fromUtf8("【答え】");
    return heading;
}

const std::string& noText()
{
    static const std::string text = Cp932::fromUtf8("（問題文なし）");
    return text;
}

// Nine digits reach at most 999999999, which a 32-bit int holds, so std::stoi cannot run out of
// range.
constexpr int kMaxNumberDigits = 9;

// The entries stand in the order of Code's values; a new code needs its message at the same
// position.
const char* const kMessages[] = {
    "書き出したファイルの区切り行で始まっていません。",
    "区切り行の問題番号が読めません。",
    "問題番号が前の区切り行より大きくありません。問題文に区切り行と同じ行があると取り込めません。",
    "区切り行の後に「【問題】」の見出しと空行がありません。問題文に区切り行と同じ行があると取り込めません。",
    "この問題には「【答え】」の見出しがありません。",
    "「【答え】」の見出しが2つ以上あります。問題文や答えに見出しと同じ行があるとどちらが見出しか決められない"
    "ため、取り込めません。",
    "問題文または答えの後に空行がありません。",
    "URL が長すぎます。問題集に保存できる URL は 250 バイトまでです。",
    "URL に改行などの制御文字があります。",
    "画像か音声のファイルを読み込めません。",
};

} // namespace

const char* messageOf(ExportFile::Code code)
{
    return messageIn(kMessages, code);
}

ExportFile::SideFiles::SideFiles(const std::string& exportPath)
{
    // The export names its side files in capitals, but files copied through other systems may come back in
    // any letter case: the folder's names are looked up without regard to it, as the program does.
    const std::filesystem::path directory = std::filesystem::path(exportPath).parent_path();
    // With an error code instead of exceptions, a folder that cannot be listed just leaves the map
    // empty or short. Files under their exact names are still found.
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory.empty() ? "." : directory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // emplace keeps the first entry: of two names that differ in case only, the one the folder
        // lists first is used.
        m_names.emplace(toAsciiLower(name), name);
    }
}

std::string ExportFile::SideFiles::find(const std::string& path) const
{
    std::error_code error;
    std::string found = path;
    // The exact name wins over the lookup in any case. symlink_status does not follow links, so a
    // link whose target is gone counts as present and fails at the opening below, instead of
    // passing for a side file that was never there.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        const std::filesystem::path wanted(path);
        const auto it = m_names.find(toAsciiLower(wanted.filename().string()));
        if (it == m_names.end()) {
            return {};
        }
        found = (wanted.parent_path() / it->second).string();
    }
    // There is a side file under this name: it must be readable, or the import would lose it.
    try {
        File probe(found, File::Mode::Read);
        // POSIX lets a directory be opened for reading, so opening alone would accept a folder
        // with a side file's name.
        if (std::filesystem::is_directory(found, error)) {
            throw File::Failure{EISDIR};
        }
    } catch (const File::Failure& failure) {
        // The line is not known here; parseQuestion adds it.
        throw Error(SideFileUnreadable, ErrorCause{.file = found, .reason = failure.error});
    }
    return found;
}

bool ExportFile::recognizes(std::string_view text)
{
    // The prefix alone decides. A first line with a bad number is still taken for an export, so
    // that it is reported as such and not read as a word list.
    return text.starts_with(separatorPrefix());
}

std::vector<ImportedQuestion> ExportFile::parse(std::string_view text, const std::string& path)
{
    const Lines lines = splitLines(text);
    std::vector<std::size_t> separators;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto number = separatorNumber(lines[i])) {
            // Numbers must rise but may skip: 1, 2, 5 is accepted, while 1, 3, 3 is refused at the
            // third separator. Side files are named by number, so a repeated one would give two
            // questions the same files.
            if (!numbers.empty() && *number <= numbers.back()) {
                throw Error(NumberNotRising, {.line = lines[i].number});
            }
            separators.push_back(i);
            numbers.push_back(*number);
        }
    }
    // Catches empty text too, and any line before the first separator, which would otherwise be
    // dropped unnoticed.
    if (separators.empty() || separators.front() != 0) {
        throw Error(NotExportFile, {.line = 1});
    }
    const SideFiles sideFiles(path);
    std::vector<ImportedQuestion> questions;
    for (std::size_t s = 0; s < separators.size(); ++s) {
        // A section runs up to the next separator, exclusive; the last one runs to the end of the
        // file.
        const std::size_t end = s + 1 < separators.size() ? separators[s + 1] : lines.size();
        questions.push_back(parseQuestion(lines, separators[s], end, numbers[s], path, sideFiles));
    }
    return questions;
}

std::string ExportFile::sideFilePath(const std::string& path, int number, char side, const char* extension)
{
    return TextExport::sideFileBase(path) + std::to_string(number) + side + extension;
}

ExportFile::Lines ExportFile::splitLines(std::string_view text)
{
    Lines lines;
    for (std::size_t number = 1; !text.empty(); ++number) {
        // A byte search is enough, as neither CR nor LF can be the second byte of a cp932
        // character. A final CR LF opens no further line: "a CR LF CR LF" gives "a" and one blank
        // line.
        const std::size_t end = text.find("\r\n");
        lines.push_back({text.substr(0, end), number});
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
    return lines;
}

std::optional<int> ExportFile::separatorNumber(const Line& line)
{
    std::string_view text = line.text;
    if (!text.starts_with(separatorPrefix())) {
        return std::nullopt;
    }
    text.remove_prefix(separatorPrefix().size());
    // After the prefix, "12）" gives digits = 2 and the number 12. The position is npos when
    // nothing but digits follows, and 0 when none do. Malformed input becomes 0 and so shares the
    // refusal of a written 0.
    const std::size_t digits = text.find_first_not_of("0123456789");
    const bool wellFormed = digits != 0 && digits != std::string_view::npos && digits <= kMaxNumberDigits &&
                            text.substr(digits) == separatorSuffix();
    const int number = wellFormed ? std::stoi(std::string(text.substr(0, digits))) : 0;
    if (number < 1) {
        throw Error(BadSeparatorNumber, {.line = line.number});
    }
    return number;
}

ImportedQuestion ExportFile::parseQuestion(const Lines& lines, std::size_t begin, std::size_t end, int number,
                                           const std::string& path, const SideFiles& sideFiles)
{
    // The section: separator, "【問題】", blank, question block, "【答え】", blank, answer block.
    if (end - begin < 3 || lines[begin + 1].text != questionHeading() || !lines[begin + 2].text.empty()) {
        throw Error(NoQuestionHeading, {.line = lines[begin].number});
    }
    std::vector<std::size_t> headings;
    // A heading counts only between two blank lines. Starting at begin + 4 leaves the question
    // block at least one line, and stopping before end - 1 keeps lines[i + 1] inside the section.
    // With the separator at 0, text at 3, the heading at 5 and the answer at 7, followed by a
    // blank line, the blocks are [3, 5) and [7, 9).
    for (std::size_t i = begin + 4; i + 1 < end; ++i) {
        if (lines[i].text == answerHeading() && lines[i - 1].text.empty() && lines[i + 1].text.empty()) {
            headings.push_back(i);
        }
    }
    if (headings.empty()) {
        throw Error(NoAnswerHeading, {.line = lines[begin].number});
    }
    if (headings.size() > 1) {
        throw Error(TwoAnswerHeadings, {.line = lines[headings[1]].number});
    }
    ImportedQuestion question;
    question.line = lines[begin].number;
    question.question = parseSide(lines, begin + 3, headings[0]);
    question.answer = parseSide(lines, headings[0] + 2, end);
    for (auto [side, content] : {std::pair{'Q', &question.question}, std::pair{'A', &question.answer}}) {
        try {
            content->imagePath = sideFiles.find(sideFilePath(path, number, side, ".JPG"));
            content->soundPath = sideFiles.find(sideFilePath(path, number, side, ".WAV"));
        } catch (Error& error) {
            // Caught by reference, so the rethrown error carries the line of the question's
            // separator.
            error.cause.line = lines[begin].number;
            throw;
        }
    }
    return question;
}

ImportedSide ExportFile::parseSide(const Lines& lines, std::size_t begin, std::size_t end)
{
    // A block is the text, a blank line, and optionally "[URL]" and a blank line. At the end of the file a
    // missing last blank line is forgiven, since editors like to drop it.
    const bool lastBlock = end == lines.size();
    if (end > begin && lines[end - 1].text.empty()) {
        --end;
    } else if (!lastBlock || end == begin) {
        // A block without any line is refused even at the end of the file.
        throw Error(NoBlankLine, {.line = lines[end - 1].number});
    }
    ImportedSide side;
    // "[URL]" follows a blank line after a text that is never empty (no text is written as "（問題文なし）").
    const bool textBeforeUrl = end - begin >= 4 || (end - begin == 3 && !lines[begin].text.empty());
    // With the final blank line gone, "What", "", "[u]" is three lines: the URL is "u", and end
    // moves back by two to drop it and the blank line before it. When three lines start with a
    // blank one, the bracketed line stays text.
    if (textBeforeUrl && lines[end - 2].text.empty()) {
        if (const auto url = bracketed(lines[end - 1].text)) {
            // A bracketed last paragraph that breaks the URL rule stops the import; it does not
            // fall back to being text.
            switch (UrlRule::check(*url).fault) {
            case UrlRule::Fault::None:
                break;
            case UrlRule::Fault::TooLong:
                throw Error(UrlTooLong, {.line = lines[end - 1].number});
            case UrlRule::Fault::ControlCharacter:
                throw Error(UrlControlCharacter, {.line = lines[end - 1].number});
            }
            side.url = *url;
            end -= 2;
        }
    }
    for (std::size_t i = begin; i < end; ++i) {
        side.text += lines[i].text;
        // CR LF goes between lines only, so the text does not end in a line break of the block's
        // own.
        if (i + 1 < end) {
            side.text += "\r\n";
        }
    }
    // Only a side consisting of the placeholder alone becomes empty; within a longer text it
    // stays.
    if (side.text == noText()) {
        side.text.clear();
    }
    return side;
}

std::optional<std::string_view> ExportFile::bracketed(std::string_view line)
{
    // The closing "]" must be a character of its own, not the second byte of a two-byte character.
    std::size_t lastCharacter = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        lastCharacter = pos;
        pos += Cp932::isLeadByte(static_cast<unsigned char>(line[pos])) ? 2 : 1;
    }
    if (line.size() < 3 || line.front() != '[' || lastCharacter != line.size() - 1 || line.back() != ']') {
        return std::nullopt;
    }
    return line.substr(1, line.size() - 2);
}

} // namespace sumire
