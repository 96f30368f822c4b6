#include "import/TextDecoder.h"

#include "content/AsciiCase.h"
#include "content/Cp932.h"
#include "content/Utf8.h"
#include "storage/FuzzBuild.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <stdexcept>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "NUL 文字があります。UTF-16 のファイルは BOM (バイト順マーク) 付きで保存してください。",
    "UTF-8 として正しくないバイト列があります。",
    "cp932 (Shift_JIS) として正しくないバイト列があります。",
    "UTF-16 として正しくないデータがあります。",
    "EUC-JP として正しくないバイト列があります。",
    "問題集の文字コード (cp932) で表せない文字です。",
    "UTF-8、cp932 (Shift_JIS)、EUC-JP のどれとしても読めないバイト列があります。",
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// A fuzz build reads in small chunks: its inputs are small, and then cross chunk boundaries too.
constexpr std::size_t kChunkSize = unlessFuzzing<std::size_t>(64 * 1024, 4 * 1024);
// Lines already read are dropped once they fill this much, so the buffer follows the line, not the file.
constexpr std::size_t kCompactAfter = 256 * 1024;

bool hasNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// U+0080 to U+009F in UTF-8.
bool hasC1Control(std::string_view utf8)
{
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        if (utf8[i] == '\xC2' && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Line breaks in `text`: LF, CR LF and a lone CR count one each.
std::size_t lineBreaks(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        count += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ? 1 : 0;
    }
    return count;
}

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One line of EUC-JP through ICU, as UTF-8; nullopt for bytes it cannot read.
std::optional<std::string> utf8FromEucJp(std::string_view line)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open("EUC-JP", &status));
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("ICU has no EUC-JP converter");
    }
    if (line.size() > INT32_MAX / 4) {
        throw std::length_error("line too long");
    }
    std::u16string utf16(line.size() + 1, u'\0');
    const std::int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(utf16.data()), static_cast<std::int32_t>(utf16.size()),
                      line.data(), static_cast<std::int32_t>(line.size()), &status);
    if (status == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(length) * 3, '\0');
    std::int32_t written = 0;
    u_strToUTF8(utf8.data(), static_cast<std::int32_t>(utf8.size()), &written,
                reinterpret_cast<const UChar*>(utf16.data()), length, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    utf8.resize(static_cast<std::size_t>(written));
    return utf8;
}

} // namespace

const char* messageOf(TextDecoder::Code code)
{
    return messageIn(kMessages, code);
}

TextDecoder::TextDecoder(Source source, Encoding encoding, Rewind rewind)
    : m_source(std::move(source)),
      m_rewind(std::move(rewind)),
      m_encoding(encoding),
      m_detecting(encoding == Encoding::Detect)
{
}

bool TextDecoder::fill()
{
    if (m_ended) {
        return false;
    }
    // Kept from one read to the next: the source may give only a few bytes at a time.
    if (!m_chunk) {
        m_chunk = std::make_unique_for_overwrite<char[]>(kChunkSize);
    }
    char* const chunk = m_chunk.get();
    const std::size_t got = m_source(chunk, kChunkSize);
    if (got == 0) {
        m_ended = true;
        if (!m_utf16Carry.empty()) {
            throw Error(NotUtf16, {.line = m_lineNumber + 1 + lineBreaks(std::string_view(m_text).substr(m_position))});
        }
        return false;
    }
    if (m_encoding == Encoding::Utf16) {
        appendUtf16(std::string_view(chunk, got));
    } else {
        m_text.append(chunk, got);
    }
    return true;
}

// UTF-16 in the byte order of the file, as UTF-8; a lone surrogate is an error at its line, and a character
// cut by the end of the chunk waits for the next one.
void TextDecoder::appendUtf16(std::string_view bytes)
{
    std::string units = m_utf16Carry + std::string(bytes);
    m_utf16Carry.clear();
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(units[i]);
        const auto second = static_cast<unsigned char>(units[i + 1]);
        return static_cast<char32_t>(m_bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    const auto fault = [&] {
        return Error(NotUtf16, {.line = m_lineNumber + 1 + lineBreaks(std::string_view(m_text).substr(m_position))});
    };
    std::size_t i = 0;
    for (; i + 1 < units.size(); i += 2) {
        char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= units.size()) {
                break;
            }
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                throw fault();
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            throw fault();
        }
        Utf8::append(m_text, unit);
    }
    m_utf16Carry = units.substr(i);
}

