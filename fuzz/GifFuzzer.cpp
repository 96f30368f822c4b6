#include "FuzzFile.h"
#include "PluginPicture.h"
#include "content/ImagePlugins.h"

#include <dlfcn.h>

// A picture in a format without a codec of our own, read as the program reads it: through the plug-ins,
// here the GIF plug-in we ship, whose picture the host checks before it takes it; what loads is saved as
// JPEG, as a book stores it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    static const bool ready = [] {
        ImagePlugins::setDirectory(SUMIRE_PLUGIN_DIRECTORY);
        // The host unloads a plug-in after each attempt; held here as well, the plug-in stays mapped, and
        // with it the coverage counters the fuzzer keeps reading.
        return dlopen(SUMIRE_PLUGIN_DIRECTORY "/GIF.SPI", RTLD_NOW | RTLD_NODELETE) != nullptr;
    }();
    (void)ready;
    fuzz::loadThroughPlugins(fuzz::FuzzFile::instance().fill(data, size));
    return 0;
}
