/*
 * Loads a picture or a sound from a path, first opening the file once to learn its length or the
 * system's reason for refusing. A FileReader then opens it again for the content object to load
 * from.
 */
#include "content/ContentFile.h"

#include "storage/FileReader.h"

namespace sumire {

namespace {

// Kept in the order of the Code values, 0 to 2.
const char* const kMessages[] = {
    "ファイルを読み込めません。",
    "画像として読めません。BMP、PNG、JPEG でも、画像プラグインが読める形式でもありません。",
    "音声が大きすぎます (128 MiB まで)。",
};
static_assert(Sound::kMaxSize == 128 * 1024 * 1024, "the message names the largest sound");

} // namespace

const char* messageOf(ContentFile::Code code)
{
    return messageIn(kMessages, code);
}

std::uint64_t ContentFile::readableLength(const std::string& path)
{
    try {
        return File(path, File::Mode::Read).length();
    } catch (const File::Failure& failure) {
        throw Error(Unreadable, ErrorCause{.reason = failure.error});
    }
}

std::unique_ptr<Image> ContentFile::image(const std::string& path)
{
    // Called for its check; the length itself is not needed, as pictures have no size limit here.
    readableLength(path);
    FileReader reader;
    reader.Open(path);
    auto image = std::make_unique<Image>();
    try {
        image->Load(ImageFormatFromContent(reader), reader);
    } catch (const Image::Error& error) {
        // An unknown format becomes this class's own error, while other image errors pass on
        // unchanged.
        if (error.kind() == Image::UnknownFormat) {
            throw Error(NotImage);
        }
        throw;
    }
    return image;
}

std::unique_ptr<Sound> ContentFile::sound(const std::string& path)
{
    // A sound of exactly kMaxSize bytes is still accepted.
    if (readableLength(path) > Sound::kMaxSize) {
        throw Error(SoundTooLarge);
    }
    FileReader reader;
    reader.Open(path);
    auto sound = std::make_unique<Sound>();
    sound->Load(SoundFormatFromPath(path), reader);
    return sound;
}

} // namespace sumire
