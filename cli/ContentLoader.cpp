/*
 * Builds the content objects of a question side, from strings for texts and URLs and from files
 * for pictures and sounds. An empty input ends in a null pointer rather than an empty object. Both
 * file loaders go through one template, which turns an error of the core into a ToolError with the
 * path.
 */
#include "cli/ContentLoader.h"

#include "cli/Report.h"
#include "cli/ToolError.h"
#include "cli/UrlCheck.h"
#include "content/ContentFile.h"
#include "content/UrlRule.h"

namespace sumire::cli {

namespace {

// Loads the file at `path` through the core, the file named in any failure.
template <typename Load> auto loaded(const std::string& path, Load&& load) -> decltype(load(path))
{
    // Decided before `load` runs, so an empty path is never tried as a file.
    if (path.empty()) {
        return nullptr;
    }
    try {
        return load(path);
    } catch (const sumire::Error& error) {
        throw ToolError::in(path, error);
    }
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
    // Asked of the filled object rather than of the argument, so Supple itself decides what counts
    // as no URL.
    if (!supple->HasUrl()) {
        return nullptr;
    }
    // Only a warning: the URL is kept and returned all the same.
    if (const std::optional<std::string> warning = UrlRule::notOpenedWarning(supple->url())) {
        Report::warning(*warning);
    }
    return supple;
}

std::unique_ptr<Image> ContentLoader::image(const std::string& path)
{
    return loaded(path, ContentFile::image);
}

std::unique_ptr<Sound> ContentLoader::sound(const std::string& path)
{
    return loaded(path, ContentFile::sound);
}

} // namespace sumire::cli
