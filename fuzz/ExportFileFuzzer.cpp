#include "FuzzFile.h"
#include "import/ExportFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// An export file read back, its side files looked for in the fuzz process's own directory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    static const std::string path = fuzz::FuzzFile::instance().directory() + "/REVIEW.TXT";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        if (ExportFile::recognizes(text)) {
            ExportFile::parse(text, path);
        }
    } catch (const ExportFile::Error&) {
    }
    return 0;
}
