#include "content/Cp932.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace sumire {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Characters that Japanese input methods and other systems produce for a character cp932 has, where the
// converter has no mapping (or only a fallback we do not take). Each goes to the cp932 character a reader
// takes it for; ¥ goes to the full-width yen, since 0x5C reads as a backslash here.
struct LookAlike {
    char16_t character;
    const char* bytes;
};
constexpr LookAlike kLookAlikes[] = {
    {u'\u301C', "\x81\x60"}, // 〜 wave dash
    {u'\u2212', "\x81\x7C"}, // − minus sign
    {u'\u2016', "\x81\x61"}, // ‖ double vertical line
    {u'\u2014', "\x81\x5C"}, // — em dash
    {u'\u00A2', "\x81\x91"}, // ¢
    {u'\u00A3', "\x81\x92"}, // £
    {u'\u00AC', "\x81\xCA"}, // ¬
    {u'\u00A5', "\x81\x8F"}, // ¥
    {u'\u00C5', "\x81\xF0"}, // Å, which cp932 holds as the Angstrom sign
};

const char* lookAlike(char16_t c)
{
    for (const LookAlike& entry : kLookAlikes) {
        if (entry.character == c) {
            return entry.bytes;
        }
    }
    return nullptr;
}

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One windows-31j converter per thread, set to stop at the first character or byte it cannot map: no
// substitution, no fallbacks.
UConverter& converter()
{
    thread_local std::unique_ptr<UConverter, ConverterClose> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterClose> opened(ucnv_open("windows-31j", &status));
        if (U_FAILURE(status)) {
            throw std::runtime_error("ICU has no windows-31j converter");
        }
        ucnv_setFallback(opened.get(), false);
        ucnv_setFromUCallBack(opened.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setToUCallBack(opened.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        if (U_FAILURE(status)) {
            throw std::runtime_error("ICU refuses the converter's callbacks");
        }
        return opened;
    }();
    ucnv_reset(instance.get());
    return *instance;
}

void throwIfFailed(UErrorCode status)
{
    if (status == U_MEMORY_ALLOCATION_ERROR) {
        throw std::bad_alloc();
    }
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU: ") + u_errorName(status));
    }
}

std::int32_t checkedLength(std::size_t size)
{
    if (size > INT32_MAX / 2) {
        throw std::length_error("text too long to convert");
    }
    return static_cast<std::int32_t>(size);
}

std::u16string utf16FromUtf8(std::string_view utf8)
{
    const std::int32_t length = checkedLength(utf8.size());
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    std::int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), length, &written, utf8.data(), length, &status);
    if (status == U_INVALID_CHAR_FOUND) {
        throw Cp932::Unencodable{};
    }
    throwIfFailed(status);
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16)
{
    const std::int32_t length = checkedLength(utf16.size());
    std::string out(static_cast<std::size_t>(length) * 3, '\0');
    std::int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<std::int32_t>(out.size()), &written,
                reinterpret_cast<const UChar*>(utf16.data()), length, &status);
    throwIfFailed(status);
    out.resize(static_cast<std::size_t>(written));
    return out;
}

const UNormalizer2& nfcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = unorm2_getNFCInstance(&status);
    throwIfFailed(status);
    return *normalizer;
}

