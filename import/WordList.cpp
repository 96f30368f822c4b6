#include "import/WordList.h"

#include <csv.h>

#include <memory>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "区切りがありません。問題文と答えをタブかコンマで区切ってください。",
    "3列目以降に文字があります。1行には問題文と答えの2列だけを書いてください。",
    "問題文も答えも空です。",
    "引用符 (\") で始まった値が閉じられないまま、ファイルが終わっています。",
    "メモリが不足しました。",
};

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// The length of the line at the start of `text`, its end included: LF, CR LF and CR alike end a line.
std::size_t lineLength(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        return text.size();
    }
    return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

// Every line break inside a field, whichever the file used, as the book keeps it: CR LF.
std::string withCrLf(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\r' || field[i] == '\n') {
            out += "\r\n";
            if (field[i] == '\r' && i + 1 < field.size() && field[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += field[i];
        }
    }
    return out;
}

// Takes libcsv's fields and rows and makes entries of them, knowing the line each row started on. Nothing
// is thrown through the C library: the first fault is kept, and the caller raises it once libcsv returns.
class RowCollector {
public:
    std::vector<WordList::Entry> entries;
    std::size_t rowLine = 1;
    bool rowEnded = false;

    static void onField(void* data, std::size_t length, void* self) noexcept
    {
        auto& collector = *static_cast<RowCollector*>(self);
        if (collector.m_fault < 0) {
            try {
                collector.m_fields.push_back(data ? std::string(static_cast<const char*>(data), length) : std::string());
            } catch (...) {
                collector.m_fault = WordList::OutOfMemory;
            }
        }
    }

    static void onRowEnd(int, void* self) noexcept
    {
        auto& collector = *static_cast<RowCollector*>(self);
        collector.rowEnded = true;
        if (collector.m_fault < 0) {
            try {
                collector.endRow();
            } catch (...) {
                collector.m_fault = WordList::OutOfMemory;
            }
        }
        collector.m_fields.clear();
    }

    // Raises the first fault met, at the line its row started on.
    void raiseFault() const
    {
        if (m_fault >= 0) {
            throw WordList::Error(m_fault, m_faultLine);
        }
    }

private:
    void endRow()
    {
        if (m_fields.size() < 2) {
            return fail(WordList::NoSeparator);
        }
        for (std::size_t i = 2; i < m_fields.size(); ++i) {
            if (!isBlank(m_fields[i])) {
                return fail(WordList::ExtraColumn);
            }
        }
        if (isBlank(m_fields[0]) && isBlank(m_fields[1])) {
            return fail(WordList::EmptyRow);
        }
        entries.push_back({withCrLf(m_fields[0]), withCrLf(m_fields[1]), rowLine});
    }

    void fail(std::int32_t code)
    {
        m_fault = code;
        m_faultLine = rowLine;
    }

    std::vector<std::string> m_fields;
    std::int32_t m_fault = -1;
    std::size_t m_faultLine = 0;
};

struct ParserFree {
    void operator()(csv_parser* parser) const
    {
        csv_free(parser);
        delete parser;
    }
};

// Fields are taken as they are: no white space is trimmed around them.
int neverSpace(unsigned char)
{
    return 0;
}

} // namespace

WordList::Error::Error(std::int32_t code, std::size_t line) : sumire::Error(fromTable(code, kMessages)), line(line) {}

WordList::Separator WordList::detect(std::string_view cp932)
{
    while (!cp932.empty()) {
        const std::size_t length = lineLength(cp932);
        const std::string_view line = cp932.substr(0, length);
        cp932.remove_prefix(length);
        if (isBlank(line)) {
            continue;
        }
        if (line.find('\t') != std::string_view::npos) {
            return Separator::Tab;
        }
        return line.find(',') != std::string_view::npos ? Separator::Comma : Separator::Tab;
    }
    return Separator::Tab;
}

std::vector<WordList::Entry> WordList::parse(std::string_view cp932, Separator separator)
{
    if (separator == Separator::Detect) {
        separator = detect(cp932);
    }
    std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
    if (csv_init(parser.get(), 0) != 0) {
        delete parser.release();
        throw Error(OutOfMemory, 1);
    }
    csv_set_delim(parser.get(), separator == Separator::Comma ? CSV_COMMA : CSV_TAB);
    csv_set_space_func(parser.get(), neverSpace);

    // The parser is fed one line at a time, so that each row knows the line it started on. A line that
    // starts a row and holds only white space is skipped whole.
    RowCollector collector;
    bool atRowStart = true;
    std::size_t number = 1;
    for (std::string_view rest = cp932; !rest.empty(); ++number) {
        const std::size_t length = lineLength(rest);
        const std::string_view line = rest.substr(0, length);
        rest.remove_prefix(length);
        if (atRowStart) {
            if (isBlank(line)) {
                continue;
            }
            collector.rowLine = number;
        }
        collector.rowEnded = false;
        const std::size_t parsed = csv_parse(parser.get(), line.data(), line.size(), RowCollector::onField,
                                             RowCollector::onRowEnd, &collector);
        collector.raiseFault();
        if (parsed != line.size()) {
            throw Error(OutOfMemory, number);
        }
        // A line whose end did not end a row goes on inside a quoted field.
        atRowStart = collector.rowEnded;
    }
    if (!atRowStart) {
        // The last line had no end of its own; one more ends its row, unless a quoted field is still open,
        // which libcsv would otherwise close silently with the rest of the file in it.
        collector.rowEnded = false;
        csv_parse(parser.get(), "\n", 1, RowCollector::onField, RowCollector::onRowEnd, &collector);
        collector.raiseFault();
        if (!collector.rowEnded) {
            throw Error(UnclosedQuote, collector.rowLine);
        }
    }
    csv_fini(parser.get(), RowCollector::onField, RowCollector::onRowEnd, &collector);
    collector.raiseFault();
    return std::move(collector.entries);
}

} // namespace sumire
