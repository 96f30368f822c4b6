#include "import/TextDecoder.h"

#include "content/AsciiCase.h"
#include "content/Cp932.h"
#include "content/Utf8.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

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
    "UTF-8 でも cp932 (Shift_JIS) でもないバイト列があります。--encoding で文字コードを指定してください。",
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The length of the line at the start of `text`, its end included: LF, CR LF and CR alike end a line.
std::size_t lineLength(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        return text.size();
    }
    return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

// Calls `convert(line, number)` for each line with its end, numbered from 1.
template <typename Convert> void forEachLine(std::string_view text, Convert convert)
{
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t length = lineLength(text);
        convert(text.substr(0, length), number);
        text.remove_prefix(length);
    }
}

bool hasNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    forEachLine(utf8, [&](std::string_view line, std::size_t number) {
        if (hasNul(line)) {
            throw TextDecoder::Error(TextDecoder::HasNul, number);
        }
        try {
            out += Cp932::fromUtf8(line);
        } catch (const Cp932::Unencodable& unencodable) {
            if (unencodable.character.empty()) {
                throw TextDecoder::Error(TextDecoder::NotUtf8, number);
            }
            TextDecoder::Error error(TextDecoder::Unencodable, number);
            error.character = unencodable.character;
            error.codePoint = unencodable.codePoint;
            throw error;
        }
    });
    return out;
}

std::string fromCp932(std::string_view cp932)
{
    forEachLine(cp932, [&](std::string_view line, std::size_t number) {
        if (hasNul(line)) {
            throw TextDecoder::Error(TextDecoder::HasNul, number);
        }
        if (!Cp932::isCp932(line)) {
            throw TextDecoder::Error(TextDecoder::NotCp932, number);
        }
    });
    return std::string(cp932);
}

void appendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 in the byte order given, without its mark, as UTF-8; a lone surrogate or a last odd byte is an
// error at its line.
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    std::size_t line = 1;
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    char32_t previous = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        if (i + 1 >= bytes.size()) {
            throw TextDecoder::Error(TextDecoder::NotUtf16, line);
        }
        char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const char32_t low = i + 3 < bytes.size() ? unitAt(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF) {
                throw TextDecoder::Error(TextDecoder::NotUtf16, line);
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            throw TextDecoder::Error(TextDecoder::NotUtf16, line);
        }
        if (unit == '\n' ? previous != '\r' : unit == '\r') {
            ++line;
        }
        previous = unit;
        appendUtf8(unit, out);
    }
    return out;
}

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// EUC-JP through ICU, as UTF-8, stopping at the first line with bytes it cannot read.
std::string utf8FromEucJp(std::string_view bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open("EUC-JP", &status));
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("ICU has no EUC-JP converter");
    }
    std::string out;
    std::u16string utf16;
    forEachLine(bytes, [&](std::string_view line, std::size_t number) {
        if (line.size() > INT32_MAX / 4) {
            throw std::length_error("line too long");
        }
        utf16.assign(line.size() + 1, u'\0');
        UErrorCode lineStatus = U_ZERO_ERROR;
        const std::int32_t length =
            ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(utf16.data()), static_cast<std::int32_t>(utf16.size()),
                          line.data(), static_cast<std::int32_t>(line.size()), &lineStatus);
        if (lineStatus == U_MEMORY_ALLOCATION_ERROR) {
            throw std::bad_alloc();
        }
        if (U_FAILURE(lineStatus)) {
            throw TextDecoder::Error(TextDecoder::NotEucJp, number);
        }
        std::string utf8(static_cast<std::size_t>(length) * 3, '\0');
        std::int32_t written = 0;
        u_strToUTF8(utf8.data(), static_cast<std::int32_t>(utf8.size()), &written,
                    reinterpret_cast<const UChar*>(utf16.data()), length, &lineStatus);
        if (U_FAILURE(lineStatus)) {
            throw TextDecoder::Error(TextDecoder::NotEucJp, number);
        }
        out.append(utf8.data(), static_cast<std::size_t>(written));
    });
    return out;
}

