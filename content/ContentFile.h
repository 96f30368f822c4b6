#pragma once

#include "content/Image.h"
#include "content/Sound.h"
#include "storage/Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sumire {

// Contents loaded from a user's file: a picture in the format its first bytes show, whatever its name says,
// and a sound by its extension. Only a regular file is read, and a sound over what a book holds is refused
// before it is read. Raise Error for the file, and the content's own errors for what it holds; the caller names the
// file it asked for.
class ContentFile {
public:
    enum class Code : std::int32_t { Unreadable = 0, NotImage = 1, SoundTooLarge = 2, Count };
    using enum Code;
    friend const char* messageOf(Code code);
    // For Unreadable, its cause names the system's reason.
    using Error = ErrorOf<Code>;

    static std::unique_ptr<Image> image(const std::string& path);
    static std::unique_ptr<Sound> sound(const std::string& path);

private:
    // The length of the file at `path`, which must open for reading; raises Unreadable with the system's
    // reason, which the stream's own error would not keep.
    static std::uint64_t readableLength(const std::string& path);
};

} // namespace sumire
