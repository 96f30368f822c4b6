#include "FuzzFile.h"
#include "PluginPicture.h"
#include "content/ImagePlugins.h"

#include <dlfcn.h>
#include <vector>

// What a plug-in hands back, checked by the host before it becomes a picture: the input, after "ECHO", is
// the info block and the bits that the echo plug-in returns as they are. What loads is saved as JPEG.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    static const bool ready = [] {
        ImagePlugins::setDirectory(SUMIRE_ECHO_PLUGIN_DIRECTORY);
        // Held here as well, the plug-in stays mapped between the host's attempts.
        return dlopen(SUMIRE_ECHO_PLUGIN_DIRECTORY "/ECHO.SPI", RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    (void)ready;
    std::vector<std::uint8_t> input = {'E', 'C', 'H', 'O'};
    input.insert(input.end(), data, data + size);
    fuzz::loadThroughPlugins(fuzz::FuzzFile::instance().fill(input.data(), input.size()));
    return 0;
}