std::u16string nfc(std::u16string_view text)
{
    const UNormalizer2& normalizer = nfcNormalizer();
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const std::int32_t length = checkedLength(text.size());
    UErrorCode status = U_ZERO_ERROR;
    // Composition never lengthens a text by much; ask again with the size ICU names when it does.
    std::u16string out(text.size() + 16, u'\0');
    std::int32_t written = unorm2_normalize(&normalizer, source, length, reinterpret_cast<UChar*>(out.data()),
                                            static_cast<std::int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.assign(static_cast<std::size_t>(written), u'\0');
        written = unorm2_normalize(&normalizer, source, length, reinterpret_cast<UChar*>(out.data()), written, &status);
    }
    throwIfFailed(status);
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// Appends the cp932 form of `run` as it stands. At the first character the converter cannot map, `out` is
// left as it was and that character is returned.
std::optional<Cp932::Unencodable> encodeRun(std::u16string_view run, std::string& out)
{
    if (run.empty()) {
        return std::nullopt;
    }
    UConverter& cnv = converter();
    const std::size_t start = out.size();
    out.resize(start + run.size() * 2);
    char* target = out.data() + start;
    const auto* source = reinterpret_cast<const UChar*>(run.data());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(&cnv, &target, out.data() + out.size(), &source, source + run.size(), nullptr, true, &status);
    out.resize(static_cast<std::size_t>(target - out.data()));
    if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND) {
        out.resize(start);
        UChar invalid[4];
        std::int8_t length = sizeof invalid / sizeof invalid[0];
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars(&cnv, invalid, &length, &ignored);
        char32_t codePoint = 0;
        if (U_SUCCESS(ignored) && length > 0) {
            std::int32_t i = 0;
            U16_NEXT(invalid, i, length, codePoint);
        }
        std::u16string character(reinterpret_cast<const char16_t*>(invalid),
                                 U_SUCCESS(ignored) && length > 0 ? static_cast<std::size_t>(length) : 0);
        return Cp932::Unencodable{utf8FromUtf16(character), codePoint};
    }
    throwIfFailed(status);
    return std::nullopt;
}

// One character as it stands, else through the look-alike table.
std::optional<Cp932::Unencodable> encodeCharacter(std::u16string_view character, std::string& out)
{
    if (character.size() == 1) {
        if (const char* bytes = lookAlike(character[0])) {
            out += bytes;
            return std::nullopt;
        }
    }
    return encodeRun(character, out);
}

// The length of the character at the start of `text`: one unit, or two for a surrogate pair.
std::size_t characterLength(std::u16string_view text)
{
    return text.size() > 1 && U16_IS_LEAD(text[0]) && U16_IS_TRAIL(text[1]) ? 2 : 1;
}

