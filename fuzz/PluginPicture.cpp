/*
 * Loads a file in the plug-in format and saves it as JPEG into memory; one try block covers both,
 * so a refused load skips the save.
 */
#include "PluginPicture.h"

#include "content/Image.h"
#include "storage/FileReader.h"
#include "storage/MemoryWriter.h"

namespace sumire::fuzz {

void loadThroughPlugins(const std::string& path)
{
    Image image;
    try {
        FileReader reader;
        reader.Open(path);
        image.Load(Image::kFormatPlugin, reader);
        MemoryWriter writer;
        writer.Open(8192);
        image.Save(Image::kFormatJpeg, writer);
    } catch (const Error&) {
    }
}

} // namespace sumire::fuzz
