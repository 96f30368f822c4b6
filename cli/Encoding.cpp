#include "cli/Encoding.h"

#include "cli/ToolError.h"
#include "content/Cp932.h"

#include <cstdio>

namespace sumire::cli {

std::string Encoding::toCp932(std::string_view utf8)
{
    try {
        return Cp932::fromUtf8(utf8);
    } catch (const Cp932::Unencodable& unencodable) {
        if (unencodable.character.empty()) {
            throw ToolError{"UTF-8 として正しくないバイト列があります。"};
        }
        throw ToolError{characterName(unencodable.character, unencodable.codePoint) +
                        " は問題集の文字コード (cp932) で表せない文字です。"};
    }
}

std::string Encoding::characterName(const std::string& character, char32_t codePoint)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return "「" + character + "」(" + name + ")";
}

} // namespace sumire::cli