// A run that cannot be encoded as it stands goes character by character, and is composed only where it
// holds a character that neither the converter nor the look-alike table takes (a kana followed by a
// combining voiced mark, say). A composed run is kept only where every one of its characters encodes.
std::optional<Cp932::Unencodable> encodeSegment(std::u16string_view segment, std::string& out)
{
    const std::size_t start = out.size();
    std::u16string_view rest = segment;
    while (!rest.empty()) {
        const std::size_t length = characterLength(rest);
        if (encodeCharacter(rest.substr(0, length), out)) {
            break;
        }
        rest.remove_prefix(length);
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    out.resize(start);
    const std::u16string composed = nfc(segment);
    for (std::u16string_view left = composed; !left.empty();) {
        const std::size_t length = characterLength(left);
        if (auto refused = encodeCharacter(left.substr(0, length), out)) {
            out.resize(start);
            return refused;
        }
        left.remove_prefix(length);
    }
    return std::nullopt;
}

// Where the composition segment that starts at the beginning of `text` ends: before the next character
// that composes with nothing before it.
std::size_t segmentLength(std::u16string_view text)
{
    const UNormalizer2& normalizer = nfcNormalizer();
    std::size_t end = characterLength(text);
    while (end < text.size()) {
        std::int32_t i = static_cast<std::int32_t>(end);
        char32_t c = 0;
        U16_NEXT(text.data(), i, static_cast<std::int32_t>(text.size()), c);
        if (unorm2_hasBoundaryBefore(&normalizer, static_cast<UChar32>(c))) {
            break;
        }
        end = static_cast<std::size_t>(i);
    }
    return end;
}

// The cp932 form of `text`, each character as it stands where it can be. Characters that cannot be stored
// become '?' and the first of them is returned through `refused`.
std::string encode(std::u16string_view text, std::optional<Cp932::Unencodable>& refused)
{
    std::string out;
    out.reserve(text.size() * 2);
    if (!encodeRun(text, out)) {
        return out;
    }
    for (std::u16string_view rest = text; !rest.empty();) {
        const std::size_t length = segmentLength(rest);
        if (auto unencodable = encodeSegment(rest.substr(0, length), out)) {
            out += '?';
            if (!refused) {
                refused = std::move(unencodable);
            }
        }
        rest.remove_prefix(length);
    }
    return out;
}

// Decodes `cp932` from `pos` on, appending UTF-16 to `out`; returns where it stopped: the end, or the first
// byte that starts no character.
std::size_t decodeUntilInvalid(std::string_view cp932, std::size_t pos, std::u16string& out)
{
    UConverter& cnv = converter();
    const std::size_t start = out.size();
    out.resize(start + (cp932.size() - pos) + 1);
    auto* target = reinterpret_cast<UChar*>(out.data() + start);
    const char* source = cp932.data() + pos;
    const char* limit = cp932.data() + cp932.size();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(&cnv, &target, reinterpret_cast<UChar*>(out.data() + out.size()), &source, limit, nullptr, true,
                   &status);
    out.resize(static_cast<std::size_t>(reinterpret_cast<char16_t*>(target) - out.data()));
    if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND || status == U_TRUNCATED_CHAR_FOUND) {
        char invalid[8];
        std::int8_t length = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(&cnv, invalid, &length, &ignored);
        const std::size_t consumed = static_cast<std::size_t>(source - cp932.data());
        const std::size_t bad = U_SUCCESS(ignored) && length > 0 ? static_cast<std::size_t>(length) : 1;
        return consumed >= pos + bad ? consumed - bad : pos;
    }
    throwIfFailed(status);
    return cp932.size();
}

} // namespace

std::string Cp932::fromUtf8(std::string_view utf8)
{
    std::optional<Unencodable> refused;
    std::string out = fromUtf8(utf8, refused);
    if (refused) {
        throw std::move(*refused);
    }
    return out;
}

std::string Cp932::fromUtf8(std::string_view utf8, std::optional<Unencodable>& refused)
{
    return encode(utf16FromUtf8(utf8), refused);
}

std::string Cp932::toUtf8(std::string_view cp932)
{
    std::u16string text;
    std::string out;
    for (std::size_t pos = 0; pos < cp932.size();) {
        text.clear();
        const std::size_t stop = decodeUntilInvalid(cp932, pos, text);
        out += utf8FromUtf16(text);
        if (stop < cp932.size()) {
            out += kReplacement;
            pos = stop + 1;
        } else {
            pos = stop;
        }
    }
    return out;
}

// Each refused character is taken out of the text and the rest tried again, so that every one is found, however
// many times it stands.
std::vector<Cp932::Unencodable> Cp932::refusedCharacters(std::string_view utf8)
{
    std::vector<Unencodable> refused;
    std::string rest(utf8);
    while (true) {
        std::optional<Unencodable> first;
        try {
            fromUtf8(rest, first);
        } catch (const Unencodable& fault) {
            refused.push_back(fault);
            return refused;
        }
        if (!first || first->character.empty()) {
            return refused;
        }
        for (std::size_t at = rest.find(first->character); at != std::string::npos;
             at = rest.find(first->character, at)) {
            rest.erase(at, first->character.size());
        }
        refused.push_back(std::move(*first));
    }
}

std::size_t Cp932::storedSize(std::string_view utf8)
{
    std::optional<Unencodable> refused;
    try {
        return fromUtf8(utf8, refused).size();
    } catch (const Unencodable&) {
        return utf8.size();
    }
}

bool Cp932::isCp932(std::string_view bytes)
{
    std::u16string ignored;
    return decodeUntilInvalid(bytes, 0, ignored) == bytes.size();
}

bool Cp932::isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace sumire