// Reads the first bytes, enough for any byte-order mark, and takes the mark away.
void TextDecoder::start()
{
    m_started = true;
    const Encoding asked = m_encoding;
    // UTF-16 is converted as it is read: hold the first bytes back until the mark is known.
    m_encoding = Encoding::Detect;
    while (m_text.size() < kUtf8Mark.size() && fill()) {
    }
    const std::string_view head = m_text;
    if ((asked == Encoding::Detect || asked == Encoding::Utf8) && head.starts_with(kUtf8Mark)) {
        m_text.erase(0, kUtf8Mark.size());
        m_encoding = Encoding::Utf8;
    } else if ((asked == Encoding::Detect || asked == Encoding::Utf16) &&
               (head.starts_with(kUtf16LeMark) || head.starts_with(kUtf16BeMark))) {
        m_bigEndian = head.starts_with(kUtf16BeMark);
        m_encoding = Encoding::Utf16;
        const std::string rest = m_text.substr(kUtf16LeMark.size());
        m_text.clear();
        appendUtf16(rest);
    } else if (asked == Encoding::Utf16) {
        // Without a mark, the order Windows writes.
        m_encoding = Encoding::Utf16;
        const std::string rest = std::move(m_text);
        m_text.clear();
        appendUtf16(rest);
    } else {
        m_encoding = asked;
    }
    m_detecting = m_encoding == Encoding::Detect;
}

std::size_t TextDecoder::lineLength()
{
    for (std::size_t from = m_position;;) {
        const std::size_t end = m_text.find_first_of("\r\n", from);
        if (end != std::string::npos && (m_text[end] == '\n' || end + 1 < m_text.size())) {
            const std::size_t next = m_text[end] == '\r' && m_text[end + 1] == '\n' ? end + 2 : end + 1;
            return next - m_position;
        }
        passOverLongLine();
        // A CR at the end of what was read may be followed by an LF still to come.
        from = std::max(m_position, m_text.ends_with('\r') ? m_text.size() - 1 : m_text.size());
        if (!fill()) {
            return m_text.size() - m_position;
        }
    }
}

// A line that passes kMaxLineBytes keeps one byte more than that, which marks it too long, and its end: what
// lies between is dropped as it is read, the same on every reading after a restart.
void TextDecoder::passOverLongLine()
{
    const std::size_t kept = m_position + kMaxLineBytes + 1;
    const bool carriageReturn = m_text.ends_with('\r');
    if (m_text.size() > kept + (carriageReturn ? 1 : 0)) {
        m_text.erase(kept, m_text.size() - kept - (carriageReturn ? 1 : 0));
    }
}

std::size_t TextDecoder::lineEndLength(std::string_view line)
{
    if (line.ends_with("\r\n")) {
        return 2;
    }
    return line.ends_with('\n') || line.ends_with('\r') ? 1 : 0;
}

const TextDecoder::Line* TextDecoder::peek()
{
    if (!m_peeked) {
        Line line;
        if (!next(line)) {
            return nullptr;
        }
        m_peeked = std::move(line);
    }
    return &*m_peeked;
}

bool TextDecoder::next(Line& line)
{
    if (m_peeked) {
        line = std::move(*m_peeked);
        m_peeked.reset();
        return true;
    }
    if (!m_started) {
        start();
    }
    const std::size_t length = lineLength();
    if (length == 0) {
        return false;
    }
    line.number = m_lineNumber + 1;
    line.refused.reset();
    const std::string_view bytes = std::string_view(m_text).substr(m_position, length);
    const std::size_t ending = lineEndLength(bytes);
    line.tooLong = length - ending > kMaxLineBytes;
    line.cp932 = line.tooLong ? std::string(bytes.substr(length - ending)) : decodeLine(bytes, line);
    m_lineNumber = line.number;
    m_position += length;
    compact();
    return true;
}

std::string TextDecoder::decodeLine(std::string_view bytes, Line& line)
{
    if (hasNul(bytes)) {
        throw Error(HasNul, {.line = line.number});
    }
    if (m_detecting) {
        return detectLine(bytes, line);
    }
    switch (m_encoding) {
    case Encoding::Utf8:
    case Encoding::Utf16:
        return fromUtf8(bytes, line);
    case Encoding::EucJp:
        return fromEucJp(bytes, line);
    case Encoding::Cp932:
    case Encoding::Detect:
        break;
    }
    if (!Cp932::isCp932(bytes)) {
        throw Error(NotCp932, {.line = line.number});
    }
    return std::string(bytes);
}

std::string TextDecoder::detectLine(std::string_view bytes, Line& line)
{
    if (isAscii(bytes)) {
        return std::string(bytes);
    }
    if (m_encoding == Encoding::Cp932) {
        if (Cp932::isCp932(bytes)) {
            return std::string(bytes);
        }
        // Each line reads in one of the two, but the lines disagree.
        throw Utf8::isValid(bytes) ? Error(NotUtf8, {.line = m_firstNotUtf8})
                                   : Error(NeitherUtf8NorCp932, {.line = line.number});
    }
    if (Utf8::isValid(bytes)) {
        m_encoding = Encoding::Utf8;
        m_gaveUtf8 = true;
        return fromUtf8(bytes, line);
    }
    if (!Cp932::isCp932(bytes)) {
        throw Error(NeitherUtf8NorCp932, {.line = line.number});
    }
    m_encoding = Encoding::Cp932;
    m_firstNotUtf8 = line.number;
    if (m_gaveUtf8) {
        startOver();
        throw Restarted{};
    }
    return std::string(bytes);
}

