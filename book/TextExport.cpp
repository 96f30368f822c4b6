/*
 * Writes the chosen questions into one text file, collecting the bytes in memory and handing them
 * to the file in blocks, while pictures and sounds go straight to files of their own. A run sets
 * the base path and empties the buffer first, since the per-question steps depend on both. Each
 * question is then selected in the book and its two sides are written from that selection.
 * Failures to select a question or save a side file are caught on the spot and told, whereas a
 * failure of the text file travels up and ends the run.
 */
#include "book/TextExport.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace sumire {

namespace {

// The text goes to its file in blocks of this size rather than piece by piece.
constexpr std::size_t kBlockSize = 64 * 1024;

// The fixed pieces of the text file, in code page 932 like the book's own texts.
constexpr std::string_view kEquals = "\x81\x81"; // ＝
constexpr int kSeparatorWidth = 30;
constexpr std::string_view kNumberOpen = "\x81\x69\x96\xE2\x91\xE8\x94\xD4\x8D\x86\x81\x46";     // （問題番号：
constexpr std::string_view kNumberClose = "\x81\x6A\r\n";                                        // ）
constexpr std::string_view kQuestionHeading = "\x81\x79\x96\xE2\x91\xE8\x81\x7A\r\n\r\n";        // 【問題】
constexpr std::string_view kAnswerHeading = "\x81\x79\x93\x9A\x82\xA6\x81\x7A\r\n\r\n";          // 【答え】
// Carries no line break of its own: the break that follows a real text follows this one too.
constexpr std::string_view kNoText = "\x81\x69\x96\xE2\x91\xE8\x95\xB6\x82\xC8\x82\xB5\x81\x6A"; // （問題文なし）
constexpr std::string_view kBreak = "\r\n\r\n";

std::string questionNumber(std::int32_t index)
{
    // Widened before the addition, so that the largest 32-bit index cannot overflow. Index 0 gives
    // "1".
    return std::to_string(static_cast<std::int64_t>(index) + 1);
}

const char* sideName(Question::Side which)
{
    return which == Question::Side::Question ? "問題" : "答え";
}

char sideLetter(Question::Side which)
{
    return which == Question::Side::Question ? 'Q' : 'A';
}

} // namespace

TextExport::TextExport(EditBook& book, NoticeSink& notices) : m_book(book), m_notices(notices) {}

std::string TextExport::sideFileBase(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "a.b/list" is kept whole, while
    // "a.b/list.txt" becomes "a.b/list".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path;
    }
    return path.substr(0, dot);
}

bool TextExport::run(const std::string& path, std::span<const std::int32_t> indices)
{
    // The span is read-only, so a copy is sorted. Duplicates are kept, and an index given twice is
    // exported twice.
    std::vector<std::int32_t> ascending(indices.begin(), indices.end());
    std::ranges::sort(ascending);
    m_base = sideFileBase(path);
    // A run that was cancelled or failed may have left bytes here, which would otherwise open the
    // next file.
    m_pending.clear();
    m_pending.reserve(kBlockSize);
    try {
        m_out.Open(path);
        std::size_t done = 0;
        for (const std::int32_t index : ascending) {
            exportQuestion(index);
            // A question that was skipped counts as done too, because exportQuestion returns
            // normally for it. Cancelling after the last question still cancels the whole export.
            if (m_progress && !m_progress(++done)) {
                m_out.Close();
                removeCancelled(path);
                return false;
            }
        }
        // The export counts as done only once the bytes are known to be on the disk.
        writePending();
        m_out.Flush();
        m_out.Close();
    } catch (const DataStream::Error& error) {
        // Unlike a cancelled export, a failed one does not remove the text file.
        m_out.Close();
        warn(failedOutput("問題", error));
        return false;
    }
    return true;
}

