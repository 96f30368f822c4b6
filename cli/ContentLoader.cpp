#include "cli/ContentLoader.h"

#include "cli/ConsolePresenter.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "cli/UrlCheck.h"
#include "content/Cp932.h"
#include "content/UrlRule.h"
#include "storage/FileReader.h"

namespace sumire::cli {

namespace {

// Loads `path` into `content` with the format `formatOf` finds; a file that cannot be opened is named with
// the system's reason, and the core's error becomes one that names the file.
template <typename Content, typename FormatOf>
std::unique_ptr<Content> loadFile(const std::string& path, FormatOf formatOf)
{
    if (path.empty()) {
        return nullptr;
    }
    SystemMessage::checkReadable(path);
    auto content = std::make_unique<Content>();
    try {
        FileReader reader;
        reader.Open(path);
        content->Load(formatOf(reader), reader);
    } catch (const Image::Error& error) {
        if (error.code == Image::UnknownFormat) {
            throw ToolError{path +
                            ": 画像として読めません。BMP、PNG、JPEG でも、画像プラグインが読める形式でもありません。"};
        }
        throw ToolError{path + ": " + error.message};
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
    UrlCheck::check(cp932);
    auto supple = std::make_unique<Supple>();
    supple->Set(cp932.c_str());
    if (!supple->HasUrl()) {
        return nullptr;
    }
    if (!UrlRule::opens(supple->url())) {
        ConsolePresenter::printWarning("URL「" + Cp932::toUtf8(supple->url()) +
                                       "」は http でも https でもないため、すみれ舎では開けません。保存はします。");
    }
    return supple;
}

std::unique_ptr<Image> ContentLoader::image(const std::string& path)
{
    // The first bytes tell the format, whatever the file's name says.
    return loadFile<Image>(path, [](DataReader& reader) { return ImageFormatFromContent(reader); });
}

std::unique_ptr<Sound> ContentLoader::sound(const std::string& path)
{
    return loadFile<Sound>(path, [&](DataReader&) { return SoundFormatFromPath(path); });
}

} // namespace sumire::cli
