/*
 * Carries one import from a path to a changed book, with a listener standing in for the user. The
 * encoding is settled first, then the whole file is read, and every reason to refuse it is checked
 * before the book is touched. Only then do warnings go out and the questions get added. One source
 * serves both the probe and the reading, which relies on the probe leaving it rewound. Refusals
 * are raised as errors, while a stop by the listener is a normal outcome.
 */
#include "import/ImportJob.h"

#include "book/Book.h"
#include "book/EditBook.h"
#include "content/Cp932.h"
#include "content/UrlRule.h"
#include "import/EncodingProbe.h"
#include "import/ImportSource.h"

namespace sumire {

namespace {

const char* const kMessages[] = {
    "取り込む問題がありません。",
    "取り込めない行があるため、何も取り込んでいません。",
    "問題集に入りきらないため、何も取り込んでいません。",
    "文字コードが選ばれなかったため、何も取り込んでいません。",
};

} // namespace

const char* messageOf(ImportJob::Code code)
{
    return messageIn(kMessages, code);
}

// The base is initialized before the member, so the count is taken while the parameter still holds
// its rows.
ImportJob::Refusal::Refusal(FirstFew<WordList::Error> rows)
    : ImportJob::Error(RowsRefused, ErrorCause{.detail = std::to_string(rows.count()) + " 行"}),
      rows(std::move(rows))
{
}

ImportJob::ImportJob(ImportListener& listener) : m_listener(listener) {}

ImportJob::Outcome ImportJob::run(EditBook& book, const std::string& path, TextDecoder::Encoding encoding)
{
    ImportSource source(path);
    Outcome outcome;
    // An encoding given by the caller is used as it is, without probing or asking.
    outcome.encoding = encoding == TextDecoder::Encoding::Detect ? chooseEncoding(source, path) : encoding;
    // The room left is the limit for reading, so a file that does not fit is refused before
    // anything is added.
    const auto room = static_cast<std::size_t>(Book::kMaxQuestions - book.count());
    const ImportFile::Result result = ImportFile::read(source, path, outcome.encoding, room);
    if (!result.refused.empty()) {
        throw Refusal(result.refused);
    }
    // Must come before the test for no questions: an export file over capacity comes back with its
    // list cleared and would be reported as having nothing to import.
    if (result.overCapacity) {
        throw Error(TooManyQuestions, ErrorCause{.detail = "追加できるのはあと " + std::to_string(room) + " 問まで"});
    }
    if (result.questions.empty()) {
        throw Error(NothingToImport);
    }
    // After the refusals, so a refused import gives none of these warnings; before the adding, so
    // they are told even if the user then stops.
    warn(result);
    const std::size_t total = result.questions.size();
    if (!ImportFile::add(book, result.questions,
                         [&](std::size_t added) { return m_listener.progress(added, total); })) {
        // ImportFile::add returned before its commit, so there is no success message to set.
        outcome.stopped = true;
        return outcome;
    }
    outcome.added = total;
    outcome.message =
        "問題集「" + bookNameOf(book.indexPath()) + "」に " + std::to_string(outcome.added) + " 問を追加しました。";
    return outcome;
}

TextDecoder::Encoding ImportJob::chooseEncoding(ImportSource& source, const std::string& path)
{
    try {
        EncodingProbe::Result probed = EncodingProbe::run(source);
        // A single plausible reading leaves nothing to choose, so the listener is not asked.
        if (probed.readings.size() == 1) {
            return probed.readings.front().encoding;
        }
        const EncodingQuestion question{fileNameOf(path), std::move(probed.readings), probed.likely};
        const std::optional<TextDecoder::Encoding> chosen = m_listener.chooseEncoding(question);
        if (!chosen) {
            throw Error(EncodingNotChosen);
        }
        return *chosen;
    } catch (const TextDecoder::Error& error) {
        // The same wrapping as in ImportFile::read, so undecodable input looks alike whether the
        // probe or the reading meets it.
        throw ImportFile::Error(ImportFile::Undecodable, error);
    }
}

void ImportJob::warn(const ImportFile::Result& result)
{
    if (!result.literalQuotes.empty()) {
        // One warning covers all the quote lines, whereas URLs get one per side: a question can
        // give two with the same line.
        ImportWarning quotes{ImportWarning::Kind::LiteralQuotes, result.literalQuotes, {}, {}};
        quotes.message = linesOf(quotes.lines) + ": \" で始まる値に閉じる \" がないため、\" を文字として読みました。";
        m_listener.warn(quotes);
    }
    for (const ImportedQuestion& question : result.questions) {
        for (const ImportedSide* side : {&question.question, &question.answer}) {
            if (std::optional<std::string> message = UrlRule::notOpenedWarning(side->url)) {
                ImportWarning url{ImportWarning::Kind::UrlNotOpened,
                                  {},
                                  Cp932::toUtf8(UrlRule::stored(side->url)),
                                  std::move(*message)};
                url.lines.add(question.line);
                m_listener.warn(url);
            }
        }
    }
}

ImportJob::RefusedRows ImportJob::refusedRows(const Refusal& refusal)
{
    RefusedRows told;
    for (const WordList::Error& row : refusal.rows.items()) {
        told.rows.push_back({row.cause.line, describe(row)});
    }
    // FirstFew keeps 20 rows, so 23 refused rows give 20 entries and "ほか 3 行".
    if (refusal.rows.rest() > 0) {
        told.rest = "ほか " + std::to_string(refusal.rows.rest()) + " 行";
    }
    return told;
}

std::string ImportJob::linesOf(const FirstFew<std::size_t>& lines)
{
    std::string text;
    for (const std::size_t line : lines.items()) {
        text += (text.empty() ? "" : "、") + std::to_string(line);
    }
    text += " 行目";
    if (lines.rest() > 0) {
        text += " ほか " + std::to_string(lines.rest()) + " 行";
    }
    return text;
}

std::string ImportJob::bookNameOf(const std::string& indexPath)
{
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole path.
    std::string name = indexPath.substr(indexPath.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "a/b.c.d" gives "b.c". A name whose only dot comes first is
    // kept whole, as cutting there would leave nothing.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ImportJob::fileNameOf(const std::string& path)
{
    return path == ImportFile::kStandardInput ? "標準入力" : path;
}

} // namespace sumire
