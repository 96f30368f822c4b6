#include "cli/ContentLoader.h"

#include "cli/ToolError.h"
#include "cli/UrlLimit.h"
#include "storage/FileReader.h"

namespace sumire::cli {

namespace {

// Loads `path` into `content` with the format its name gives; the core's error becomes one that names
// the file.
template <typename Content> std::unique_ptr<Content> loadFile(const std::string& path, std::int32_t format)
{
    if (path.empty()) {
        return nullptr;
    }
    auto content = std::make_unique<Content>();
    try {
        FileReader reader;
        reader.Open(path);
        content->Load(format, reader);
    } catch (const sumire::Error& error) {
        throw ToolError{path + ": " + error.message};
    }
    return content;
}

} // namespace

std::unique_ptr<Text> ContentLoader::text(const std::string& cp932)
{
    if (cp932.empty()) {
        return nullptr;
    }
    auto text = std::make_unique<Text>();
    text->Set(cp932.c_str());
    return text;
}

std::unique_ptr<Supple> ContentLoader::url(const std::string& cp932)
{
    UrlLimit::check(cp932);
    auto supple = std::make_unique<Supple>();
    supple->Set(cp932.c_str());
    if (!supple->HasUrl()) {
        return nullptr;
    }
    return supple;
}

std::unique_ptr<Image> ContentLoader::image(const std::string& path)
{
    return loadFile<Image>(path, ImageFormatFromPath(path));
}

std::unique_ptr<Sound> ContentLoader::sound(const std::string& path)
{
    return loadFile<Sound>(path, SoundFormatFromPath(path));
}

} // namespace sumire::cli
