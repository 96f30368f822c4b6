#include "cli/ContentLoader.h"

#include "cli/ConsolePresenter.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "cli/UrlCheck.h"
#include "content/Cp932.h"
#include "content/UrlRule.h"
#include "storage/FileReader.h"

#include <filesystem>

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
    // A text is kept with its terminating zero byte.
    if (cp932.size() + 1 > Text::kMaxSize) {
        throw ToolError{"文章が長すぎます (cp932 で " + std::to_string(Text::kMaxSize - 1) + " バイトまで)。"};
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
    std::error_code error;
    const std::uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(path, error);
    if (!error && size > Sound::kMaxSize) {
        throw ToolError{path + ": 音声が大きすぎます (" + std::to_string(Sound::kMaxSize >> 20) + " MiB まで)。"};
    }
    return loadFile<Sound>(path, [&](DataReader&) { return SoundFormatFromPath(path); });
}

} // namespace sumire::cli
