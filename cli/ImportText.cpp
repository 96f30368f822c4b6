#include "cli/ImportText.h"

#include "cli/Encoding.h"
#include "cli/ToolError.h"

namespace sumire::cli {

TextDecoder::Result ImportText::decode(std::string_view bytes, const std::string& name, TextDecoder::Encoding encoding)
{
    try {
        return TextDecoder::decode(bytes, encoding);
    } catch (const TextDecoder::Error& error) {
        std::string message = error.message;
        if (error.code == TextDecoder::Unencodable) {
            message = Encoding::characterName(error.character, error.codePoint) + " は" + message;
        }
        throw ToolError::atLine(name, error.line, message);
    }
}

} // namespace sumire::cli