void TextDecoder::startOver()
{
    // Detection saw no byte-order mark, so the input is read again from its very first byte.
    if (m_rewind) {
        m_rewind();
        m_text.clear();
        m_ended = false;
    }
    m_peeked.reset();
    m_position = 0;
    m_lineNumber = 0;
    m_gaveUtf8 = false;
}

std::string TextDecoder::fromUtf8(std::string_view bytes, Line& line) const
{
    try {
        return Cp932::fromUtf8(bytes, line.refused);
    } catch (const Cp932::Unencodable&) {
        throw Error(NotUtf8, {.line = line.number});
    }
}

std::string TextDecoder::fromEucJp(std::string_view bytes, Line& line) const
{
    const std::optional<std::string> utf8 = utf8FromEucJp(bytes);
    // ICU passes the bytes 0x80 to 0x9F through as C1 controls, which no EUC-JP text holds: cp932's lead bytes
    // would otherwise make many a cp932 file read as EUC-JP as well.
    if (!utf8 || hasC1Control(*utf8)) {
        throw Error(NotEucJp, {.line = line.number});
    }
    return fromUtf8(*utf8, line);
}

void TextDecoder::compact()
{
    // While detection may still go back to the start of a source that cannot rewind, every byte from there
    // is kept.
    const bool keep = m_detecting && m_encoding != Encoding::Cp932 && !m_rewind;
    if (!keep && m_position >= kCompactAfter && m_position * 2 >= m_text.size()) {
        m_text.erase(0, m_position);
        m_position = 0;
    }
}

TextDecoder::Error TextDecoder::refusal(const Line& line)
{
    ErrorCause cause{.line = line.number};
    if (line.refused) {
        cause.character = line.refused->character;
        cause.codePoint = line.refused->codePoint;
    }
    return Error(Unencodable, std::move(cause));
}

TextDecoder::Result TextDecoder::decode(std::string_view bytes, Encoding encoding)
{
    std::size_t offset = 0;
    TextDecoder decoder(
        [&](char* buffer, std::size_t size) {
            const std::size_t count = std::min(size, bytes.size() - offset);
            std::copy_n(bytes.data() + offset, count, buffer);
            offset += count;
            return count;
        },
        encoding);
    Result result;
    Line line;
    while (true) {
        try {
            if (!decoder.next(line)) {
                break;
            }
        } catch (const Restarted&) {
            result.cp932.clear();
            continue;
        }
        if (line.refused) {
            throw refusal(line);
        }
        result.cp932 += line.cp932;
    }
    // A file of ASCII alone reads the same in every encoding detection knows; it is valid UTF-8.
    result.encoding = decoder.encoding() == Encoding::Detect ? Encoding::Utf8 : decoder.encoding();
    return result;
}

std::optional<TextDecoder::Encoding> TextDecoder::encodingFromName(std::string_view name)
{
    const std::pair<std::string_view, Encoding> names[] = {
        {"utf-8", Encoding::Utf8},  {"utf8", Encoding::Utf8},         {"utf-16", Encoding::Utf16},
        {"utf16", Encoding::Utf16}, {"cp932", Encoding::Cp932},       {"shift_jis", Encoding::Cp932},
        {"sjis", Encoding::Cp932},  {"windows-31j", Encoding::Cp932}, {"euc-jp", Encoding::EucJp},
        {"eucjp", Encoding::EucJp},
    };
    for (const auto& [known, encoding] : names) {
        if (equalsIgnoringAsciiCase(name, known)) {
            return encoding;
        }
    }
    return std::nullopt;
}

const char* TextDecoder::name(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Utf16:
        return "UTF-16";
    case Encoding::Cp932:
        return "cp932";
    case Encoding::EucJp:
        return "EUC-JP";
    case Encoding::Detect:
        break;
    }
    return "";
}

bool TextDecoder::looksLikeEucJp(std::string_view cp932)
{
    EucJpSigns signs;
    signs.count(cp932);
    return signs.likely();
}

void TextDecoder::EucJpSigns::count(std::string_view cp932)
{
    // EUC-JP writes kana and most kanji as two bytes from 0xA1 up: read as cp932 they become pairs of
    // half-width katakana (0xA1-0xDF) and kanji from the rarely used rows (lead byte 0xE0 and up).
    for (std::size_t pos = 0; pos < cp932.size();) {
        const auto byte = static_cast<unsigned char>(cp932[pos]);
        if (byte < 0x80) {
            ++pos;
            continue;
        }
        ++nonAscii;
        if (Cp932::isLeadByte(byte)) {
            suspicious += byte >= 0xE0 ? 1 : 0;
            pos += 2;
        } else {
            suspicious += byte >= 0xA1 && byte <= 0xDF ? 1 : 0;
            ++pos;
        }
    }
}

bool TextDecoder::EucJpSigns::likely() const
{
    return nonAscii >= 4 && suspicious * 4 >= nonAscii * 3;
}

} // namespace sumire
