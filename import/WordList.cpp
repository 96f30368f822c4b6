#include "import/WordList.h"

#include "content/Text.h"
#include "import/LineBreaks.h"

#include <algorithm>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "区切りがありません。問題文と答えをタブかコンマで区切ってください。",
    "3列目以降に文字があります。1行には問題文と答えの2列だけを書いてください。",
    "問題文も答えも空です。",
    "引用符 (\") で始まった値が閉じられないまま、ファイルが終わっています。",
    "問題集の文字コード (cp932) で表せない文字です。",
    "問題文か答えが長すぎます。1つの値は cp932 で 1048575 バイトまでです。",
    "問題文が空です。1列目に問題文を書いてください。",
    "答えが空です。2列目に答えを書いてください。",
};
static_assert(Text::kMaxSize == 1048576, "the message names the longest text");

// The text already handed on is dropped once it fills this much, so the list is never held whole.
constexpr std::size_t kDropAfter = 256 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isBlank(std::string_view text)
{
    for (const char c : text) {
        if (!isSpace(c)) {
            return false;
        }
    }
    return true;
}

WordList::Separator separatorOf(std::string_view line)
{
    if (line.find('\t') != std::string_view::npos) {
        return WordList::Separator::Tab;
    }
    return line.find(',') != std::string_view::npos ? WordList::Separator::Comma : WordList::Separator::Tab;
}

} // namespace

const char* messageOf(WordList::Code code)
{
    return messageIn(kMessages, code);
}

WordList::Separator WordList::detect(std::string_view cp932)
{
    while (!cp932.empty()) {
        const std::string_view line = cp932.substr(0, LineBreaks::firstLineLength(cp932));
        cp932.remove_prefix(line.size());
        if (!isBlank(line)) {
            return separatorOf(line);
        }
    }
    return Separator::Tab;
}

WordList::WordList(TextDecoder& decoder, Separator separator, std::size_t capacity)
    : m_decoder(decoder),
      m_separator(separator),
      m_capacity(capacity)
{
}

WordList::Result WordList::read(TextDecoder& decoder, Separator separator, std::size_t capacity)
{
    while (true) {
        try {
            return WordList(decoder, separator, capacity).run();
        } catch (const TextDecoder::Restarted&) {
            // The file is read again from its start, in the encoding the decoder now knows it has.
        }
    }
}

WordList::Result WordList::run()
{
    while (skipBlankLines()) {
        if (m_rows == m_capacity) {
            m_result.overCapacity = true;
            break;
        }
        if (m_separator == Separator::Detect) {
            m_separator = separatorOfLine();
        }
        Row row = readRow();
        finishRow(row);
    }
    return std::move(m_result);
}

bool WordList::holds(std::size_t offset)
{
    TextDecoder::Line line;
    while (offset >= m_text.size()) {
        if (!m_decoder.next(line)) {
            return false;
        }
        m_text += line.cp932;
        m_lineEnds.push_back(m_text.size());
        if (line.refused) {
            m_refusedLines.emplace_back(line.number, std::move(*line.refused));
        }
        if (line.tooLong) {
            m_longLines.push_back(line.number);
        }
    }
    return true;
}

bool WordList::atLineEnd(std::size_t offset)
{
    return !holds(offset) || m_text[offset] == '\r' || m_text[offset] == '\n';
}

bool WordList::skipBlankLines()
{
    while (holds(m_position)) {
        std::size_t end = m_position;
        bool blank = true;
        for (; !atLineEnd(end); ++end) {
            blank = blank && isSpace(m_text[end]);
        }
        // A line too long to be read is no blank line, though nothing of it is left.
        if (!blank || (!m_longLines.empty() && m_longLines.front() == lineAt(m_position))) {
            return true;
        }
        m_position = end;
        if (holds(m_position)) {
            m_position += m_text.compare(m_position, 2, "\r\n") == 0 ? 2 : 1;
        }
        // A blank line holds no character that could be refused.
        while (!m_lineEnds.empty() && m_lineEnds.front() <= m_position) {
            m_lineEnds.pop_front();
            ++m_firstLine;
        }
    }
    return false;
}

WordList::Separator WordList::separatorOfLine()
{
    std::size_t end = m_position;
    while (!atLineEnd(end)) {
        ++end;
    }
    return separatorOf(std::string_view(m_text).substr(m_position, end - m_position));
}

WordList::Row WordList::readRow()
{
    Row row;
    row.line = lineAt(m_position);
    while (true) {
        std::string* field = row.fields == 0 ? &row.question : row.fields == 1 ? &row.answer : nullptr;
        ++row.fields;
        if (!readField(row, field)) {
            return row;
        }
    }
}

bool WordList::readField(Row& row, std::string* field)
{
    const char separator = m_separator == Separator::Comma ? ',' : '\t';
    if (holds(m_position) && m_text[m_position] == '"') {
        if (m_separator == Separator::Comma || closedInTsv(m_position)) {
            readQuoted(row, field);
        } else {
            const std::size_t line = lineAt(m_position);
            if (m_result.literalQuotes.empty() || m_result.literalQuotes.items().back() != line) {
                m_result.literalQuotes.add(line);
            }
        }
    }
    readPlain(row, field);
    if (!holds(m_position)) {
        return false;
    }
    if (m_text[m_position] == separator) {
        ++m_position;
        return true;
    }
    m_position += m_text.compare(m_position, 2, "\r\n") == 0 ? 2 : 1;
    return false;
}

