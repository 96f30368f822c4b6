/*
 * Measures a URL without the white space around it and throws when more than kMaxBytes remain;
 * white space inside counts.
 */
#include "cli/UrlLimit.h"

#include "cli/ToolError.h"

namespace sumire::cli {

void UrlLimit::check(std::string_view url)
{
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    const std::size_t first = url.find_first_not_of(kWhiteSpace);
    // For " ab " the first kept position is 1 and the last is 2, giving 2; white space alone gives
    // 0.
    const std::size_t length = first == std::string_view::npos ? 0 : url.find_last_not_of(kWhiteSpace) + 1 - first;
    if (length > kMaxBytes) {
        throw ToolError{"URL が長すぎます (" + std::to_string(length) + " バイト)。問題集に保存できる URL は " +
                        std::to_string(kMaxBytes) + " バイトまでです。"};
    }
}

} // namespace sumire::cli
