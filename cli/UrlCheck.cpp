#include "cli/UrlCheck.h"

#include "cli/ToolError.h"
#include "content/UrlOpener.h"

#include <cstdio>
#include <string>

namespace sumire::cli {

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

std::string controlName(unsigned char byte)
{
    switch (byte) {
    case '\n':
    case '\r':
        return "改行";
    case '\t':
        return "タブ";
    case '\0':
        return "NUL 文字";
    default: {
        char name[32];
        std::snprintf(name, sizeof name, "制御文字 (U+%04X) ", byte);
        return name;
    }
    }
}

} // namespace

void UrlCheck::check(std::string_view url)
{
    const std::string_view stored = trimmed(url);
    if (stored.size() > kMaxBytes) {
        throw ToolError{"URL が長すぎます (" + std::to_string(stored.size()) + " バイト)。問題集に保存できる URL は " +
                        std::to_string(kMaxBytes) + " バイトまでです。"};
    }
    // No byte below 0x20 or 0x7F is ever the second byte of a cp932 character.
    for (const char c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            throw ToolError{"URL に" + controlName(byte) + "があります。URL は1行で、制御文字を含まないものにしてください。"};
        }
    }
}

bool UrlCheck::opens(std::string_view url)
{
    return UrlOpener::webUrl(std::string(trimmed(url))).has_value();
}

} // namespace sumire::cli
