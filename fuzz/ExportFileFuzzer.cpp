#include "FuzzFile.h"
#include "import/ExportFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

// Side files of questions 1 to 3 beside the export, made once: one named as the export names it, one in
// other letters' case, and a folder where a picture should be, which cannot be read.
std::string exportPath()
{
    const std::string& directory = sumire::fuzz::FuzzFile::instance().directory();
    sumire::File(directory + "/REVIEW1Q.JPG", sumire::File::Mode::CreateTruncate);
    sumire::File(directory + "/review2a.wav", sumire::File::Mode::CreateTruncate);
    std::filesystem::create_directory(directory + "/REVIEW3Q.JPG");
    return directory + "/REVIEW.TXT";
}

} // namespace

// An export file read back, its side files looked for beside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    static const std::string path = exportPath();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        if (ExportFile::recognizes(text)) {
            ExportFile::parse(text, path);
        }
    } catch (const ExportFile::Error&) {
    }
    return 0;
}
