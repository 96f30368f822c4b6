#include "cli/ImportText.h"

#include "cli/LineBreaks.h"
#include "cli/ToolError.h"
#include "cli/Utf8.h"
#include "content/Cp932.h"

#include <functional>

namespace sumire::cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Applies `convert` to each line, so that a failure can name its line.
std::string convertLines(std::string_view bytes, const std::string& name,
                         const std::function<std::string(std::string_view)>& convert)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t line = 1;
    while (true) {
        const std::size_t end = bytes.find('\n');
        const std::string_view text = bytes.substr(0, end);
        if (text.find('\0') != std::string_view::npos) {
            throw ToolError::atLine(name, line, "NUL 文字を含む行は取り込めません。");
        }
        try {
            out += convert(text);
        } catch (const ToolError& error) {
            throw ToolError::atLine(name, line, error.message);
        }
        if (end == std::string_view::npos) {
            break;
        }
        out += '\n';
        bytes.remove_prefix(end + 1);
        ++line;
    }
    return out;
}

} // namespace

std::string ImportText::decode(std::string_view bytes, const std::string& name)
{
    const bool marked = bytes.starts_with(kByteOrderMark);
    if (marked) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::string cp932;
    if (marked || Utf8::isUtf8(bytes)) {
        cp932 = convertLines(bytes, name, [](std::string_view line) { return Utf8::toCp932(line); });
    } else {
        cp932 = convertLines(bytes, name, [](std::string_view line) {
            if (!Cp932::isCp932(line)) {
                throw ToolError{"UTF-8 でも cp932 でもないバイト列があります。"};
            }
            return std::string(line);
        });
    }
    return LineBreaks::toCrLf(cp932);
}

} // namespace sumire::cli
