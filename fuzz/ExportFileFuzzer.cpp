#include "FuzzFile.h"
#include "cli/ExportFileParser.h"
#include "cli/ImportText.h"
#include "cli/TabSeparatedParser.h"
#include "cli/ToolError.h"
#include "storage/Error.h"

#include <string_view>

// A file given to the tool's import: decoded, then read as a text export when it looks like one and as
// tab-separated questions otherwise, as the import command reads it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    const std::string path = fuzz::FuzzFile::instance().directory() + "/WORDS.TXT";
    try {
        const std::string text =
            cli::ImportText::decode(std::string_view(reinterpret_cast<const char*>(data), size), path);
        if (cli::ExportFileParser::recognizes(text)) {
            cli::ExportFileParser::parse(text, path);
        } else {
            cli::TabSeparatedParser::parse(text, path);
        }
    } catch (const cli::ToolError&) {
    } catch (const Error&) {
    }
    return 0;
}
