#pragma once

#include "storage/DataReader.h"

#include <string>
#include <vector>

namespace sumire {

class Image;

// Reads pictures in further formats through the import plug-ins ("*.SPI" in any letter case) in the
// program's directory, tried one after another in name order, each loaded for one attempt only.
class ImagePlugins {
public:
    // Fills `image` from the first plug-in that accepts the data, or raises.
    static void LoadWithPlugin(Image& image, DataReader& reader);
    // True when the plug-in at `path` produced the picture; false when it is no usable plug-in or does not
    // accept the data; raises when it accepted the data and then failed.
    static bool TryPlugin(Image& image, const std::string& path, DataReader& reader);

    // The file patterns the usable plug-ins name for what they read ("*.gif"), in plug-in order, each
    // once; for the file dialogs.
    static std::vector<std::string> patterns();
    // Where the plug-ins are looked for; empty (the default) means the program's directory.
    static void setDirectory(const std::string& directory);
    static std::string directory();

    // The data handed to a plug-in is held in memory whole; beyond this it counts as memory we lack.
    static constexpr std::uint32_t kMaxDataBytes = std::uint32_t{256} << 20;
};

} // namespace sumire
