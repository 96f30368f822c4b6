#include "content/UrlOpener.h"

#include "content/AsciiCase.h"

#include <algorithm>

namespace sumire {

namespace {

class NoUrlOpener : public UrlOpener {
protected:
    bool openWebUrl(const std::string&) override { return false; }
};

NoUrlOpener g_noOpener;
// Never null: install replaces null with the fallback.
UrlOpener* g_opener = &g_noOpener;

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSchemeChar(char c)
{
    return isAsciiAlpha(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
}

// The length of the scheme in front of the first ':', or 0 when the URL does not start with one.
std::size_t schemeLength(const std::string& url)
{
    const std::size_t colon = url.find(':');
    // Every character before the colon must fit a scheme, so "example.com/a:b" has none: the "/"
    // rules it out.
    if (colon == std::string::npos || colon == 0 || !isAsciiAlpha(url[0]) ||
        !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar)) {
        return 0;
    }
    // "example.com:8080/page" is a host and a port, not a scheme.
    std::size_t end = colon + 1;
    while (end < url.size() && isAsciiDigit(url[end])) {
        ++end;
    }
    const bool port = end > colon + 1 && (end == url.size() || url[end] == '/' || url[end] == '?' || url[end] == '#');
    return port ? 0 : colon;
}

} // namespace

UrlOpener::Result UrlOpener::open(const std::string& url)
{
    const auto web = webUrl(url);
    if (!web) {
        return Result::NotWebUrl;
    }
    return openWebUrl(*web) ? Result::Opened : Result::Failed;
}

std::optional<std::string> UrlOpener::webUrl(const std::string& url)
{
    const std::size_t length = schemeLength(url);
    if (length == 0) {
        return "http://" + url;
    }
    const std::string_view scheme = std::string_view(url).substr(0, length);
    if (equalsIgnoringAsciiCase(scheme, "http") || equalsIgnoringAsciiCase(scheme, "https")) {
        return url;
    }
    return std::nullopt;
}

void UrlOpener::install(UrlOpener* opener)
{
    g_opener = opener ? opener : &g_noOpener;
}

UrlOpener& UrlOpener::instance()
{
    return *g_opener;
}

} // namespace sumire
