/*
 * Turns the verdict of UrlRule into a ToolError that tells the user what is wrong; a URL without a
 * fault just returns.
 */
#include "cli/UrlCheck.h"

#include "cli/ToolError.h"
#include "content/UrlRule.h"

#include <cstdio>
#include <string>

namespace sumire::cli {

namespace {

// Gives the words that check puts into its message. Line breaks, tab and NUL have names of their
// own; another byte is shown by its code, so 0x1B becomes U+001B.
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
    const UrlRule::Verdict verdict = UrlRule::check(url);
    switch (verdict.fault) {
    case UrlRule::Fault::None:
        return;
    case UrlRule::Fault::TooLong:
        throw ToolError{"URL が長すぎます (" + std::to_string(verdict.length) + " バイト)。問題集に保存できる URL は " +
                        std::to_string(UrlRule::kMaxBytes) + " バイトまでです。"};
    case UrlRule::Fault::ControlCharacter:
        throw ToolError{"URL に" + controlName(verdict.control) +
                        "があります。URL は1行で、制御文字を含まないものにしてください。"};
    }
}

} // namespace sumire::cli
