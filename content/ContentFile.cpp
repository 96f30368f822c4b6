#include "content/ContentFile.h"

#include "storage/FileReader.h"

namespace sumire {

std::unique_ptr<Image> ContentFile::image(const std::string& path)
{
    FileReader reader;
    reader.Open(path);
    auto image = std::make_unique<Image>();
    image->Load(ImageFormatFromContent(reader), reader);
    return image;
}

std::unique_ptr<Sound> ContentFile::sound(const std::string& path)
{
    FileReader reader;
    reader.Open(path);
    auto sound = std::make_unique<Sound>();
    sound->Load(SoundFormatFromPath(path), reader);
    return sound;
}

} // namespace sumire