// For a file that is neither UTF-8 nor cp932 as a whole: the error at the first line that explains it.
TextDecoder::Error undecidable(std::string_view bytes)
{
    std::size_t firstNotUtf8 = 0;
    std::optional<TextDecoder::Error> found;
    forEachLine(bytes, [&](std::string_view line, std::size_t number) {
        if (found) {
            return;
        }
        if (hasNul(line)) {
            found.emplace(TextDecoder::HasNul, number);
        } else if (!Utf8::isValid(line)) {
            if (!Cp932::isCp932(line)) {
                found.emplace(TextDecoder::NeitherUtf8NorCp932, number);
            } else if (firstNotUtf8 == 0) {
                firstNotUtf8 = number;
            }
        }
    });
    // Each line reads in one of the two, but the lines disagree.
    return found ? *found : TextDecoder::Error(TextDecoder::NotUtf8, firstNotUtf8 ? firstNotUtf8 : 1);
}

} // namespace

TextDecoder::Error::Error(std::int32_t code, std::size_t line) : sumire::Error(fromTable(code, kMessages)), line(line)
{
}

TextDecoder::Result TextDecoder::decode(std::string_view bytes, Encoding encoding)
{
    Result result;
    const bool utf8Mark = bytes.starts_with(kUtf8Mark);
    const bool utf16Le = bytes.starts_with(kUtf16LeMark);
    const bool utf16Be = bytes.starts_with(kUtf16BeMark);
    if (encoding == Encoding::Detect) {
        if (utf8Mark) {
            encoding = Encoding::Utf8;
        } else if (utf16Le || utf16Be) {
            encoding = Encoding::Utf16;
        } else if (!hasNul(bytes) && Utf8::isValid(bytes)) {
            encoding = Encoding::Utf8;
        } else if (!hasNul(bytes) && Cp932::isCp932(bytes)) {
            encoding = Encoding::Cp932;
            result.maybeEucJp = looksLikeEucJp(bytes);
        } else {
            throw undecidable(bytes);
        }
    }
    result.encoding = encoding;
    switch (encoding) {
    case Encoding::Utf8:
        result.cp932 = fromUtf8(utf8Mark ? bytes.substr(kUtf8Mark.size()) : bytes);
        break;
    case Encoding::Utf16:
        // Without a mark, the order Windows writes.
        result.cp932 = fromUtf8(utf8FromUtf16(utf16Le || utf16Be ? bytes.substr(2) : bytes, utf16Be));
        break;
    case Encoding::EucJp:
        result.cp932 = fromUtf8(utf8FromEucJp(bytes));
        break;
    case Encoding::Cp932:
    case Encoding::Detect:
        result.cp932 = fromCp932(bytes);
        break;
    }
    return result;
}

std::optional<TextDecoder::Encoding> TextDecoder::encodingFromName(std::string_view name)
{
    const std::pair<std::string_view, Encoding> names[] = {
        {"utf-8", Encoding::Utf8},        {"utf8", Encoding::Utf8},          {"utf-16", Encoding::Utf16},
        {"utf16", Encoding::Utf16},       {"cp932", Encoding::Cp932},        {"shift_jis", Encoding::Cp932},
        {"sjis", Encoding::Cp932},        {"windows-31j", Encoding::Cp932}, {"euc-jp", Encoding::EucJp},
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
    // EUC-JP writes kana and most kanji as two bytes from 0xA1 up: read as cp932 they become pairs of
    // half-width katakana (0xA1-0xDF) and kanji from the rarely used rows (lead byte 0xE0 and up).
    std::size_t nonAscii = 0;
    std::size_t suspicious = 0;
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
    return nonAscii >= 4 && suspicious * 4 >= nonAscii * 3;
}

} // namespace sumire