void TextExport::exportQuestion(std::int32_t index)
{
    // Selecting comes before the first write, so a question that fails here leaves not even a
    // separator line behind.
    try {
        // The pictures go out as the book stores them, neither decoded nor encoded again.
        m_book.select(index, Book::Pictures::Stored);
    } catch (const Book::Error& error) {
        warn(failedOutput("問題番号" + questionNumber(index) + "の問題", error));
        return;
    }
    const EditQuestion& question = m_book.editQuestion();
    for (int i = 0; i < kSeparatorWidth; ++i) {
        write(kEquals);
    }
    // No line break stands before this piece, so the number shares the line with the 30 separator
    // characters; kNumberClose ends that line.
    write(kNumberOpen);
    write(questionNumber(index));
    write(kNumberClose);
    write(kQuestionHeading);
    writeSide(question.questionSide);
    writeSideFiles(index, Question::Side::Question, question.questionSide);
    write(kAnswerHeading);
    writeSide(question.answerSide);
    writeSideFiles(index, Question::Side::Answer, question.answerSide);
}

void TextExport::writeSide(const QuestionSide& side)
{
    if (side.hasText()) {
        // The text goes out up to its first zero byte, with no conversion, as it is already in the
        // code page of the file.
        const char* text = side.text->text();
        write(std::string_view(text, std::strlen(text)));
    } else {
        write(kNoText);
    }
    write(kBreak);
    if (side.supple && side.supple->HasUrl()) {
        write("[");
        write(side.supple->url());
        write("]");
        write(kBreak);
    }
}

void TextExport::writeSideFiles(std::int32_t index, Question::Side which, const QuestionSide& side)
{
    // With the text file "/tmp/out.txt", the answer side of index 4 gets "/tmp/out5A", to which
    // the extension is added.
    const std::string name = m_base + questionNumber(index) + sideLetter(which);
    const std::string what = "問題番号" + questionNumber(index) + "の" + sideName(which) + "用";
    if (side.hasImage()) {
        saveSideFile(name + ".JPG", what + "画像", [&](DataWriter& out) { side.image->Save(Image::kFormatJpeg, out); });
    }
    if (side.hasSound()) {
        saveSideFile(name + ".WAV", what + "音声", [&](DataWriter& out) { side.sound->Save(Sound::kFormatWav, out); });
    }
}

void TextExport::saveSideFile(const std::string& path, const std::string& what,
                              const std::function<void(DataWriter&)>& save)
{
    // Catches the general Error, so that a failure of the content itself is told like one of the
    // file, and neither reaches run, where it could end the export.
    try {
        FileWriter file;
        file.Open(path);
        save(file);
    } catch (const Error& error) {
        warn(failedOutput(what, error));
    }
}

// "<what>の出力に失敗しました (<file>: <reason>)。", with what is known of the cause.
std::string TextExport::failedOutput(const std::string& what, const Error& error)
{
    const std::string behind = causeOf(error);
    return what + "の出力に失敗しました" + (behind.empty() ? "。" : " (" + behind + ")。");
}

void TextExport::removeCancelled(const std::string& path)
{
    try {
        File::remove(path);
    } catch (const File::Failure&) {
        // A text file that cannot be removed stays as it is; the export ends cancelled all the same.
    }
}

void TextExport::write(std::string_view bytes)
{
    m_pending += bytes;
    // Tested after appending, so a block may be larger than kBlockSize: 65,000 bytes pending and
    // 1,000 more go out as one write of 66,000. A piece is never split.
    if (m_pending.size() >= kBlockSize) {
        writePending();
    }
}

// Also called by run after the last question, as the final block is rarely full and would
// otherwise stay in memory.
void TextExport::writePending()
{
    if (m_pending.empty()) {
        return;
    }
    m_out.Write(m_pending.data(), static_cast<std::uint32_t>(m_pending.size()));
    m_pending.clear();
}

void TextExport::warn(const std::string& message)
{
    m_notices.tell({Notice::Kind::Warning, message});
}

} // namespace sumire
