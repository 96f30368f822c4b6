/*
 * Folds and compares text byte by byte, with no use of the locale. The comparisons fold both sides
 * through the single-character toAsciiLower, so they agree on which letters count as equal.
 */
#include "content/AsciiCase.h"

#include <algorithm>

namespace sumire {

namespace {

char toAsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

char toAsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string toAsciiLower(std::string text)
{
    std::ranges::transform(text, text.begin(), [](char c) { return toAsciiLower(c); });
    return text;
}

std::string toAsciiUpper(std::string text)
{
    std::ranges::transform(text, text.begin(), [](char c) { return toAsciiUpper(c); });
    return text;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Given both end iterators, texts of different lengths compare unequal and neither is read
    // past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return toAsciiLower(x) == toAsciiLower(y); });
}

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix)
{
    // The size test must come first, because the unsigned subtraction would wrap for a suffix
    // longer than the text. An empty suffix matches every text.
    return text.size() >= suffix.size() && equalsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

bool lessIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto less = [](char x, char y) {
        // Where char is signed, bytes from 0x80 up would sort before the ASCII letters without the
        // casts.
        return static_cast<unsigned char>(toAsciiLower(x)) < static_cast<unsigned char>(toAsciiLower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) {
        return true;
    }
    // Once neither text is less with case folded, they differ in case at most and plain byte order
    // decides: "ABC" comes before "abc". Only identical texts are therefore equivalent in this
    // order.
    return !std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less) && a < b;
}

} // namespace sumire
