/*
 * Judges a URL before it is stored and tells whether the program would open it. Both questions are
 * asked of the trimmed text, and opens leaves the decision to UrlOpener::webUrl, so the two cannot
 * disagree.
 */
#include "content/UrlRule.h"

#include "content/UrlOpener.h"

#include <string>

namespace sumire {

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view trimmed(std::string_view url)
{
    const std::size_t first = url.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return url.substr(first, url.find_last_not_of(kWhiteSpace) + 1 - first);
}

} // namespace

UrlRule::Verdict UrlRule::check(std::string_view url)
{
    const std::string_view stored = trimmed(url);
    Verdict verdict{Fault::None, stored.size(), 0};
    // Length is tested first, so an overlong URL that also has a control character reports
    // TooLong.
    if (stored.size() > kMaxBytes) {
        verdict.fault = Fault::TooLong;
        return verdict;
    }
    // No byte below 0x20 or 0x7F is ever the second byte of a cp932 character.
    for (const char c : stored) {
        // Where char is signed, 0x82 would be -126 and pass for a control character.
        const auto byte = static_cast<unsigned char>(c);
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
    return UrlOpener::webUrl(std::string(trimmed(url))).has_value();
}

} // namespace sumire
