/*
 * Converts UTF-8 to cp932 and turns a failed conversion into a ToolError.
 */
#include "cli/Encoding.h"

#include "cli/ToolError.h"
#include "content/Cp932.h"
#include "storage/Error.h"

namespace sumire::cli {

std::string Encoding::toCp932(std::string_view utf8)
{
    try {
        return Cp932::fromUtf8(utf8);
    } catch (const Cp932::Unencodable& unencodable) {
        // An empty character means the bytes were not UTF-8, so there is none to name.
        if (unencodable.character.empty()) {
            throw ToolError{"UTF-8 として正しくないバイト列があります。"};
        }
        throw ToolError{characterName(unencodable.character, unencodable.codePoint) +
                        " は問題集の文字コード (cp932) で表せない文字です。"};
    }
}

} // namespace sumire::cli
