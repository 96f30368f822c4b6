#include "content/Cp932.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <climits>
#include <memory>
#include <new>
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

std::u16string nfc(const std::u16string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = unorm2_getNFCInstance(&status);
    throwIfFailed(status);
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const std::int32_t length = static_cast<std::int32_t>(text.size());
    if (unorm2_isNormalized(normalizer, source, length, &status) && U_SUCCESS(status)) {
        return text;
    }
    status = U_ZERO_ERROR;
    // Composition never lengthens a text by much; ask again with the size ICU names when it does.
    std::u16string out(text.size() + 16, u'\0');
    std::int32_t written = unorm2_normalize(normalizer, source, length, reinterpret_cast<UChar*>(out.data()),
                                            static_cast<std::int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.assign(static_cast<std::size_t>(written), u'\0');
        written = unorm2_normalize(normalizer, source, length, reinterpret_cast<UChar*>(out.data()), written, &status);
    }
    throwIfFailed(status);
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// Appends the cp932 form of `run`, which holds no look-alike; throws Unencodable at the first character
// the converter cannot map.
void encodeRun(std::u16string_view run, std::string& out)
{
    if (run.empty()) {
        return;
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
        throw Cp932::Unencodable{utf8FromUtf16(character), codePoint};
    }
    throwIfFailed(status);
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
    const std::u16string text = nfc(utf16FromUtf8(utf8));
    std::string out;
    out.reserve(text.size() * 2);
    std::u16string_view rest = text;
    while (!rest.empty()) {
        std::size_t i = 0;
        const char* bytes = nullptr;
        for (; i < rest.size(); ++i) {
            if ((bytes = lookAlike(rest[i])) != nullptr) {
                break;
            }
        }
        encodeRun(rest.substr(0, i), out);
        if (bytes) {
            out += bytes;
            ++i;
        }
        rest.remove_prefix(i);
    }
    return out;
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
