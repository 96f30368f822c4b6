#include "content/AsciiCase.h"

#include <algorithm>

namespace sumire {

namespace {

char toAsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return toAsciiLower(x) == toAsciiLower(y); });
}

bool lessIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto less = [](char x, char y) {
        return static_cast<unsigned char>(toAsciiLower(x)) < static_cast<unsigned char>(toAsciiLower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) {
        return true;
    }
    return !std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less) && a < b;
}

} // namespace sumire
