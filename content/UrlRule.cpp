/*
 * Judges a URL by the bytes left after trimming, which stored supplies to the other functions.
 * Faults in length or content come back as a Verdict, while a scheme that will not open only
 * yields a warning text.
 */
#include "content/UrlRule.h"

#include "content/Cp932.h"
#include "content/UrlOpener.h"

namespace sumire {

namespace {

// The same six characters that Supple::Set strips, so the length judged here matches what it
// keeps.
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

} // namespace

std::string_view UrlRule::stored(std::string_view url)
{
    const std::size_t first = url.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return url.substr(first, url.find_last_not_of(kWhiteSpace) + 1 - first);
}

UrlRule::Verdict UrlRule::check(std::string_view url)
{
    const std::string_view kept = stored(url);
    Verdict verdict{Fault::None, kept.size(), 0};
    if (kept.size() > kMaxBytes) {
        verdict.fault = Fault::TooLong;
        return verdict;
    }
    // No byte below 0x20 or 0x7F is ever the second byte of a cp932 character.
    for (const char c : kept) {
        const auto byte = static_cast<unsigned char>(c);
        // A tab inside "a\tb" is reported with control 9; one at either end is already trimmed.
        if (byte < 0x20 || byte == 0x7F) {
            verdict.fault = Fault::ControlCharacter;
            verdict.control = byte;
            return verdict;
        }
    }
    return verdict;
}

bool UrlRule::opens(std::string_view url)
{
    return UrlOpener::webUrl(std::string(stored(url))).has_value();
}

std::optional<std::string> UrlRule::notOpenedWarning(std::string_view url)
{
    const std::string_view kept = stored(url);
    // A blank URL needs no warning, as there is nothing to open.
    if (kept.empty() || opens(kept)) {
        return std::nullopt;
    }
    return "URL「" + Cp932::toUtf8(kept) + "」は http でも https でもないため、すみれ舎では開けません。保存はします。";
}

} // namespace sumire