// From the opening quote to its closing one: doubled quotes are one, line breaks become CR LF. In a TSV a
// lone quote that does not close the field is text.
void WordList::readQuoted(Row& row, std::string* field)
{
    for (++m_position;; ++m_position) {
        // A quote that closes late, or never, must not hold the file it runs through.
        if (m_position >= kDropAfter) {
            releaseReadLines(row);
        }
        if (!holds(m_position)) {
            row.unclosed = true;
            return;
        }
        const char c = m_text[m_position];
        if (c == '"') {
            if (holds(m_position + 1) && m_text[m_position + 1] == '"') {
                keep(row, field, "\"");
                ++m_position;
                continue;
            }
            if (m_separator == Separator::Comma || atLineEnd(m_position + 1) || m_text[m_position + 1] == '\t') {
                ++m_position;
                return;
            }
            keep(row, field, "\"");
        } else if (c == '\r' || c == '\n') {
            keep(row, field, "\r\n");
            if (c == '\r' && holds(m_position + 1) && m_text[m_position + 1] == '\n') {
                ++m_position;
            }
        } else {
            keep(row, field, std::string_view(&c, 1));
        }
    }
}

// Up to the separator or the line end; after a closing quote, what a spreadsheet would not write but a
// person might (`"a"b`) is kept too.
void WordList::readPlain(Row& row, std::string* field)
{
    const char separator = m_separator == Separator::Comma ? ',' : '\t';
    for (; !atLineEnd(m_position) && m_text[m_position] != separator; ++m_position) {
        keep(row, field, std::string_view(&m_text[m_position], 1));
    }
}

// Whether the quote at `quote` opens a quoted field of a TSV: a quote that is not doubled, followed by a tab
// or a line end, comes before any tab and before the end of the file. The search may cross line ends.
bool WordList::closedInTsv(std::size_t quote)
{
    for (std::size_t i = quote + 1; holds(i); ++i) {
        if (m_text[i] == '\t') {
            return false;
        }
        if (m_text[i] != '"') {
            continue;
        }
        if (holds(i + 1) && m_text[i + 1] == '"') {
            ++i;
        } else if (atLineEnd(i + 1) || m_text[i + 1] == '\t') {
            return true;
        }
    }
    return false;
}

// Keeps `text` in `field` as long as the field stays within the longest text a book holds; a column past
// the second only counts whether it holds anything.
void WordList::keep(Row& row, std::string* field, std::string_view text)
{
    if (!field) {
        row.extraColumn = row.extraColumn || !isBlank(text);
    } else if (field->size() < Text::kMaxSize) {
        field->append(text);
    }
}

std::size_t WordList::lineAt(std::size_t offset) const
{
    const auto end = std::upper_bound(m_lineEnds.begin(), m_lineEnds.end(), offset);
    const std::size_t index = static_cast<std::size_t>(end - m_lineEnds.begin());
    return m_firstLine + (end == m_lineEnds.end() && index > 0 ? index - 1 : index);
}

void WordList::finishRow(Row& row)
{
    ++m_rows;
    std::optional<Error> fault = faultOf(row);
    if (fault) {
        if (m_result.refused.empty()) {
            // Nothing will be imported: the questions read so far are not needed.
            std::vector<ImportedQuestion>().swap(m_result.questions);
        }
        m_result.refused.add(std::move(*fault));
    } else if (m_result.refused.empty()) {
        ImportedQuestion question;
        question.question.text = std::move(row.question);
        question.answer.text = std::move(row.answer);
        question.line = row.line;
        m_result.questions.push_back(std::move(question));
    }
}

std::optional<WordList::Error> WordList::faultOf(Row& row)
{
    releaseReadLines(row);
    if (row.refused) {
        return row.refused;
    }
    if (row.tooLong) {
        return Error(TextTooLong, {.line = row.line});
    }
    if (row.unclosed) {
        return Error(UnclosedQuote, {.line = row.line});
    }
    if (row.fields < 2) {
        return Error(NoSeparator, {.line = row.line});
    }
    if (row.extraColumn) {
        return Error(ExtraColumn, {.line = row.line});
    }
    if (isBlank(row.question) && isBlank(row.answer)) {
        return Error(EmptyRow, {.line = row.line});
    }
    // A question with one side empty is one the editor would not save either.
    if (isBlank(row.question)) {
        return Error(EmptyQuestion, {.line = row.line});
    }
    if (isBlank(row.answer)) {
        return Error(EmptyAnswer, {.line = row.line});
    }
    if (row.question.size() >= Text::kMaxSize || row.answer.size() >= Text::kMaxSize) {
        return Error(TextTooLong, {.line = row.line});
    }
    return std::nullopt;
}

void WordList::releaseReadLines(Row& row)
{
    while (!m_lineEnds.empty() && m_lineEnds.front() <= m_position) {
        m_lineEnds.pop_front();
        ++m_firstLine;
    }
    while (!m_refusedLines.empty() && m_refusedLines.front().first < m_firstLine) {
        if (!row.refused) {
            const auto& [number, character] = m_refusedLines.front();
            row.refused.emplace(
                Unencodable,
                ErrorCause{.line = number, .character = character.character, .codePoint = character.codePoint});
        }
        m_refusedLines.pop_front();
    }
    while (!m_longLines.empty() && m_longLines.front() < m_firstLine) {
        row.tooLong = true;
        m_longLines.pop_front();
    }
    dropReadText();
}

void WordList::dropReadText()
{
    if (m_position < kDropAfter || m_position * 2 < m_text.size()) {
        return;
    }
    m_text.erase(0, m_position);
    for (std::size_t& end : m_lineEnds) {
        end -= m_position;
    }
    m_position = 0;
}

} // namespace sumire
