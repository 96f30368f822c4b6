/*
 * Brings UTF-8 text into cp932. fold first converts the text as a whole and is done when nothing
 * was refused; otherwise it starts again character by character, where latin asks ICU for an ASCII
 * spelling and kGeta stands in when there is none. The transliterator is opened once in the
 * constructor and shared by the calls to fold until the destructor closes it.
 */
#include "interop/Cp932Fold.h"

#include "content/Cp932.h"
#include "content/Utf8.h"

#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include <optional>

namespace sumire {

namespace {

bool isCombining(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

std::optional<std::string> encoded(std::string_view utf8)
{
    try {
        return Cp932::fromUtf8(utf8);
    } catch (const Cp932::Unencodable&) {
        return std::nullopt;
    }
}

// Control characters below 0x20 fail too; empty text passes, which fold then takes for no
// spelling.
bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

} // namespace

Cp932Fold::Cp932Fold()
{
    UErrorCode status = U_ZERO_ERROR;
    UChar id[] = u"Latin-ASCII";
    m_latin = utrans_openU(id, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
    if (U_FAILURE(status)) {
        // Without ICU's rules every such character is the mark.
        m_latin = nullptr;
    }
}

Cp932Fold::~Cp932Fold()
{
    if (m_latin) {
        utrans_close(m_latin);
    }
}

std::string Cp932Fold::fold(std::string_view utf8, std::vector<Change>& changes)
{
    std::optional<Cp932::Unencodable> refused;
    std::string whole = Cp932::fromUtf8(utf8, refused);
    if (!refused) {
        return whole;
    }
    // Character by character, each with the marks that combine with it.
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t codePoint = 0;
        // At least one byte is taken even when decode gives 0, or the loop would never end.
        std::size_t end = pos + std::max<std::size_t>(1, Utf8::decode(utf8, pos, codePoint));
        char32_t mark = 0;
        while (end < utf8.size()) {
            const std::size_t length = Utf8::decode(utf8, end, mark);
            if (length == 0 || !isCombining(mark)) {
                break;
            }
            end += length;
        }
        // A letter and its marks go as one: "e" with U+0301 is three bytes, but one character and
        // at most one change.
        const std::string_view character = utf8.substr(pos, end - pos);
        pos = end;
        if (const std::optional<std::string> as = encoded(character)) {
            out += *as;
            continue;
        }
        std::string to = latin(character);
        if (to.empty()) {
            to = kGeta;
        }
        // `to` is ASCII or 〓 by now, and cp932 has both.
        out += Cp932::fromUtf8(to);
        changes.push_back({std::string(character), codePoint, std::move(to)});
    }
    return out;
}

std::string Cp932Fold::latin(std::string_view character)
{
    if (!m_latin) {
        return {};
    }
    UChar buffer[64];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // The input may fill only 32 of the 64 units, which leaves the rules room to lengthen it, as
    // when one letter becomes two.
    u_strFromUTF8(buffer, 32, &length, character.data(), static_cast<int32_t>(character.size()), &status);
    if (U_FAILURE(status) || length > 32) {
        return {};
    }
    int32_t limit = length;
    // ICU calls do nothing once `status` holds a failure, so the one test after the next
    // conversion covers both.
    utrans_transUChars(m_latin, buffer, &length, 64, 0, &limit, &status);
    char out[256];
    int32_t size = 0;
    u_strToUTF8(out, sizeof out, &size, buffer, length, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    const std::string text(out, static_cast<std::size_t>(size));
    // Only what became plain letters counts; what the rules left alone is no Latin letter.
    return isAscii(text) && text != character ? text : std::string();
}

} // namespace sumire
